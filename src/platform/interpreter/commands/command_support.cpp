/*
 * Helpers the command functions build on: they parse a tail into names and switches, format
 * numbers, ask questions and join DOS paths. A command usually parses its tail first and stops
 * when checkedArguments has already written a message. Output and keys go through the Interpreter
 * passed in, and nothing is kept between calls.
 */
#include "platform/interpreter/commands/command_support.h"

#include <cctype>

#include "platform/interpreter/command_line.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {

// Splits at blanks first, then cuts each word at '/'. "*.TXT/W" gives the name "*.TXT", leaves i
// at the '/', and the next round reads the switch W.
Arguments parseArguments(std::string_view tail, std::string_view allowedSwitches) {
  Arguments out;
  const std::string allowed = upper(allowedSwitches);
  for (const std::string& word : splitArguments(tail)) {
    std::size_t i = 0;
    while (i < word.size()) {
      if (word[i] != '/') {
        const auto end = word.find('/', i);
        out.names.push_back(word.substr(i, end == std::string::npos ? end : end - i));
        if (end == std::string::npos) break;
        i = end;
        continue;
      }
      ++i;
      bool negated = false;
      if (i < word.size() && word[i] == '-') {
        negated = true;
        ++i;
      }
      // A '/' or "/-" with no letter after it in the same word is reported as "/".
      if (i >= word.size()) {
        if (out.badSwitch.empty()) out.badSwitch = "/";
        break;
      }
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[i])));
      ++i;
      if (allowed.find(letter) == std::string::npos) {
        // Parsing goes on after a bad switch, but just the first one is kept for the message.
        if (out.badSwitch.empty()) out.badSwitch = std::string("/") + (negated ? "-" : "") + letter;
        continue;
      }
      if (negated && letter == 'Y') {
        out.negatedY = true;
      } else {
        out.switches += letter;
      }
    }
  }
  return out;
}

std::optional<Arguments> checkedArguments(Interpreter& in, std::string_view tail,
                                          std::string_view allowedSwitches, std::size_t fewest,
                                          std::size_t most) {
  Arguments arguments = parseArguments(tail, allowedSwitches);
  if (!arguments.badSwitch.empty()) {
    in.writeLine("Invalid switch - " + arguments.badSwitch);
    return std::nullopt;
  }
  if (arguments.names.size() < fewest) {
    in.writeLine(message::REQUIRED_PARAMETER_MISSING);
    return std::nullopt;
  }
  if (arguments.names.size() > most) {
    // names[most] is the first one too many: with most = 1 and the names A and B, the message
    // shows B.
    in.writeLine("Too many parameters - " + arguments.names[most]);
    return std::nullopt;
  }
  return arguments;
}

// The letter must be given in upper case, as parseArguments stores them.
bool hasSwitch(const Arguments& arguments, char letter) {
  return arguments.switches.find(letter) != std::string::npos;
}

std::string withSeparators(std::uintmax_t number) {
  std::string digits = std::to_string(number);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: in 1234567 before i = 1 (6 left)
    // and i = 4 (3 left). The test i > 0 prevents a leading comma in 123456.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string countText(std::uintmax_t count, std::string_view what) {
  std::string number = std::to_string(count);
  // The size test comes first because 9 - size is unsigned and would wrap for longer numbers.
  if (number.size() < 9) number.insert(0, 9 - number.size(), ' ');
  return number + " " + std::string(what);
}

// The letters must be in upper case, since the typed key is upper-cased before the search. Other
// keys are ignored without being shown.
std::optional<char> ask(Interpreter& in, std::string_view question, std::string_view letters) {
  in.write(question);
  for (;;) {
    const auto key = in.readKey();
    if (!key) {
      in.write("\n");
      return std::nullopt;
    }
    const char typed = static_cast<char>(*key);
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(typed)));
    if (letters.find(letter) != std::string_view::npos) {
      in.write(std::string(1, typed) + "\n");
      return letter;
    }
  }
}

// Meant for handlers that have caught a DosError: it returns for an ordinary error, which the
// caller then reports itself.
void rethrowCritical(const Interpreter& in, const DosError& error) {
  if (in.isCriticalError(error)) throw error;
}

std::string inDirectory(std::string_view directory, std::string_view name) {
  std::string out(directory);
  // No '\' is added after ':', because "C:A.TXT" is relative to the current directory of C: while
  // "C:\A.TXT" lies in its root.
  if (!out.empty() && out.back() != '\\' && out.back() != '/' && out.back() != ':') out += '\\';
  return out + std::string(name);
}

}  // namespace platform::interpreter::commands
