// Step [5] from the listing on: AUTOEXEC.BAT shown line by line, its PATH
// lines examined and extended, then saved with a backup after the user's
// yes; or created when there is none.
#pragma once

#include <string>

#include "installer/installer_state.h"
#include "platform/pc.h"

namespace orbinst {

Place editAutoexec(InstallerState& state, platform::Pc& pc);
Place createAutoexec(InstallerState& state, platform::Pc& pc);

// "d:\autoexec.bat" and its backup on the AUTOEXEC drive.
std::string autoexecName(const InstallerState& state);
std::string autoexecBackupName(const InstallerState& state);

}  // namespace orbinst
