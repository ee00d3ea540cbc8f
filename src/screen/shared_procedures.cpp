/*
 * Builds the alert as a list of tones handed to the speaker in one call, and turns the mouse
 * driver's state into text cells. Nothing is kept here between calls: the press counts that
 * pollMouse reports and dropMousePresses discards belong to the driver.
 */
#include "screen/shared_procedures.h"

#include <cmath>
#include <vector>

#include "platform/dos_error.h"

namespace orb {
namespace {

constexpr int LOWEST_FREQUENCY_HZ = 37;

// Whole hertz, halves to the even neighbour.
int wholeHertz(double hz) { return static_cast<int>(std::nearbyint(hz)); }

}  // namespace

void alertSound(Shell& shell, int frequency, int duration, int repeats) {
  if (repeats <= 0) return;
  // The speaker cannot sound below 37 Hz; the run-time calls that an
  // illegal function call.
  if (frequency < LOWEST_FREQUENCY_HZ) throw platform::DosError(platform::err::ILLEGAL_FUNCTION_CALL);
  std::vector<platform::Tone> tones;
  if (repeats == 1) {
    tones.push_back({frequency, duration / 10.0});
  } else {
    // Each tone of a pair lasts half as long as a single tone: 440, 4, 2 gives 440 and 660 Hz at
    // 0.2, twice, while one repeat gives 440 at 0.4.
    const platform::Tone low{frequency, duration / 20.0};
    const platform::Tone high{wholeHertz(1.5 * frequency), duration / 20.0};
    for (int i = 0; i < repeats; ++i) {
      tones.push_back(low);
      tones.push_back(high);
    }
  }
  shell.pc.speaker.play(tones);
}

void alertSound(Shell& shell) {
  const ShellSettings& s = shell.settings;
  alertSound(shell, s.alertFrequency, s.alertDuration, s.alertRepeats);
}

MouseReport pollMouse(Shell& shell) {
  platform::MouseDriver& mouse = shell.pc.mouse;
  mouse.show();
  MouseReport report;
  report.leftPressed = mouse.pressCount(0) > 0;
  report.rightPressed = mouse.pressCount(1) > 0;
  const platform::MouseDriver::Position at = mouse.position();
  // The driver counts 8 units to a cell: x 0 to 7 is column 1, x 632 is column 80.
  report.column = (at.x + 8) / 8;
  report.row = (at.y + 8) / 8;
  return report;
}

void hideMousePointer(Shell& shell) { shell.pc.mouse.hide(); }

void dropMousePresses(Shell& shell) {
  platform::MouseDriver& mouse = shell.pc.mouse;
  mouse.pressCount(0);
  mouse.pressCount(1);
}

}  // namespace orb
