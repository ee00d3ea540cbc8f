// The interpreter's internal commands, by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/interpreter/command_line.h"

namespace platform::interpreter {

class Interpreter;

using InternalCommand = void (*)(Interpreter&, std::string_view tail);

struct InternalCommandMatch {
  InternalCommand run = nullptr;
  std::string tail;  // what the command reads, from the delimiter after its name
  // It ends at once, waiting on nothing (ECHO, CD, SET, GOTO...): what it
  // shows may go out with what follows.
  bool quick = false;
};

// The internal command a line begins with: its word is a command name, or a
// command name run on by '.' or '\' (ECHO. and CD..), which then begins the
// tail.
std::optional<InternalCommandMatch> findInternalCommand(const CommandLine& line);

}  // namespace platform::interpreter
