// The bytes of one screen update as curses sends them.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::host {

// Where the attribute reset curses adds after an update begins: the run of
// colour and attribute settings (ESC [ ... m) and charset shift-ins at the
// very end of the bytes. The size of the bytes when they end otherwise.
std::size_t trailingResetStart(std::string_view frame);

}  // namespace platform::host
