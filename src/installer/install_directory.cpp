/*
 * Builds the installation directory from the drive already in the state and a subdirectory the
 * user may change, until the user accepts, starts over or cancels. Each pass of the outer loop
 * forms both directory names anew and shows them. They are stored before the user agrees, so they
 * stay in the state after a cancel too.
 */
#include "installer/install_directory.h"

#include "installer/installer_screen.h"
#include "installer/line_input.h"

namespace orbinst {
namespace {

void blankRow(platform::Pc& pc, int row, int column, int count) {
  writeAt(pc, row, column, std::string(static_cast<std::size_t>(count), ' '));
}

}  // namespace

std::string installDirectoryOf(char drive, std::string_view subdirectory) {
  std::string directory{drive, ':'};
  if (!subdirectory.empty()) {
    directory += '\\';
    directory += subdirectory;
  }
  return directory;
}

std::string dataDirectoryOf(std::string_view installDirectory) {
  // "D:\" becomes "D:", so that adding "\orb.exe" gives "D:\orb.exe" with a single backslash. "D:"
  // and longer names stay as they are.
  return std::string(installDirectory.size() == 3 ? installDirectory.substr(0, 2) : installDirectory);
}

DirectoryChoice chooseInstallDirectory(InstallerState& state, platform::Pc& pc) {
  std::string subdirectory = "ORB";
  for (;;) {
    writeAt(pc, 16, 10, std::string("You have selected drive ") + state.installDrive + ":.");
    state.installDirectory = installDirectoryOf(state.installDrive, subdirectory);
    state.dataDirectory = dataDirectoryOf(state.installDirectory);
    // The root is held as "C:" but shown as "C:\", hence the backslash for a length of two.
    writeAt(pc, 17, 10, "The subdirectory will be " + state.installDirectory +
                            (state.installDirectory.size() == 2 ? "\\" : ""));
    writeAt(pc, 19, 10, "[C]ontinue, change [S]ubdirectory or [R]edo ?  [Esc] to cancel.");

    bool changed = false;
    // A wrong key only rings and waits again. A changed subdirectory ends this loop, so that the
    // outer one forms and shows the new names.
    while (!changed) {
      const platform::Key key = waitForKey(pc);
      if (isEsc(key)) return DirectoryChoice::CANCEL;
      switch (upperOf(key)) {
        case 'C': return DirectoryChoice::GO_ON;
        case 'R': return DirectoryChoice::REDO;
        case 'S': {
          // 17, 196, 217: an arrow pointing to an Enter key.
          writeAt(pc, 23, 10, "(No drive letter,[:],or [\\]. [\x11\xC4\xD9] only for root directory.)");
          newline(pc);
          writeAt(pc, 21, 10, "Name of Subdirectory: ");
          // An empty entry is a valid answer and selects the root directory.
          subdirectory = upper(readLine(pc, MAX_SUBDIRECTORY));
          // To the end of the row, and rows 18 and 22 whole: a long name
          // runs over into them.
          blankRow(pc, 21, 10, 71);
          // 71 blanks from column 10 reach column 80. Without them a shorter new name would leave
          // the tail of the old one showing.
          blankRow(pc, 17, 10, 71);
          blankRow(pc, 23, 10, 71);
          blankRow(pc, 18, 1, 80);
          blankRow(pc, 22, 1, 80);
          changed = true;
          break;
        }
        default: bell(pc);
      }
    }
  }
}

}  // namespace orbinst
