// The interpreter at its prompt: commands from the type-ahead buffer first
// (echoed after the prompt as if typed), then from the terminal.
#pragma once

#include "platform/interpreter/interpreter.h"
#include "platform/interpreter/interpreter_io.h"

namespace platform::interpreter {

// Runs commands until EXIT or the end of the input.
void runPromptLoop(Interpreter& interpreter, InterpreterIo& io);

}  // namespace platform::interpreter
