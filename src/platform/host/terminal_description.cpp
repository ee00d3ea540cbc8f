#include "platform/host/terminal_description.h"

#include <charconv>
#include <cstdlib>
#include <utility>
#include <cstring>

// Last: the terminfo headers define names the standard library uses.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
// Capability names the header makes macros of, and the description names
// members after.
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

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (!value || value == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(value);
}

int number(const char* name) {
  const int value = tigetnum(name);
  return value > 0 ? value : 0;
}

bool flag(const char* name) { return tigetflag(name) > 0; }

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

// Whether the string gives the ANSI form for a few values on the edges.
bool formsAnsi(const std::string& format, char final, bool counted, bool twoValues) {
  if (format.empty()) return false;
  const int base = counted ? 1 : 0;
  for (const auto& [a, b] : {std::pair{0, 0}, std::pair{4, 11}, std::pair{24, 79}, std::pair{9, 99}}) {
    const std::string expected = twoValues ? ansi(a + base, final, b + base) : ansi(a + base, final);
    if (formatted(format, a, b) != expected) return false;
  }
  return true;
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
  d.cursorAddress = capability("cup");
  d.columnAddress = capability("hpa");
  d.rowAddress = capability("vpa");
  d.right = capability("cuf");
  d.left = capability("cub");
  d.rightOne = capability("cuf1");
  d.leftOne = capability("cub1");
  d.downOne = capability("cud1");
  d.clearScreen = capability("clear");
  d.clearToLineEnd = capability("el");
  d.eraseCharacters = capability("ech");
  d.attributesOff = capability("sgr0");
  d.bold = capability("bold");
  d.blink = capability("blink");
  d.reverse = capability("rev");
  d.foreground = capability("setaf");
  d.background = capability("setab");
  if (d.foreground.empty() || d.background.empty()) {
    d.foreground = capability("setf");
    d.background = capability("setb");
    d.colorsAnsi = false;
  }
  d.colors = d.foreground.empty() || d.background.empty() ? 0 : number("colors");
  d.enterScreen = capability("smcup");
  d.leaveScreen = capability("rmcup");
  d.cursorHidden = capability("civis");
  d.cursorNormal = capability("cnorm");
  d.keypadOff = capability("rmkx");
  d.metaOn = capability("smm");
  d.lineDrawingOn = capability("smacs");
  d.lineDrawingOff = capability("rmacs");
  d.lineDrawingEnable = capability("enacs");
  d.autoMarginsOff = capability("rmam");
  d.autoMarginsOn = capability("smam");
  d.bell = capability("bel");
  if (!d.lineDrawingOn.empty()) {
    const std::string pairs = capability("acsc");
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      const auto letter = static_cast<unsigned char>(pairs[i]);
      if (letter < d.lineDrawing.size()) d.lineDrawing[letter] = pairs[i + 1];
    }
  }
  d.lines = number("lines");
  d.columns = number("cols");
  d.backColorErase = flag("bce");
  d.autoMargins = flag("am");
  d.wrapPending = flag("xenl");
  d.ansi.cursorAddress = formsAnsi(d.cursorAddress, 'H', true, true);
  d.ansi.columnAddress = formsAnsi(d.columnAddress, 'G', true, false);
  d.ansi.rowAddress = formsAnsi(d.rowAddress, 'd', true, false);
  d.ansi.right = formsAnsi(d.right, 'C', false, false);
  d.ansi.left = formsAnsi(d.left, 'D', false, false);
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
std::string TerminalDescription::erase(int n) const { return formatted(eraseCharacters, n); }

std::string TerminalDescription::foregroundOf(int color) const {
  std::string& setting = foregrounds_[static_cast<std::size_t>(color & 15)];
  if (setting.empty())
    setting = formatted(foreground, colorsAnsi ? color : swapRedBlue(color & 7) | (color & 8));
  return setting;
}
std::string TerminalDescription::backgroundOf(int color) const {
  std::string& setting = backgrounds_[static_cast<std::size_t>(color & 15)];
  if (setting.empty())
    setting = formatted(background, colorsAnsi ? color : swapRedBlue(color & 7) | (color & 8));
  return setting;
}

}  // namespace platform::host
