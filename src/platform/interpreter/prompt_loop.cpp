#include "platform/interpreter/prompt_loop.h"

namespace platform::interpreter {

void runPromptLoop(Interpreter& interpreter, InterpreterIo& io) {
  while (!interpreter.exited()) {
    interpreter.showPrompt();
    std::string typed;
    if (auto waiting = interpreter.typeAhead().takeLine()) {
      io.write(waiting->text);
      if (waiting->complete) {
        io.write("\n");
        interpreter.runLine(waiting->text);
        continue;
      }
      typed = waiting->text;  // the rest comes from the terminal
    }
    const LineInput input = io.readLine();
    if (input.kind == LineInput::Kind::END) {
      if (!typed.empty()) interpreter.runLine(typed);
      return;
    }
    if (input.kind == LineInput::Kind::CANCELLED) continue;
    interpreter.runLine(typed + input.text);
  }
}

}  // namespace platform::interpreter
