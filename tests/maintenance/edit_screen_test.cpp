/*
 * Plays scripts of keys into the edit screen on a simulated machine and checks the screen text,
 * the positions in memory and the files on disk. The keys are queued before the screen opens; it
 * runs until a key leaves it, giving the place to go next, or until the queue is empty, giving
 * nothing, so that a test can look at a screen stopped halfway. The screen and saveNewSetup share
 * the shell's state: Store changes positions in memory, and a save carries them to ORB.DAT and the
 * submenu files. Several tests run a table of cases, with a new machine for each.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "maintenance/edit_screen.h"
#include "maintenance/setup_save.h"
#include "platform/dos_files.h"
#include "maintenance/setup_save.h"
#include "support/error_of.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Key;
namespace scan = platform::scan;

Key ext(std::uint8_t code) { return Key::extended(code); }
const Key ENTER = Key::character(13);
const Key ESC = Key::character(27);
const Key UP = ext(scan::UP);
const Key DOWN = ext(scan::DOWN);
const Key STORE = ext(scan::CTRL_LEFT);
const Key CURRENT = ext(scan::CTRL_RIGHT);
const Key SAVE = ext(scan::F10);
const Key PGUP = ext(scan::PGUP);
const Key PGDN = ext(scan::PGDN);
const Key ALT_M = ext(scan::ALT_M);
const Key ALT_R = ext(scan::ALT_R);

// The 20 characters that location and execution hold in memory once a submenu is attached on this
// screen; a save writes them to ORB.DAT as plain "Sub Menu".
const std::string ATTACHED = "******Sub Menu******";

// A step of a script: typed text or one key.
struct Input {
  // Both constructors convert implicitly, which lets a script mix quoted text and keys in one
  // braced list. A std::string has no such conversion and is passed with c_str().
  Input(const char* typed) : text(typed), isText(true) {}
  Input(Key k) : key(std::move(k)) {}
  std::string text;
  Key key;
  bool isText = false;
};
using Script = std::vector<Input>;

// Works on strings, not single characters, because the line character "─" takes three bytes in
// UTF-8.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string SUBMENU_7 =
    "1,\"Chess\",\"C:\\GAMES\",\"chess\"\r\n2,\"Go\",\"C:\\GO\",\"go+\"\r\n3,\"\",\"\",\"\"\r\n"
    "4,\"\",\"\",\"\"\r\n5,\"\",\"\",\"\"\r\n";

// The shell runs from its own directory, where the search finds its files.
struct EditMachine : testing::ShellFixture {
  EditMachine() { machine.files->changeDirectory("C:\\ORB"); }

  void play(const Script& script) {
    for (const Input& in : script) {
      if (in.isText) machine.type(in.text);
      else machine.key(in.key);
    }
  }
  std::optional<Next> edit(int position, const Script& script = {}) {
    play(script);
    return run([this, position] { return openEditScreen(shell, position); });
  }

  // Makes position n a submenu as a saved setup would hold it, with the "@" mark and "Sub Menu" in
  // both fields. With file contents given, 7submnu.dat is written for n = 7 and then made
  // read-only, the state a save leaves. Without them there is a mark but no file.
  void setSubmenu(int n, const std::string& title, const std::string& file = "") {
    setPosition(n, title, "Sub Menu", "Sub Menu", "#");
    shell.positions[static_cast<std::size_t>(n)].submenuMark = "@";
    if (!file.empty()) {
      const std::string name = "C:\\ORB\\" + std::to_string(n) + "submnu.dat";
      machine.writeHostFile(name, file);
      machine.files->setAttributes(name, platform::attr::READ_ONLY);
    }
  }

  MenuPosition& position(int n) { return shell.positions[static_cast<std::size_t>(n)]; }
  // The line of position n in ORB.DAT, after its seven setting lines.
  std::string dataLine(int n) {
    // For n = 3 the loop reads 7 + 3 = 10 lines, and the tenth is returned. getline drops the line
    // feed but leaves the carriage return, so the expected lines end with "\r".
    std::istringstream in(file("C:\\ORB\\ORB.DAT"));
    std::string line;
    for (int i = 0; i < 7 + n && std::getline(in, line);) ++i;
    return line;
  }
  bool readOnly(const std::string& dosPath) {
    return (machine.files->attributes(dosPath) & platform::attr::READ_ONLY) != 0;
  }
  std::string shownNumber() const { return machine.text(2, 3, 7); }
  std::string row14() const { return machine.text(14, 3, 76); }
  std::string proposedName() const { return machine.text(8, 45, 20); }
  // The field whose marker stands in column 43: 0 name, 1 location, 2 execution, -1 none or more.
  int markedField() const {
    int found = -1;
    for (int i = 0; i < 3; ++i) {
      // The fields stand on rows 8, 10 and 12, and 0x10 is the cell code that the screen text
      // shows as "►". A second marker makes the answer -1, so a marker left behind in another
      // field fails the test.
      if (machine.video.at(8 + 2 * i, 43).ch != 0x10) continue;
      if (found != -1) return -1;
      found = i;
    }
    return found;
  }
  // Calls of the speaker that make a sound.
  std::size_t audibleAlerts() const {
    // A call with a duration of zero ticks is a silent alert, which refused characters cause;
    // counting all calls would take those for beeps.
    std::size_t n = 0;
    for (const auto& call : machine.speaker.calls)
      if (!call.empty() && call.front().durationTicks > 0) ++n;
    return n;
  }
};

std::string padded(std::string text, std::size_t width) {
  // Counts bytes, so the text must be plain ASCII; text longer than the width is cut off.
  text.resize(width, ' ');
  return text;
}

// Columns first to last as text: each piece from its column, blanks elsewhere.
std::string placed(int first, int last, std::initializer_list<std::pair<int, std::string>> pieces) {
  // One string per screen column, since a box character is one column wide but takes several
  // bytes. With first = 3, a piece at column 16 starts in cell 13.
  std::vector<std::string> cells(static_cast<std::size_t>(last - first + 1), " ");
  for (const auto& [column, text] : pieces) {
    int c = column;
    for (std::size_t i = 0; i < text.size(); ++c) {
      const auto lead = static_cast<unsigned char>(text[i]);
      // The first byte of a UTF-8 character tells its length: "│" starts with 0xE2, so three bytes
      // go into a single cell.
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      cells.at(static_cast<std::size_t>(c - first)) = text.substr(i, length);
      i += length;
    }
  }
  std::string out;
  for (const std::string& cell : cells) out += cell;
  return out;
}

TEST(EditScreen, DrawingShowsThePositionAndEntersTheNameField) {
  EditMachine m;
  m.setPosition(3, "Word", "C:\\WP", "wp+");
  EXPECT_EQ(m.edit(3), std::nullopt);
  EXPECT_EQ(m.machine.row(2), placed(1, 80, {{2, "│"}, {3, "POS:  3"}, {26, "*** ORBISEL EDIT SCREEN ***"},
                                            {79, "│"}}));
  // "Editing on Positions in: Main Menu" is 34 characters: from column 40 - 17.
  EXPECT_EQ(m.machine.text(4, 22, 36), " Editing on Positions in: Main Menu ");
  // The first heading is padded to 35 characters from column 10, which puts the second one at
  // column 45, above the fields to fill in.
  EXPECT_EQ(m.machine.text(6, 10, 55), padded("Current Information", 35) + "Proposed Information");
  EXPECT_EQ(m.machine.row(8), placed(1, 80, {{2, "│"}, {3, "NAME:"}, {10, "Word"}, {43, "►"},
                                            {45, repeat("─", 20)}, {79, "│"}}));
  EXPECT_EQ(m.machine.text(10, 3, 72), padded(" LOC:  C:\\WP", 42) + repeat("─", 30));
  EXPECT_EQ(m.machine.text(12, 3, 72), padded("EXEC:  wp+", 42) + repeat("─", 30));
  EXPECT_EQ(m.row14(), padded("Title of menu position as it should appear in the menu.", 76));
  EXPECT_EQ(m.machine.text(16, 3, 76),
            padded("[Alt-M] to Attach / Edit a Submenu  position. [Alt-R] to remove Submenu.", 76));
  EXPECT_EQ(m.machine.text(18, 3, 76), padded("      Menu Editing Keys", 43) + "Field Editing Keys" +
                                           repeat(" ", 15));
  EXPECT_EQ(m.machine.text(20, 3, 76),
            placed(3, 78, {{3, "[Ctrl-Right]"}, {16, "- Insert Current Info"}, {40, "│"},
                           {42, "   [Up/Down]"}, {55, "- Change Field"}}));
  EXPECT_EQ(m.machine.text(22, 3, 76),
            placed(3, 78, {{3, "       [F10]"}, {16, "- Save to Disk"}, {40, "│"},
                           {42, "[Left/Right]"}, {55, "- Move Cursor"}}));
  EXPECT_EQ(m.machine.text(24, 3, 76),
            placed(3, 78, {{3, "       [Esc]"}, {16, "- Main Menu"}, {40, "│"}, {42, "       [Ins]"},
                           {55, "- Toggle Insert"}, {71, "on/OFF"}}));
  for (int r : {1, 3, 5, 15, 17, 19, 25}) EXPECT_EQ(m.machine.text(r, 3, 76), repeat("─", 76)) << r;
  EXPECT_EQ(m.machine.console.row(), 8);
  EXPECT_EQ(m.machine.console.column(), 45);
  EXPECT_TRUE(m.machine.console.cursorVisible());
}

TEST(EditScreen, EachFieldShowsItsHelpAndMarker) {
  struct Case {
    Script keys;
    int marked;
    std::string help, row16;
  };
  // Enter moves on like Down, and the fields form a ring: Up from the name goes to execution, and
  // three times Down comes back to the name. The location has no second help line, so row 16 must
  // be blank there.
  const Case cases[] = {
      {{DOWN}, 1, "Full pathname where program resides. Include drive designation.", ""},
      {{ENTER, ENTER}, 2, "Enter executable string, including software switches.",
       "Enter [+] as last character to cause a Pause before return to Orbisel."},
      {{UP}, 2, "Enter executable string, including software switches.",
       "Enter [+] as last character to cause a Pause before return to Orbisel."},
      {{DOWN, DOWN, DOWN}, 0, "Title of menu position as it should appear in the menu.",
       "[Alt-M] to Attach / Edit a Submenu  position. [Alt-R] to remove Submenu."},
  };
  for (const auto& c : cases) {
    EditMachine m;
    EXPECT_EQ(m.edit(1, c.keys), std::nullopt);
    EXPECT_EQ(m.markedField(), c.marked) << c.help;
    EXPECT_EQ(m.row14(), padded(c.help, 76));
    EXPECT_EQ(m.machine.text(16, 3, 76), padded(c.row16, 76));
    EXPECT_EQ(m.machine.console.row(), 8 + 2 * c.marked);
  }
}

TEST(EditScreen, StoreTakesThreeFieldsOrEmptiesThePosition) {
  struct Case {
    const char* what;
    Script keys;
    MenuPosition expected;
    bool pendingDeletion;
  };
  const MenuPosition before{"Old", "C:\\OLD", "old", "", "#"};
  const MenuPosition submenu{"Games", "Sub Menu", "Sub Menu", "@", "#"};
  // A complete set of fields replaces title, location and execution but keeps "#". Blank fields
  // ask first, and Y clears the mark too. The x in the last case answers the message that fields
  // are missing.
  const Case cases[] = {
      {"three fields keep the protection mark", {"Word", DOWN, "C:\\WP", DOWN, "wp", STORE},
       {"Word", "C:\\WP", "wp", "", "#"}, false},
      {"blank fields answered Y empty the position and its mark", {STORE, "Y"}, {}, false},
      {"blank fields answered n keep it", {STORE, "n"}, before, false},
      {"some empty fields store nothing", {"Word", STORE, "x"}, before, false},
  };
  for (const auto& c : cases) {
    EditMachine m;
    m.position(5) = before;
    EXPECT_EQ(m.edit(5, c.keys), std::nullopt) << c.what;
    EXPECT_EQ(m.position(5), c.expected) << c.what;
    // The flag is expected after each case, including the answer n and the missing fields, where
    // the position keeps its old contents.
    EXPECT_TRUE(m.shell.unsavedChanges) << c.what;
    EXPECT_EQ(m.shownNumber(), "POS:  5") << c.what;
    EXPECT_FALSE(m.exists("C:\\ORB\\ORB.DAT")) << c.what;
  }
  // Over a submenu, both forms of Store drop it; the file waits for the save.
  struct SubmenuCase {
    const char* what;
    int n;
    Script keys;
    MenuPosition expected;
  };
  const SubmenuCase overSubmenu[] = {
      {"three fields", 5, {"Word", DOWN, "C:\\WP", DOWN, "wp", STORE}, {"Word", "C:\\WP", "wp", "", "#"}},
      {"blank fields", 5, {STORE, "y"}, {}},
      {"blank fields on the last position", 34, {STORE, "y"}, {}},
  };
  for (const auto& c : overSubmenu) {
    EditMachine m;
    m.setSubmenu(c.n, "Games", SUBMENU_7);
    const std::string file = "C:\\ORB\\" + std::to_string(c.n) + "submnu.dat";
    EXPECT_EQ(m.edit(c.n, c.keys), std::nullopt) << c.what;
    EXPECT_EQ(m.position(c.n), c.expected) << c.what;
    EXPECT_TRUE(m.shell.pendingSubmenuDeletion[static_cast<std::size_t>(c.n)]) << c.what;
    EXPECT_TRUE(m.exists(file)) << c.what;
    // Up to here the old submenu file is still on disk, with its position flagged. The save
    // deletes the file and clears the flag.
    saveNewSetup(m.shell);
    EXPECT_FALSE(m.exists(file)) << c.what;
    EXPECT_FALSE(m.shell.pendingSubmenuDeletion[static_cast<std::size_t>(c.n)]) << c.what;
  }
}

TEST(EditScreen, StoreMessagesWaitAndReturnToAField) {
  struct Case {
    const char* what;
    Script keys;
    int column;
    std::string message;
    int fieldAfterKey;
  };
  const Case cases[] = {
      {"blank store", {STORE}, 3, "All fields are blank. Store? (Y/N).", 0},
      {"location missing", {"Word", STORE}, 5, "Not all fields contain information. Any key to return.", 1},
      {"execution missing", {"Word", DOWN, "C:", STORE}, 5,
       "Not all fields contain information. Any key to return.", 2},
      {"save with the name missing", {DOWN, "C:", DOWN, "x", SAVE}, 3,
       "Not all fields contain information. Any key to return.", 0},
  };
  for (const auto& c : cases) {
    // This machine runs out of keys at the message, which shows the state while it waits: no field
    // marked and one audible alert.
    EditMachine m;
    EXPECT_EQ(m.edit(2, c.keys), std::nullopt) << c.what;
    EXPECT_EQ(m.machine.text(14, c.column, static_cast<int>(c.message.size())), c.message) << c.what;
    EXPECT_EQ(m.markedField(), -1) << c.what;
    EXPECT_EQ(m.audibleAlerts(), 1u) << c.what;

    EditMachine again;
    Script keys = c.keys;
    // The same n serves as the answer no to the question and as any key for the messages. The
    // marker then stands at the first field still empty: after "Word" the location, after "Word"
    // and "C:" the execution.
    keys.push_back(Key::character('n'));
    EXPECT_EQ(again.edit(2, keys), std::nullopt) << c.what;
    EXPECT_EQ(again.markedField(), c.fieldAfterKey) << c.what;
    EXPECT_FALSE(again.exists("C:\\ORB\\ORB.DAT")) << c.what;
  }
}

TEST(EditScreen, PagingWrapsAtThePagingLimit) {
  struct Case {
    const char* what;
    int positionCount;
    bool submenuMode;
    int start;
    Script keys;
    std::string shown;
  };
  // The limit is the position count from the settings in main mode and five in submenu mode. Alt-M
  // opens at entry 1, so PgUp goes to 5 and PgDn from there to 1 again.
  const Case cases[] = {
      {"PgUp on 1", 34, false, 1, {PGUP}, "POS: 34"},
      {"PgDn on 34", 34, false, 34, {PGDN}, "POS:  1"},
      {"PgDn on 5", 34, false, 5, {PGDN}, "POS:  6"},
      {"PgUp on 1 with 20 positions", 20, false, 1, {PGUP}, "POS: 20"},
      {"PgUp on entry 1", 34, true, 1, {PGUP}, "POS:  5"},
      {"PgDn on entry 5", 34, true, 1, {PGUP, PGDN}, "POS:  1"},
      {"PgDn on entry 2", 34, true, 1, {PGDN, PGDN}, "POS:  3"},
  };
  for (const auto& c : cases) {
    EditMachine m;
    m.shell.settings.positionCount = c.positionCount;
    // The title is needed by the submenu cases, as Alt-M attaches nothing to a position without a
    // name.
    m.setPosition(c.start, "Tools", "C:\\T", "t");
    Script keys = c.keys;
    if (c.submenuMode) keys.insert(keys.begin(), ALT_M);
    EXPECT_EQ(m.edit(c.start, keys), std::nullopt) << c.what;
    EXPECT_EQ(m.shownNumber(), c.shown) << c.what;
    EXPECT_EQ(m.machine.speaker.calls.size(), 0u) << c.what;
  }
}

TEST(EditScreen, PagingAsksToStoreOnlyWhatTheActiveFieldHolds) {
  struct Case {
    const char* what;
    Script keys;
    std::string shown;
    std::size_t alerts;
    std::string title5;
  };
  // The active field alone decides. In the last case "Word" stands in the name, but the cursor is
  // in the empty location, so PgDn turns the page without a question and the typing is dropped.
  // After Y the position is stored and the screen stays on 5.
  const Case cases[] = {
      {"a typed name asks; n pages and drops it", {"Word", PGDN, "n"}, "POS:  6", 1, "Old"},
      {"Y stores instead of paging", {"Word", DOWN, "C:", DOWN, "w", PGDN, "Y"}, "POS:  5", 1, "Word"},
      {"an empty active field pages at once", {"Word", DOWN, PGDN}, "POS:  6", 0, "Old"},
  };
  for (const auto& c : cases) {
    EditMachine m;
    m.setPosition(5, "Old", "C:\\OLD", "old");
    EXPECT_EQ(m.edit(5, c.keys), std::nullopt) << c.what;
    EXPECT_EQ(m.shownNumber(), c.shown) << c.what;
    EXPECT_EQ(m.audibleAlerts(), c.alerts) << c.what;
    EXPECT_EQ(m.position(5).title, c.title5) << c.what;
    EXPECT_EQ(m.proposedName(), repeat("─", 20)) << c.what;
  }
  // The question names the typing; paging back shows that it is gone.
  EditMachine m;
  m.setPosition(5, "Old", "C:\\OLD", "old");
  EXPECT_EQ(m.edit(5, {"Word", PGDN}), std::nullopt);
  EXPECT_EQ(m.machine.text(14, 5, 51), "Program Information was entered. Store? Enter [Y/N]");
}

TEST(EditScreen, InsertCurrentInfoKeepsTheCursorPlace) {
  EditMachine m;
  m.setPosition(4, "Editor", "C:\\ED", "ed");
  // "ab" leaves the cursor on place 3; the current title comes in under it
  // and an overwriting "X" replaces its third character.
  EXPECT_EQ(m.edit(4, {"ab", CURRENT}), std::nullopt);
  EXPECT_EQ(m.proposedName(), "Editor" + repeat("─", 14));
  // Two typed characters put the cursor at 45 + 2 = 47, and the copied title must not move it to
  // its end.
  EXPECT_EQ(m.machine.console.column(), 47);

  EditMachine typed;
  typed.setPosition(4, "Editor", "C:\\ED", "ed");
  EXPECT_EQ(typed.edit(4, {"ab", CURRENT, "X", DOWN, CURRENT, DOWN, CURRENT, STORE}), std::nullopt);
  // Position 4 was set up without a protection mark, and Store leaves it so; an untouched position
  // of the fixture carries "#".
  EXPECT_EQ(typed.position(4), (MenuPosition{"EdXtor", "C:\\ED", "ed", "", ""}));
}

TEST(EditScreen, FieldsDropWhatTheyRefuseWithoutASound) {
  EditMachine m;
  // The name refuses the quote; the location refuses the space, "+", "/" and the quote; the
  // execution refuses the quote alone. That makes 1 + 4 + 1 = 6 refused characters. The quote,
  // which all three refuse, is what encloses the fields in ORB.DAT.
  EXPECT_EQ(m.edit(6, {"A\"B", DOWN, "C:\\ W+/P\"", DOWN, "w p+/x\"", STORE}), std::nullopt);
  EXPECT_EQ(m.position(6), (MenuPosition{"AB", "C:\\WP", "w p+/x", "", "#"}));
  EXPECT_EQ(m.machine.speaker.calls.size(), 6u);  // each refused character queues a silent alert
  EXPECT_EQ(m.audibleAlerts(), 0u);
}

TEST(EditScreen, SubmenuKeysWorkOnlyInTheNameFieldInMainMode) {
  struct Case {
    const char* what;
    Script keys;
  };
  // Alt-M and Alt-R belong to the name field of the main mode. The other places tried here answer
  // with one beep and change nothing: an accepted Alt-R would have emptied the title and saved at
  // once.
  const Case cases[] = {
      {"Alt-M in the location field", {DOWN, ALT_M}},
      {"Alt-R in the execution field", {UP, ALT_R}},
      {"Alt-R in submenu mode", {ALT_M, ALT_R}},
      {"Alt-M in submenu mode", {ALT_M, ALT_M}},
  };
  for (const auto& c : cases) {
    EditMachine m;
    m.setPosition(8, "Tools", "C:\\T", "t");
    EXPECT_EQ(m.edit(8, c.keys), std::nullopt) << c.what;
    EXPECT_EQ(m.audibleAlerts(), 1u) << c.what;
    EXPECT_EQ(m.position(8).title, "Tools") << c.what;
    EXPECT_FALSE(m.exists("C:\\ORB\\ORB.DAT")) << c.what;
  }
}

TEST(EditScreen, AttachingASubmenuNeedsAName) {
  EditMachine m;
  EXPECT_EQ(m.edit(9, {ALT_M}), std::nullopt);
  EXPECT_EQ(m.row14(),
            padded("You must enter a name for the Sub Menu first. Any key to return.", 76));
  EXPECT_EQ(m.shell.submenuModeParent, 0);

  EditMachine after;
  EXPECT_EQ(after.edit(9, {ALT_M, "x"}), std::nullopt);
  EXPECT_EQ(after.row14(), padded("Title of menu position as it should appear in the menu.", 76));
  EXPECT_EQ(after.markedField(), 0);
  EXPECT_EQ(after.position(9), (MenuPosition{"", "", "", "", "#"}));
}

TEST(EditScreen, AttachingASubmenuEntersSubmenuMode) {
  struct Case {
    const char* what;
    Script keys;
    std::string title;
  };
  const Case cases[] = {
      {"the position's title", {ALT_M}, "Tools"},
      {"a typed name", {"Games", ALT_M}, "Games"},
  };
  for (const auto& c : cases) {
    EditMachine m;
    m.setPosition(9, "Tools", "C:\\T", "t", "#");
    // Set apart from 1, so that the check below shows that attaching moves the selection to entry
    // 1.
    m.shell.selectedPosition = 9;
    EXPECT_EQ(m.edit(9, c.keys), std::nullopt) << c.what;
    EXPECT_EQ(m.position(9), (MenuPosition{c.title, ATTACHED, ATTACHED, "@", "#"})) << c.what;
    EXPECT_EQ(m.shell.submenuModeParent, 9) << c.what;
    EXPECT_EQ(m.shell.selectedPosition, 1) << c.what;
    // Attaching alone does not count as an unsaved change, though the position in memory already
    // differs.
    EXPECT_FALSE(m.shell.unsavedChanges) << c.what;
    const std::string heading = "Editing on Positions in: " + c.title + " Menu";
    // "Editing on Positions in: Tools Menu" has 35 characters, 35 / 2 is 17, and 40 - 17 gives
    // column 23. The text is read from column 22 with two more characters, to include the blank on
    // either side.
    const int column = 40 - static_cast<int>(heading.size()) / 2;
    EXPECT_EQ(m.machine.text(4, column - 1, static_cast<int>(heading.size()) + 2), " " + heading + " ")
        << c.what;
    EXPECT_EQ(m.shownNumber(), "POS:  1") << c.what;
    EXPECT_EQ(m.machine.text(16, 3, 76), repeat(" ", 76)) << c.what;
  }
}

TEST(EditScreen, AttachingToASubmenuLoadsItsFile) {
  EditMachine m;
  m.setSubmenu(7, "Games", SUBMENU_7);
  EXPECT_EQ(m.edit(7, {ALT_M}), std::nullopt);
  EXPECT_EQ(m.position(7).directory, ATTACHED);
  EXPECT_EQ(m.position(7).execution, ATTACHED);
  EXPECT_EQ(m.machine.text(8, 10, 6), "Chess ");
  EXPECT_EQ(m.machine.text(10, 10, 9), "C:\\GAMES ");
  EXPECT_EQ(m.shell.submenu[2].execution, "go+");
  EXPECT_TRUE(m.readOnly("C:\\ORB\\7submnu.dat"));
}

TEST(EditScreen, OpeningEmptiesTheSubmenuTable) {
  EditMachine m;
  // Stands for entries left from an earlier visit, which must not show up in another position's
  // submenu.
  m.shell.submenu[3] = {"Left", "C:\\L", "l"};
  m.shell.submenuModeParent = 4;
  EXPECT_EQ(m.edit(2), std::nullopt);
  EXPECT_EQ(m.shell.submenu[3].name, "");
  EXPECT_EQ(m.shell.submenuModeParent, 0);
}

TEST(EditScreen, SubmenuStoreMovesToTheNextEntry) {
  EditMachine m;
  m.setPosition(3, "Tools", "C:\\T", "t");
  // Alt-M opens entry 1 and PgUp goes to 5, so the Store lands in entry 5 and the move onward
  // wraps to 1. In main mode a Store stays on its position.
  EXPECT_EQ(m.edit(3, {ALT_M, PGUP, "Calc", DOWN, "C:\\CALC", DOWN, "calc+", STORE}), std::nullopt);
  EXPECT_EQ(m.shownNumber(), "POS:  1");
  EXPECT_EQ(m.shell.submenu[5].name, "Calc");
  EXPECT_EQ(m.shell.submenu[5].execution, "calc+");
  EXPECT_TRUE(m.shell.unsavedChanges);
}

TEST(EditScreen, SaveInSubmenuModeWritesTheDataFileAndTheSubmenuFile) {
  EditMachine m;
  m.setPosition(3, "Tools", "C:\\T", "t", "#");
  // Store moves from entry 1 to 2, so "Mail" is typed there, and F10 stores that entry itself
  // before it writes.
  const auto next = m.edit(3, {ALT_M, "Calc", DOWN, "C:\\CALC", DOWN, "calc+", STORE,  //
                               "Mail", DOWN, "C:\\MAIL", DOWN, "mail", SAVE});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_EQ(m.dataLine(3), "3,\"Tools\",\"Sub Menu\",\"Sub Menu\",\"@\",\"#\"\r");
  EXPECT_EQ(m.file("C:\\ORB\\3submnu.dat"),
            "1,\"Calc\",\"C:\\CALC\",\"calc+\"\r\n2,\"Mail\",\"C:\\MAIL\",\"mail\"\r\n"
            "3,\"\",\"\",\"\"\r\n4,\"\",\"\",\"\"\r\n5,\"\",\"\",\"\"\r\n");
  EXPECT_TRUE(m.readOnly("C:\\ORB\\3submnu.dat"));
  EXPECT_TRUE(m.readOnly("C:\\ORB\\ORB.DAT"));
  EXPECT_EQ(m.shell.submenuModeParent, 0);
  EXPECT_FALSE(m.shell.unsavedChanges);
}

// A save the trap abandons ends submenu mode: a later save must not write
// what the shared table holds by then into this position's file.
TEST(EditScreen, AFailedSaveInSubmenuModeEndsTheMode) {
  EditMachine m;
  m.setPosition(3, "Tools", "C:\\T", "t", "#");
  // The disk is made to seem full for writes to ORB.DAT, and the error must come out as the DOS
  // code for a full disk.
  m.machine.faults.arm({platform::FileFault::Step::WRITE, ENOSPC, 0, "ORB.DAT"});
  std::string name;
  const int code = testsupport::errorOf(
      [&] { m.edit(3, {ALT_M, "Calc", DOWN, "C:\\CALC", DOWN, "calc", SAVE}); }, &name);
  EXPECT_EQ(code, platform::err::DISK_FULL);
  // The second save has to succeed; with the fault still armed, a missing submenu file would prove
  // nothing.
  m.machine.faults.clear();
  EXPECT_EQ(m.shell.submenuModeParent, 0);
  EXPECT_FALSE(m.exists("C:\\ORB\\3submnu.dat"));
  // Another position's entries in the table, then a save from the main menu.
  m.shell.submenu[1] = SubmenuItem{"Other", "C:\\O", "o"};
  saveNewSetup(m.shell);
  EXPECT_FALSE(m.exists("C:\\ORB\\3submnu.dat"));
}

TEST(EditScreen, SaveWithBlankFieldsSavesWhatIsHeld) {
  EditMachine m;
  m.setSubmenu(12, "Old", SUBMENU_7);
  // Store over the submenu, page on and save: the stored position goes to
  // disk, and the submenu file that lost its position is deleted.
  const auto next = m.edit(12, {"Word", DOWN, "C:\\WP", DOWN, "wp", STORE, PGDN, SAVE});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_EQ(m.dataLine(12), "12,\"Word\",\"C:\\WP\",\"wp\",\"\",\"#\"\r");
  EXPECT_TRUE(m.readOnly("C:\\ORB\\ORB.DAT"));
  EXPECT_FALSE(m.shell.unsavedChanges);
  EXPECT_FALSE(m.exists("C:\\ORB\\12submnu.dat"));
  EXPECT_FALSE(m.shell.pendingSubmenuDeletion[12]);
}

TEST(EditScreen, SaveWithThreeFieldsStoresThemFirst) {
  EditMachine m;
  const auto next = m.edit(2, {"Word", DOWN, "C:\\WP", DOWN, "wp", SAVE});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_EQ(m.dataLine(2), "2,\"Word\",\"C:\\WP\",\"wp\",\"\",\"#\"\r");
}

TEST(EditScreen, RemovingEmptiesThePositionAndSaves) {
  for (const bool withSubmenu : {false, true}) {
    EditMachine m;
    if (withSubmenu) m.setSubmenu(7, "Games", SUBMENU_7);
    else m.setPosition(7, "Word", "C:\\WP", "wp", "#");
    const auto next = m.edit(7, {ALT_R});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->place, Place::MAIN_MENU);
    // The "#" stays, unlike with a Store of blank fields, which clears it as well.
    EXPECT_EQ(m.position(7), (MenuPosition{"", "", "", "", "#"})) << withSubmenu;
    EXPECT_EQ(m.dataLine(7), "7,\"\",\"\",\"\",\"\",\"#\"\r") << withSubmenu;
    EXPECT_FALSE(m.exists("C:\\ORB\\7submnu.dat")) << withSubmenu;
  }
}

TEST(EditScreen, EscInMainModeKeepsStoredChangesInMemory) {
  EditMachine m;
  // "Half" is still in the name field when Esc comes. It is dropped without a question, while the
  // stored position stays in memory, unsaved.
  const auto next = m.edit(2, {"Word", DOWN, "C:\\WP", DOWN, "wp", STORE, "Half", ESC});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_EQ(m.position(2).title, "Word");
  EXPECT_TRUE(m.shell.unsavedChanges);
  EXPECT_FALSE(m.exists("C:\\ORB\\ORB.DAT"));
}

TEST(EditScreen, EscInSubmenuModeAsksFirst) {
  struct Case {
    const char* what;
    std::string file;  // the submenu file on disk, "" for none
    std::string answer;
    std::optional<Place> place;
    std::string mark;
  };
  // With no submenu file on disk, leaving takes the "@" away again; with one, the mark stays. The
  // title and the attached text in memory remain in all three cases.
  const Case cases[] = {
      {"n stays in the field", "", "n", std::nullopt, "@"},
      {"Y leaves a new submenu without its mark", "", "Y", Place::MAIN_MENU, ""},
      {"y leaves a saved submenu as it was", SUBMENU_7, "y", Place::MAIN_MENU, "@"},
  };
  for (const auto& c : cases) {
    EditMachine m;
    if (c.file.empty()) m.setPosition(7, "Games", "C:\\G", "g", "#");
    else m.setSubmenu(7, "Games", c.file);
    const auto next = m.edit(7, {ALT_M, "Chess", DOWN, ESC, c.answer.c_str()});
    ASSERT_EQ(next.has_value(), c.place.has_value()) << c.what;
    if (next) {
      EXPECT_EQ(next->place, *c.place) << c.what;
    }
    EXPECT_EQ(m.position(7).submenuMark, c.mark) << c.what;
    EXPECT_EQ(m.position(7).title, "Games") << c.what;
    EXPECT_EQ(m.position(7).directory, ATTACHED) << c.what;
    EXPECT_EQ(m.shell.submenuModeParent, next ? 0 : 7) << c.what;
    EXPECT_FALSE(m.exists("C:\\ORB\\ORB.DAT")) << c.what;
    if (!next) {
      // The question is gone and the location field goes on.
      EXPECT_EQ(m.row14(), padded("Full pathname where program resides. Include drive designation.", 76));
      EXPECT_EQ(m.markedField(), 1);
    }
  }
  EditMachine asked;
  asked.setPosition(7, "Games", "C:\\G", "g");
  // The question comes even though nothing was typed in the submenu.
  EXPECT_EQ(asked.edit(7, {ALT_M, ESC}), std::nullopt);
  EXPECT_EQ(asked.row14(),
            padded("Return to Main Menu before Save results in loss of Edits. Continue? [Y/N]", 76));
}

TEST(EditScreen, NoSelectedPositionGoesBackToTheMainMenu) {
  EditMachine m;
  // No key is queued, so the screen must return by itself; 0 stands for no position.
  const auto next = m.edit(0);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
}

}  // namespace
}  // namespace orb
