/*
 * Adds one dated line to the log, lifting the file's protection for the append and restoring it
 * whether the append succeeds or fails.
 */
#include "protection/violation_log.h"

#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "screen/screen_service.h"

namespace orb {

void appendViolationEntry(Shell& shell, const std::string& eventText) {
  const std::string name = dataFile(shell.settings, "pwlog.orb");
  // Comes before the append, which a read-only file would refuse.
  fileAttributes(shell.pc, name, platform::attr::NORMAL);
  const platform::DateTime now = shell.pc.clock.now();
  const int atRest = platform::attr::READ_ONLY | platform::attr::HIDDEN;
  try {
    shell.pc.files.appendFile(name, eventText + now.dosDate() + " at " + now.dosTime() + ".\r\n",
                              platform::FileAccess::PRIVATE);
  } catch (const platform::DosError&) {
    // A log the append could not extend stays as protected as it was.
    fileAttributes(shell.pc, name, atRest);
    // Passed on so that the caller decides: the lock-out shows the message and carries on.
    throw;
  }
  fileAttributes(shell.pc, name, atRest);
}

}  // namespace orb
