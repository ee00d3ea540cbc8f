// The work area of the configuration screen, rows 7 to 24, in which the
// settings screens and Password Services draw.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "core/shell_state.h"
#include "platform/devices.h"
#include "platform/key.h"
#include "screen/screen_writer.h"

namespace orb {

// 76 horizontal lines from column 3 in the border colours on each row.
inline void drawLines(ScreenWriter& screen, std::initializer_list<int> rows) {
  for (int row : rows) screen.write(row, 3, std::string(76, '\xC4'), screen.border());
}

// Shows what changes while the screen waits, once and again after every
// wake-up, until a key is waiting; returns that key.
inline platform::Key readKeyShowing(Shell& shell, const std::function<void()>& show) {
  platform::Keyboard& keyboard = shell.pc.keyboard;
  for (;;) {
    show();
    if (auto key = keyboard.poll()) return *key;
    keyboard.waitForInput(-1);
  }
}

}  // namespace orb
