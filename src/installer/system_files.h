// Step [5] up to the listing: the introduction, the drive of AUTOEXEC.BAT
// and, when no directory was formed in this run yet, the shell's directory.
#pragma once

#include "installer/installer_state.h"
#include "platform/pc.h"

namespace orbinst {

Place installSystemFiles(InstallerState& state, platform::Pc& pc);

}  // namespace orbinst
