#include "platform/host/terminal_setup.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/host/terminal_description.h"

namespace platform::host {
namespace {

// The locale the environment asks for, as setlocale() looks for it.
std::string_view localeOfEnvironment() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (const char* value = std::getenv(name); value && *value) return value;
  }
  return {};
}

std::string lowerCase(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::optional<std::string> terminalProblem() {
  TerminalDescription::Loaded loaded = TerminalDescription::load(std::getenv("TERM"));
  if (loaded.description) return std::nullopt;
  return loaded.problem;
}

bool localeShowsUtf8() {
  const std::string name = lowerCase(localeOfEnvironment());
  if (name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos) return true;
  // The C locale, or one that names its character set: not UTF-8.
  if (name.empty() || name == "c" || name == "posix" || name.find('.') != std::string::npos)
    return false;
  // A name without its character set (en_US) takes the one this system
  // gives it. The character type is put back, so that names change case
  // byte by byte, as on DOS.
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "")) utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

bool coloursRefused() {
  const char* value = std::getenv("NO_COLOR");
  return value && *value;
}

}  // namespace platform::host
