#include <optional>
#include <string>

#include "config/settings_screens.h"
#include "config/work_area.h"
#include "screen/screen_writer.h"

namespace orb {
namespace {

namespace scan = platform::scan;
using platform::Colors;

constexpr int BACKGROUND = 5;  // the setting of the four backgrounds together

struct Setting {
  const char* label;
  int row;
};
constexpr Setting SETTINGS[] = {{"", 0},
                                {"1) Command Highlights, Pointing Arrows", 10},
                                {"2) Date/Time, Instructions & Prompts", 11},
                                {"3) Highlights & Program/Error messages", 12},
                                {"4) Menu Items, Instructions & Prompts", 13},
                                {"5) Background", 15}};

// The foreground a setting 1 to 4 changes.
int& foregroundOf(ColorScheme& c, int setting) {
  switch (setting) {
    case 1: return c.borderFore;
    case 2: return c.otherFore;
    case 3: return c.highFore;
    default: return c.normFore;
  }
}
int backgroundOf(const ColorScheme& c, int setting) {
  switch (setting) {
    case 1: return c.borderBack;
    case 2: return c.otherBack;
    case 3: return c.highBack;
    default: return c.normBack;
  }
}

// The stored group of a display type; none for a code of neither kind.
ColorScheme* groupOf(ShellSettings& s) {
  const std::string& type = s.displayType;
  if (type == "DFT" || type == "CGA" || type == "EGA") return &s.colorColors;
  if (type == "MDA" || type == "HGC" || type == "B&W") return &s.monoColors;
  return nullptr;
}

class ColorScreen {
 public:
  explicit ColorScreen(Shell& shell)
      : settings_(shell.settings),
        active_(shell.settings.activeColors),
        screen_(shell.pc.console, shell.settings.activeColors),
        keyboard_(shell.pc.keyboard),
        workingBack_(active_.normBack),
        marker_(screen_.border()),
        backNumber_(screen_.norm()) {}

  Next run() {
    draw();
    for (;;) {
      mark();
      if (auto next = act(keyboard_.read())) return *next;
    }
  }

 private:
  // The label and its colour number at column 50, in one pair of colours.
  void writeSetting(int setting, int number, Colors colors) {
    screen_.write(SETTINGS[setting].row, 5, SETTINGS[setting].label, colors);
    screen_.write(SETTINGS[setting].row, 50, numberText(number), colors);
  }

  void draw() {
    screen_.blankRows(7, 24);
    screen_.write(7, 3, "Select colors for the following five settings:", screen_.other());
    drawLines(screen_, {8, 19, 22});
    for (int s = 1; s < BACKGROUND; ++s) {
      const int fore = foregroundOf(active_, s);
      writeSetting(s, fore, Colors::of(fore, backgroundOf(active_, s)));
    }
    writeSetting(BACKGROUND, active_.normBack, screen_.norm());
    screen_.write(20, 3, "Colors will be saved in these two groups depending on active display type: ",
                  screen_.norm());
    screen_.write(21, 3, "1 - Color Displays (DFT/CGA/EGA). 2 - Monochrome Displays (MDA/HGC/B&W).",
                  screen_.norm());
    screen_.write(23, 3, "  [Up/Down] - Select Setting      [Esc] - Cancel / Configuration Menu",
                  screen_.other());
    screen_.write(24, 3, "[PgUp/PgDn] - Scroll Colors     [Enter] - Store Colors / Configuration Menu",
                  screen_.other());
    screen_.write(23, 3, "  [Up/Down]", screen_.border());
    screen_.write(24, 3, "[PgUp/PgDn]", screen_.border());
    screen_.write(23, 35, "  [Esc]", screen_.border());
    screen_.write(24, 35, "[Enter]", screen_.border());
  }

  void mark() {
    for (int row = 10; row <= 15; ++row) screen_.write(row, 3, " ", marker_);
    screen_.write(SETTINGS[selected_].row, 3, "\x10", marker_);
    working_ = selected_ == BACKGROUND ? workingBack_ : foregroundOf(active_, selected_);
  }

  std::optional<Next> act(const platform::Key& key) {
    if (key.is(platform::ascii::ENTER)) return store();
    if (key.is(platform::ascii::ESC)) return cancel();
    switch (key.scan()) {
      case scan::PGUP:
        working_ = working_ + 1 > 15 ? 0 : working_ + 1;
        apply();
        break;
      case scan::PGDN:
        working_ = working_ - 1 < 0 ? 15 : working_ - 1;
        apply();
        break;
      case scan::UP:
        selected_ = selected_ == 1 ? BACKGROUND : selected_ - 1;
        break;
      case scan::DOWN:
        selected_ = selected_ == BACKGROUND ? 1 : selected_ + 1;
        break;
      default:
        break;  // any other key: wait again
    }
    return std::nullopt;
  }

  // Into the group of the display type, with the one background in all
  // four places; then the whole configuration screen in the new colours.
  Next store() {
    if (ColorScheme* group = groupOf(settings_)) {
      const int back = workingBack_;
      *group = ColorScheme{active_.borderFore, back, active_.otherFore, back,
                           active_.highFore,   back, active_.normFore,  back};
    }
    return Next::to(Place::CONFIGURATION_SCREEN);
  }

  // Undoes this visit's changes from the stored group.
  Next cancel() {
    if (const ColorScheme* group = groupOf(settings_)) active_ = *group;
    return Next::to(Place::REDRAW_CONFIGURATION_SCREEN);
  }

  // The working colour shown and put in use at once.
  void apply() {
    if (selected_ != BACKGROUND) {
      writeSetting(selected_, working_, Colors::of(working_, workingBack_));
      foregroundOf(active_, selected_) = working_;
      return;
    }
    workingBack_ = working_;
    // Labels 1 to 4 on the new background; the background's own label, the
    // marker and the frame keep their colours until the next redraw.
    for (int s = 1; s < BACKGROUND; ++s) {
      const int fore = foregroundOf(active_, s);
      writeSetting(s, fore, Colors::of(fore, workingBack_));
    }
    screen_.write(SETTINGS[BACKGROUND].row, 50, numberText(workingBack_), backNumber_);
    active_.borderBack = active_.otherBack = active_.highBack = active_.normBack = workingBack_;
  }

  ShellSettings& settings_;
  ColorScheme& active_;  // Invariant: the shell's activeColors, changed in place.
  ScreenWriter screen_;
  platform::Keyboard& keyboard_;
  int selected_ = 1;
  int working_ = 0;
  int workingBack_;
  const Colors marker_;      // the border colours at entry
  const Colors backNumber_;  // the norm colours at entry
};

}  // namespace

Next colorScreen(Shell& shell) { return ColorScreen(shell).run(); }

}  // namespace orb
