// The interpreter's words for a failed DOS operation.
#pragma once

#include <string>

#include "platform/dos_error.h"

namespace platform::interpreter {

std::string describeError(const DosError& error);

}  // namespace platform::interpreter
