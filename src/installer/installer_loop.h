// The installer from start to end: the display claimed, the menu and its
// steps one after another, each returning where to go next, and the trap
// around them.
#pragma once

#include "platform/pc.h"

namespace orbinst {

int runInstaller(platform::Pc& pc);

}  // namespace orbinst
