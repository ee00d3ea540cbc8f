/*
 * Asks what must be known before AUTOEXEC.BAT can be edited and keeps the answers in
 * InstallerState. installSystemFiles() shows the introduction, has the AUTOEXEC drive confirmed
 * and returns the next Place; it asks for the shell's drive and directory only while
 * installDirectory is empty. A prompt rings the bell and waits again on a key it doesn't know.
 */
#include "installer/system_files.h"

#include <string>

#include "installer/install_directory.h"
#include "installer/installer_screen.h"

namespace orbinst {
namespace {

// Expects the result of upperOf(): lower case is already raised there, and its 0 for an extended
// key fails this test.
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Asks for the AUTOEXEC drive until it is confirmed.
void chooseAutoexecDrive(InstallerState& state, platform::Pc& pc) {
  for (;;) {
    writeAt(pc, 13, 10, "Type drive letter where AUTOEXEC.BAT resides or should be created.");
    char c = 0;
    while (!isLetter(c = upperOf(waitForKey(pc)))) bell(pc);
    // Stored before it is confirmed; after R the next round overwrites it.
    state.autoexecDrive = c;
    writeAt(pc, 16, 10, std::string("You have selected ") + c + ":.");
    newline(pc);
    writeAt(pc, 18, 10, "C)ontinue or R)edo?");
    for (;;) {
      const char answer = upperOf(waitForKey(pc));
      if (answer == 'C') return;
      if (answer == 'R') break;
      bell(pc);
    }
    const int column = pc.console.column();
    writeAt(pc, 16, column, std::string(79, ' '));
    writeAt(pc, 18, column, std::string(79, ' '));
  }
}

}  // namespace

Place installSystemFiles(InstallerState& state, platform::Pc& pc) {
  clearScreen(pc);
  writeAt(pc, 2, 10, "INSTALL SYSTEM FILES");
  writeAt(pc, 4, 10, "Install will now prepare AUTOEXEC.BAT for you.");
  writeAt(pc, 5, 10, "If no AUTOEXEC.BAT can be found, it will be created.");
  writeAt(pc, 6, 10, "If it is already present, it will be modified.");
  writeAt(pc, 7, 10, "You will be able to examine it before it is saved.");
  writeAt(pc, 8, 10, "If you'd rather prepare AUTOEXEC.BAT yourself, consult");
  writeAt(pc, 9, 10, "the manual or ORB.DOC for directions.");
  writeAt(pc, 11, 10, "Do you wish to [C]ontinue or [A]bort this part of install?");
  for (;;) {
    const char answer = upperOf(waitForKey(pc));
    if (answer == 'C') break;
    if (answer == 'A') return Place::MENU;
    bell(pc);
  }
  chooseAutoexecDrive(state, pc);
  if (!state.installDirectory.empty()) return Place::EDIT_AUTOEXEC;

  clearScreen(pc);
  writeAt(pc, 10, 10, "No directory was specified yet for the Orbisel.");
  writeAt(pc, 12, 10, "Type letter of Disk where Orbisel resides. Esc to cancel.");
  writeAt(pc, 14, 10, "Choice: ");
  for (;;) {
    const platform::Key key = waitForKey(pc);
    if (isEsc(key)) return Place::MENU;
    const char c = upperOf(key);
    if (isLetter(c)) {
      // The letter is handed to chooseInstallDirectory() through state, so it has to be set before
      // that call.
      state.installDrive = c;
      break;
    }
    bell(pc);
  }
  switch (chooseInstallDirectory(state, pc)) {
    case DirectoryChoice::GO_ON: return Place::EDIT_AUTOEXEC;
    // Redo starts the whole step again, so the introduction and the AUTOEXEC drive come up once
    // more.
    case DirectoryChoice::REDO: return Place::SYSTEM_FILES;
    case DirectoryChoice::CANCEL: break;
  }
  return Place::MENU;
}

}  // namespace orbinst
