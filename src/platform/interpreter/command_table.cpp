#include "platform/interpreter/command_table.h"

#include <array>

#include "platform/interpreter/commands/commands.h"

namespace platform::interpreter {
namespace {

struct Entry {
  std::string_view name;
  InternalCommand run;
};

constexpr std::array<Entry, 35> COMMANDS{{
    {"ECHO", commands::echo},
    {"CLS", commands::cls},
    {"PAUSE", commands::pause},
    {"REM", commands::rem},
    {"CD", commands::cd},
    {"CHDIR", commands::cd},
    {"MD", commands::md},
    {"MKDIR", commands::md},
    {"RD", commands::rd},
    {"RMDIR", commands::rd},
    {"DIR", commands::dir},
    {"TYPE", commands::type},
    {"COPY", commands::copy},
    {"DEL", commands::del},
    {"ERASE", commands::del},
    {"REN", commands::ren},
    {"RENAME", commands::ren},
    {"PATH", commands::path},
    {"SET", commands::set},
    {"PROMPT", commands::prompt},
    {"VER", commands::ver},
    {"VOL", commands::vol},
    {"TIME", commands::time},
    {"DATE", commands::date},
    {"MODE", commands::accepted},
    {"BREAK", commands::accepted},
    {"VERIFY", commands::accepted},
    {"CALL", commands::call},
    {"EXIT", commands::exit},
    {"IF", commands::ifCommand},
    {"GOTO", commands::gotoCommand},
    {"SHIFT", commands::shift},
    {"FOR", commands::forCommand},
    {"LH", commands::loadHigh},
    {"LOADHIGH", commands::loadHigh},
}};

}  // namespace

std::optional<InternalCommandMatch> findInternalCommand(const CommandLine& line) {
  const std::string word = upper(line.word);
  for (const auto& entry : COMMANDS) {
    if (word == entry.name) return InternalCommandMatch{entry.run, line.tail};
    if (word.size() > entry.name.size() && word.starts_with(entry.name)) {
      const char next = word[entry.name.size()];
      if (next == '.' || next == '\\')
        return InternalCommandMatch{entry.run, line.word.substr(entry.name.size()) + line.tail};
    }
  }
  return std::nullopt;
}

}  // namespace platform::interpreter
