// Step [3]: the date and time formats, recorded in memory for the data file
// that step [4] writes.
#pragma once

#include "installer/installer_state.h"
#include "platform/pc.h"

namespace orbinst {

Place chooseDateTimeFormat(InstallerState& state, platform::Pc& pc);

}  // namespace orbinst
