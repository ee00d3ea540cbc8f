/*
 * Turns a platform failure into a message and the place where the installer goes on. The trap
 * context in InstallerState is tried first; a failure without an answer of its own gets the path
 * message or its number, then a key press leads back to the menu.
 */
#include "installer/installer_trap.h"

#include <utility>

#include "installer/installer_screen.h"

namespace orbinst {

namespace err = platform::err;

bool isPathFailure(int code) {
  return code == err::PATH_NOT_FOUND || code == err::BAD_FILE_NAME ||
         code == err::DEVICE_UNAVAILABLE;
}

Place installerTrap(const platform::DosError& error, InstallerState& state, platform::Pc& pc) {
  // Reading and resetting in one go keeps a later failure from being answered for an operation
  // already over.
  const TrapContext context = std::exchange(state.trapContext, TrapContext::NONE);
  const int code = error.code();

  if (context == TrapContext::CREATING_DIRECTORY) {
    write(pc, "Directory exists, is root directory or is invalid.");
    newline(pc);
    return Place::COPY_FILES;
  }
  // Another failure during the scan drops through to the general messages.
  if (context == TrapContext::SCANNING_AUTOEXEC && code == err::FILE_NOT_FOUND) {
    write(pc, "No AUTOEXEC.BAT present.");
    newline(pc);
    return Place::CREATE_AUTOEXEC;
  }
  if (context == TrapContext::COPYING_PROGRAM && code == err::FILE_NOT_FOUND) {
    write(pc, upper(SOURCE_PROGRAM) + " not found.");
    newline(pc);
    write(pc, "Correct and run again. Any key to return.");
    newline(pc);
  } else if (isPathFailure(code)) {
    bell(pc);
    // One text, in two pieces for word searches.
    writeAt(pc, 25, 1, "Invalid Drive or Path specifi" "cation. Any key to return.");
  } else {
    writeAt(pc, 25, 1, "Error " + numberText(code) + " has occured. Any key to return.");
  }
  waitForKey(pc);
  return Place::MENU;
}

}  // namespace orbinst
