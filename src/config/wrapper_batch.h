// OM.BAT, the wrapper batch file that starts the shell from its run-time
// directory.
#pragma once

#include <string>

namespace orb {

// The six lines, each ended by CR LF: the drive (the directory's first two
// characters), then cd to the directory and start orb.
std::string wrapperBatchText(const std::string& runDirectory);

}  // namespace orb
