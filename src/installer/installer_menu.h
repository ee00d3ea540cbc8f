// The installation menu: five procedures, the marks of those completed in
// this run, and Esc to end the installer.
#pragma once

#include "installer/installer_state.h"
#include "platform/pc.h"

namespace orbinst {

Place showInstallationMenu(InstallerState& state, platform::Pc& pc);

}  // namespace orbinst
