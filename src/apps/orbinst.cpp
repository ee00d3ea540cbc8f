// orbinst: the installer of the menu shell, as the machine's command
// interpreter starts it from the install disk.
#include <cstdio>
#include <exception>

#include "installer/installer_loop.h"
#include "platform/host/host_command_shell.h"
#include "platform/host/host_pc.h"

int main() {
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
