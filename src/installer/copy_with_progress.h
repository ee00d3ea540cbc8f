// Copies a file in blocks of COPY_BLOCK_SIZE bytes, one block in memory at a
// time, showing the share done after each block at (row, column), and ends
// the copy with trailer. The copy goes to a temporary beside the destination
// and replaces it only when complete: a failure leaves the old file whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc.h"

namespace orbinst {

void copyWithProgress(platform::Pc& pc, std::string_view source, std::string_view destination,
                      int column, int row, std::string_view trailer = {});

// "###%": the share of size done after `blocks` whole blocks, rounded.
std::string progressText(std::uintmax_t blocks, std::uintmax_t size);

}  // namespace orbinst
