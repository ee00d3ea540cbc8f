/*
 * Edits a one-line text in place on the screen. The cycle draws the field, reads a key, sorts it
 * into a kind and then edits the text, refuses the key or ends and hands the key to the caller.
 * Text and cursor live in the Field, while the insert mode lives in the Shell and so carries over
 * from one field to the next. Sorting comes before editing, because the editing step itself
 * refuses no characters.
 */
#include "screen/field_editor.h"

#include <algorithm>

#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

using platform::Key;
namespace scan = platform::scan;
namespace ascii = platform::ascii;

bool isExtended(const Key& key, std::uint8_t code) { return key.isExtended() && key.scan() == code; }

// Index of a 1-based place.
std::size_t at(int place) { return static_cast<std::size_t>(place - 1); }

// Past the end of the text a character is appended in either mode, as there is nothing to replace.
// With a maximum of 5, "abc" and cursor 4, "d" gives "abcd" and cursor 5.
void enter(Field& f, const std::string& k, bool insertMode) {
  const int length = static_cast<int>(f.text.size());
  const bool room = length < f.maxLength;
  if (room && f.cursor > length) {
    f.text += k;
  } else if (insertMode && room) {
    f.text.insert(at(f.cursor), k);
  } else if (!insertMode && f.cursor <= length) {
    f.text.replace(at(f.cursor), 1, k);
  } else {
    // Insert mode on a full field ends here: the text is not pushed out at the right and the
    // cursor stays.
    return;
  }
  // The cursor stops on the last place, so in a full field further overwriting replaces the last
  // character again and again.
  if (f.cursor < f.maxLength) ++f.cursor;
}

}  // namespace

void applyFieldKey(Field& f, const Key& key, bool insertMode) {
  const int length = static_cast<int>(f.text.size());
  if (key.isExtended()) {
    switch (key.scan()) {
      case scan::HOME:
        f.cursor = 1;
        return;
      case scan::END:
        // The place after the text exists only while there is room: with a maximum of 5, "abc"
        // gives 4 but "abcde" gives 5.
        f.cursor = length < f.maxLength ? length + 1 : length;
        return;
      case scan::LEFT:
        if (f.cursor > 1) --f.cursor;
        return;
      case scan::RIGHT:
        if (f.cursor != f.maxLength && f.cursor <= length) ++f.cursor;
        return;
      case scan::DEL:
        if (length > 0 && f.cursor <= length) f.text.erase(at(f.cursor), 1);
        return;
      default:
        break;  // entered whole, as any other key text
    }
  } else if (key.is(ascii::BACKSPACE)) {
    if (f.cursor == 1) return;
    if (f.cursor > length) {
      // The length test matters because pop_back on an empty string is undefined.
      if (length > 0) f.text.pop_back();
      --f.cursor;
    } else {
      // The cursor steps back first, so that it names the character to remove: "abcd" with cursor
      // 3 becomes "acd" with cursor 2.
      --f.cursor;
      f.text.erase(at(f.cursor), 1);
    }
    return;
  } else if (key.is(ascii::TAB)) {
    f.text.clear();
    f.cursor = 1;
    return;
  }
  enter(f, key.text(), insertMode);
}

Field openField(const FieldKind& kind, std::string text) {
  Field f{std::move(text), 1, kind.maxLength};
  const auto max = static_cast<std::size_t>(kind.maxLength);
  if (f.text.size() > max) f.text.resize(max);
  if (kind.firstPlace == FirstPlace::AFTER_TEXT) {
    const int length = static_cast<int>(f.text.size());
    // The same rule as for the End key, applied after the cut so that the cursor cannot lie beyond
    // the maximum.
    f.cursor = length < kind.maxLength ? length + 1 : length;
  }
  return f;
}

