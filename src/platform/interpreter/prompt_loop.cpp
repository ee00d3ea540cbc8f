#include "platform/interpreter/prompt_loop.h"

namespace platform::interpreter {

void runPromptLoop(Interpreter& interpreter, InterpreterIo& io) {
  while (!interpreter.exited()) {
    // The prompt and a line waiting in the type-ahead buffer go out with
    // what the line shows first; a read from the terminal sends them.
    io.holdOutput();
    interpreter.showPrompt();
    std::string typed;
    if (auto waiting = interpreter.typeAhead().takeLine()) {
      if (waiting->complete) {
        io.write(waiting->text + "\n");
        interpreter.runLine(waiting->text);
        continue;
      }
      typed = waiting->text;  // the rest comes from the terminal
    }
    const LineInput input = io.readLine(typed);
    if (input.kind == LineInput::Kind::END) {
      if (!typed.empty()) interpreter.runLine(typed);
      return;
    }
    if (input.kind == LineInput::Kind::CANCELLED) continue;
    interpreter.runLine(input.text);
  }
}

}  // namespace platform::interpreter
