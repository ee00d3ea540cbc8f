// A terminal's compiled terminfo entry, read from its file where the
// terminfo library looks for it: $TERMINFO, ~/.terminfo, the folders of
// $TERMINFO_DIRS, then the system's. Setting up the library costs a good
// part of the shell's start, which comes after every program; the library
// stays the way to any entry not found here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

class TerminfoEntry {
 public:
  // The standard capabilities, by their number in the terminfo tables.
  static constexpr int AUTO_RIGHT_MARGIN = 1, EAT_NEWLINE_GLITCH = 4, BACK_COLOR_ERASE = 28;
  static constexpr int MAX_COLORS = 13;
  static constexpr int BELL = 1, CLEAR_SCREEN = 5, CLR_EOL = 6, COLUMN_ADDRESS = 8,
                       CURSOR_ADDRESS = 10, CURSOR_DOWN = 11, CURSOR_INVISIBLE = 13, CURSOR_LEFT = 14,
                       CURSOR_NORMAL = 16, CURSOR_RIGHT = 17, ENTER_ALT_CHARSET_MODE = 25,
                       ENTER_BLINK_MODE = 26, ENTER_BOLD_MODE = 27, ENTER_CA_MODE = 28,
                       ENTER_REVERSE_MODE = 34, EXIT_ALT_CHARSET_MODE = 38,
                       EXIT_ATTRIBUTE_MODE = 39, EXIT_CA_MODE = 40, KEYPAD_LOCAL = 88, META_ON = 102,
                       PARM_LEFT_CURSOR = 111, PARM_RIGHT_CURSOR = 112, ROW_ADDRESS = 127,
                       ACS_CHARS = 146, ENTER_AM_MODE = 151, EXIT_AM_MODE = 152, ENA_ACS = 155,
                       SET_FOREGROUND = 302, SET_BACKGROUND = 303, SET_A_FOREGROUND = 359,
                       SET_A_BACKGROUND = 360;

  // The entry of the terminal type, or nothing when no file here holds one
  // that can be read.
  static std::optional<TerminfoEntry> find(std::string_view type);
  // The entry the bytes of a compiled file hold; nothing when they hold none.
  static std::optional<TerminfoEntry> parse(std::string_view bytes);

  bool flag(int index) const;
  int number(int index) const;          // -1 when absent
  const char* string(int index) const;  // null when absent

 private:
  std::string bytes_;
  std::size_t booleansAt_ = 0, numbersAt_ = 0, offsetsAt_ = 0, tableAt_ = 0;
  int booleanCount_ = 0, numberCount_ = 0, stringCount_ = 0, tableSize_ = 0;
  int numberSize_ = 2;
};

}  // namespace platform::host
