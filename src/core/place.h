// Where the screen loop goes next. Every screen returns one of these instead
// of calling the next screen, so a session of any length keeps a flat stack.
#pragma once

#include "core/shell_state.h"

namespace orb {

enum class Place {
  MAIN_MENU,            // redrawMainMenu
  RELOAD_DATA_FILE,     // start-up step 9, then the main menu
  DATA_FILE_MISSING,    // its message, a key, the end
  HELP_SCREEN,
  CONFIGURATION_SCREEN,
  REDRAW_CONFIGURATION_SCREEN,
  SET_RUN_TIME_DIRECTORY,
  PASSWORD_SERVICES,    // the clearance, then the maintenance menu
  DOS_ACCESS,
  MOVE_POSITIONS,
  SWAP_POSITIONS,
  PRINT_OUT_SCREEN,
  EDIT_SCREEN,          // on the selected position
  SAVE_NEW_SETUP,
  SUBMENU_SCREEN,       // of `position`
  LAUNCH_ENTRY,         // `launch`
  LOCKED_OUT,           // for good
  END,                  // the program ends
};

struct Next {
  Place place = Place::MAIN_MENU;
  int position = 0;
  LaunchRequest launch{};

  static Next to(Place p) { return Next{p, 0, {}}; }
  static Next submenu(int position) { return Next{Place::SUBMENU_SCREEN, position, {}}; }
  static Next launchEntry(LaunchRequest request) {
    return Next{Place::LAUNCH_ENTRY, 0, std::move(request)};
  }
};

}  // namespace orb
