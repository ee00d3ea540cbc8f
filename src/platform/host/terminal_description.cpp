#include "platform/host/terminal_description.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

// Last: the terminfo headers define names the standard library uses.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace {
// The capabilities the header names like the description's members, read
// before their names are freed for the members.
const char* bellOfTerminal() { return bell; }
}  // namespace
#undef lines
#undef columns
#undef bell

namespace platform::host {
namespace {

constexpr const char* WANTED = "; the machine needs a full-screen terminal such as xterm-256color";

// The string without its padding ($<5>, $<2*/>): delays for slow lines.
std::string withoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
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

// The loaded description's strings and numbers are read where it keeps
// them (looking one up by its name searches them all).
std::string capability(const char* value) {
  if (!value || value == reinterpret_cast<const char*>(-1)) return {};
  return withoutPadding(value);
}

int number(int value) { return value > 0 ? value : 0; }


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
  char digits[12];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, a).ptr);
  if (b >= 0) {
    text += ';';
    text.append(digits, std::to_chars(digits, digits + sizeof digits, b).ptr);
  }
  text += final;
  return text;
}

}  // namespace

TerminalDescription::Loaded TerminalDescription::load(const char* type) {
  Loaded loaded;
  if (!type || !*type) {
    loaded.problem = std::string("TERM is not set") + WANTED;
    return loaded;
  }
  const std::string quoted = std::string("the terminal type '") + type + "'";
  // Reading a description replaces the current one; put it back.
  TERMINAL* current = cur_term;
  int status = 0;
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
  TerminalDescription d;
  d.cursorAddress = capability(cursor_address);
  d.columnAddress = capability(column_address);
  d.rowAddress = capability(row_address);
  d.right = capability(parm_right_cursor);
  d.left = capability(parm_left_cursor);
  d.rightOne = capability(cursor_right);
  d.leftOne = capability(cursor_left);
  d.downOne = capability(cursor_down);
  d.clearScreen = capability(clear_screen);
  d.clearToLineEnd = capability(clr_eol);
  d.eraseCharacters = capability(erase_chars);
  d.attributesOff = capability(exit_attribute_mode);
  d.bold = capability(enter_bold_mode);
  d.blink = capability(enter_blink_mode);
  d.reverse = capability(enter_reverse_mode);
  d.foreground = capability(set_a_foreground);
  d.background = capability(set_a_background);
  if (d.foreground.empty() || d.background.empty()) {
    d.foreground = capability(set_foreground);
    d.background = capability(set_background);
    d.colorsAnsi = false;
  }
  d.colors = d.foreground.empty() || d.background.empty() ? 0 : number(max_colors);
  d.enterScreen = capability(enter_ca_mode);
  d.leaveScreen = capability(exit_ca_mode);
  d.cursorHidden = capability(cursor_invisible);
  d.cursorNormal = capability(cursor_normal);
  d.keypadOff = capability(keypad_local);
  d.metaOn = capability(meta_on);
  d.lineDrawingOn = capability(enter_alt_charset_mode);
  d.lineDrawingOff = capability(exit_alt_charset_mode);
  d.lineDrawingEnable = capability(ena_acs);
  d.autoMarginsOff = capability(exit_am_mode);
  d.autoMarginsOn = capability(enter_am_mode);
  d.bell = capability(bellOfTerminal());
  if (!d.lineDrawingOn.empty()) {
    const std::string pairs = capability(acs_chars);
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      const auto letter = static_cast<unsigned char>(pairs[i]);
      if (letter < d.lineDrawing.size()) d.lineDrawing[letter] = pairs[i + 1];
    }
  }
  d.backColorErase = back_color_erase;
  d.autoMargins = auto_right_margin;
  d.wrapPending = eat_newline_glitch;
  // The common forms, as most descriptions write them.
  d.ansi.cursorAddress = d.cursorAddress == "\x1b[%i%p1%d;%p2%dH";
  d.ansi.columnAddress = d.columnAddress == "\x1b[%i%p1%dG";
  d.ansi.rowAddress = d.rowAddress == "\x1b[%i%p1%dd";
  d.ansi.right = d.right == "\x1b[%p1%dC";
  d.ansi.left = d.left == "\x1b[%p1%dD";
  d.ansi.colors16 = d.colorsAnsi &&
                    d.foreground == "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m" &&
                    d.background == "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  d.ansi.colors8 = d.colorsAnsi && d.foreground == "\x1b[3%p1%dm" && d.background == "\x1b[4%p1%dm";
  del_curterm(cur_term);
  set_curterm(current);
  if (d.cursorAddress.empty()) {
    loaded.problem = quoted + " cannot place the cursor" + WANTED;
    return loaded;
  }
  loaded.description = std::move(d);
  return loaded;
}

std::string TerminalDescription::moveTo(int row, int column) const {
  return ansi.cursorAddress ? host::ansi(row, 'H', column) : formatted(cursorAddress, row - 1, column - 1);
}
std::string TerminalDescription::toColumn(int column) const {
  return ansi.columnAddress ? host::ansi(column, 'G') : formatted(columnAddress, column - 1);
}
std::string TerminalDescription::toRow(int row) const {
  return ansi.rowAddress ? host::ansi(row, 'd') : formatted(rowAddress, row - 1);
}
std::string TerminalDescription::rightBy(int n) const {
  return ansi.right ? host::ansi(n, 'C') : formatted(right, n);
}
std::string TerminalDescription::leftBy(int n) const {
  return ansi.left ? host::ansi(n, 'D') : formatted(left, n);
}
namespace {
int digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }
}  // namespace

int TerminalDescription::moveToSize(int row, int column) const {
  return ansi.cursorAddress ? 4 + digits(row) + digits(column) : static_cast<int>(moveTo(row, column).size());
}
int TerminalDescription::toColumnSize(int column) const {
  return ansi.columnAddress ? 3 + digits(column) : static_cast<int>(toColumn(column).size());
}
int TerminalDescription::toRowSize(int row) const {
  return ansi.rowAddress ? 3 + digits(row) : static_cast<int>(toRow(row).size());
}
int TerminalDescription::rightBySize(int n) const {
  return ansi.right ? 3 + digits(n) : static_cast<int>(rightBy(n).size());
}
int TerminalDescription::leftBySize(int n) const {
  return ansi.left ? 3 + digits(n) : static_cast<int>(leftBy(n).size());
}

std::string TerminalDescription::erase(int n) const { return formatted(eraseCharacters, n); }

std::string TerminalDescription::foregroundOf(int color) const {
  std::string& setting = foregrounds_[static_cast<std::size_t>(color & 15)];
  if (!setting.empty()) return setting;
  if (ansi.colors16 || (ansi.colors8 && color < 8)) {
    setting = host::ansi(color < 8 ? 30 + color : 90 + color - 8, 'm');
  } else {
    setting = formatted(foreground, colorsAnsi ? color : swapRedBlue(color & 7) | (color & 8));
  }
  return setting;
}
std::string TerminalDescription::backgroundOf(int color) const {
  std::string& setting = backgrounds_[static_cast<std::size_t>(color & 15)];
  if (!setting.empty()) return setting;
  if (ansi.colors16 || (ansi.colors8 && color < 8)) {
    setting = host::ansi(color < 8 ? 40 + color : 100 + color - 8, 'm');
  } else {
    setting = formatted(background, colorsAnsi ? color : swapRedBlue(color & 7) | (color & 8));
  }
  return setting;
}

}  // namespace platform::host
