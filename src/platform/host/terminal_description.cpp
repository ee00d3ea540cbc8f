/*
 * Turns a terminal's terminfo entry into ready strings and then into the bytes for cursor moves
 * and colours. The entry's own file is tried first and the curses library second, and both go
 * through one template, so the result has the same shape either way. Strings that match the common
 * ANSI forms are flagged once on loading; later calls put those together directly and leave the
 * others to the library's formatter. The size functions must agree with the moves they measure.
 */
#include "platform/host/terminal_description.h"

#include "platform/host/terminfo_file.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

// Last: the terminfo headers define names the standard library uses.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
// A capability name the header makes a macro of, and the description names
// a member after.
#undef bell

namespace platform::host {
namespace {

constexpr const char* WANTED = "; the machine needs a full-screen terminal such as xterm-256color";

// The string without its padding ($<5>, $<2*/>): delays for slow lines.
std::string withoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      // Without a closing bracket the text is no padding and is kept as it stands.
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// A null pointer means the capability is absent and -1 that it was cancelled; both become an empty
// string, which the rest of the code takes as not available.
std::string capability(const char* value) {
  if (!value || value == reinterpret_cast<const char*>(-1)) return {};
  return withoutPadding(value);
}

// Absent and cancelled numbers are negative in terminfo; they count as 0.
int number(int value) { return value > 0 ? value : 0; }


// A format that takes one parameter ignores b. The result is copied at once, because the library
// may reuse its buffer on the next call.
std::string formatted(const std::string& format, int a, int b = 0) {
  if (format.empty()) return {};
  const char* out = tiparm(format.c_str(), a, b);
  return out ? withoutPadding(out) : std::string();
}

// PC colour order (blue before red) from the terminal's ANSI order, and back:
// the same exchange of the two outer bits.
int swapRedBlue(int color) { return (color & ~5) | ((color & 1) << 2) | ((color & 4) >> 2); }

// ESC [ a ; b final, or ESC [ a final without b.
std::string ansi(int a, char final, int b = -1) {
  std::string text = "\x1b[";
  // Twelve characters hold the longest int, sign included. to_chars writes no terminating zero, so
  // the end it returns sets the length.
  char digits[12];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, a).ptr);
  if (b >= 0) {
    text += ';';
    text.append(digits, std::to_chars(digits, digits + sizeof digits, b).ptr);
  }
  text += final;
  return text;
}

