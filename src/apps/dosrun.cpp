// dosrun: the machine's command interpreter. Boots a machine (runs
// C:\AUTOEXEC.BAT) and prompts for commands; with --child it is the
// interpreter a program started through COMSPEC, and EXIT returns to it.
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <exception>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/host/environment_file.h"
#include "platform/host/process.h"
#include "platform/host/terminal_setup.h"
#include "platform/interpreter/command_options.h"
#include "platform/interpreter/interpreter.h"
#include "platform/interpreter/prompt_loop.h"
#include "platform/interpreter/terminal_io.h"
#include "platform/machine.h"

namespace {

using platform::interpreter::CommandOptions;

// The machine named on the command line or the default one; a folder with
// no machine yet becomes a new one, and the screen says so.
platform::Machine openMachine(const CommandOptions& options) {
  if (options.child) return platform::Machine::fromEnvironment();
  const std::filesystem::path folder =
      options.machine ? std::filesystem::path(*options.machine) : platform::Machine::defaultFolder();
  if (!platform::Machine::isUnmade(folder)) return platform::Machine::open(folder);
  const auto disk = platform::findInstallDisk(platform::host::currentExecutable());
  platform::Machine machine = platform::Machine::create(folder, disk);
  std::printf("dosrun: made a new machine in %s\n", machine.folder().c_str());
  if (disk.empty()) {
    std::printf("        drive C: is empty; no install disk was found for drive A:\n");
  } else {
    std::printf("        drive C: is empty, drive A: is the install disk:\n"
                "        type A: and then ORBINST to install the menu shell\n");
  }
  std::fflush(stdout);
  return machine;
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

int run(const CommandOptions& arguments) {
  // At a terminal the machine's programs need a full screen; scripts that
  // feed commands and read the output need none.
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    if (const auto problem = platform::host::terminalProblem()) {
      std::fprintf(stderr, "dosrun: %s\n", problem->c_str());
      return 1;
    }
  }
  const platform::Machine machine = openMachine(arguments);
  platform::DosFiles files(machine);
  if (!arguments.child && !bootDrive(files, machine)) return 1;
  platform::DosEnvironment environment =
      arguments.child ? platform::host::readEnvironmentFile(machine.folder()) : platform::DosEnvironment{};
  const platform::KeyboardBufferFile keyboardBuffer(
      machine.file(platform::Machine::KEYBOARD_BUFFER_FILE));
  // Whether the terminal shows UTF-8; the interpreter itself keeps the C
  // character type, so that names change case byte by byte, as on DOS.
  const bool unicodeTerminal = platform::host::localeShowsUtf8();
  platform::interpreter::TerminalIo io;
  platform::interpreter::Interpreter interpreter(
      machine, files, environment, keyboardBuffer, io,
      {platform::host::currentExecutable(), &io.childTerminal(), nullptr, nullptr, unicodeTerminal,
       &io.terminalModes()});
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
  namespace interpreter = platform::interpreter;
  const CommandOptions options =
      interpreter::parseCommandOptions(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  switch (options.action) {
    case CommandOptions::Action::HELP:
      std::fputs(interpreter::usageText(platform::Machine::defaultFolder()).c_str(), stdout);
      return 0;
    case CommandOptions::Action::VERSION:
      std::fputs(interpreter::versionText().c_str(), stdout);
      return 0;
    case CommandOptions::Action::ERROR:
      std::fprintf(stderr, "dosrun: %s\nTry 'dosrun --help' for more information.\n",
                   options.error.c_str());
      return 2;
    case CommandOptions::Action::RUN:
      break;
  }
  try {
    return run(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dosrun: %s\n", error.what());
    return 1;
  }
}
