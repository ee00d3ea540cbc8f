// The command shell of a program on the machine: runs the machine's command
// interpreter (dosrun) as a child that the user works in until EXIT.
#pragma once

#include <filesystem>

#include "platform/devices.h"
#include "platform/dos_environment.h"
#include "platform/dos_files.h"
#include "platform/host/process.h"

namespace platform::host {

class HostCommandShell final : public CommandShell {
 public:
  // The host variable naming the interpreter program; the interpreter sets
  // it for the programs it starts.
  static constexpr const char* INTERPRETER_VARIABLE = "DOSRUN";

  // The interpreter gets the terminal in the state found here: construct
  // this before the display claims the terminal.
  HostCommandShell();

  // The program's drives and DOS environment, once it has them: the
  // interpreter then starts in the host folder of the current DOS directory
  // and gets this environment. Unattached, it starts in the host working
  // directory with the environment file as it is.
  // Invariant: both outlive the shell (they belong to the same machine).
  void attach(const DosFiles& files, const DosEnvironment& environment);

  // Starts the interpreter with DOSMACHINE naming the machine folder and
  // waits for it. Throws DosError 53 when no interpreter is to be found.
  void runInteractive() override;

  // The interpreter program: named by DOSRUN, else next to this program,
  // else on the host PATH; empty when there is none.
  static std::filesystem::path findInterpreter();

 private:
  const DosFiles* files_ = nullptr;
  const DosEnvironment* environment_ = nullptr;
  TerminalState terminal_;
};

}  // namespace platform::host
