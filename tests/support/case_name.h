// Names of table cases for the test lists: a description with every
// character but letters and digits turned into an underscore. Test discovery
// reads these lists line by line, so a name or printed value must hold no
// backslash (it would join two lines) and no raw memory bytes (they change
// from build to build).
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string plainName(std::string_view description) {
  std::string name;
  for (const char c : description) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name.empty() ? "_" : name;
}

}  // namespace testsupport
