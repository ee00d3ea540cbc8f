// IF [NOT] EXIST name, IF [NOT] ERRORLEVEL n, IF [NOT] text==text.
#include <cctype>

#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/dos_device.h"
#include "platform/interpreter/file_search.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {
namespace {

// The next word of the text (up to a blank), taken off it.
std::string takeWord(std::string_view& text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !isBlank(text[end])) ++end;
  std::string word(text.substr(0, end));
  text.remove_prefix(end);
  return word;
}

// A device exists in every directory that exists: DIR\NUL tests for DIR.
bool exists(const DosFiles& files, const std::string& name) {
  // The device test comes first, so a name such as NUL.TXT is never looked up as a file. Without a
  // directory part the answer is simply yes.
  if (deviceNamed(name)) {
    const SearchPattern pattern = splitPattern(name);
    return pattern.directory.empty() || files.directoryExists(pattern.directory);
  }
  if (hasWildcards(name)) return !findFiles(files, splitPattern(name), false).empty();
  return files.fileExists(name);
}

std::optional<int> number(const std::string& word) {
  // Five digits at most keep the value within 99999, so it cannot overflow an int. A sign is not a
  // digit and gives nothing; 12 is built as 1, then 1 * 10 + 2.
  if (word.empty() || word.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

void ifCommand(Interpreter& in, std::string_view tail) {
  std::string_view rest = tail;
  // Kept because a comparison can only be recognised after a word has been taken off. For A==B
  // that word may hold the whole comparison, so the text is read again from here; after NOT the
  // mark moves behind it.
  std::string_view before = rest;
  bool negated = false;
  std::string word = takeWord(rest);
  if (upper(word) == "NOT") {
    negated = true;
    before = rest;
    word = takeWord(rest);
  }
  bool condition = false;
  const std::string keyword = upper(word);
  if (keyword == "EXIST") {
    const std::string name = takeWord(rest);
    if (name.empty()) {
      in.writeLine(message::SYNTAX_ERROR);
      return;
    }
    condition = exists(in.files(), name);
  } else if (keyword == "ERRORLEVEL") {
    const auto level = number(takeWord(rest));
    if (!level) {
      in.writeLine(message::SYNTAX_ERROR);
      return;
    }
    // True for the given level and every higher one: after a result of 2, ERRORLEVEL 1 and
    // ERRORLEVEL 2 both hold, so the highest level has to be tested first.
    condition = in.errorLevel() >= *level;
  } else {
    // text==text, blanks allowed around the signs
    rest = before;
    const auto signs = rest.find("==");
    if (signs == std::string_view::npos) {
      in.writeLine(message::SYNTAX_ERROR);
      return;
    }
    // The left side is everything before the first ==, and may contain blanks inside; the right
    // side is a single word. The two are compared with case.
    const std::string left = trim(rest.substr(0, signs));
    rest.remove_prefix(signs + 2);
    const std::string right = takeWord(rest);
    condition = left == right;
  }
  // Checked before the condition is used, so a missing command is an error whether or not the
  // condition holds.
  if (trim(rest).empty()) {
    in.writeLine(message::SYNTAX_ERROR);
    return;
  }
  // The inequality applies NOT: the command runs for true without NOT and for false with it.
  if (condition != negated) in.runCommand(rest);
}

}  // namespace platform::interpreter::commands
