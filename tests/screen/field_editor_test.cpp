/*
 * Checks the line editor of the input fields from its parts up to the whole cycle. openField()
 * sets the text and the first cursor place, sortFieldKey() decides whether a key edits, toggles
 * insert mode, goes to the caller or is refused, and applyFieldKey() carries out an edit.
 * editField() joins these on the simulated machine until a key for the caller ends the cycle.
 * Cursor places count from 1; the cursor may stand just after the text but never beyond maxLength.
 */
#include <gtest/gtest.h>

#include "screen/field_editor.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Key;
namespace scan = platform::scan;

const Key HOME = Key::extended(scan::HOME);
const Key END = Key::extended(scan::END);
const Key LEFT = Key::extended(scan::LEFT);
const Key RIGHT = Key::extended(scan::RIGHT);
const Key DEL = Key::extended(scan::DEL);
const Key INS = Key::extended(scan::INS);
const Key F1 = Key::extended(scan::F1);
const Key UP = Key::extended(scan::UP);
const Key BACKSPACE = Key::character(8);
const Key TAB = Key::character(9);
const Key ENTER = Key::character(13);
const Key ESC = Key::character(27);
// The cast keeps characters above 127 from turning negative where char is signed.
Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }

// The empty places of a field as the screen shows them.
std::string dashes(int n) {
  std::string line;
  for (int i = 0; i < n; ++i) line += "─";
  return line;
}

TEST(ApplyFieldKey, EditingRules) {
  // text, cursor and max describe the field before the key; the expected values describe it after.
  // cursor 1 is the first character, and text length + 1 is the place just after the last.
  struct Case {
    const char* what;
    std::string text;
    int cursor, max;
    bool insert;
    Key key;
    std::string expectedText;
    int expectedCursor;
  };
  // One short of a 20-place field, to test the step that fills it: the cursor would go to 21 but
  // has to stay on 20.
  const std::string nineteen(19, 'n');
  // Inserting "x" at cursor 2 of "abcde" gives "axbcde" and overwriting gives "axcde", both with
  // the cursor on 3. A full field refuses an insert but still lets its characters be overwritten.
  // Backspace takes the character before the cursor, so in "abcde" with five places and the cursor
  // on 5 it removes the "d", not the "e"; with room after the text the cursor can stand on 6 and
  // the "e" goes.
  const Case cases[] = {
      {"insert into a full field: nothing", "abcde", 3, 5, true, ch('x'), "abcde", 3},
      {"overwrite the last place of a full field: cursor stays", "abcde", 5, 5, false, ch('x'),
       "abcdx", 5},
      {"20th character into 20 places, inserting: cursor on it", nineteen, 20, 20, true, ch('x'),
       nineteen + "x", 20},
      {"20th character into 20 places, overwriting: cursor on it", nineteen, 20, 20, false,
       ch('x'), nineteen + "x", 20},
      {"insert before the cursor's character", "abcde", 2, 20, true, ch('x'), "axbcde", 3},
      {"insert into the last free place", "abcd", 4, 5, true, ch('x'), "abcxd", 5},
      {"overwrite the cursor's character", "abcde", 2, 20, false, ch('x'), "axcde", 3},
      {"overwrite after the end appends", "abc", 4, 20, false, ch('x'), "abcx", 5},
      {"append on the last place keeps the cursor there", "abcd", 5, 5, true, ch('x'), "abcdx", 5},
      {"Home", "abcde", 4, 20, true, HOME, "abcde", 1},
      {"End after the text", "abcde", 1, 20, true, END, "abcde", 6},
      {"End on a full field rests on the last character", std::string(20, 'f'), 1, 20, true, END,
       std::string(20, 'f'), 20},
      {"Left", "abcde", 3, 20, true, LEFT, "abcde", 2},
      {"Left on place 1", "abcde", 1, 20, true, LEFT, "abcde", 1},
      {"Right", "abcde", 3, 20, true, RIGHT, "abcde", 4},
      {"Right on the last character moves just after it", "abcde", 5, 20, true, RIGHT, "abcde", 6},
      {"Right after the last character", "abcde", 6, 20, true, RIGHT, "abcde", 6},
      {"Right never passes the last place", "abcde", 5, 5, true, RIGHT, "abcde", 5},
      {"Backspace after the end removes the last character", "abcde", 6, 20, true, BACKSPACE,
       "abcd", 5},
      {"Backspace removes the character before the cursor", "abcde", 3, 20, true, BACKSPACE,
       "acde", 2},
      {"Backspace on place 1", "abcde", 1, 20, true, BACKSPACE, "abcde", 1},
      {"Backspace on the last place of a full field", "abcde", 5, 5, false, BACKSPACE, "abce", 4},
      {"Del removes the cursor's character", "abcde", 3, 20, true, DEL, "abde", 3},
      {"Del after the end", "abcde", 6, 20, true, DEL, "abcde", 6},
      {"Del on an empty field", "", 1, 20, true, DEL, "", 1},
      {"Tab blanks the field", "abcde", 4, 20, false, TAB, "", 1},
  };
  for (const Case& c : cases) {
    // applyFieldKey() works on the Field alone and gets the insert mode as an argument, so these
    // rules need no machine or shell.
    Field f{c.text, c.cursor, c.max};
    applyFieldKey(f, c.key, c.insert);
    EXPECT_EQ(f.text, c.expectedText) << c.what;
    EXPECT_EQ(f.cursor, c.expectedCursor) << c.what;
    // A key changes the text and the cursor, never the size of the field.
    EXPECT_EQ(f.maxLength, c.max) << c.what;
  }
}

