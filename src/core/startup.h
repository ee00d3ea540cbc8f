// The start of the shell: title, the installed directory from the program
// file's trailer, the password file, the usage-log closing, the data file,
// the display checks and the mouse.
#pragma once

#include <string>

#include "core/place.h"

namespace orb {

// Steps 1 to 8, then reloadDataFile.
Next startUp(Shell& shell);
// Steps 9 to 15 (the error trap's file-not-found case resumes here): the
// data file, the display checks, the mouse; then the main menu.
Next reloadDataFile(Shell& shell);
// The data file is not to be had: the message, a key, and the end.
Next dataFileMissing(Shell& shell);

// The last item of a usage log read in the comma form; a quoted item ends at
// its line end at the latest, so a damaged remark cannot hide a "Begun".
std::string lastLogItem(const std::string& content, const std::string& fileName);

}  // namespace orb
