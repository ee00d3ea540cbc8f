/*
 * Lets the user tune the alert sound by ear on a working copy of three numbers. Each pass shows
 * the values, reads a key and applies it: extended keys go to adjust, Space plays the working
 * copy, Enter copies it into the settings, and Esc leaves them as they were. Storing changes
 * memory, not the disk.
 */
#include "config/settings_screens.h"
#include "config/work_area.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

namespace scan = platform::scan;

// The working values, each kept in its range by wrapping.
struct Sound {
  // Steps stay within 40 to 2000 for the frequency, 1 to 50 for the duration and 1 to 10 for the
  // repeats, provided the settings start inside these ranges.
  int frequency, duration, repeats;
};

void drawSoundScreen(ScreenWriter& screen) {
  screen.blankRows(7, 24);
  drawLines(screen, {8, 21});
  screen.write(7, 3, "Change the Sound used to alert you by adjusting Frequency, Duration, Repeats",
               screen.other());
  screen.write(22, 3, "[Left/Right] - Change Duration    [Space] - Activate Sound ", screen.other());
  screen.write(23, 3, "   [Up/Down] - Change Frequency   [Enter] - Store Sound / Configuration Menu",
               screen.other());
  screen.write(24, 3, " [PgUp/PgDn] - Change Repeats       [Esc] - Cancel / Configuration Menu",
               screen.other());
  struct KeyName {
    int row, column;
    const char* name;
  };
  // Blanks in these names stand where the help lines have blanks too, so each bracket lands on the
  // one already drawn: "[Esc]" begins in column 39, two after the 37 given here.
  static constexpr KeyName KEY_NAMES[] = {{22, 3, "[Left/Right]"}, {23, 3, "   [Up/Down]"},
                                          {24, 3, " [PgUp/PgDn]"}, {22, 37, "[Space]"},
                                          {23, 37, "[Enter]"},     {24, 37, "  [Esc]"}};
  for (const KeyName& k : KEY_NAMES) screen.write(k.row, k.column, k.name, screen.border());
}

// The three numbers end in column 58.
void showValues(ScreenWriter& screen, const Sound& sound) {
  screen.write(11, 55, formatNumber(sound.frequency, 4), screen.high());
  screen.write(11, 3, " Hertz Sound Frequency:", screen.norm());
  screen.write(13, 57, formatNumber(sound.duration, 2), screen.high());
  screen.write(13, 3, " Clock Ticks Duration (1 Second = 18.2 Ticks):", screen.norm());
  screen.write(15, 57, formatNumber(sound.repeats, 2), screen.high());
  screen.write(15, 3, " Repeats of Sound (to create Tremolo):", screen.norm());
}

// A cursor or page key applied to the working values; others change nothing.
void adjust(Sound& s, std::uint8_t key) {
  switch (key) {
    case scan::LEFT: s.duration = s.duration > 1 ? s.duration - 1 : 50; return;
    case scan::RIGHT: s.duration = s.duration < 50 ? s.duration + 1 : 1; return;
    // The test leaves room for a whole step of 20: 60 goes to 40, while 40 wraps to 2000. UP
    // mirrors it, with 1980 going to 2000 and 2000 wrapping to 40.
    case scan::DOWN: s.frequency = s.frequency >= 60 ? s.frequency - 20 : 2000; return;
    case scan::UP: s.frequency = s.frequency <= 1980 ? s.frequency + 20 : 40; return;
    case scan::PGDN: s.repeats = s.repeats >= 2 ? s.repeats - 1 : 10; return;
    case scan::PGUP: s.repeats = s.repeats <= 9 ? s.repeats + 1 : 1; return;
    default: return;
  }
}

}  // namespace

Next soundScreen(Shell& shell) {
  ShellSettings& settings = shell.settings;
  ScreenWriter screen(shell.pc.console, settings.activeColors);
  Sound sound{settings.alertFrequency, settings.alertDuration, settings.alertRepeats};
  drawSoundScreen(screen);
  for (;;) {
    // Shown before every read, so the effect of the last key is visible while the screen waits.
    showValues(screen, sound);
    const platform::Key key = shell.pc.keyboard.read();
    if (key.isExtended()) {
      adjust(sound, key.scan());
    } else if (key.is(' ')) {
      // The working values are passed along, so a sound can be heard before it is stored.
      alertSound(shell, sound.frequency, sound.duration, sound.repeats);
    } else if (key.is(platform::ascii::ENTER)) {
      settings.alertFrequency = sound.frequency;
      settings.alertDuration = sound.duration;
      settings.alertRepeats = sound.repeats;
      return Next::to(Place::REDRAW_CONFIGURATION_SCREEN);
    } else if (key.is(platform::ascii::ESC)) {
      return Next::to(Place::REDRAW_CONFIGURATION_SCREEN);
    }
  }
}

}  // namespace orb
