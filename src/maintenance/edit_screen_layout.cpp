/*
 * Draws the parts of the edit screen at fixed rows and columns through the caller's ScreenWriter
 * and keeps no state. The frame belongs to a mode, the shown values to a number, and the field
 * entry to the field about to be edited. They must be drawn in that order, since the frame clears
 * the screen and the shown values wipe the marker column.
 */
#include "maintenance/edit_screen_layout.h"

namespace orb {
namespace {

constexpr int MARKER_COLUMN = 43;
constexpr int CURRENT_COLUMN = 10;

std::size_t indexOf(EditField field) { return static_cast<std::size_t>(field); }

// Indexed by EditField, so the texts must keep the order of its enumerators.
constexpr const char* HELP_TEXTS[] = {
    "Title of menu position as it should appear in the menu.",
    "Full pathname where program resides. Include drive designation.",
    "Enter executable string, including software switches.",
};

void drawLegend(ScreenWriter& screen) {
  screen.write(18, 9, "Menu Editing Keys", screen.other());
  screen.write(18, 46, "Field Editing Keys", screen.other());
  // Padded on the left to 12 characters so that the closing brackets line up: from column 3 the
  // keys end in column 14, and the texts start in 16.
  static constexpr const char* MENU_KEYS[] = {"[Ctrl-Right]", " [Ctrl-Left]", "       [F10]",
                                              " [PgUp/PgDn]", "       [Esc]"};
  static constexpr const char* MENU_TEXTS[] = {"- Insert Current Info", "- Store Fields to Memory",
                                               "- Save to Disk", "- Scroll Menu Items",
                                               "- Main Menu"};
  static constexpr const char* FIELD_KEYS[] = {"   [Up/Down]", "       [Tab]", "[Left/Right]",
                                               " [Backspace]", "       [Ins]"};
  static constexpr const char* FIELD_TEXTS[] = {"- Change Field", "- Blank Field", "- Move Cursor",
                                                "- Rub Out", "- Toggle Insert"};
  for (int i = 0; i < 5; ++i) {
    const int row = 20 + i;
    const auto at = static_cast<std::size_t>(i);
    screen.write(row, 16, MENU_TEXTS[at], screen.norm());
    screen.write(row, 55, FIELD_TEXTS[at], screen.norm());
    screen.write(row, 3, MENU_KEYS[at], screen.border());
    screen.write(row, 40, "\xB3", screen.border());
    screen.write(row, 42, FIELD_KEYS[at], screen.border());
  }
}

}  // namespace

const FieldKind& fieldKindOf(EditField field) {
  switch (field) {
    case EditField::NAME: return fields::EDIT_NAME;
    case EditField::LOCATION: return fields::EDIT_LOCATION;
    case EditField::EXECUTION: return fields::EDIT_EXECUTION;
  }
  // Reached only by a value that is none of the three enumerators.
  return fields::EDIT_NAME;
}

void drawEditFrame(ScreenWriter& screen, const std::string& heading) {
  screen.clear();
  screen.write(2, 26, "*** ORBISEL EDIT SCREEN ***", screen.border());
  screen.frame({1, 3, 5, 15, 17, 19, 25});
  const int length = static_cast<int>(heading.size());
  // Centres label and heading together; 25 is the length of the label. "Main Menu" has 9
  // characters, so the line starts at 40 - 34 / 2 = 23 and ends in column 56. A change of the
  // label needs a new 25.
  screen.write(4, 40 - (length + 25) / 2, "Editing on Positions in: ", screen.norm());
  screen.write(heading, screen.high());
  screen.write(6, 10, "Current Information", screen.norm());
  screen.write(6, 45, "Proposed Information", screen.norm());
  screen.write(8, 3, "NAME:", screen.norm());
  screen.write(10, 3, " LOC:", screen.norm());
  screen.write(12, 3, "EXEC:", screen.norm());
}

void drawShownValues(ScreenWriter& screen, int number,
                     const std::array<std::string, EDIT_FIELD_COUNT>& current) {
  screen.write(2, 3, "POS: ", screen.norm());
  screen.write(formatNumber(number, 2), screen.other());
  for (EditField field : {EditField::NAME, EditField::LOCATION, EditField::EXECUTION}) {
    const FieldKind& kind = fieldKindOf(field);
    const auto width = static_cast<std::size_t>(kind.maxLength);
    // Wipes columns 43 to 74, the marker's place included, so drawFieldEntry() has to follow to
    // mark the active field again.
    screen.write(kind.row, MARKER_COLUMN, std::string(32, ' '), screen.back());
    // Blanked before writing, so that a short value leaves no tail of a longer one shown before.
    screen.write(kind.row, CURRENT_COLUMN, std::string(width + 2, ' '), screen.back());
    screen.write(kind.row, CURRENT_COLUMN, current[indexOf(field)], screen.other());
  }
  drawLegend(screen);
  for (EditField field : {EditField::NAME, EditField::LOCATION, EditField::EXECUTION}) {
    const FieldKind& kind = fieldKindOf(field);
    // Drawn as long as maxLength, so the line shows how much the field can take.
    screen.write(kind.row, kind.column, std::string(static_cast<std::size_t>(kind.maxLength), '\xC4'),
                 screen.other());
  }
}

void writeFieldHelp(ScreenWriter& screen, EditField field) {
  // Questions and messages of the edit screen use this row too, and may be longer than the help.
  screen.blankRow(14);
  screen.write(14, 3, HELP_TEXTS[indexOf(field)], screen.norm());
}

void drawFieldEntry(ScreenWriter& screen, EditField field, bool mainMode) {
  writeFieldHelp(screen, field);
  // Row 16 may still hold the hint of the field left before; LOCATION writes none of its own.
  screen.blankRow(16);
  if (field == EditField::NAME && mainMode) {
    screen.write(16, 3, "[Alt-M] to Attach / Edit a Submenu  position. [Alt-R] to remove Submenu.",
                 screen.norm());
    // Writes the two key names again in another colour over the line above. "[Alt-R]" follows 46
    // characters of that line, hence column 3 + 46 = 49; a change of the wording must move it.
    screen.write(16, 3, "[Alt-M]", screen.border());
    screen.write(16, 49, "[Alt-R]", screen.border());
  } else if (field == EditField::EXECUTION) {
    screen.write(16, 3, "Enter [+] as last character to cause a Pause before return to Orbisel.",
                 screen.norm());
  }
  screen.write(fieldKindOf(field).row, MARKER_COLUMN, "\x10", screen.border());
}

void blankMarker(ScreenWriter& screen, EditField field) {
  screen.write(fieldKindOf(field).row, MARKER_COLUMN, " ", screen.back());
}

// Clears all three, because after a message the edit screen may go on in another field than the
// marked one.
void blankMarkers(ScreenWriter& screen) {
  for (EditField field : {EditField::NAME, EditField::LOCATION, EditField::EXECUTION})
    blankMarker(screen, field);
}

}  // namespace orb
