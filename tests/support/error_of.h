// The run-time error number an operation fails with (0 when it succeeds),
// and optionally the file it names.
#pragma once

#include <functional>
#include <string>

#include "platform/dos_error.h"

namespace testsupport {

inline int errorOf(const std::function<void()>& operation, std::string* fileName = nullptr) {
  try {
    operation();
  } catch (const platform::DosError& e) {
    if (fileName) *fileName = e.fileName();
    return e.code();
  }
  return 0;
}

}  // namespace testsupport
