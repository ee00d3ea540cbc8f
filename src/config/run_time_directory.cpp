/*
 * Asks for the directory the shell is to run from, proves it by changing into it, then stores it
 * and writes the wrapper batch file for it. The setting and the batch file are touched after both
 * directory changes have succeeded, so a path that fails leaves the old pair in place. The setting
 * changes in memory; ORB.DAT is not written here.
 */
#include <string>
#include <utility>

#include "config/configuration_screen.h"
#include "config/work_area.h"
#include "config/wrapper_batch.h"
#include "screen/field_editor.h"
#include "screen/field_keys.h"
#include "screen/screen_writer.h"

namespace orb {
namespace {

constexpr const char* EXPLANATION[] = {
    "This option may be used to run the Orbisel from a RAM disk. Normally you",
    "should keep the ORB.EXE file in the Orbisel directory. Upon system start",
    "you can copy the Orbisel Program file (COPY D:\\ORB\\ORB.EXE R:, where D:",
    "is the physical drive and R: assumed to be the RAM drive) via AUTOEXEC.BAT",
    "execution to the RAM drive, thus resulting in increase of operational speed.",
    "Program Information, Configuration, Password & Log files are saved in the",
    "physical Orbisel Directory. There is no need to copy any files back before",
    "turning off the system. You should allow for about 150Kb off space on your",
    "RAM Disk & THE PHYSICAL ORBISEL DIRECTORY MUST BE IN THE PATH STATEMENT!",
};

void drawDirectoryScreen(ScreenWriter& screen) {
  screen.blankRows(7, 24);
  drawLines(screen, {8, 10, 13, 23});
  screen.write(24, 3, "Press [Enter] only for Directory to Cancel / Return to Configuration Menu",
               screen.other());
  screen.write(7, 3, "Enter the directory you wish the Orbisel to run from:", screen.other());
  // The nine lines fill rows 14 to 22, between the lines drawn on 13 and 23; a tenth would
  // overwrite the lower one.
  int row = 14;
  for (const char* line : EXPLANATION) screen.write(row++, 3, line, screen.norm());
  screen.write(9, 3, "DIR: ", screen.norm());
  drawFieldKeys(screen, 11);
}

}  // namespace

Next setRunTimeDirectory(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  drawDirectoryScreen(screen);
  Field field = openField(fields::RUN_TIME_DIRECTORY, "");
  const platform::Key key = editField(shell, field, fields::RUN_TIME_DIRECTORY);
  shell.pc.console.showCursor(false);
  // An empty field cancels just as Esc does, so this screen cannot clear a stored run-time
  // directory.
  if (key.is(platform::ascii::ESC) || field.text.empty())
    return Next::to(Place::REDRAW_CONFIGURATION_SCREEN);

  // A path error during these two changes is the error trap's "Directory not
  // found", which starts this option again.
  shell.runDirectoryCheck = true;
  // The first change tests the typed path, the second makes the installation directory current
  // again. If either throws, the flag is still set when the error reaches the trap.
  shell.pc.files.changeDirectory(field.text);
  shell.pc.files.changeDirectory(shell.settings.installDirectory);
  shell.runDirectoryCheck = false;

  shell.settings.runDirectory = field.text;
  shell.pc.files.writeFile(dataFile(shell.settings, "OM.BAT"), wrapperBatchText(field.text));
  return Next::to(Place::REDRAW_CONFIGURATION_SCREEN);
}

}  // namespace orb
