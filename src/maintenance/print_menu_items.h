// The printed list of the settings and of every position with the items of
// its submenu, on numbered pages of pageLength lines.
#pragma once

#include "core/place.h"

namespace orb {

constexpr int PAGE_BOTTOM_RESERVE = 6;

// Writes the whole print-out to the printer, clears the print-out active
// flag and ends in the main menu. A printer fault is thrown on.
Next printMenuItems(Shell& shell, int pageLength);

}  // namespace orb
