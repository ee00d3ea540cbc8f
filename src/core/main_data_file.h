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
  // How far a quoted value whose closing quote is missing runs: the data
  // files let it run on, the usage log ends it at its line end, so that a
  // damaged entry does not swallow the rest of the day.
  enum class OpenQuote { RUNS_ON, ENDS_AT_LINE_END };
  CommaReader(std::string content, std::string fileName, OpenQuote openQuote = OpenQuote::RUNS_ON);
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
  OpenQuote openQuote_;
  std::size_t pos_ = 0;
};

// Writes one comma-form line: values joined by commas, texts in double
// quotes, ended by CR LF. A text can never hold a double quote: the fields
// that feed them refuse it, and the writer drops one should it arrive.
std::string commaLine(const std::vector<std::string>& values);
std::string quoted(std::string_view text);
// The text, cut to at most length characters.
std::string cutTo(std::string text, std::size_t length);

// The content of ORB.DAT into settings and positions (a position number
// outside 0 to 40 is run-time error 9). Texts longer than their fields are
// cut to them; positionCount is the highest record number read, at least 34,
// so that drawing, selecting and saving cover the same positions. On an
// error both are left as they were.
void parseMainDataFile(const std::string& content, const std::string& fileName,
                       ShellSettings& settings, PositionTable& positions);

// false when ORB.DAT is found nowhere on the search; otherwise settings and
// positions are filled from dataDirectory + "\ORB.DAT" and the file is made
// read-only. A file that cannot be read is noted, so that the next save
// keeps it (see data_file_keeping.h).
bool loadMainDataFile(Shell& shell);
void saveMainDataFile(Shell& shell, int lastPosition, int attributeAfter);

}  // namespace orb
