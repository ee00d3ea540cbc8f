/*
 * Cuts command lines into the pieces the interpreter works with. The functions share no state and
 * return fresh strings, so results stay valid after the input line is gone. The two delimiter sets
 * differ on purpose of use: a command word also ends at '+', '/' and line ends, while batch
 * parameters part only at blanks and ",;=".
 */
#include "platform/interpreter/command_line.h"

#include <cctype>
#include <cstring>

namespace platform::interpreter {
namespace {

// '.' and '\' are not delimiters, so "CD.." and "ECHO." come out as one word, and
// findInternalCommand cuts them later.
bool endsWord(char c) {
  return isBlank(c) || c == '\r' || c == '\n' || std::strchr(",;=+/", c) != nullptr;
}

bool separatesParameters(char c) { return isBlank(c) || std::strchr(",;=", c) != nullptr; }

}  // namespace

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Drops '\r' as well as blanks at both ends; a '\n' stays.
std::string trim(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && (isBlank(text[first]) || text[first] == '\r')) ++first;
  std::size_t last = text.size();
  while (last > first && (isBlank(text[last - 1]) || text[last - 1] == '\r')) --last;
  return std::string(text.substr(first, last - first));
}

std::string upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "@echo off\r\n" gives silent, the word "echo" and the tail " off". The tail keeps its leading
// delimiter, which echo tests, and its trailing blanks.
CommandLine parseCommandLine(std::string_view line) {
  CommandLine out;
  std::size_t i = 0;
  while (i < line.size() && (isBlank(line[i]) || line[i] == '@')) {
    if (line[i] == '@') out.silent = true;
    ++i;
  }
  const std::size_t start = i;
  while (i < line.size() && !endsWord(line[i])) ++i;
  out.word = std::string(line.substr(start, i - start));
  out.tail = std::string(line.substr(i));
  while (!out.tail.empty() && (out.tail.back() == '\r' || out.tail.back() == '\n'))
    out.tail.pop_back();
  return out;
}

// One pass from left to right: inserted values are not scanned again, so a '%' inside a variable's
// value stays as text.
std::string expandVariables(std::string_view line, const DosEnvironment& environment,
                            const std::vector<std::string>& parameters) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%' || i + 1 >= line.size()) {
      out += line[i];
      continue;
    }
    const char next = line[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next >= '0' && next <= '9') {
      const auto index = static_cast<std::size_t>(next - '0');
      // A parameter that was not given expands to nothing.
      if (index < parameters.size()) out += parameters[index];
      ++i;
    } else if (const auto close = line.find('%', i + 1); close != std::string_view::npos) {
      // For "%PATH%" at i = 0, close is 5 and the name is the 4 characters from 1. The name cannot
      // be empty, since "%%" was taken above.
      out += environment.get(line.substr(i + 1, close - i - 1)).value_or("");
      i = close;
    } else {
      out += '%';
    }
  }
  return out;
}

std::vector<std::string> splitParameters(std::string_view tail) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && separatesParameters(tail[i])) ++i;
    const std::size_t start = i;
    while (i < tail.size() && !separatesParameters(tail[i])) ++i;
    // Trailing separators leave i equal to start; without this test they would add an empty
    // parameter. "a,,b;" gives "a" and "b".
    if (i > start) out.emplace_back(tail.substr(start, i - start));
  }
  return out;
}

std::vector<std::string> splitArguments(std::string_view tail) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && isBlank(tail[i])) ++i;
    if (i >= tail.size()) break;
    std::string argument;
    bool quoted = false;
    // Quotes may open and close inside an argument: "A B"C becomes A BC. An unclosed quote runs to
    // the end, and a pair with nothing between gives an empty argument.
    while (i < tail.size() && (quoted || !isBlank(tail[i]))) {
      if (tail[i] == '"') {
        quoted = !quoted;
      } else {
        argument += tail[i];
      }
      ++i;
    }
    out.push_back(std::move(argument));
  }
  return out;
}

}  // namespace platform::interpreter
