// Command lines as the interpreter splits them: the '@' that hides a batch
// line, the command word and the rest; variables and batch parameters;
// parameters and program arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_environment.h"

namespace platform::interpreter {

struct CommandLine {
  bool silent = false;  // began with '@'
  std::string word;     // up to a blank or one of , ; = + /
  std::string tail;     // the rest, from that delimiter on
  // The line without its '@' and leading blanks: word and tail.
  std::string text() const { return word + tail; }
};

CommandLine parseCommandLine(std::string_view line);

// %NAME% from the environment (empty when unset), %0 to %9 from the batch
// parameters, %% as one %. A % that opens nothing stays as it is.
std::string expandVariables(std::string_view line, const DosEnvironment& environment,
                            const std::vector<std::string>& parameters);

// The parameters a batch file sees as %1, %2, ...: split at blanks, tabs,
// commas, semicolons and equals signs.
std::vector<std::string> splitParameters(std::string_view tail);

// Arguments for a host program: split at blanks and tabs, double quotes
// grouping (and removed).
std::vector<std::string> splitArguments(std::string_view tail);

std::string trim(std::string_view text);
std::string upper(std::string_view text);
bool isBlank(char c);

}  // namespace platform::interpreter
