// ORB.DAT: the settings and the positions in the comma form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/shell_state.h"

namespace orb {

// Reads values separated by commas or line ends: a quoted value runs to its
// closing quote, commas included; an unquoted one to the next comma or line
// end, leading blanks skipped. Running out of values is run-time error 62,
// a text where a number belongs 13, a number beyond the integer range 6;
// each names the file.
class CommaReader {
 public:
  CommaReader(std::string content, std::string fileName);
  // Only blanks and line ends are left.
  bool atEnd();
  std::string readText();
  long long readNumber();

 private:
  struct Value {
    std::string text;
    bool quoted = false;
  };
  Value readValue();

  std::string content_;
  std::string fileName_;
  std::size_t pos_ = 0;
};

// Writes one comma-form line: values joined by commas, texts in double
// quotes, ended by CR LF. A text can never hold a double quote: the fields
// that feed them refuse it, and the writer drops one should it arrive.
std::string commaLine(const std::vector<std::string>& values);
std::string quoted(std::string_view text);

// false when ORB.DAT is found nowhere on the search; otherwise settings and
// positions are filled from dataDirectory + "\ORB.DAT" (a position number
// outside 0 to 40 is run-time error 9) and the file is made read-only.
bool loadMainDataFile(Shell& shell);
void saveMainDataFile(Shell& shell, int lastPosition, int attributeAfter);

}  // namespace orb
