// Copies a file in blocks of COPY_BLOCK_SIZE bytes, one block in memory at a
// time, showing the share done after each block at (row, column).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc.h"

namespace orbinst {

void copyWithProgress(platform::Pc& pc, std::string_view source, std::string_view destination,
                      int column, int row);

// "###%": the share of size done after `blocks` whole blocks, rounded.
std::string progressText(std::uintmax_t blocks, std::uintmax_t size);

}  // namespace orbinst
