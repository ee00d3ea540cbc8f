// ECHO, CLS and PAUSE.
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {
namespace {
constexpr std::uint8_t CTRL_C = 3;
}  // namespace

void echo(Interpreter& in, std::string_view tail) {
  if (tail.empty() || (isBlank(tail.front()) && trim(tail).empty())) {
    in.writeLine(in.echo() ? "ECHO is on" : "ECHO is off");
    return;
  }
  // Exactly one delimiter is dropped, so further blanks are printed.
  const char delimiter = tail.front();
  const std::string_view text = tail.substr(1);
  // After '.', ON and OFF are plain text: "ECHO.ON" prints ON, and "ECHO." prints an empty line.
  if (delimiter != '.') {
    const std::string word = upper(trim(text));
    if (word == "ON" || word == "OFF") {
      in.setEcho(word == "ON");
      return;
    }
  }
  in.writeDosLine(text);
}

void cls(Interpreter& in, std::string_view) { in.clearScreen(); }

void pause(Interpreter& in, std::string_view) {
  in.write(message::PRESS_ANY_KEY);
  const auto key = in.readKey();
  in.write("\n");
  // At the end of the input key is empty, which does not equal CTRL_C, so the batch file goes on.
  if (key == CTRL_C) in.askTerminateBatch(true);
}

}  // namespace platform::interpreter::commands
