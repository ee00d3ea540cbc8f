// The redirections and pipes of a command line, as COMMAND.COM takes them
// out before it runs the command: "<" input, ">" and ">>" output, "|" to the
// next command. Double quotes keep these characters in the command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::interpreter {

struct PipelineStage {
  std::string command;  // the command without its redirections
  std::string input;    // the name after "<", empty when none
  std::string output;   // the name after ">" or ">>", empty when none
  bool append = false;  // ">>"
};

// The stages of the line, one per command between pipes. Nothing when a
// redirection names nothing or a pipe has no command on one side.
std::optional<std::vector<PipelineStage>> parsePipeline(std::string_view line);

// Whether the line holds anything parsePipeline would take out.
bool hasRedirection(std::string_view line);

}  // namespace platform::interpreter
