// FOR %v IN (set) DO command: the command once for each item of the set,
// a wildcard item standing for the files it matches.
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/file_search.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {
namespace {

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

// Takes the keyword (any case) and the blanks before it off the text.
bool takeKeyword(std::string_view& text, std::string_view keyword) {
  // The blanks are gone from the text even when the keyword is not found; the callers give up in
  // that case. No blank is required after the keyword, so IN(A B) is accepted.
  text = skipBlanks(text);
  if (text.size() < keyword.size() || upper(text.substr(0, keyword.size())) != keyword) return false;
  text.remove_prefix(keyword.size());
  return true;
}

std::string replaced(std::string_view command, std::string_view variable, std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < command.size();) {
    // The comparison is exact, so %a in the command is not replaced for the variable %A. The scan
    // goes on behind the inserted value, so an item that itself contains the variable is not
    // expanded again.
    if (command.substr(i, variable.size()) == variable) {
      out += value;
      i += variable.size();
    } else {
      out += command[i++];
    }
  }
  return out;
}

}  // namespace

void forCommand(Interpreter& in, std::string_view tail) {
  std::string_view rest = skipBlanks(tail);
  // The variable is a percent sign and exactly one character, which may be neither a blank nor
  // another percent sign.
  if (rest.size() < 2 || rest[0] != '%' || isBlank(rest[1]) || rest[1] == '%') {
    in.writeLine(message::SYNTAX_ERROR);
    return;
  }
  const std::string variable(rest.substr(0, 2));
  rest.remove_prefix(2);
  if (!takeKeyword(rest, "IN")) {
    in.writeLine(message::SYNTAX_ERROR);
    return;
  }
  rest = skipBlanks(rest);
  const auto close = rest.find(')');
  if (rest.empty() || rest.front() != '(' || close == std::string_view::npos) {
    in.writeLine(message::SYNTAX_ERROR);
    return;
  }
  // The text starts with a bracket, so close is at least 1 and the length cannot wrap; () gives an
  // empty text. The first closing bracket ends the set, so an item cannot contain one.
  const std::vector<std::string> set = splitParameters(rest.substr(1, close - 1));
  rest.remove_prefix(close + 1);
  if (!takeKeyword(rest, "DO") || trim(rest).empty()) {
    in.writeLine(message::SYNTAX_ERROR);
    return;
  }
  const std::string command = trim(rest);
  // The list is complete before the first run, so files the command creates or deletes do not
  // change the loop. A pattern without matches adds no item.
  std::vector<std::string> items;
  for (const auto& item : set) {
    if (!hasWildcards(item)) {
      items.push_back(item);
      continue;
    }
    const SearchPattern pattern = splitPattern(item);
    for (const auto& found : findFiles(in.files(), pattern, false))
      items.push_back(pattern.directory + dosName(found.name));
  }
  for (const auto& item : items) {
    const std::string line = replaced(command, variable, item);
    if (line.front() != '@') in.echoCommand(line);
    in.runCommand(line);
    // Once a command has been aborted or has ended the interpreter, the remaining items must not
    // run.
    if (in.aborted() || in.exited()) return;
  }
}

}  // namespace platform::interpreter::commands
