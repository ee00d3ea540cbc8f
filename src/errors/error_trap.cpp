/*
 * Turns a DOS run-time error into a message for the user and a place where the screen loop goes
 * on. Both entry points first make sure of readable colours and sound the alert, then show the
 * message and wait for a key. errorTrap also returns the resume place, while after
 * showErrorMessage the caller carries on by itself. Two flags in the shared shell state, for a
 * running print-out and a running directory check, change where errorTrap resumes.
 */
#include "errors/error_trap.h"

#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {

namespace err = platform::err;

TrapMessage trapMessage(const platform::DosError& error, bool printOutActive) {
  const std::string& name = error.fileName();
  // Printer errors go back to the print-out screen only while its flag is set, so that the retry
  // happens there; otherwise they end at the main menu.
  const Place printer = printOutActive ? Place::PRINT_OUT_SCREEN : Place::MAIN_MENU;
  switch (error.code()) {
    case err::FILE_NOT_FOUND:
      // The reload is chosen whatever file was missing. If the reload itself raised the error,
      // runShell replaces this place with DATA_FILE_MISSING.
      return {"File " + name + " not found. Any key to return.", 20, Place::RELOAD_DATA_FILE};
    case err::PRINTER_NOT_READY:
      return {"Printer is not ready. Any key to retry.", 19, printer};
    case err::OUT_OF_PAPER:
      return {"Printer is out of paper. Any key to retry.", 18, printer};
    case err::DEVICE_IO_ERROR:
      return {"Device I/O error occured. Any key to return.", 17, Place::MAIN_MENU};
    case err::DISK_FULL:
      return {"Disk drive is full. Delete or move files. Any key to return.", 13, Place::MAIN_MENU};
    case err::DISK_MEDIA_ERROR:
      return {"Physical problem with disk. Any key to return.", 15, Place::MAIN_MENU};
    case err::PERMISSION_DENIED:
      return {"Write protected Disk. Any key to return.", 19, Place::MAIN_MENU};
    case err::DISK_NOT_READY:
      return {"Disk is not ready. Check drive. Any key to return.", 14, Place::MAIN_MENU};
    case err::TOO_MANY_FILES:
      return {"Too many files in directory. Delete or move files. Any key to return.", 4,
              Place::MAIN_MENU};
    case err::PATH_FILE_ACCESS_ERROR:
    case err::PATH_NOT_FOUND:
      return {"Path/File error (" + numberText(error.code()) + "). File is " + name +
                  " . Any key to return.",
              4, Place::MAIN_MENU};
    default:
      // Column 3 belongs to this case alone: writeMessage recognises the general message by it and
      // writes its own two-coloured text, so another case using column 3 would lose its message.
      return {"Error " + numberText(error.code()) +
                  " occured. Note code and contact author. Any key to return.",
              3, Place::MAIN_MENU};
  }
}

namespace {

// Before the colours are chosen: bright white on blue, readable. The norm
// colours too, so the main menu the trap may resume at can be read.
ColorScheme& readableColors(Shell& shell) {
  // This is a reference to the shell's own settings, so replaced colours stay in force after the
  // message, until a reload of the data file chooses the scheme again.
  ColorScheme& colors = shell.settings.activeColors;
  // Four zeros mean black on black, in which the message could not be seen.
  if (colors.borderFore == 0 && colors.borderBack == 0 && colors.highFore == 0 &&
      colors.highBack == 0) {
    colors.borderFore = colors.highFore = colors.otherFore = colors.normFore = 15;
    colors.borderBack = colors.highBack = colors.otherBack = colors.normBack = 1;
  }
  return colors;
}

// errorTrap runs inside runShell's catch block, where a second DosError would no longer be caught
// by that loop.
void playAlert(Shell& shell) {
  try {
    alertSound(shell);
  } catch (const platform::DosError&) {
    // A stored frequency the speaker cannot play must not stop the trap.
  }
}

void writeMessage(Shell& shell, ScreenWriter& screen, const platform::DosError& error,
                  const TrapMessage& message) {
  screen.blankRow(24);
  if (message.column == 3) {
    // The general message: the code in the other colours.
    screen.write(24, 3, "Error ", screen.high());
    screen.write(numberText(error.code()), screen.other());
    screen.write(" occured. Note code and contact author. Any key to return.", screen.high());
  } else {
    screen.write(24, message.column, message.text, screen.high());
  }
  shell.pc.keyboard.read();
  screen.blankRow(24);
}

}  // namespace

void showErrorMessage(Shell& shell, const platform::DosError& error) {
  ColorScheme& colors = readableColors(shell);
  playAlert(shell);
  ScreenWriter screen(shell.pc.console, colors);
  // Only the text and column are used here. The print-out flag affects nothing but the resume
  // place, so false is enough.
  writeMessage(shell, screen, error, trapMessage(error, false));
}

Next errorTrap(Shell& shell, const platform::DosError& error) {
  ColorScheme& colors = readableColors(shell);
  playAlert(shell);
  ScreenWriter screen(shell.pc.console, colors);

  // This test must come before trapMessage, which would send the same error to the main menu
  // instead of back to the directory entry.
  if (error.code() == platform::err::PATH_NOT_FOUND && shell.runDirectoryCheck) {
    screen.write(9, 9, "Directory not found. Insert Floppy if necessary. Any key to redo.",
                 screen.high());
    shell.pc.keyboard.read();
    shell.runDirectoryCheck = false;
    return Next::to(Place::SET_RUN_TIME_DIRECTORY);
  }
  // Any other error also ends a check that was running, so a later path
  // error elsewhere is not taken for a failed check.
  shell.runDirectoryCheck = false;

  const TrapMessage message = trapMessage(error, shell.printOutActive);
  writeMessage(shell, screen, error, message);
  return Next::to(message.resume);
}

}  // namespace orb
