// The files step [4] leaves in the shell's directory besides the program:
// the directory record at the program's end, the wrapper batch file OM.BAT
// and the first main data file ORB.DAT in comma form.
#pragma once

#include <string>
#include <string_view>

#include "installer/installer_state.h"
#include "platform/pc.h"

namespace orbinst {

// installDirectory padded with blanks to TRAILER_WIDTH bytes.
std::string directoryTrailer(std::string_view installDirectory);

std::string wrapperBatchText(char installDrive, std::string_view installDirectory);
// The codes chosen in this run, or AMERICA, 24HOUR and DFT.
std::string initialDataFileText(const InstallerState& state);

void writeWrapperBatch(const InstallerState& state, platform::Pc& pc);
void writeInitialDataFile(const InstallerState& state, platform::Pc& pc);

}  // namespace orbinst
