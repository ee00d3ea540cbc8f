// One line typed at the cursor, ended by Enter: printable characters are
// echoed, Backspace rubs out the last one, Esc clears the line. Characters
// beyond maxLength are dropped, so the result always fits its use.
#pragma once

#include <cstddef>
#include <string>

#include "platform/pc.h"

namespace orbinst {

std::string readLine(platform::Pc& pc, std::size_t maxLength);

}  // namespace orbinst
