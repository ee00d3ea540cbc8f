// The shell's data files are never lost to a save. A file the shell could
// not read in this run (a hand-edited ORB.DAT with one typo, a damaged
// submenu file) is kept beside itself before a save replaces it, and a save
// that fails leaves the old file with the attributes it had.
#pragma once

#include <string>
#include <string_view>

#include "core/shell_state.h"
#include "platform/file_writer.h"

namespace orb {

// "C:\ORB\ORB.DAT" gives "C:\ORB\ORB.DAT.UNREADABLE".
std::string unreadableCopyName(const std::string& dosName);

void noteUnreadable(Shell& shell, const std::string& dosName);
void noteRead(Shell& shell, const std::string& dosName);
bool isNotedUnreadable(const Shell& shell, const std::string& dosName);

// Copies a file noted unreadable to its unreadable copy, replacing an older
// copy. Nothing happens for a file that was read or is gone.
void keepUnreadableCopy(Shell& shell, const std::string& dosName);

// The save of a data file: the unreadable file kept, attributes to normal,
// the content written whole, attributeAfter set. When the write fails the
// file keeps the attributes it had and the error goes on to the trap.
void replaceDataFile(Shell& shell, const std::string& dosName, std::string_view content,
                     int attributeAfter, platform::FileAccess access = platform::FileAccess::KEEP);

}  // namespace orb
