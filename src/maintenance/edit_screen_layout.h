// The fixed texts of the edit screen: frame and heading, the legend, the
// shown values and what entering each of its three fields writes.
#pragma once

#include <array>
#include <string>

#include "screen/field_editor.h"
#include "screen/screen_writer.h"

namespace orb {

enum class EditField { NAME, LOCATION, EXECUTION };
constexpr int EDIT_FIELD_COUNT = 3;

const FieldKind& fieldKindOf(EditField field);

// Frame, title, "Editing on Positions in: " and the heading, the labels.
void drawEditFrame(ScreenWriter& screen, const std::string& heading);

// The shown number, its current values (name, location, execution), the
// legend and the three empty fields.
void drawShownValues(ScreenWriter& screen, int number,
                     const std::array<std::string, EDIT_FIELD_COUNT>& current);

// The field's help on row 14.
void writeFieldHelp(ScreenWriter& screen, EditField field);
// Help, row 16 and the marker of the field being entered; the submenu keys
// of row 16 are offered only in the name field in main mode.
void drawFieldEntry(ScreenWriter& screen, EditField field, bool mainMode);

void blankMarker(ScreenWriter& screen, EditField field);
void blankMarkers(ScreenWriter& screen);

}  // namespace orb
