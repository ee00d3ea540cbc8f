// The one-line field editor shared by every text entry of the shell: the
// editing of one key (applyFieldKey) and the field cycle its callers run
// (show the field, read a key, sort it, edit).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "core/shell_state.h"
#include "platform/key.h"
#include "platform/video.h"

namespace orb {

struct Field {
  std::string text;
  int cursor = 1;  // 1-based place of the next character
  int maxLength = 0;
};

// Applies one editing key (Home, End, Del, Left, Right, Backspace, Tab or a
// character to enter); draws nothing.
void applyFieldKey(Field& field, const platform::Key& key, bool insertMode);

// A set of character codes, written as codes and ranges: {32, 43, {59, 62}}.
class CodeSet {
 public:
  struct Range {
    constexpr Range(int code) : first(code), last(code) {}  // a lone code
    constexpr Range(int from, int to) : first(from), last(to) {}
    int first, last;
  };
  constexpr CodeSet() = default;
  constexpr CodeSet(std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
      for (int c = r.first; c <= r.last; ++c) add(c);
  }
  constexpr bool contains(std::uint8_t code) const {
    return (bits_[code / 64] >> (code % 64) & 1U) != 0;
  }

 private:
  constexpr void add(int code) {
    bits_[static_cast<std::size_t>(code / 64)] |= std::uint64_t{1} << (code % 64);
  }
  std::array<std::uint64_t, 4> bits_{};
};

// Refused by every field: control characters other than Backspace, Tab,
// Enter and Esc.
inline constexpr CodeSet COMMON_REFUSED_CODES{{1, 7}, {10, 12}, {14, 31}};

enum class IndicatorColors { HIGH, OTHER };
enum class FirstPlace {
  START,       // place 1
  AFTER_TEXT,  // text length + 1, or the text length when the text fills the field
};

// What a caller's field is: where it stands, how long it is, where its
// insert indicator goes, what it refuses besides the common codes and where
// its cursor starts.
struct FieldKind {
  int row = 1, column = 1;
  int maxLength = 1;
  int indicatorRow = 1, indicatorColumn = 1;
  IndicatorColors indicatorColors = IndicatorColors::HIGH;
  CodeSet refused{};
  FirstPlace firstPlace = FirstPlace::START;
};

// The fields of the shell.
namespace fields {
// The remark refuses the double quote: the log-closing read takes the log in
// the comma form, where an unclosed quote would run on.
inline constexpr FieldKind REMARK{22, 12, 60, 24, 45, IndicatorColors::HIGH, {34, {123, 255}},
                                  FirstPlace::START};
inline constexpr FieldKind RUN_TIME_DIRECTORY{9, 9, 67, 12, 45, IndicatorColors::HIGH,
                                              {{123, 255}}, FirstPlace::START};
// The three edit-screen fields refuse the double quote (34): ORB.DAT and the
// submenu files keep their texts between double quotes without an escape.
inline constexpr FieldKind EDIT_NAME{8, 45, 20, 24, 71, IndicatorColors::OTHER, {34},
                                     FirstPlace::AFTER_TEXT};
// A location is a DOS path: no blanks, no "+" (the pause mark) and none of
// the characters a name may not hold.
inline constexpr FieldKind EDIT_LOCATION{
    10, 45, 30, 24, 71, IndicatorColors::OTHER,
    {32, 34, 43, 44, 47, {59, 62}, 91, 93, 123, 124}, FirstPlace::AFTER_TEXT};
inline constexpr FieldKind EDIT_EXECUTION{12, 45, 30, 24, 71, IndicatorColors::OTHER,
                                          {34, 44, {59, 62}, 91, 93, 123, 124},
                                          FirstPlace::AFTER_TEXT};
}  // namespace fields

// A field of that kind holding text (cut to the maximum length), its cursor
// on the first place.
Field openField(const FieldKind& kind, std::string text);

// The fixed parts of the field cycle, as each caller runs it.
struct FieldLook {
  int row = 1, column = 1;                    // of the field's first character
  int indicatorRow = 1, indicatorColumn = 1;  // of "ON/off" / "on/OFF"
  platform::Colors indicatorColors{};
  platform::Colors textColors{};              // the other colours
};
// The look of a field in the given scheme.
FieldLook lookOf(const FieldKind& kind, const ColorScheme& colors);

// Steps 1 to 3 of the cycle: the insert indicator, the text followed by
// character 196 up to the maximum length, the visible cursor on its place.
void showField(Shell& shell, const Field& field, const FieldLook& look);

// Step 4: what a key means to a field. Enter and Esc are always the
// caller's; callerKeys adds the caller's others (moving between fields,
// function keys).
enum class FieldKeyKind { INSERT_TOGGLE, CALLER, REFUSED_SILENT, REFUSED_ALERT, EDIT };
FieldKeyKind sortFieldKey(const FieldKind& kind, const platform::Key& key,
                          std::span<const platform::Key> callerKeys = {});

// Step 4 carried out for one key: toggles the run's insert mode, drops a
// refused key with its alert (silent for refused characters), or edits.
// Returns true, doing nothing, when the key is the caller's.
bool handleFieldKey(Shell& shell, Field& field, const FieldKind& kind, const platform::Key& key,
                    std::span<const platform::Key> callerKeys = {});

// The whole cycle: shows the field and handles keys until one of the
// caller's comes, and returns that key. The text cursor stays visible; the
// caller hides it when it leaves the field.
platform::Key editField(Shell& shell, Field& field, const FieldKind& kind,
                        std::span<const platform::Key> callerKeys = {});

}  // namespace orb