TEST(FieldCycle, KeysSortByField) {
  using K = FieldKeyKind;
  struct Case {
    const char* what;
    // A reference, so the field kind has to outlive the table; the kinds used here are the shared
    // ones in fields.
    const FieldKind& kind;
    Key key;
    K expected;
  };
  // Fields differ in the characters they take: a blank is an edit in the name and the execution
  // but refused in the location, and an opening brace passes in the name but not in the remark.
  // Codes below 32 are not all alike either: 8 and 9 edit, 13 and 27 go to the caller, and 7, 10
  // and 31 are refused. Refused characters are silent, while an extended key without a use, such
  // as F1, gives the alert.
  const Case cases[] = {
      {"Ins", fields::REMARK, INS, K::INSERT_TOGGLE},
      {"Enter", fields::REMARK, ENTER, K::CALLER},
      {"Esc", fields::EDIT_NAME, ESC, K::CALLER},
      {"letter", fields::REMARK, ch('a'), K::EDIT},
      {"Backspace", fields::REMARK, BACKSPACE, K::EDIT},
      {"Tab", fields::EDIT_LOCATION, TAB, K::EDIT},
      {"bell code", fields::EDIT_NAME, Key::character(7), K::REFUSED_SILENT},
      {"line feed", fields::EDIT_NAME, Key::character(10), K::REFUSED_SILENT},
      {"code 31", fields::EDIT_NAME, Key::character(31), K::REFUSED_SILENT},
      {"blank in the name", fields::EDIT_NAME, ch(' '), K::EDIT},
      {"brace in the name", fields::EDIT_NAME, ch('{'), K::EDIT},
      {"code 233 in the name", fields::EDIT_NAME, Key::character(233), K::EDIT},
      {"brace in the remark", fields::REMARK, ch('{'), K::REFUSED_SILENT},
      {"code 255 in the run-time directory", fields::RUN_TIME_DIRECTORY, Key::character(255),
       K::REFUSED_SILENT},
      {"z in the remark", fields::REMARK, ch('z'), K::EDIT},
      {"blank in the location", fields::EDIT_LOCATION, ch(' '), K::REFUSED_SILENT},
      {"plus in the location", fields::EDIT_LOCATION, ch('+'), K::REFUSED_SILENT},
      {"slash in the location", fields::EDIT_LOCATION, ch('/'), K::REFUSED_SILENT},
      {"= in the location", fields::EDIT_LOCATION, ch('='), K::REFUSED_SILENT},
      {"bar in the location", fields::EDIT_LOCATION, ch('|'), K::REFUSED_SILENT},
      {"backslash in the location", fields::EDIT_LOCATION, ch('\\'), K::EDIT},
      {"colon in the location", fields::EDIT_LOCATION, ch(':'), K::EDIT},
      {"closing brace in the location", fields::EDIT_LOCATION, ch('}'), K::EDIT},
      {"blank in the execution", fields::EDIT_EXECUTION, ch(' '), K::EDIT},
      {"plus in the execution", fields::EDIT_EXECUTION, ch('+'), K::EDIT},
      {"slash in the execution", fields::EDIT_EXECUTION, ch('/'), K::EDIT},
      {"comma in the execution", fields::EDIT_EXECUTION, ch(','), K::REFUSED_SILENT},
      {"bracket in the execution", fields::EDIT_EXECUTION, ch('['), K::REFUSED_SILENT},
      {"Home", fields::REMARK, HOME, K::EDIT},
      {"Del", fields::REMARK, DEL, K::EDIT},
      {"F1", fields::EDIT_NAME, F1, K::REFUSED_ALERT},
      {"Up when the caller does not take it", fields::EDIT_NAME, UP, K::REFUSED_ALERT},
  };
  for (const Case& c : cases) EXPECT_EQ(sortFieldKey(c.kind, c.key), c.expected) << c.what;

  // The caller's own keys are looked at before the field's rules. Up would otherwise give the
  // alert and "x" would be typed into the field; listed here, both go to the caller. F1 is not
  // listed and keeps its alert.
  const Key moves[] = {UP, ch('x')};
  EXPECT_EQ(sortFieldKey(fields::EDIT_NAME, UP, moves), K::CALLER);
  EXPECT_EQ(sortFieldKey(fields::EDIT_NAME, ch('x'), moves), K::CALLER);
  EXPECT_EQ(sortFieldKey(fields::EDIT_NAME, F1, moves), K::REFUSED_ALERT);
}

