// The two lines of editing keys shown under a free-text field.
#pragma once

#include "screen/screen_writer.h"

namespace orb {

// "[Tab] - Blank Field ..." on firstRow, "[Esc] - Cancel ..." on the next,
// the key names in the border colours.
void drawFieldKeys(ScreenWriter& screen, int firstRow);

}  // namespace orb