FieldLook lookOf(const FieldKind& kind, const ColorScheme& colors) {
  const platform::Colors high = platform::Colors::of(colors.highFore, colors.highBack);
  const platform::Colors other = platform::Colors::of(colors.otherFore, colors.otherBack);
  return FieldLook{kind.row,          kind.column,
                   kind.indicatorRow, kind.indicatorColumn,
                   kind.indicatorColors == IndicatorColors::HIGH ? high : other,
                   other};
}

void showField(Shell& shell, const Field& field, const FieldLook& look) {
  platform::Console& console = shell.pc.console;
  ScreenWriter screen(console, shell.settings.activeColors);
  screen.write(look.indicatorRow, look.indicatorColumn, shell.insertMode ? "ON/off" : "on/OFF",
               look.indicatorColors);
  const auto max = static_cast<std::size_t>(field.maxLength);
  // The sizes are unsigned, so the comparison keeps an overlong text from turning the difference
  // into a huge count.
  const std::size_t rest = field.text.size() < max ? max - field.text.size() : 0;
  screen.write(look.row, look.column, field.text + std::string(rest, '\xC4'), look.textColors);
  // Writing moves the cursor, so it is placed last. Place 1 is the field's own column, hence the
  // minus 1.
  console.locate(look.row, look.column + field.cursor - 1);
  console.showCursor(true);
}

// The order of the tests decides. Ins comes first, so callerKeys cannot claim it. The caller's
// keys come before the rest, so a caller can take an arrow key that would otherwise edit, or a
// function key that would otherwise be refused.
FieldKeyKind sortFieldKey(const FieldKind& kind, const Key& key, std::span<const Key> callerKeys) {
  if (isExtended(key, scan::INS)) return FieldKeyKind::INSERT_TOGGLE;
  // Esc is code 27 and lies within the common refused codes, so it has to be caught before they
  // are looked up.
  if (key.is(ascii::ENTER) || key.is(ascii::ESC) ||
      std::find(callerKeys.begin(), callerKeys.end(), key) != callerKeys.end())
    return FieldKeyKind::CALLER;
  if (key.isExtended()) {
    switch (key.scan()) {
      case scan::HOME:
      case scan::END:
      case scan::DEL:
      case scan::LEFT:
      case scan::RIGHT:
        return FieldKeyKind::EDIT;
      default:
        return FieldKeyKind::REFUSED_ALERT;
    }
  }
  // Backspace (8) and Tab (9) fall between the refused ranges 1 to 7 and 10 to 12, and so go on to
  // editing.
  if (key.text().size() == 1 &&
      (COMMON_REFUSED_CODES.contains(key.ch()) || kind.refused.contains(key.ch())))
    return FieldKeyKind::REFUSED_SILENT;
  return FieldKeyKind::EDIT;
}

bool handleFieldKey(Shell& shell, Field& field, const FieldKind& kind, const Key& key,
                    std::span<const Key> callerKeys) {
  switch (sortFieldKey(kind, key, callerKeys)) {
    case FieldKeyKind::INSERT_TOGGLE:
      shell.insertMode = !shell.insertMode;
      return false;
    case FieldKeyKind::CALLER:
      return true;
    case FieldKeyKind::REFUSED_SILENT:
      // A duration of 0 queues the alert without a sound.
      alertSound(shell, shell.settings.alertFrequency, 0, shell.settings.alertRepeats);
      return false;
    case FieldKeyKind::REFUSED_ALERT:
      alertSound(shell);
      return false;
    case FieldKeyKind::EDIT:
      applyFieldKey(field, key, shell.insertMode);
      return false;
  }
  return false;
}

// Edits stay in the field whichever key ends the cycle, Esc included; a caller that wants to
// cancel must drop the text itself.
Key editField(Shell& shell, Field& field, const FieldKind& kind, std::span<const Key> callerKeys) {
  for (;;) {
    showField(shell, field, lookOf(kind, shell.settings.activeColors));
    const Key key = shell.pc.keyboard.read();
    if (handleFieldKey(shell, field, kind, key, callerKeys)) return key;
  }
}

}  // namespace orb
