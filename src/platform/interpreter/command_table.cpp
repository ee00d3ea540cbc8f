/*
 * Looks up a command word in a fixed table and hands back the function to run with the tail it
 * should read. The lookup runs nothing itself. No match gives nullopt, which leaves the line for
 * the caller to treat as something other than an internal command.
 */
#include "platform/interpreter/command_table.h"

#include <array>

#include "platform/interpreter/commands/commands.h"

namespace platform::interpreter {
namespace {

struct Entry {
  std::string_view name;
  InternalCommand run;
  bool quick;
};

// Names must be in upper case, as they are compared with the upper-cased word. The array size must
// equal the number of rows: a larger one would add entries with an empty name, which match an
// empty word, and a null function.
constexpr std::array<Entry, 35> COMMANDS{{
    {"ECHO", commands::echo, true},
    {"CLS", commands::cls, true},
    {"PAUSE", commands::pause, false},
    {"REM", commands::rem, true},
    {"CD", commands::cd, true},
    {"CHDIR", commands::cd, true},
    {"MD", commands::md, false},
    {"MKDIR", commands::md, false},
    {"RD", commands::rd, false},
    {"RMDIR", commands::rd, false},
    {"DIR", commands::dir, false},
    {"TYPE", commands::type, false},
    {"COPY", commands::copy, false},
    {"DEL", commands::del, false},
    {"ERASE", commands::del, false},
    {"REN", commands::ren, false},
    {"RENAME", commands::ren, false},
    {"PATH", commands::path, true},
    {"SET", commands::set, true},
    {"PROMPT", commands::prompt, true},
    {"VER", commands::ver, true},
    {"VOL", commands::vol, false},
    {"TIME", commands::time, false},
    {"DATE", commands::date, false},
    {"MODE", commands::accepted, true},
    {"BREAK", commands::accepted, true},
    {"VERIFY", commands::accepted, true},
    {"CALL", commands::call, false},
    {"EXIT", commands::exit, false},
    {"IF", commands::ifCommand, true},
    {"GOTO", commands::gotoCommand, true},
    {"SHIFT", commands::shift, true},
    {"FOR", commands::forCommand, false},
    {"LH", commands::loadHigh, false},
    {"LOADHIGH", commands::loadHigh, false},
}};

}  // namespace

std::optional<InternalCommandMatch> findInternalCommand(const CommandLine& line) {
  const std::string word = upper(line.word);
  for (const auto& entry : COMMANDS) {
    if (word == entry.name) return InternalCommandMatch{entry.run, line.tail, entry.quick};
    // The character after the name decides, so the order of REN and RENAME does not matter: for
    // RENAME, REN is followed by 'A' and is passed over.
    if (word.size() > entry.name.size() && word.starts_with(entry.name)) {
      const char next = word[entry.name.size()];
      // The tail is cut from line.word, not from the upper-cased copy, to keep the case as typed:
      // "cd\Sub" runs CD with "\Sub".
      if (next == '.' || next == '\\')
        return InternalCommandMatch{entry.run, line.word.substr(entry.name.size()) + line.tail,
                                    entry.quick};
    }
  }
  return std::nullopt;
}

}  // namespace platform::interpreter