// The description from the capabilities a source gives by their numbers:
// the entry's file, or the library's loaded terminal.
template <typename Source>
TerminalDescription describe(const Source& source) {
  using E = TerminfoEntry;
  auto text = [&source](int index) { return capability(source.string(index)); };
  TerminalDescription d;
  d.cursorAddress = text(E::CURSOR_ADDRESS);
  d.columnAddress = text(E::COLUMN_ADDRESS);
  d.rowAddress = text(E::ROW_ADDRESS);
  d.right = text(E::PARM_RIGHT_CURSOR);
  d.left = text(E::PARM_LEFT_CURSOR);
  d.rightOne = text(E::CURSOR_RIGHT);
  d.leftOne = text(E::CURSOR_LEFT);
  d.downOne = text(E::CURSOR_DOWN);
  d.clearScreen = text(E::CLEAR_SCREEN);
  d.clearToLineEnd = text(E::CLR_EOL);
  d.attributesOff = text(E::EXIT_ATTRIBUTE_MODE);
  d.bold = text(E::ENTER_BOLD_MODE);
  d.blink = text(E::ENTER_BLINK_MODE);
  d.reverse = text(E::ENTER_REVERSE_MODE);
  d.foreground = text(E::SET_A_FOREGROUND);
  d.background = text(E::SET_A_BACKGROUND);
  // The two settings are replaced as a pair, even when just one is missing, because the older ones
  // number the colours with red and blue exchanged and colorsAnsi speaks for both.
  if (d.foreground.empty() || d.background.empty()) {
    d.foreground = text(E::SET_FOREGROUND);
    d.background = text(E::SET_BACKGROUND);
    d.colorsAnsi = false;
  }
  // A colour count is of no use without the strings to set both colours, so it then becomes 0.
  d.colors = d.foreground.empty() || d.background.empty() ? 0 : number(source.number(E::MAX_COLORS));
  d.enterScreen = text(E::ENTER_CA_MODE);
  d.leaveScreen = text(E::EXIT_CA_MODE);
  d.cursorHidden = text(E::CURSOR_INVISIBLE);
  d.cursorNormal = text(E::CURSOR_NORMAL);
  d.keypadOff = text(E::KEYPAD_LOCAL);
  d.metaOn = text(E::META_ON);
  d.lineDrawingOn = text(E::ENTER_ALT_CHARSET_MODE);
  d.lineDrawingOff = text(E::EXIT_ALT_CHARSET_MODE);
  d.lineDrawingEnable = text(E::ENA_ACS);
  d.autoMarginsOff = text(E::EXIT_AM_MODE);
  d.autoMarginsOn = text(E::ENTER_AM_MODE);
  d.bell = text(E::BELL);
  if (!d.lineDrawingOn.empty()) {
    const std::string pairs = text(E::ACS_CHARS);
    // The string is a run of pairs: the standard letter of a line-drawing character, then the byte
    // this terminal wants for it. "lqkx" maps l to q and k to x; an odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      const auto letter = static_cast<unsigned char>(pairs[i]);
      if (letter < d.lineDrawing.size()) d.lineDrawing[letter] = pairs[i + 1];
    }
  }
  d.backColorErase = source.flag(E::BACK_COLOR_ERASE);
  d.autoMargins = source.flag(E::AUTO_RIGHT_MARGIN);
  d.wrapPending = source.flag(E::EAT_NEWLINE_GLITCH);
  // The common forms, as most descriptions write them.
  d.ansi.cursorAddress = d.cursorAddress == "\x1b[%i%p1%d;%p2%dH";
  // These must match to the byte. The %i adds one to the parameters, which is why the direct form
  // sends positions counted from 1. A string written differently still works, through the
  // formatter.
  d.ansi.columnAddress = d.columnAddress == "\x1b[%i%p1%dG";
  d.ansi.rowAddress = d.rowAddress == "\x1b[%i%p1%dd";
  d.ansi.right = d.right == "\x1b[%p1%dC";
  d.ansi.left = d.left == "\x1b[%p1%dD";
  // This form sends 30 to 37 for the first eight foregrounds and 90 to 97 for the next eight, just
  // what colorSetting() puts together. Both strings must match, since one flag covers both.
  d.ansi.colors16 = d.colorsAnsi &&
                    d.foreground == "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m" &&
                    d.background == "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  d.ansi.colors8 = d.colorsAnsi && d.foreground == "\x1b[3%p1%dm" && d.background == "\x1b[4%p1%dm";
  return d;
}

// The terminal the library has loaded, read where it keeps the capabilities
// (looking one up by its name searches them all).
struct LibraryTerminal {
  // Reads through cur_term, so it is valid just between a successful setupterm() and
  // del_curterm().
  const char* string(int index) const { return CUR Strings[index]; }
  int number(int index) const { return CUR Numbers[index]; }
  // A cancelled flag is nonzero too, so the value is compared with 1.
  bool flag(int index) const { return CUR Booleans[index] == 1; }
};

// The last check for both sources: without cursor addressing there is a problem text and no
// description.
TerminalDescription::Loaded placeable(TerminalDescription description, const char* type) {
  TerminalDescription::Loaded loaded;
  if (description.cursorAddress.empty()) {
    loaded.problem = std::string("the terminal type '") + type + "' cannot place the cursor" + WANTED;
    return loaded;
  }
  loaded.description = std::move(description);
  return loaded;
}

}  // namespace

TerminalDescription::Loaded TerminalDescription::load(const char* type) {
  if (!type || !*type) {
    Loaded loaded;
    loaded.problem = std::string("TERM is not set") + WANTED;
    return loaded;
  }
  if (const auto entry = TerminfoEntry::find(type)) return placeable(describe(*entry), type);
  return loadFromLibrary(type);
}

