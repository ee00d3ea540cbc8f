// PATH, SET and PROMPT.
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {
namespace {

// Takes off the front any run of the given characters, in any order: with blank, tab and = the
// text " = C:\DOS" becomes "C:\DOS".
std::string_view dropLeading(std::string_view text, std::string_view characters) {
  while (!text.empty() && characters.find(text.front()) != std::string_view::npos)
    text.remove_prefix(1);
  return text;
}

}  // namespace

void path(Interpreter& in, std::string_view tail) {
  const std::string value = trim(dropLeading(tail, " \t="));
  // PATH without a value only shows the path, which is why emptying it needs the lone semicolon.
  if (value.empty()) {
    const auto path = in.environment().get("PATH");
    in.writeLine(path ? "PATH=" + *path : "No Path");
  } else if (value == ";") {
    in.environment().set("PATH", "");
  } else {
    in.environment().set("PATH", upper(value));
  }
}

void set(Interpreter& in, std::string_view tail) {
  std::string_view assignment = dropLeading(tail, " \t");
  while (!assignment.empty() && assignment.back() == '\r') assignment.remove_suffix(1);
  if (assignment.empty()) {
    for (const auto& entry : in.environment().entries()) in.writeLine(entry);
    return;
  }
  // The first sign divides name and value, so SET A=B=C gives A the value B=C. Blanks beside the
  // sign are passed on as typed.
  const auto equals = assignment.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    in.writeLine(message::SYNTAX_ERROR);
    return;
  }
  in.environment().set(assignment.substr(0, equals), assignment.substr(equals + 1));
}

void prompt(Interpreter& in, std::string_view tail) {
  // Blanks at the end are kept, unlike for PATH, because they are part of the prompt that is
  // shown.
  in.environment().set("PROMPT", dropLeading(tail, " \t="));
}

}  // namespace platform::interpreter::commands
