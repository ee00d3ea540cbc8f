// orbinst: the installer of the menu shell, as the machine's command
// interpreter starts it from the install disk.
#include <cstdio>
#include <exception>

#include "installer/installer_loop.h"
#include "platform/host/host_command_shell.h"
#include "platform/host/host_pc.h"
#include "platform/host/terminal_setup.h"
#include "platform/machine.h"

int main() {
  // Started from a host shell there is no machine to install into: say
  // where it runs and leave the terminal alone.
  if (!platform::Machine::environmentNamesOne()) {
    std::fputs("orbinst: runs inside the machine; start it with dosrun, then type A: and ORBINST\n",
               stderr);
    return 1;
  }
  if (const auto problem = platform::host::terminalProblem()) {
    std::fprintf(stderr, "orbinst: %s\n", problem->c_str());
    return 1;
  }
  try {
    // Taken before the display claims the terminal, as every program does.
    platform::host::HostCommandShell commandShell;
    platform::host::HostPc host(commandShell);
    return orbinst::runInstaller(host.pc());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orbinst: %s\n", e.what());
    return 1;
  }
}
