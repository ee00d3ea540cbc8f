#include "core/shell_loop.h"

#include "config/dos_access.h"
#include "core/launch.h"
#include "core/main_menu.h"
#include "core/startup.h"
#include "errors/error_trap.h"
#include "help/help_screen.h"
#include "maintenance/setup_save.h"
#include "screen/screen_service.h"

namespace orb {
namespace {

Next run(Shell& shell, const Next& next) {
  switch (next.place) {
    case Place::MAIN_MENU: return redrawMainMenu(shell);
    case Place::RELOAD_DATA_FILE: return reloadDataFile(shell);
    case Place::DOS_ACCESS: return accessDos(shell);
    case Place::SAVE_NEW_SETUP: return saveNewSetup(shell);
    case Place::LAUNCH_ENTRY: return launchEntry(shell, next.launch);
    case Place::HELP_SCREEN: return showHelpScreen(shell);
    // Screens still to come lead back to the main menu.
    case Place::CONFIGURATION_SCREEN:
    case Place::REDRAW_CONFIGURATION_SCREEN:
    case Place::SET_RUN_TIME_DIRECTORY:
    case Place::MOVE_POSITIONS:
    case Place::SWAP_POSITIONS:
    case Place::PRINT_OUT_SCREEN:
    case Place::EDIT_SCREEN:
    case Place::SUBMENU_SCREEN:
      return Next::to(Place::MAIN_MENU);
    case Place::LOCKED_OUT:
      shell.pc.display.haltForever();
      return Next::to(Place::LOCKED_OUT);
    case Place::END:
      break;
  }
  return Next::to(Place::END);
}

}  // namespace

int runShell(Shell& shell) {
  // The trap is armed before the first step of the start-up.
  Next next;
  bool started = false;
  for (;;) {
    try {
      if (!started) {
        started = true;
        next = startUp(shell);
      } else if (next.place == Place::END) {
        removeScreenService(shell);
        return 0;
      } else {
        next = run(shell, next);
      }
    } catch (const platform::DosError& error) {
      next = errorTrap(shell, error);
    }
  }
}

}  // namespace orb
