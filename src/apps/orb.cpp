// orb: the menu shell, as the machine's command interpreter starts it.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <exception>

#include "core/shell_loop.h"
#include "platform/host/host_command_shell.h"
#include "platform/host/host_pc.h"
#include "platform/host/standby.h"
// The machine's interpreter may start the shell ahead of its turn, while a
// program the shell launched runs.
#include "platform/host/standby_mark.h"
#include "platform/machine.h"

int main() {
  // Started ahead of its turn: nothing of the machine is read before it,
  // but the terminal's description may be.
  std::optional<platform::host::TerminalDescription> description;
  platform::host::waitForTurn([&description] {
    description = platform::host::TerminalDescription::load(std::getenv("TERM")).description;
  });
  // Started from a host shell there is no machine to run on: say where it
  // runs and leave the terminal alone.
  if (!platform::Machine::environmentNamesOne()) {
    std::fputs("orb: runs inside the machine; start it with dosrun, then type OM\n", stderr);
    return 1;
  }
  // A terminal that cannot be the screen is found when the display first
  // claims it, before anything is sent to it, and reported below.
  try {
    // Taken before the display claims the terminal, for the DOS access.
    platform::host::HostCommandShell commandShell;
    platform::host::HostPc host(commandShell, std::move(description));
    commandShell.attach(host.pc().files, host.pc().environment);
    orb::Shell shell(host.pc());
    return orb::runShell(shell);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orb: %s\n", e.what());
    return 1;
  }
}