TerminalDescription::Loaded TerminalDescription::loadFromLibrary(const char* type) {
  Loaded loaded;
  const std::string quoted = std::string("the terminal type '") + type + "'";
  // Reading a description replaces the current one; put it back.
  TERMINAL* current = cur_term;
  int status = 0;
  // Given a status to write to, setupterm() returns on failure; with a null pointer it would print
  // a message and end the program.
  if (setupterm(type, -1, &status) != OK) {
    if (status == 1) {
      loaded.problem = quoted + " is a printing terminal";
    } else if (status == 0) {
      loaded.problem = quoted + " has no description (terminfo) here";
    } else {
      loaded.problem = std::string("no terminal descriptions (terminfo) were found for '") + type + "'";
    }
    loaded.problem += WANTED;
    set_curterm(current);
    return loaded;
  }
  // The strings are copied here, before the library's terminal that holds them is deleted. The
  // delete comes before the restore, while cur_term still points to the new one.
  TerminalDescription description = describe(LibraryTerminal{});
  del_curterm(cur_term);
  set_curterm(current);
  return placeable(std::move(description), type);
}

// Rows and columns count from 1 here but from 0 in the capability's parameters. moveTo(5, 12)
// gives ESC [ 5;12H directly, or passes 4 and 11 to the formatter.
std::string TerminalDescription::moveTo(int row, int column) const {
  return ansi.cursorAddress ? host::ansi(row, 'H', column) : formatted(cursorAddress, row - 1, column - 1);
}
std::string TerminalDescription::toColumn(int column) const {
  return ansi.columnAddress ? host::ansi(column, 'G') : formatted(columnAddress, column - 1);
}
std::string TerminalDescription::toRow(int row) const {
  return ansi.rowAddress ? host::ansi(row, 'd') : formatted(rowAddress, row - 1);
}
// A distance, not a position, so nothing is subtracted.
std::string TerminalDescription::rightBy(int n) const {
  return ansi.right ? host::ansi(n, 'C') : formatted(right, n);
}
std::string TerminalDescription::leftBy(int n) const {
  return ansi.left ? host::ansi(n, 'D') : formatted(left, n);
}
namespace {
// Right for 0 to 999, which bounds the positions and distances the size functions can measure.
int digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }
}  // namespace

// Four bytes are fixed: ESC, the bracket, the semicolon and the H. Row 5, column 12 takes 4 + 1 +
// 2 = 7, found without building the string.
int TerminalDescription::moveToSize(int row, int column) const {
  return ansi.cursorAddress ? 4 + digits(row) + digits(column) : static_cast<int>(moveTo(row, column).size());
}
// Size 0 means that the terminal lacks this move, not that it is free.
int TerminalDescription::toColumnSize(int column) const {
  return ansi.columnAddress ? 3 + digits(column) : static_cast<int>(toColumn(column).size());
}
int TerminalDescription::toRowSize(int row) const {
  return ansi.rowAddress ? 3 + digits(row) : static_cast<int>(toRow(row).size());
}
// Three fixed bytes and the digits: 10 to the right is ESC [ 10C, 5 bytes.
int TerminalDescription::rightBySize(int n) const {
  return ansi.right ? 3 + digits(n) : static_cast<int>(rightBy(n).size());
}
int TerminalDescription::leftBySize(int n) const {
  return ansi.left ? 3 + digits(n) : static_cast<int>(leftBy(n).size());
}


// A colour setting, made once: the common form (ESC [ base+n m, bright
// ones at brightBase) put together here, any other through the library.
const std::string& TerminalDescription::colorSetting(std::string& made, const std::string& format,
                                                     int base, int brightBase, int color) const {
  // An empty string marks a setting not made yet, so one that comes out empty is tried again on
  // each call.
  if (!made.empty()) return made;
  if (ansi.colors16 || (ansi.colors8 && color < 8)) {
    // With a base of 30 and a brightBase of 90, colour 4 gives 34 and colour 12 gives 90 + 12 - 8
    // = 94.
    made = host::ansi(color < 8 ? base + color : brightBase + color - 8, 'm');
  } else {
    // Without ANSI order the low three bits are exchanged and the bright bit is kept: 12 is 8 + 4,
    // 4 becomes 1, and 9 is sent.
    made = formatted(format, colorsAnsi ? color : swapRedBlue(color & 7) | (color & 8));
  }
  return made;
}

// The mask bounds just the slot, while the colour goes on unmasked, so callers must keep to 0 to
// 15: 17 would share the slot of 1.
std::string TerminalDescription::foregroundOf(int color) const {
  return colorSetting(foregrounds_[static_cast<std::size_t>(color & 15)], foreground, 30, 90, color);
}
std::string TerminalDescription::backgroundOf(int color) const {
  return colorSetting(backgrounds_[static_cast<std::size_t>(color & 15)], background, 40, 100, color);
}

}  // namespace platform::host
