// orb: the menu shell, as the machine's command interpreter starts it.
#include <cstdio>
#include <exception>

#include "core/shell_loop.h"
#include "platform/host/host_command_shell.h"
#include "platform/host/host_pc.h"

int main() {
  try {
    // Taken before the display claims the terminal, for the DOS access.
    platform::host::HostCommandShell commandShell;
    platform::host::HostPc host(commandShell);
    commandShell.attach(host.pc().files, host.pc().environment);
    orb::Shell shell(host.pc());
    return orb::runShell(shell);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orb: %s\n", e.what());
    return 1;
  }
}
