/*
 * Shows the installation menu with a mark beside each finished step and turns the key pressed into
 * the next place. The steps come back here when they end or are cancelled, and the screen is then
 * drawn anew with the current marks.
 */
#include "installer/installer_menu.h"

#include <string>

#include "installer/installer_screen.h"

namespace orbinst {

Place showInstallationMenu(InstallerState& state, platform::Pc& pc) {
  clearScreen(pc);
  const std::string mark(1, static_cast<char>(STEP_MARK));
  writeAt(pc, 2, 10, "INSTALLATION MENU");
  writeAt(pc, 4, 10, "Choose one of the following installation procedures.");
  writeAt(pc, 5, 10, "Select First Time Installation if this is the first time");
  writeAt(pc, 6, 10, "you run the Orbisel Install program. You will not be ");
  writeAt(pc, 7, 10, "be able to run the Orbisel otherwise.");
  writeAt(pc, 8, 10, "A " + mark + " will appear next to the procedures performed.");
  writeAt(pc, 10, 10, "[1] First Time Installation");
  writeAt(pc, 11, 10, "[2] Display Type Installation");
  writeAt(pc, 12, 10, "[3] Date/Time Format Installation");
  writeAt(pc, 13, 10, "[4] Install Orbisel Files");
  writeAt(pc, 14, 10, "[5] Install System Files");
  writeAt(pc, 16, 10, "Type the number corresponding to your choice. [Esc] to quit.");
  // Marks are indexed by step number, and 9 + step is the row of that entry: step 2 goes to row
  // 11, beside "[2]".
  for (int step = 2; step <= 5; ++step)
    if (state.marks[static_cast<std::size_t>(step)]) writeAt(pc, 9 + step, 8, mark);
  // Written after the marks, so that the cursor waits here.
  writeAt(pc, 18, 10, "Choice: ");

  for (;;) {
    const platform::Key key = waitForKey(pc);
    if (isEsc(key)) {
      // Cleared before the closing message, so that it stands alone on the screen when the loop
      // ends and releases the display.
      clearScreen(pc);
      write(pc, "Install terminated normally.");
      newline(pc);
      return Place::END;
    }
    switch (upperOf(key)) {
      case '1':
        // Steps [2] to [4] read this flag to lead on to the next step instead of returning here.
        state.firstTime = true;
        return Place::DISPLAY_TYPE;
      case '2': return Place::DISPLAY_TYPE;
      case '3': return Place::DATE_TIME_FORMAT;
      case '4': return Place::INSTALL_FILES;
      case '5': return Place::SYSTEM_FILES;
      default: bell(pc);
    }
  }
}

}  // namespace orbinst
