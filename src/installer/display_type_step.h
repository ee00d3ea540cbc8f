// Step [2]: the display type, recorded in memory for the data file that
// step [4] writes.
#pragma once

#include "installer/installer_state.h"
#include "platform/pc.h"

namespace orbinst {

Place chooseDisplayType(InstallerState& state, platform::Pc& pc);

}  // namespace orbinst
