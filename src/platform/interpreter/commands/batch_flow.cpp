// REM, CALL, EXIT, GOTO, SHIFT, LH, and the commands accepted without
// effect on this machine (MODE, BREAK, VERIFY).
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {

void rem(Interpreter&, std::string_view) {}

void accepted(Interpreter&, std::string_view) {}

void call(Interpreter& in, std::string_view tail) { in.call(tail); }

void exit(Interpreter& in, std::string_view) { in.exitInterpreter(); }

void gotoCommand(Interpreter& in, std::string_view tail) { in.goTo(tail); }

void shift(Interpreter& in, std::string_view) { in.shiftParameters(); }

// LH [/L:...] [/S] program: the program runs as it would without LH.
void loadHigh(Interpreter& in, std::string_view tail) {
  std::string_view rest = tail;
  for (;;) {
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '/') break;
    while (!rest.empty() && !isBlank(rest.front())) rest.remove_prefix(1);
  }
  if (rest.empty()) {
    in.writeLine(message::SYNTAX_ERROR);
    return;
  }
  in.runCommand(rest);
}

}  // namespace platform::interpreter::commands
