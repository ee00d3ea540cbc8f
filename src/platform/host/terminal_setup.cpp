#include "platform/host/terminal_setup.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace platform::host {
namespace {

constexpr const char* WANTED = "; the machine needs a full-screen terminal such as xterm-256color";

bool names(const char* capability) {
  const char* value = tigetstr(capability);
  return value && value != reinterpret_cast<char*>(-1) && *value;
}

// The locale the environment asks for, as setlocale() looks for it.
std::string_view localeOfEnvironment() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (const char* value = std::getenv(name); value && *value) return value;
  }
  return {};
}

bool namesUtf8(std::string_view locale) {
  std::string lower;
  for (char c : locale) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

bool codesetIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

}  // namespace

std::optional<std::string> terminalProblem() {
  const char* type = std::getenv("TERM");
  if (!type || !*type) return std::string("TERM is not set") + WANTED;
  const std::string quoted = std::string("the terminal type '") + type + "'";
  // Reading the description replaces the current terminal; put it back.
  TERMINAL* current = cur_term;
  int status = 0;
  std::optional<std::string> problem;
  if (setupterm(type, -1, &status) != OK) {
    if (status == 1) {
      problem = quoted + " is a printing terminal";
    } else if (status == 0) {
      problem = quoted + " has no description (terminfo) here";
    } else {
      problem = std::string("no terminal descriptions (terminfo) were found for '") + type + "'";
    }
  } else {
    if (!names("cup")) problem = quoted + " cannot place the cursor";
    del_curterm(cur_term);
  }
  set_curterm(current);
  if (problem) *problem += WANTED;
  return problem;
}

bool useLocaleCharacters() {
  if (std::setlocale(LC_CTYPE, "") && codesetIsUtf8()) return true;
  if (namesUtf8(localeOfEnvironment()) && std::setlocale(LC_CTYPE, "C.UTF-8") && codesetIsUtf8())
    return true;
  return false;
}

bool coloursRefused() {
  const char* value = std::getenv("NO_COLOR");
  return value && *value;
}

}  // namespace platform::host
