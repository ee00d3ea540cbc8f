// The mouse pointer as the renderer needs it: kept by the mouse driver, read
// by the display, which draws it over the cell under it.
#pragma once

#include <cstdint>

namespace platform::host {

struct MousePointer {
  bool shown = false;
  // The driver starts with the pointer in the middle of the screen, until
  // the terminal reports where the mouse is.
  int row = 13;     // 1-25
  int column = 41;  // 1-80
  // The driver's software text cursor: (cell AND screenMask) XOR cursorMask.
  std::uint16_t screenMask = 0x77FF;
  std::uint16_t cursorMask = 0x7700;
  friend bool operator==(const MousePointer&, const MousePointer&) = default;
};

}  // namespace platform::host
