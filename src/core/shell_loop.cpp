#include "core/shell_loop.h"

#include "config/configuration_screen.h"
#include "config/dos_access.h"
#include "core/launch.h"
#include "core/main_menu.h"
#include "core/startup.h"
#include "errors/error_trap.h"
#include "help/help_screen.h"
#include "maintenance/edit_screen.h"
#include "maintenance/move_swap.h"
#include "maintenance/print_out.h"
#include "maintenance/setup_save.h"
#include "protection/lock_out.h"
#include "protection/password_maintenance.h"
#include "screen/screen_service.h"
#include "submenu/submenu_screen.h"

namespace orb {
namespace {

Next run(Shell& shell, const Next& next) {
  switch (next.place) {
    case Place::MAIN_MENU: return redrawMainMenu(shell);
    case Place::RELOAD_DATA_FILE: return reloadDataFile(shell);
    case Place::DATA_FILE_MISSING: return dataFileMissing(shell);
    case Place::DOS_ACCESS: return accessDos(shell);
    case Place::SAVE_NEW_SETUP: return saveNewSetup(shell);
    case Place::LAUNCH_ENTRY: return launchEntry(shell, next.launch);
    case Place::HELP_SCREEN: return showHelpScreen(shell);
    case Place::CONFIGURATION_SCREEN: return showConfigurationScreen(shell);
    case Place::REDRAW_CONFIGURATION_SCREEN: return redrawConfigurationScreen(shell);
    case Place::SET_RUN_TIME_DIRECTORY: return setRunTimeDirectory(shell);
    case Place::PASSWORD_SERVICES:
      if (auto away = clearPasswordServices(shell)) return *away;
      return passwordMaintenanceMenu(shell);
    case Place::MOVE_POSITIONS: return movePositions(shell);
    case Place::SWAP_POSITIONS: return swapPositions(shell);
    case Place::PRINT_OUT_SCREEN: return printOutScreen(shell);
    case Place::EDIT_SCREEN: return openEditScreen(shell, next.position);
    case Place::SUBMENU_SCREEN: return showSubmenuScreen(shell, next.position);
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
    const Place running = started ? next.place : Place::END;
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
      // A reload that fails for a missing file would resume at itself for
      // good (the file is found on the PATH, but not in the Orbisel
      // directory): the shell ends as it does without a data file.
      if (running == Place::RELOAD_DATA_FILE && next.place == Place::RELOAD_DATA_FILE)
        next = Next::to(Place::DATA_FILE_MISSING);
    }
  }
}

}  // namespace orb