TEST(FieldCycle, FirstCursorPlace) {
  struct Case {
    const FieldKind& kind;
    std::string text;
    std::string expectedText;
    int expectedCursor;
  };
  // The cursor opens just after the text or, in a full field, on its last character: "Word" gives
  // 5, and 20 characters in 20 places give 20. A text that is too long is cut first, so 35
  // characters in the location become 30 with the cursor on 30.
  const Case cases[] = {
      {fields::EDIT_NAME, "", "", 1},
      {fields::EDIT_NAME, "Word", "Word", 5},
      {fields::EDIT_NAME, std::string(20, 'w'), std::string(20, 'w'), 20},
      {fields::EDIT_LOCATION, std::string(35, 'l'), std::string(30, 'l'), 30},
      {fields::REMARK, "", "", 1},
  };
  for (const Case& c : cases) {
    const Field f = openField(c.kind, c.text);
    EXPECT_EQ(f.text, c.expectedText);
    EXPECT_EQ(f.cursor, c.expectedCursor) << c.text;
    EXPECT_EQ(f.maxLength, c.kind.maxLength);
  }
}

class FieldCycleTest : public ::testing::Test, public testing::ShellFixture {
 protected:
  // The Field is changed in place and the return value is the key that ended the cycle. Without
  // callerKeys, Enter and Esc are the keys that end it.
  Key edit(Field& field, const FieldKind& kind, std::span<const Key> callerKeys = {}) {
    return editField(shell, field, kind, callerKeys);
  }
  platform::Colors colorsAt(int row, int column) { return machine.video.at(row, column).colors; }
  ColorScheme& colors() { return shell.settings.activeColors; }
};

TEST_F(FieldCycleTest, RemarkFieldShowsTextCursorAndInsertMode) {
  // The shell starts in overwrite mode: after "ab", Left puts the cursor on "b" and "X" replaces
  // it, giving "aX". Ins and Home then let "Z" be inserted in front, giving "ZaX" with the cursor
  // on 2.
  machine.type("ab").key(LEFT).type("X").key(INS).key(HOME).type("Z").key(ENTER);
  Field field = openField(fields::REMARK, "");
  EXPECT_EQ(edit(field, fields::REMARK), ENTER);

  EXPECT_EQ(field.text, "ZaX");
  EXPECT_EQ(field.cursor, 2);
  EXPECT_TRUE(shell.insertMode);
  // The field shows its full 60 places: three characters and 57 dashes.
  EXPECT_EQ(machine.text(22, 12, 60), "ZaX" + dashes(57));
  // The capitals name the mode in force, "ON/off" for inserting, and the highlight colours go with
  // it.
  EXPECT_EQ(machine.text(24, 45, 6), "ON/off");
  EXPECT_EQ(colorsAt(24, 45), platform::Colors::of(colors().highFore, colors().highBack));
  EXPECT_EQ(colorsAt(22, 12), platform::Colors::of(colors().otherFore, colors().otherBack));
  EXPECT_EQ(machine.console.row(), 22);
  // The field starts in column 12, so cursor place 2 is column 13.
  EXPECT_EQ(machine.console.column(), 13);
  EXPECT_TRUE(machine.console.cursorVisible());
}

