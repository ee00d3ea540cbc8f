// Step [4]: the drive and directory of the shell, then the installation
// itself: the directory, the copy of orb.exe with its directory record,
// OM.BAT and ORB.DAT.
#pragma once

#include "installer/installer_state.h"
#include "platform/pc.h"

namespace orbinst {

// The drive screen and the directory dialogue.
Place installFiles(InstallerState& state, platform::Pc& pc);
// "Installing Orbisel files..." and the directory; a failure is the trap's
// and the installation goes on with the copy.
Place createInstallDirectory(InstallerState& state, platform::Pc& pc);
// The copy, the two files and the closing text.
Place copyInstallFiles(InstallerState& state, platform::Pc& pc);

}  // namespace orbinst
