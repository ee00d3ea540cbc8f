// The installer's one handler of platform failures: a message fitting the
// operation under way, and the place to go on from.
#pragma once

#include "installer/installer_state.h"
#include "platform/dos_error.h"
#include "platform/pc.h"

namespace orbinst {

Place installerTrap(const platform::DosError& error, InstallerState& state, platform::Pc& pc);

// Failures that mean a drive or directory in a name is missing or invalid.
bool isPathFailure(int code);

}  // namespace orbinst
