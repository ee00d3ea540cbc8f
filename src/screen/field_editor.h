// The one-line field editor shared by every text entry of the shell.
#pragma once

#include <string>

#include "core/shell_state.h"
#include "platform/key.h"

namespace orb {

struct Field {
  std::string text;
  int cursor = 1;  // 1-based place of the next character
  int maxLength = 0;
};

// Applies one editing key (Home, End, Del, Left, Right, Backspace, Tab or a
// character to enter); draws nothing.
void applyFieldKey(Field& field, const platform::Key& key, bool insertMode);

// The fixed parts of the field cycle, as each caller runs it.
struct FieldLook {
  int row = 1, column = 1;                    // of the field's first character
  int indicatorRow = 1, indicatorColumn = 1;  // of "ON/off" / "on/OFF"
  platform::Colors indicatorColors{};
  platform::Colors textColors{};              // the other colours
};

// Steps 1 to 3 of the cycle: the insert indicator, the text followed by
// character 196 up to the maximum length, the visible cursor on its place.
void showField(Shell& shell, const Field& field, const FieldLook& look);

enum class FieldKeyKind { INSERT_TOGGLE, REFUSED_SILENT, REFUSED_ALERT, EDIT, CALLER };
// Step 4: sorts a key for a field whose own refused codes are given by
// `refused` (true = refused besides the common codes 1-7, 10-12, 14-31).
// Enter and Esc are always the caller's; `callerKeys` adds more.
FieldKeyKind sortFieldKey(const platform::Key& key, bool (*refused)(unsigned char),
                          bool (*callerKey)(const platform::Key&));

}  // namespace orb
