// What DIR and VOL say of a drive's volume: its label (the machine's drives
// have none), a serial number that stays the same for the drive's folder,
// and the bytes free on the host file system under it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace platform::interpreter::commands {

// " Volume in drive C has no label\n Volume Serial Number is 1A2B-3C4D\n".
// Throws 71 for a drive that is not ready.
std::string volumeText(const DosFiles& files, char drive);
std::uintmax_t bytesFree(const DosFiles& files, char drive);

}  // namespace platform::interpreter::commands
