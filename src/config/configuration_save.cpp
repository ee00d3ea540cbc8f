#include <cctype>

#include "config/settings_screens.h"
#include "core/main_data_file.h"
#include "platform/dos_files.h"
#include "screen/screen_service.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {

Next configurationSaveQuestion(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  alertSound(shell);
  screen.write(12, 3, "Changes in Configuration? -> [S] to Save. Any other key to continue.",
               screen.high());
  shell.pc.console.newline();
  const platform::Key key = shell.pc.keyboard.read();
  if (key.text().size() == 1 && std::toupper(key.ch()) == 'S') return saveConfiguration(shell);
  // Not saved, but kept in memory for the rest of the run.
  screen.blankRows(7, 24);
  return Next::to(Place::MAIN_MENU);
}

Next saveConfiguration(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.blankRows(7, 24);
  screen.box(9, 25, 13, 54);
  screen.write(11, 29, "Saving Changes...", screen.high());
  showWorkingText(shell);
  // Every position, whatever number the last record read had.
  saveMainDataFile(shell, POSITION_COUNT, platform::attr::READ_ONLY);
  return Next::to(Place::MAIN_MENU);
}

}  // namespace orb
