// The small procedures nearly every screen calls: the alert tone, the mouse
// poll and hiding the mouse pointer.
#pragma once

#include "core/shell_state.h"

namespace orb {

// Queues the alert: one tone for repeats 1, else repeats pairs of the
// frequency and 1.5 times it. A frequency below 37 Hz is run-time error 5.
void alertSound(Shell& shell, int frequency, int duration, int repeats);
// With the settings' values.
void alertSound(Shell& shell);

struct MouseReport {
  bool leftPressed = false;
  bool rightPressed = false;
  int column = 1;  // 1-80
  int row = 1;     // 1-25
};
// Shows the pointer and reports presses since the previous poll and the
// pointer's cell. Only called while the mouse flag is set.
MouseReport pollMouse(Shell& shell);
void hideMousePointer(Shell& shell);
// Forgets the presses counted so far. A screen that polls the buttons calls
// it when it draws, so that a click made while another screen was showing
// (the blanker, the help screen, a question) starts nothing here.
void dropMousePresses(Shell& shell);

}  // namespace orb
