#include "maintenance/setup_save.h"

#include "core/main_data_file.h"
#include "platform/dos_files.h"
#include "screen/screen_service.h"
#include "screen/screen_writer.h"
#include "submenu/submenu_file.h"

namespace orb {

Next saveNewSetup(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.box(9, 25, 13, 54);
  screen.write(11, 29, "Saving New Setup...", screen.high());
  showWorkingText(shell);
  // Submenu mode ends here whatever happens: after a failed save the shared
  // table may come to hold another position's entries.
  const int submenuParent = shell.submenuModeParent;
  shell.submenuModeParent = 0;
  // The data file goes first, so a failure later leaves the new one on disk.
  saveMainDataFile(shell, shell.settings.positionCount, platform::attr::READ_ONLY);
  shell.unsavedChanges = false;
  for (int n = 1; n <= POSITION_COUNT; ++n) {
    // The count climbs without a pause of its own.
    screen.write(11, 27, "Organizing Submenus..." + formatNumber(n, 2), screen.high());
    shell.pc.display.present();
    auto& pending = shell.pendingSubmenuDeletion[static_cast<std::size_t>(n)];
    if (pending) {
      deleteSubmenuFile(shell, n);
      pending = false;
    }
  }
  if (submenuParent != 0) {
    screen.box(9, 25, 13, 54);
    screen.write(11, 29, "Saving Submenu...", screen.high());
    showWorkingText(shell);
    writeSubmenuFile(shell, submenuParent);
    shell.unsavedChanges = false;
  }
  return Next::to(Place::MAIN_MENU);
}

}  // namespace orb
