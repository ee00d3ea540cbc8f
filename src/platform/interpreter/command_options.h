// The command line of dosrun, read as GNU programs read theirs: long
// options, --name=value or --name value, an error naming what was wrong.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::interpreter {

struct CommandOptions {
  enum class Action { RUN, HELP, VERSION, ERROR };
  Action action = Action::RUN;
  std::optional<std::string> machine;  // --machine DIR
  // --child: started through COMSPEC by a program of the machine.
  bool child = false;
  // /C with --child: the line to run before ending.
  std::optional<std::string> command;
  // With ERROR: one line naming the option or argument at fault.
  std::string error;
};

// argv[1] onwards.
CommandOptions parseCommandOptions(const std::vector<std::string>& arguments);

// The text of --help; defaultMachine is the folder used without --machine.
std::string usageText(const std::filesystem::path& defaultMachine);
// The text of --version.
std::string versionText();

}  // namespace platform::interpreter
