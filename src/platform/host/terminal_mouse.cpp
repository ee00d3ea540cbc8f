/*
 * Judges by TERM alone, asking the terminal nothing: a known family name anywhere in it settles
 * the answer, and other names cost a terminfo lookup.
 */
#include "platform/host/terminal_mouse.h"

#include <cstdlib>
#include <string_view>

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace platform::host {

bool terminalReportsMouse() {
  const char* type = std::getenv("TERM");
  if (!type || !*type) return false;
  const std::string_view name = type;
  for (std::string_view family : {"xterm", "screen", "tmux", "rxvt"})
    if (name.find(family) != std::string_view::npos) return true;
  // Reading the description replaces the current terminal; put it back.
  TERMINAL* current = cur_term;
  int status = 0;
  bool reports = false;
  if (setupterm(type, -1, &status) == OK) {
    const char* mouseKey = tigetstr("kmous");
    // tigetstr answers null for an absent string and -1 for a name that is no string capability,
    // so both are ruled out before the first character is read.
    reports = mouseKey && mouseKey != reinterpret_cast<char*>(-1) && *mouseKey;
    del_curterm(cur_term);
  }
  set_curterm(current);
  return reports;
}

}  // namespace platform::host
