/*
 * Drives the installer as a chain of places: each step returns the next place, and the loop runs
 * it until END. A DosError thrown by a step goes to the trap, which names the place to go on from.
 * One state object lives through the whole run and carries choices, marks and the trap context
 * between steps.
 */
#include "installer/installer_loop.h"

#include "installer/date_time_step.h"
#include "installer/display_type_step.h"
#include "installer/edit_autoexec.h"
#include "installer/install_files.h"
#include "installer/installer_menu.h"
#include "installer/installer_screen.h"
#include "installer/installer_state.h"
#include "installer/installer_trap.h"
#include "installer/system_files.h"
#include "platform/dos_error.h"

namespace orbinst {
namespace {

// A new Place needs a case here, as one without a case ends the installer.
Place run(Place place, InstallerState& state, platform::Pc& pc) {
  switch (place) {
    case Place::MENU: return showInstallationMenu(state, pc);
    case Place::DISPLAY_TYPE: return chooseDisplayType(state, pc);
    case Place::DATE_TIME_FORMAT: return chooseDateTimeFormat(state, pc);
    case Place::INSTALL_FILES: return installFiles(state, pc);
    case Place::CREATE_DIRECTORY: return createInstallDirectory(state, pc);
    case Place::COPY_FILES: return copyInstallFiles(state, pc);
    case Place::SYSTEM_FILES: return installSystemFiles(state, pc);
    case Place::EDIT_AUTOEXEC: return editAutoexec(state, pc);
    case Place::CREATE_AUTOEXEC: return createAutoexec(state, pc);
    case Place::END: break;
  }
  return Place::END;
}

// Gives the terminal back on every way out, so that the last lines written
// stay showing.
struct DisplayClaim {
  explicit DisplayClaim(platform::Display& d) : display(d) { display.claim(); }
  ~DisplayClaim() {
    // runInstaller releases the display itself on the normal way out, so the test prevents a
    // second release.
    if (display.claimed()) display.release();
  }
  // A copy would release the display at its own end while the original still relies on it.
  DisplayClaim(const DisplayClaim&) = delete;
  DisplayClaim& operator=(const DisplayClaim&) = delete;
  platform::Display& display;  // Invariant: borrowed, outlives the claim.
};

}  // namespace

int runInstaller(platform::Pc& pc) {
  DisplayClaim claim(pc.display);
  clearScreen(pc);
  InstallerState state;
  Place place = Place::MENU;
  while (place != Place::END) {
    // The try block is inside the loop, so an error ends one step and not the run. Other
    // exceptions leave the function, and claim then releases the display.
    try {
      place = run(place, state, pc);
    } catch (const platform::DosError& error) {
      place = installerTrap(error, state, pc);
    }
  }
  pc.display.release();
  return 0;
}

}  // namespace orbinst
