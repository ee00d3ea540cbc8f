#include "config/dos_access.h"

#include "core/launch.h"
#include "platform/dos_error.h"
#include "screen/screen_service.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {

Next accessDos(Shell& shell) {
  if (shell.mousePresent) hideMousePointer(shell);
  if (shell.password.protectionOn()) {
    if (auto away = askPassword(shell)) return *away;
  }
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.clear();
  screen.write(1, 1,
               "Type [EXIT][\x11\xC4\xD9] to return to the Orbisel."
               "Please remember to make the Orbisel directory current before doing so.",
               screen.other());
  shell.pc.console.newline();
  screen.write("Type [CD " + shell.settings.installDirectory +
                   "] to do so before issuing the 'Exit' command.",
               screen.other());
  shell.pc.console.newline();
  removeScreenServiceShowingScreen(shell);
  try {
    shell.pc.commandShell.runInteractive();
  } catch (const platform::DosError&) {
    // An interpreter that cannot be started still gives the screen back,
    // so the trap's message and the menu after it are seen.
    installScreenService(shell);
    throw;
  }
  installScreenService(shell);
  return Next::to(Place::MAIN_MENU);
}

}  // namespace orb
