/*
 * Carries out the file installation as three places that the installer loop runs in turn: choosing
 * the target, making the directory, and copying. The choices pass between them in the state, so
 * the drive and both directory names must be set before the later two run. With the directory in a
 * place of its own, a failure there need not end the installation. The last two share one screen,
 * which only the earlier of them clears.
 */
#include "installer/install_files.h"

#include "installer/copy_with_progress.h"
#include "installer/install_directory.h"
#include "installer/installed_files.h"
#include "installer/installer_screen.h"

namespace orbinst {

Place installFiles(InstallerState& state, platform::Pc& pc) {
  clearScreen(pc);
  writeAt(pc, 2, 10, "ORBISEL FILE INSTALLATION");
  writeAt(pc, 4, 10, "The Orbisel files will now be copied to a disk you");
  writeAt(pc, 5, 10, "specify. Any Hard Disk is OK, although C: is recommended.");
  writeAt(pc, 6, 10, "This installation will then create a subdirectory called");
  writeAt(pc, 7, 10, "[d:]\\orb by default (where [d:] is the drive you specify), and");
  writeAt(pc, 8, 10, "create and copy to the subdirectory all necessary files.");
  writeAt(pc, 11, 10, "Type the letter of the Disk of your choice. Esc to cancel.");
  writeAt(pc, 14, 10, "Choice: ");

  for (;;) {
    const platform::Key key = waitForKey(pc);
    if (isEsc(key)) return Place::MENU;
    const char c = upperOf(key);
    if (c >= 'A' && c <= 'Z') {
      // Whether the drive exists shows when the directory is made.
      state.installDrive = c;
      break;
    }
    bell(pc);
  }
  switch (chooseInstallDirectory(state, pc)) {
    case DirectoryChoice::GO_ON: return Place::CREATE_DIRECTORY;
    // Returning this same place brings the drive screen back, so that another drive can be chosen.
    case DirectoryChoice::REDO: return Place::INSTALL_FILES;
    case DirectoryChoice::CANCEL: break;
  }
  return Place::MENU;
}

Place createInstallDirectory(InstallerState& state, platform::Pc& pc) {
  clearScreen(pc);
  writeAt(pc, 2, 1, "Installing Orbisel files...");
  writeAt(pc, 6, 1, "Creating directory...");
  // Set just around the one call that may fail for this reason. A throw skips the reset and the
  // "Created.", and the trap sees the context still set.
  state.trapContext = TrapContext::CREATING_DIRECTORY;
  pc.files.makeDirectory(state.installDirectory);
  state.trapContext = TrapContext::NONE;
  write(pc, "Created.");
  newline(pc);
  return Place::COPY_FILES;
}

Place copyInstallFiles(InstallerState& state, platform::Pc& pc) {
  writeAt(pc, 8, 1, "Copying file...");
  const std::string destination = state.dataDirectory + "\\orb.exe";
  state.trapContext = TrapContext::COPYING_PROGRAM;
  // Read under the copying context, so that a missing source program is reported as a failed copy.
  const std::uintmax_t sourceSize = pc.files.fileSize(SOURCE_PROGRAM);
  state.trapContext = TrapContext::NONE;
  // The size is asked only of a file that exists. A copy made here from the same source is longer
  // by the trailer, so it does not match and is written again with the current directory.
  if (pc.files.fileExists(destination) && pc.files.fileSize(destination) == sourceSize) {
    write(pc, "Exists.");
    newline(pc);
  } else {
    // The percentage goes to column 16, right behind the 15 characters of "Copying file...".
    state.trapContext = TrapContext::COPYING_PROGRAM;
    // The trailer goes into the copy before it replaces the old program.
    copyWithProgress(pc, SOURCE_PROGRAM, destination, 16, 8,
                     directoryTrailer(state.installDirectory));
    state.trapContext = TrapContext::NONE;
    write(pc, "Copied.");
    newline(pc);
  }

  writeAt(pc, 10, 1, "Creating batch file " + state.dataDirectory + "\\OM.BAT...");
  // dataDirectory forms the names of the two files, while installDirectory is what is written into
  // them.
  writeWrapperBatch(state, pc);
  write(pc, "Created.");
  writeAt(pc, 12, 1, "Creating new Data File " + state.dataDirectory + "\\ORB.DAT...");
  writeInitialDataFile(state, pc);
  write(pc, "Created.");

  writeAt(pc, 14, 1, "Your orbisel files are now installed.");
  writeAt(pc, 16, 1, "If you run a system with a Hercules Plus Card, copy MODE.COM from your DOS");
  writeAt(pc, 18, 1, "disk to the directory where you installed the Orbisel. See your DOS manual.");
  writeAt(pc, 20, 1, "Any key to continue...");
  waitForKey(pc);

  // A throw from the copy or from either of the two writes skips the mark.
  state.marks[4] = true;
  return state.firstTime ? Place::SYSTEM_FILES : Place::MENU;
}

}  // namespace orbinst