TEST_F(FieldCycleTest, RefusedCharactersAreSilentAndOtherExtendedKeysSound) {
  // "{" is refused in the remark, F1 has no use here, and code 7 is a control code; "a" and "b" go
  // in around them.
  machine.type("a{").key(F1).key(Key::character(7)).type("b").key(ESC);
  Field field = openField(fields::REMARK, "");
  EXPECT_EQ(edit(field, fields::REMARK), ESC);

  // Esc does not restore the old text: the field keeps what was typed, and dropping it is up to
  // the caller.
  EXPECT_EQ(field.text, "ab");
  // An assertion, because the checks below index into the calls. A silent refusal also makes a
  // speaker call, with the same tones at length 0, which is why there are three and not one.
  ASSERT_EQ(machine.speaker.calls.size(), 3U);
  const std::vector<platform::Tone> silent = {{440, 0}, {660, 0}, {440, 0}, {660, 0}};
  const std::vector<platform::Tone> audible = {{440, 0.2}, {660, 0.2}, {440, 0.2}, {660, 0.2}};
  EXPECT_EQ(machine.speaker.calls[0], silent);  // {
  EXPECT_EQ(machine.speaker.calls[1], audible);  // F1
  EXPECT_EQ(machine.speaker.calls[2], silent);  // code 7
}

TEST_F(FieldCycleTest, ABlankInTheLocationIsDroppedWithoutSound) {
  // The blank is refused in the middle of the typing and the characters after it still go in.
  machine.type("C: \\WP").key(ENTER);
  Field field = openField(fields::EDIT_LOCATION, "");
  edit(field, fields::EDIT_LOCATION);
  EXPECT_EQ(field.text, "C:\\WP");
  ASSERT_EQ(machine.speaker.calls.size(), 1U);
  for (const platform::Tone& t : machine.speaker.calls[0]) EXPECT_EQ(t.durationTicks, 0);
}

TEST_F(FieldCycleTest, InsertModeOutlivesTheField) {
  machine.key(INS).key(ENTER);
  Field remark = openField(fields::REMARK, "");
  edit(remark, fields::REMARK);
  // The mode is kept in the shell and not in the Field, so it is still on when the next field
  // opens.
  EXPECT_TRUE(shell.insertMode);

  // The name field opens in the mode the remark left: Home and a letter insert.
  machine.key(HOME).type("M").key(INS).key(ENTER);
  Field name = openField(fields::EDIT_NAME, "Word");
  edit(name, fields::EDIT_NAME);
  EXPECT_EQ(name.text, "MWord");
  EXPECT_FALSE(shell.insertMode);
  // The name field shows the mode in column 71, the remark in column 45. Off is written "on/OFF"
  // and loses the highlight.
  EXPECT_EQ(machine.text(24, 71, 6), "on/OFF");
  EXPECT_EQ(colorsAt(24, 71), platform::Colors::of(colors().otherFore, colors().otherBack));
  EXPECT_EQ(machine.text(8, 45, 20), "MWord" + dashes(15));
}

TEST_F(FieldCycleTest, CallersKeysEndTheCycleUntouched) {
  // Up gives the alert unless the caller lists it, so the empty speaker record below shows that
  // the list was honoured. The key comes back as the result, and the text typed before it stays.
  const Key moves[] = {UP, Key::extended(scan::F10)};
  machine.type("ab").key(UP);
  Field field = openField(fields::EDIT_EXECUTION, "");
  EXPECT_EQ(edit(field, fields::EDIT_EXECUTION, moves), UP);
  EXPECT_EQ(field.text, "ab");
  EXPECT_TRUE(machine.speaker.calls.empty());
}

}  // namespace
}  // namespace orb
