// dosrun: the machine's command interpreter. Boots a machine (runs
// C:\AUTOEXEC.BAT) and prompts for commands; with --child it is the
// interpreter a program started through COMSPEC, and EXIT returns to it.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_error.h"
#include "platform/host/environment_file.h"
#include "platform/host/process.h"
#include "platform/interpreter/interpreter.h"
#include "platform/interpreter/prompt_loop.h"
#include "platform/interpreter/terminal_io.h"
#include "platform/machine.h"

namespace {

constexpr const char* USAGE =
    "Usage: dosrun [--machine DIR]\n"
    "Boots the machine in DIR (by default the one under $XDG_DATA_HOME/orbisel,\n"
    "created on first use with an empty drive C: and the install disk as A:),\n"
    "runs C:\\AUTOEXEC.BAT and prompts for commands. EXIT ends it.\n"
    "\n"
    "  --machine DIR  the machine folder: its drives are entries named by letter\n"
    "  --help         this text\n";

struct Arguments {
  std::optional<std::string> machine;
  bool child = false;             // started through COMSPEC
  std::optional<std::string> command;  // /C: run this and end
  bool help = false;
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
  Arguments out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--machine" && i + 1 < argc) {
      out.machine = argv[++i];
    } else if (arg.starts_with("--machine=")) {
      out.machine = std::string(arg.substr(10));
    } else if (arg == "--child") {
      out.child = true;
    } else if ((arg == "/C" || arg == "/c") && out.child) {
      std::string command;
      for (++i; i < argc; ++i) command += std::string(command.empty() ? "" : " ") + argv[i];
      out.command = command;
    } else {
      std::fprintf(stderr, "dosrun: unknown argument '%s' (try --help)\n", argv[i]);
      return std::nullopt;
    }
  }
  return out;
}

platform::Machine openMachine(const Arguments& arguments) {
  if (arguments.machine) return platform::Machine::open(*arguments.machine);
  if (arguments.child) return platform::Machine::fromEnvironment();
  // The install disk the build lays out beside this program.
  return platform::Machine::openOrCreateDefault(platform::host::currentExecutable().parent_path() / "disk");
}

// A machine boots from C:, at its root.
bool bootDrive(platform::DosFiles& files, const platform::Machine& machine) {
  if (!files.driveExists('C')) {
    std::fprintf(stderr, "dosrun: the machine %s has no drive C: (an entry named C)\n",
                 machine.folder().c_str());
    return false;
  }
  try {
    files.setCurrentDrive('C');
    files.changeDirectory("C:\\");
  } catch (const platform::DosError&) {
    std::fprintf(stderr, "dosrun: drive C: of the machine %s is not ready (its target is missing)\n",
                 machine.folder().c_str());
    return false;
  }
  return true;
}

int run(const Arguments& arguments) {
  const platform::Machine machine = openMachine(arguments);
  platform::DosFiles files(machine);
  if (!arguments.child && !bootDrive(files, machine)) return 1;
  platform::DosEnvironment environment =
      arguments.child ? platform::host::readEnvironmentFile(machine.folder()) : platform::DosEnvironment{};
  const platform::KeyboardBufferFile keyboardBuffer(
      machine.file(platform::Machine::KEYBOARD_BUFFER_FILE));
  platform::interpreter::TerminalIo io;
  platform::interpreter::Interpreter interpreter(
      machine, files, environment, keyboardBuffer, io,
      {platform::host::currentExecutable(), &io.childTerminal()});
  if (arguments.command) {
    interpreter.runLine(*arguments.command);
    return 0;
  }
  if (!arguments.child) interpreter.boot();
  platform::interpreter::runPromptLoop(interpreter, io);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = parseArguments(argc, argv);
  if (!arguments) return 2;
  if (arguments->help) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  try {
    return run(*arguments);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dosrun: %s\n", error.what());
    return 1;
  }
}
