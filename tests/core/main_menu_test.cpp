/*
 * Runs the main menu on a scripted machine and checks what it leaves behind: the picture, the
 * selected position, the place it hands back and the batch file of a launch. A test queues keys,
 * clicks and waits, then lets redrawMainMenu consume them; nullopt means the input ran out while
 * the menu, or a box it had opened, was still waiting. A second run on the same machine draws
 * again over the same shell, so the clock and the flags carry on. Tests that run the menu once per
 * table row build a fresh MenuMachine for it, which keeps one case's pointer, digits and beeps out
 * of the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/main_menu.h"
#include "help/help_screen.h"
#include "maintenance/move_swap.h"
#include "submenu/submenu_screen.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Colors;
using platform::Key;
using platform::scripted::MouseAt;
using platform::scripted::MouseClick;
using platform::scripted::Wait;
namespace scan = platform::scan;

const Key ENTER = Key::character(13);
const Key ESC = Key::character(27);
// Scan codes and character codes are separate number spaces, so cursor keys, function keys and
// Alt-S are built here and not with Key::character.
Key ext(std::uint8_t code) { return Key::extended(code); }

// One alert reaches the speaker as a single call holding all four tones, so the size of
// speaker.calls counts alerts, not tones.
const std::vector<platform::Tone> ALERT = {{440, 0.2}, {660, 0.2}, {440, 0.2}, {660, 0.2}};

// A shell with a few titled positions, 18 holding a submenu.
struct MenuMachine : testing::ShellFixture {
  // The titled positions sit where the tests need them: 1, 18 and 34 lie on edges of the two
  // columns, 2 has a neighbour on either side, and 25 is in the middle of the right column.
  // Positions 3, 7 and 9 stay untitled on purpose, because several tests select a position that
  // has nothing to launch. Tests compare against these titles and directories, so a change here
  // reaches them.
  MenuMachine() {
    setPosition(1, "Word", "C:\\WP", "WP");
    setPosition(2, "Calc", "C:\\CALC", "calc+");
    setPosition(18, "Games", "******Sub Menu******", "******Sub Menu******");
    shell.positions[18].submenuMark = "@";
    setPosition(25, "Mail", "C:\\MAIL", "mail");
    setPosition(34, "Last", "C:\\", "last");
  }

  std::optional<Next> runMenu() {
    return run([this] { return redrawMainMenu(shell); });
  }

  // The position the pointer marks on the screen; 0 for none, -1 for more
  // than one mark.
  int pointerOnScreen() const {
    // Rows 4 to 20 hold 17 positions in each of two columns. A mark in column 12 gives row - 3, so
    // row 4 is position 1 and row 20 is 17; one in column 47 gives row + 14, so row 4 is 18 and
    // row 20 is 34.
    int found = 0;
    int marks = 0;
    for (int row = 4; row <= 20; ++row) {
      for (const int column : {12, 47}) {
        if (machine.video.at(row, column).ch != 0x10) continue;
        ++marks;
        found = column == 12 ? row - 3 : row + 14;
        // An opening mark must have its closing partner 22 columns to the right, at 34 or 69. Half
        // a pointer gives -1 as well, so a faulty drawing cannot pass for a selection.
        if (machine.video.at(row, column + 22).ch != 0x11) return -1;
      }
    }
    return marks > 1 ? -1 : found;
  }
  // Covers the label and a number field of three characters, so a digit left over from an earlier
  // two-digit number would show up in the comparison.
  std::string choice() const { return machine.text(22, 3, 12); }
  // The directory the run batch file of a launch changes to; "" when nothing
  // was launched.
  std::string launchedDirectory() {
    if (!exists("C:\\orbrun.bat")) return "";
    const std::string batch = file("C:\\orbrun.bat");
    const std::size_t cd = batch.find("\r\ncd ");
    // The searched text is five characters long, so the directory starts at cd + 5 and ends before
    // the next carriage return. That second search starts at cd + 2 to get past the carriage
    // return just matched. A batch file without such a line gives "?", which keeps it distinct
    // from no launch at all.
    return cd == std::string::npos ? "?" : batch.substr(cd + 5, batch.find('\r', cd + 2) - cd - 5);
  }
  Colors colorsAt(int row, int column) const { return machine.video.at(row, column).colors; }

  // The four colour pairs below are read from the shell at each call, so expectations follow the
  // active settings and no colour numbers are fixed in the tests.
  const ColorScheme& scheme() const { return shell.settings.activeColors; }
  Colors border() const { return Colors::of(scheme().borderFore, scheme().borderBack); }
  Colors other() const { return Colors::of(scheme().otherFore, scheme().otherBack); }
  Colors high() const { return Colors::of(scheme().highFore, scheme().highBack); }
  Colors norm() const { return Colors::of(scheme().normFore, scheme().normBack); }
};

// Joining the machine to the gtest fixture lets a test use its members directly, while MenuMachine
// itself stays free of gtest and can be built as a plain local when a test needs a second machine.
class MainMenuTest : public ::testing::Test, public MenuMachine {};

// The line-drawing characters take several bytes in UTF-8, so std::string(n, c) cannot repeat
// them.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(MainMenuTest, DrawingShowsFramePositionsAndCommandLine) {
  EXPECT_EQ(runMenu(), std::nullopt);

  // 76 line characters fill columns 3 to 78; with a corner or side at 2 and 79 and a blank at 1
  // and 80, they make up the full 80 columns.
  const std::string line = repeat("─", 76);
  EXPECT_EQ(machine.row(1), " ┌" + line + "┐ ");
  EXPECT_EQ(machine.row(2), " │03-15-1988             *** ORBISEL MAIN MENU ***                 14:02:09   │ ");
  EXPECT_EQ(machine.row(3), " │" + line + "│ ");
  EXPECT_EQ(machine.row(4),
            " │      1 .►Word                 ◄     ≡  18 . Games                          │ ");
  EXPECT_EQ(machine.row(5),
            " │      2 . Calc                          19 .                                │ ");
  EXPECT_EQ(machine.row(12),
            " │      9 .                               26 .                                │ ");
  EXPECT_EQ(machine.row(20),
            " │     17 .                               34 . Last                           │ ");
  EXPECT_EQ(machine.row(21), " │" + line + "│ ");
  EXPECT_EQ(machine.row(22),
            " │Choice:  1                                                  Log Remark: OFF │ ");
  EXPECT_EQ(machine.row(23), " │" + line + "│ ");
  EXPECT_EQ(machine.row(24),
            " │F1-Help F2-Log F3-Configure F4-Move F5-DOS F6-SWap F7-Print F9-Edit F10-Save│ ");
  EXPECT_EQ(machine.row(25), " └" + line + "┘ ");
  EXPECT_FALSE(machine.console.cursorVisible());
}

TEST_F(MainMenuTest, DrawingUsesTheColourPairs) {
  runMenu();
  struct Case {
    const char* what;
    int row, column;
    Colors expected;
  };
  // Columns follow from the drawn text. F10-Save starts at column 71, so its key name ends at 73
  // and its command letter S is at 75. Row 15 on the right is position 29, which has no title, so
  // column 60 there shows bare background.
  const Case cases[] = {
      {"frame corner", 1, 2, border()},       {"frame side", 13, 79, border()},
      {"menu title", 2, 26, border()},        {"date", 2, 3, other()},
      {"time", 2, 75, other()},               {"submenu mark", 4, 40, border()},
      {"number", 5, 9, other()},              {"point", 5, 11, other()},
      {"title", 5, 13, norm()},               {"pointer", 4, 12, border()},
      {"selected title", 4, 13, high()},      {"closing pointer", 4, 34, border()},
      {"Choice text", 22, 3, norm()},         {"chosen number", 22, 12, high()},
      {"Log Remark text", 22, 63, norm()},    {"log remark state", 22, 75, high()},
      {"key name F1", 24, 3, other()},        {"key name F10", 24, 73, other()},
      {"command letter H", 24, 6, border()},  {"command letter S", 24, 75, border()},
      {"command word", 24, 7, norm()},        {"background", 15, 60, Colors::of(1, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(colorsAt(c.row, c.column), c.expected) << c.what;
}

TEST(MainMenuPointer, CursorKeysAndTheirWrapArounds) {
  struct Case {
    int from;
    std::uint8_t scan;
    const char* key;
    int to;
  };
  // Right and Left walk the rows in reading order: Right on 25 (row 11) goes to 9, the left
  // position of row 12, and Left on 25 goes to 8 beside it. PgDn and PgUp stop at the column's
  // ends and at 10 and 26, then pass into the other column: 1, 10, 17, 18 downwards and 34, 26
  // upwards. Home and End stay in the column.
  const Case cases[] = {
      {1, scan::UP, "Up", 34},        {2, scan::UP, "Up", 1},         {18, scan::UP, "Up", 17},
      {34, scan::DOWN, "Down", 1},    {17, scan::DOWN, "Down", 18},   {1, scan::DOWN, "Down", 2},
      {17, scan::RIGHT, "Right", 34}, {34, scan::RIGHT, "Right", 1},  {3, scan::RIGHT, "Right", 20},
      {25, scan::RIGHT, "Right", 9},  {1, scan::LEFT, "Left", 34},    {18, scan::LEFT, "Left", 1},
      {25, scan::LEFT, "Left", 8},    {1, scan::PGDN, "PgDn", 10},    {9, scan::PGDN, "PgDn", 10},
      {10, scan::PGDN, "PgDn", 17},   {16, scan::PGDN, "PgDn", 17},   {17, scan::PGDN, "PgDn", 18},
      {34, scan::PGDN, "PgDn", 1},    {10, scan::PGUP, "PgUp", 9},    {1, scan::PGUP, "PgUp", 34},
      {18, scan::PGUP, "PgUp", 17},   {5, scan::PGUP, "PgUp", 1},     {34, scan::PGUP, "PgUp", 26},
      {9, scan::PGUP, "PgUp", 1},     {5, scan::HOME, "Home", 1},     {25, scan::HOME, "Home", 18},
      {5, scan::END, "End", 17},      {25, scan::END, "End", 34},
  };
  for (const Case& c : cases) {
    MenuMachine m;
    // A fresh menu already stands on 1, so only other starting points are typed.
    if (c.from != 1) m.machine.type(std::to_string(c.from));
    m.machine.key(ext(c.scan));
    m.runMenu();
    const std::string what = std::string(c.key) + " on " + std::to_string(c.from);
    EXPECT_EQ(m.pointerOnScreen(), c.to) << what;
    EXPECT_EQ(m.shell.selectedPosition, c.to) << what;
    // The number field is three wide, so one digit is followed by two blanks and two digits by
    // one.
    EXPECT_EQ(m.choice(), "Choice:  " + std::to_string(c.to) + (c.to < 10 ? "  " : " ")) << what;
  }
}

TEST(MainMenuNumbers, TypedNumbersSelectOrAreRefused) {
  struct Case {
    const char* typed;
    int expected;
    bool alert;  // one alert: a number out of range came on the way
  };
  // Two digits complete a number, and the next digit starts a new one: "257" selects 2, then 25,
  // then 7. A refused number puts the pointer on 1, so "2540" passes through 25 and 4 and ends on
  // 1 when 40 is refused. In "05" the 0 alone raises the alert, and the 5 then counts as a first
  // digit.
  const Case cases[] = {
      {"25", 25, false}, {"257", 7, false}, {"17", 17, false}, {"5", 5, false},
      {"40", 1, true},   {"0", 1, true},    {"05", 5, true},  {"2540", 1, true},
  };
  for (const Case& c : cases) {
    MenuMachine m;
    m.machine.type(c.typed);
    m.runMenu();
    EXPECT_EQ(m.pointerOnScreen(), c.expected) << c.typed;
    EXPECT_EQ(m.shell.selectedPosition, c.expected) << c.typed;
    EXPECT_EQ(m.machine.speaker.calls.size(), c.alert ? 1U : 0U) << c.typed;
    if (c.alert) {
      EXPECT_EQ(m.machine.speaker.calls[0], ALERT);
    }
  }
}

TEST_F(MainMenuTest, NumberPutsThePointerOnItsRowAndColumn) {
  machine.type("25");
  runMenu();
  // Position 25 is in the right column at row 25 - 14 = 11. The checks on row 4 that follow make
  // sure position 1 lost both its pointer and its highlight.
  EXPECT_EQ(machine.video.at(11, 47).ch, 0x10);
  EXPECT_EQ(machine.text(11, 48, 4), "Mail");
  EXPECT_EQ(colorsAt(11, 48), high());
  EXPECT_EQ(machine.text(4, 13, 4), "Word");
  EXPECT_EQ(colorsAt(4, 13), norm());
  EXPECT_EQ(machine.text(4, 12, 1), " ");
  EXPECT_EQ(choice(), "Choice:  25 ");

  MenuMachine left;
  left.machine.type("17");
  left.runMenu();
  EXPECT_EQ(left.machine.video.at(20, 12).ch, 0x10);
  EXPECT_EQ(left.machine.video.at(20, 34).ch, 0x11);
}

TEST_F(MainMenuTest, TypedNumberOutlivesTheDrawing) {
  // "2", a redraw (blanker and its key), then "5": together 25.
  machine.type("2").key(ext(scan::ALT_S)).type("x").type("5");
  // The "x" only ends the blanking. Had the redraw forgotten the pending digit, the "5" would have
  // selected position 5.
  runMenu();
  EXPECT_EQ(shell.selectedPosition, 25);
}

TEST(MainMenuClock, DateAndTimeFormats) {
  struct Case {
    platform::DateTime now;
    const char* dateFormat;
    const char* timeFormat;
    std::string date;  // 10 characters from column 3
    std::string time;  // 12 characters from column 68
  };
  // With AM/PM, hours from 12 on are shown minus 12 after a blank: 13 gives " 1" and 12 gives "
  // 0". For 22 that makes " 10", one column longer, so the text reaches column 79 where the other
  // cases still show the frame side. Morning hours keep two digits, midnight being 00. Names that
  // are not recognised leave the date or time field blank.
  const Case cases[] = {
      {{1988, 3, 15, 13, 5, 9}, "AMERICA", "AM/PM", "03-15-1988", " 1:05:09 PM│"},
      {{1988, 3, 15, 12, 30, 0}, "AMERICA", "AM/PM", "03-15-1988", " 0:30:00 PM│"},
      {{1988, 3, 15, 22, 0, 0}, "AMERICA", "AM/PM", "03-15-1988", " 10:00:00 PM"},
      {{1988, 3, 15, 9, 15, 0}, "AMERICA", "AM/PM", "03-15-1988", "09:15:00 AM│"},
      {{1988, 3, 15, 0, 0, 0}, "AMERICA", "AM/PM", "03-15-1988", "00:00:00 AM│"},
      {{1988, 3, 15, 11, 59, 59}, "EUROPE", "AM/PM", "15-03-1988", "11:59:59 AM│"},
      {{1999, 12, 31, 23, 59, 59}, "EUROPE", "24HOUR", "31-12-1999", "23:59:59   │"},
      {{1988, 3, 15, 9, 15, 0}, "EUROPE", "24HOUR", "15-03-1988", "09:15:00   │"},
      {{1988, 3, 15, 9, 15, 0}, "ASIA", "12HOUR", "          ", "           │"},
  };
  for (const Case& c : cases) {
    MenuMachine m;
    m.machine.clock.set(c.now);
    m.shell.settings.dateFormat = c.dateFormat;
    m.shell.settings.timeFormat = c.timeFormat;
    m.runMenu();
    EXPECT_EQ(m.machine.text(2, 3, 10), c.date) << c.dateFormat;
    EXPECT_EQ(m.machine.text(2, 68, 12), c.time) << c.now.dosTime() << " " << c.timeFormat;
  }
}

TEST_F(MainMenuTest, ClockShowsTheCurrentSecondWhileIdle) {
  // The drawing starts at 14:02:09, so two seconds of waiting must show 11.
  machine.step(Wait{2});
  runMenu();
  EXPECT_EQ(machine.text(2, 68, 8), "14:02:11");
  // The clock of the same machine goes on from 14:02:11, and 50 more seconds also carry into the
  // minutes.
  machine.step(Wait{50});
  runMenu();
  EXPECT_EQ(machine.text(2, 68, 8), "14:03:01");
}

class BlankerTest : public MainMenuTest {
 protected:
  // Both colours must be 0 as well as the character a space, since an ordinary cleared area of the
  // menu also holds spaces but in other colours. Rows and columns count from 1.
  bool blank() const {
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        const platform::Cell& cell = machine.video.at(row, column);
        if (cell.ch != ' ' || cell.colors != Colors::of(0, 0)) return false;
      }
    return true;
  }
};

TEST_F(BlankerTest, BlanksAfterMoreThan300IdleSeconds) {
  // 301 is the smallest whole number of seconds above the limit; the test after this one takes the
  // limit itself.
  machine.step(Wait{301});
  EXPECT_EQ(runMenu(), std::nullopt);
  EXPECT_TRUE(blank());
}

TEST_F(BlankerTest, ThreeHundredSecondsAreNotYetIdle) {
  // At exactly 300 seconds the key must still reach the menu. If the blanker had already started,
  // it would swallow the "h" and the run would give nullopt.
  machine.step(Wait{300}).type("h");
  EXPECT_EQ(runMenu()->place, Place::HELP_SCREEN);
}

TEST_F(BlankerTest, TheKeyAfterBlankingRedrawsAndDoesNothingElse) {
  machine.step(Wait{301}).type("h");
  EXPECT_EQ(runMenu(), std::nullopt);
  EXPECT_FALSE(blank());
  EXPECT_EQ(machine.text(2, 26, 25), "*** ORBISEL MAIN MENU ***");
  EXPECT_EQ(pointerOnScreen(), 1);
}

TEST_F(BlankerTest, AKeyStartsTheIdleTimeAgain) {
  // The two waits add up to 400 seconds, well over the limit, so the screen stays on only if the
  // key between them restarts the count.
  machine.step(Wait{200}).key(ext(scan::DOWN)).step(Wait{200});
  runMenu();
  EXPECT_FALSE(blank());
  EXPECT_EQ(pointerOnScreen(), 2);
}

TEST_F(BlankerTest, IdleTimeCountsAcrossMidnight) {
  // 301 seconds after 23:58:00 it is 00:03:01, so the time of day becomes smaller than at the last
  // key. A plain difference of the two would be negative and never pass the limit.
  machine.clock.set({1988, 3, 15, 23, 58, 0});
  machine.step(Wait{301});
  runMenu();
  EXPECT_TRUE(blank());
}

TEST_F(BlankerTest, AltSBlanksAtOnce) {
  machine.mouse.show();
  shell.mousePresent = true;
  machine.key(ext(scan::ALT_S));
  runMenu();
  EXPECT_TRUE(blank());
  EXPECT_FALSE(machine.mouse.visible());
}

class MenuMouseTest : public MainMenuTest {
 protected:
  MenuMouseTest() { shell.mousePresent = true; }
  // The click is queued as a script step and so happens after the menu has been drawn. A press
  // made on the mouse directly before the run would count as old and start nothing.
  std::optional<Next> click(int row, int column, int button = 0) {
    machine.step(MouseClick{row, column, button});
    return runMenu();
  }
};

TEST_F(MenuMouseTest, CommandLineColumnsChooseCommands) {
  struct Case {
    int column;
    std::optional<Place> expected;  // nullopt: the menu stays
  };
  // The ranges are the words of the command line: F1-Help covers columns 3 to 9, F3-Configure 18
  // to 29, F10-Save 71 to 78. The blanks between them, such as 10 and 30, belong to no command.
  // Column 11 lies on F2-Log, which acts but keeps the menu, so it gives nullopt like a blank; the
  // test of the log columns checks its effect.
  const Case cases[] = {
      {3, Place::HELP_SCREEN},     {9, Place::HELP_SCREEN},         {10, std::nullopt},
      {11, std::nullopt},          {17, std::nullopt},              {18, Place::CONFIGURATION_SCREEN},
      {29, Place::CONFIGURATION_SCREEN}, {30, std::nullopt},        {31, Place::MOVE_POSITIONS},
      {37, Place::MOVE_POSITIONS}, {38, std::nullopt},              {39, Place::DOS_ACCESS},
      {44, Place::DOS_ACCESS},     {46, Place::SWAP_POSITIONS},     {52, Place::SWAP_POSITIONS},
      {54, Place::PRINT_OUT_SCREEN}, {61, Place::PRINT_OUT_SCREEN}, {62, std::nullopt},
      {63, Place::EDIT_SCREEN},    {69, Place::EDIT_SCREEN},        {70, std::nullopt},
      {71, Place::SAVE_NEW_SETUP}, {78, Place::SAVE_NEW_SETUP},     {79, std::nullopt},
  };
  for (const Case& c : cases) {
    MenuMachine m;
    m.shell.mousePresent = true;
    m.machine.step(MouseClick{24, c.column, 0});
    const std::optional<Next> next = m.runMenu();
    EXPECT_EQ(next ? std::optional<Place>(next->place) : std::nullopt, c.expected)
        << "column " << c.column;
  }
}

TEST_F(MenuMouseTest, ClickOnTheLogColumnsTogglesTheRemark) {
  click(24, 13);
  EXPECT_TRUE(shell.logRemark);
  EXPECT_EQ(machine.text(22, 75, 3), "ON ");
}

TEST_F(MenuMouseTest, LeftClickOnATitledPositionLaunchesIt) {
  struct Case {
    int row, column;
    int position;
  };
  // These take both edges of the clickable fields: columns 9 to 34 on the left and 43 to 69 on the
  // right. Row 5 gives 5 - 3 = 2, row 11 gives 11 + 14 = 25 and row 20 gives 34.
  for (const Case c : {Case{5, 9, 2}, Case{5, 34, 2}, Case{11, 43, 25}, Case{20, 69, 34}}) {
    MenuMachine m;
    m.shell.mousePresent = true;
    m.machine.step(MouseClick{c.row, c.column, 0});
    const std::optional<Next> next = m.runMenu();
    ASSERT_TRUE(next) << c.row << "," << c.column;
    EXPECT_EQ(m.launchedDirectory(),
              m.shell.positions[static_cast<std::size_t>(c.position)].directory);
    EXPECT_EQ(m.shell.selectedPosition, c.position);
  }
}

TEST_F(MenuMouseTest, LeftClickOnASubmenuPositionOpensItsSubmenu) {
  // Row 4 on the right is position 18, whose submenu mark makes the click open a submenu where a
  // plain title would launch.
  const std::optional<Next> next = click(4, 50);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::SUBMENU_SCREEN);
  EXPECT_EQ(next->position, 18);
}

TEST_F(MenuMouseTest, LeftClickOnAnEmptyPositionOnlySelectsIt) {
  // Row 12 on the left is position 9, which has no title.
  EXPECT_EQ(click(12, 20), std::nullopt);
  EXPECT_EQ(pointerOnScreen(), 9);
  EXPECT_EQ(choice(), "Choice:  9  ");
  EXPECT_EQ(launchedDirectory(), "");
}

TEST_F(MenuMouseTest, ClicksBesideThePositionsDoNothing) {
  // The first four lie one column outside the fields, the next two one row above and below the
  // positions. The last one is on F3-Configure but with button 1, since the command line takes
  // only button 0.
  for (const MouseClick c : {MouseClick{5, 8, 0}, MouseClick{5, 35, 0}, MouseClick{5, 42, 0},
                             MouseClick{5, 70, 0}, MouseClick{3, 20, 0}, MouseClick{21, 20, 0},
                             MouseClick{22, 11, 0}, MouseClick{24, 20, 1}}) {
    MenuMachine m;
    m.shell.mousePresent = true;
    m.machine.step(c);
    EXPECT_EQ(m.runMenu(), std::nullopt) << c.row << "," << c.column;
    EXPECT_EQ(m.pointerOnScreen(), 1) << c.row << "," << c.column;
  }
}

TEST_F(MenuMouseTest, RightClickEditsThePosition) {
  const std::optional<Next> next = click(11, 50, 1);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::EDIT_SCREEN);
  EXPECT_EQ(next->position, 25);
  EXPECT_EQ(shell.selectedPosition, 25);
}

TEST_F(MenuMouseTest, RightClickWithProtectionAsksThePasswordFirst) {
  setPassword("ABCDE", true);
  // The run ends with the password box still waiting, which is why its prompt can be read from the
  // screen.
  EXPECT_EQ(click(11, 50, 1), std::nullopt);
  EXPECT_EQ(machine.text(11, 29, 10), "Password :");

  MenuMachine typed;
  typed.shell.mousePresent = true;
  typed.setPassword("ABCDE", true);
  typed.machine.step(MouseClick{11, 50, 1});
  typed.machine.type("ABCDE");
  // The clicked position has to survive the password box: the result still names 25.
  const std::optional<Next> next = typed.runMenu();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::EDIT_SCREEN);
  EXPECT_EQ(next->position, 25);
}

// A press the driver counted before a screen that polls the buttons was
// drawn starts nothing there; the same click made on the drawn screen acts,
// which shows that each case's click is one the screen takes.
TEST(MouseScreens, APressCountedBeforeTheDrawingStartsNothing) {
  struct Case {
    const char* what;
    Place screen;  // MAIN_MENU, SUBMENU_SCREEN of 18, MOVE_POSITIONS or SWAP_POSITIONS
    MouseClick click;
    std::function<bool(MenuMachine&, const std::optional<Next>&)> acted;
  };
  // The test for next comes first because a run that stays on its screen has no place to compare.
  const auto goesTo = [](Place place) {
    return [place](MenuMachine&, const std::optional<Next>& next) { return next && next->place == place; };
  };
  const auto firstNumberIs25 = [](MenuMachine& m, const std::optional<Next>&) {
    return m.machine.text(22, 15, 4) == " 25 ";
  };
  const Case cases[] = {
      {"main menu, left on a titled position", Place::MAIN_MENU, {5, 20, 0},
       [](MenuMachine& m, const std::optional<Next>&) { return m.launchedDirectory() == "C:\\CALC"; }},
      {"main menu, right on a position", Place::MAIN_MENU, {11, 50, 1}, goesTo(Place::EDIT_SCREEN)},
      {"main menu, left on a command", Place::MAIN_MENU, {24, 5, 0}, goesTo(Place::HELP_SCREEN)},
      {"submenu screen, left on its Esc", Place::SUBMENU_SCREEN, {16, 28, 0}, goesTo(Place::MAIN_MENU)},
      {"move dialogue, left on a position", Place::MOVE_POSITIONS, {11, 50, 0}, firstNumberIs25},
      {"swap dialogue, left on a position", Place::SWAP_POSITIONS, {11, 50, 0}, firstNumberIs25},
  };
  const auto runScreen = [](MenuMachine& m, Place screen) {
    return m.run([&m, screen] {
      switch (screen) {
        case Place::SUBMENU_SCREEN: return showSubmenuScreen(m.shell, 18);
        case Place::MOVE_POSITIONS: return movePositions(m.shell);
        case Place::SWAP_POSITIONS: return swapPositions(m.shell);
        default: return redrawMainMenu(m.shell);
      }
    });
  };
  for (const Case& c : cases) {
    for (const bool beforeDrawing : {true, false}) {
      MenuMachine m;
      m.shell.mousePresent = true;
      // Gives the submenu of position 18 one entry to show; the other screens do not depend on it.
      m.machine.writeHostFile("C:\\ORB\\18submnu.dat", "1,\"Chess\",\"C:\\GAMES\",\"chess\"\r\n");
      if (beforeDrawing) {
        // Moving and pressing here puts the press into the driver's count before any screen
        // exists. The other branch queues the same click, which then arrives while the screen
        // polls.
        m.machine.mouse.moveTo(c.click.row, c.click.column);
        m.machine.mouse.press(c.click.button);
      } else {
        m.machine.step(c.click);
      }
      const std::optional<Next> next = runScreen(m, c.screen);
      // Both halves are needed: without the later click, a wrong coordinate would make the earlier
      // one pass for the wrong reason.
      EXPECT_EQ(c.acted(m, next), !beforeDrawing) << c.what << (beforeDrawing ? ", before" : ", after");
    }
  }
}

// The presses come while another screen shows, and the main menu is drawn
// again after it: position 2, under the click, does not start.
TEST(MouseScreens, AClickOnAnotherScreenStartsNothingInTheMainMenu) {
  struct Case {
    const char* what;
    std::vector<Key> before, after;  // keys around the click
    bool protectionOn, unsavedChanges;
  };
  const Case cases[] = {
      {"the blanker", {ext(scan::ALT_S)}, {Key::character('x')}, false, false},
      {"the help screen", {ext(scan::F1)}, {Key::character('x')}, false, false},
      {"the password box", {ext(scan::F3)}, {ESC}, true, false},
      {"the save question", {ENTER}, {Key::character('R')}, false, true},
  };
  for (const Case& c : cases) {
    MenuMachine m;
    m.shell.mousePresent = true;
    if (c.protectionOn) m.setPassword("ABCDE", true);
    m.shell.unsavedChanges = c.unsavedChanges;
    for (const Key& k : c.before) m.machine.key(k);
    // Row 5, column 20 is the titled position 2. Were this press still counted when the menu polls
    // again, it would launch.
    m.machine.step(MouseClick{5, 20, 0});
    for (const Key& k : c.after) m.machine.key(k);
    const std::optional<Next> next = m.run([&m] {
      Next n = redrawMainMenu(m.shell);
      // Stands in for the loop that moves between screens, since the menu returns to have the help
      // shown. The other three cases come back to the menu from inside redrawMainMenu.
      while (n.place == Place::HELP_SCREEN) {
        showHelpScreen(m.shell);
        n = redrawMainMenu(m.shell);
      }
      return n;
    });
    EXPECT_EQ(next, std::nullopt) << c.what;
    EXPECT_EQ(m.launchedDirectory(), "") << c.what;
    EXPECT_EQ(m.pointerOnScreen(), 1) << c.what;
    // Every key has to be used up; a run that ended early, or never opened the other screen, would
    // otherwise look like a pass.
    EXPECT_TRUE(m.machine.keyboard.exhausted()) << c.what;
  }
}

TEST_F(MenuMouseTest, PollingShowsTheMousePointer) {
  machine.step(MouseAt{10, 10});
  runMenu();
  EXPECT_TRUE(machine.mouse.visible());
}

TEST(MainMenuCommands, KeysDispatchToTheirScreens) {
  struct Case {
    Key key;
    Place expected;
  };
  // Letters work in either case. Swap answers to W because S belongs to Save, as the capitals in
  // F6-SWap show. F2 is absent because it toggles a flag and returns no place.
  const Case cases[] = {
      {ext(scan::F1), Place::HELP_SCREEN},
      {Key::character('H'), Place::HELP_SCREEN},
      {Key::character('h'), Place::HELP_SCREEN},
      {ext(scan::F3), Place::CONFIGURATION_SCREEN},
      {Key::character('c'), Place::CONFIGURATION_SCREEN},
      {ext(scan::F4), Place::MOVE_POSITIONS},
      {Key::character('M'), Place::MOVE_POSITIONS},
      {ext(scan::F5), Place::DOS_ACCESS},
      {Key::character('d'), Place::DOS_ACCESS},
      {ext(scan::F6), Place::SWAP_POSITIONS},
      {Key::character('w'), Place::SWAP_POSITIONS},
      {ext(scan::F7), Place::PRINT_OUT_SCREEN},
      {Key::character('p'), Place::PRINT_OUT_SCREEN},
      {ext(scan::F9), Place::EDIT_SCREEN},
      {Key::character('E'), Place::EDIT_SCREEN},
      {ext(scan::F10), Place::SAVE_NEW_SETUP},
      {Key::character('s'), Place::SAVE_NEW_SETUP},
      {ESC, Place::END},
  };
  for (const Case& c : cases) {
    MenuMachine m;
    m.machine.key(c.key);
    const std::optional<Next> next = m.runMenu();
    ASSERT_TRUE(next) << "key " << c.key.text();
    EXPECT_EQ(next->place, c.expected) << "key " << c.key.text();
  }
}

TEST(MainMenuCommands, OtherKeysDoNothing) {
  for (const Key& key : {ext(scan::F8), ext(scan::INS), Key::character('x'), Key::character(' '),
                         Key::character(8)}) {
    MenuMachine m;
    m.machine.key(key);
    EXPECT_EQ(m.runMenu(), std::nullopt) << key.text();
    EXPECT_EQ(m.pointerOnScreen(), 1);
  }
}

TEST(MainMenuCommands, GuardedCommandsAskThePasswordWhileProtectionIsOn) {
  struct Case {
    Key key;
    bool guarded;
    Place expected;
  };
  const Case cases[] = {
      {ext(scan::F3), true, Place::CONFIGURATION_SCREEN},
      {ext(scan::F4), true, Place::MOVE_POSITIONS},
      {ext(scan::F6), true, Place::SWAP_POSITIONS},
      {ext(scan::F7), true, Place::PRINT_OUT_SCREEN},
      {ext(scan::F9), true, Place::EDIT_SCREEN},
      {ext(scan::F10), true, Place::SAVE_NEW_SETUP},
      {ESC, true, Place::END},
      {ext(scan::F1), false, Place::HELP_SCREEN},
      {ext(scan::F5), false, Place::DOS_ACCESS},
  };
  for (const Case& c : cases) {
    MenuMachine asked;
    asked.setPassword("ABCDE", true);
    asked.machine.key(c.key);
    // Without any password typed, a guarded command stays in its box and gives nullopt, while F1
    // and F5 leave at once.
    const std::optional<Next> without = asked.runMenu();
    EXPECT_EQ(without.has_value(), !c.guarded) << "key " << c.key.text();

    MenuMachine typed;
    typed.setPassword("ABCDE", true);
    // For the unguarded keys the run is over before the password is read, so the same script
    // serves both kinds.
    typed.machine.key(c.key).type("ABCDE");
    const std::optional<Next> next = typed.runMenu();
    ASSERT_TRUE(next) << "key " << c.key.text();
    EXPECT_EQ(next->place, c.expected) << "key " << c.key.text();
  }
}

TEST_F(MainMenuTest, EscAtThePasswordGoesBackToTheMenu) {
  setPassword("ABCDE", true);
  // The Down at the end proves that the menu takes keys again after the box is closed.
  machine.key(ext(scan::F9)).key(ESC).key(ext(scan::DOWN));
  EXPECT_EQ(runMenu(), std::nullopt);
  EXPECT_EQ(pointerOnScreen(), 2);
  EXPECT_EQ(machine.text(11, 29, 10), "          ");
}

TEST_F(MainMenuTest, SwapWithProtectionPutsBackTheCellsUnderThePassword) {
  // An unprotected machine supplies the expected picture. The compared area lies below the clock
  // row, so running time cannot disturb it.
  MenuMachine before;
  before.runMenu();

  setPassword("ABCDE", true);
  machine.key(ext(scan::F6)).type("ABCDE");
  EXPECT_EQ(runMenu()->place, Place::SWAP_POSITIONS);
  for (int row = 9; row <= 13; ++row)
    for (int column = 25; column <= 55; ++column)
      EXPECT_EQ(machine.video.at(row, column), before.machine.video.at(row, column))
          << row << "," << column;
}

TEST_F(MainMenuTest, SaveShowsItsBox) {
  shell.mousePresent = true;
  machine.mouse.show();
  machine.key(ext(scan::F10));
  EXPECT_EQ(runMenu()->place, Place::SAVE_NEW_SETUP);
  // The box is 30 columns wide, 28 line characters and two corners, and is still on the screen
  // when the menu returns.
  EXPECT_EQ(machine.text(9, 25, 30), "┌" + repeat("─", 28) + "┐");
  EXPECT_EQ(machine.text(11, 25, 30), "│   Saving Current Setup...  │");
  EXPECT_EQ(machine.text(13, 25, 30), "└" + repeat("─", 28) + "┘");
  EXPECT_EQ(colorsAt(11, 29), high());
  EXPECT_EQ(colorsAt(10, 25), border());
  EXPECT_FALSE(machine.mouse.visible());
}

TEST_F(MainMenuTest, EditGoesToTheSelectedPosition) {
  // Position 7 has no title; editing is allowed there, unlike launching.
  machine.type("7").key(ext(scan::F9));
  const std::optional<Next> next = runMenu();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->position, 7);
  EXPECT_EQ(shell.selectedPosition, 7);
}

TEST_F(MainMenuTest, DosAccessNeedsDos3) {
  shell.dosVersion = {2, 11};
  machine.type("d");
  EXPECT_EQ(runMenu(), std::nullopt);
  // The text is padded to the 76 columns inside the frame, so nothing of the command line shows
  // behind the message.
  EXPECT_EQ(machine.text(24, 3, 76),
            "DOS Access is only available with DOS 3.0 or higher. Any key to return.     ");
  EXPECT_EQ(colorsAt(24, 3), high());
  EXPECT_EQ(machine.speaker.calls, std::vector<std::vector<platform::Tone>>{ALERT});

  // The key after the message draws the menu again and does nothing else.
  MenuMachine back;
  back.shell.dosVersion = {2, 11};
  // If the "h" were taken as a command, the run would end at the help screen and not give nullopt.
  back.machine.type("dh");
  EXPECT_EQ(back.runMenu(), std::nullopt);
  EXPECT_EQ(back.machine.text(24, 3, 7), "F1-Help");
}

TEST_F(MainMenuTest, LogRemarkTogglesAndTheIndicatorFollowsTheFlag) {
  // On, then a new drawing (the blanker and its key): the flag still shows.
  machine.type("l").key(ext(scan::ALT_S)).type("x");
  runMenu();
  EXPECT_TRUE(shell.logRemark);
  EXPECT_EQ(machine.text(22, 75, 3), "ON ");

  // This run starts from the same shell with the flag on, so one more toggle turns it off.
  machine.key(ext(scan::F2));
  runMenu();
  EXPECT_FALSE(shell.logRemark);
  EXPECT_EQ(machine.text(22, 75, 3), "OFF");
}

TEST_F(MainMenuTest, EnterOnAnEmptyTitleDoesNothing) {
  machine.type("3").key(ENTER);
  EXPECT_EQ(runMenu(), std::nullopt);
  EXPECT_EQ(pointerOnScreen(), 3);
  EXPECT_EQ(launchedDirectory(), "");
}

TEST_F(MainMenuTest, EnterLaunchesThePositionThePointerShows) {
  // The typed 3 is untitled, and Up moves to 2. Launching by the typed digits would find nothing
  // to start, so the directory shows that Enter follows the pointer.
  machine.type("3").key(ext(scan::UP)).key(ENTER);
  const std::optional<Next> next = runMenu();
  ASSERT_TRUE(next);
  EXPECT_EQ(launchedDirectory(), "C:\\CALC");
}

TEST_F(MainMenuTest, EscLeavesTheShell) {
  shell.mousePresent = true;
  machine.mouse.show();
  machine.key(ESC);
  EXPECT_EQ(runMenu()->place, Place::END);
  EXPECT_FALSE(machine.mouse.visible());
  // Leaving gives up the display and clears it; the row checked next held the date, title and
  // clock.
  EXPECT_FALSE(machine.display.claimed());
  EXPECT_EQ(machine.row(2), std::string(80, ' '));
}

TEST_F(MainMenuTest, EscWithUnsavedChangesAsksFirst) {
  shell.unsavedChanges = true;
  machine.key(ESC);
  EXPECT_EQ(runMenu(), std::nullopt);
  EXPECT_EQ(machine.text(13, 27, 21), "Save? Ignore? Return?");

  MenuMachine ignored;
  ignored.shell.unsavedChanges = true;
  ignored.machine.key(ESC).type("I");
  EXPECT_EQ(ignored.runMenu()->place, Place::END);

  // Return abandons the leaving: the menu again.
  MenuMachine returned;
  returned.shell.unsavedChanges = true;
  // The Down is read by the menu that comes back, which shows that the leaving was really dropped.
  returned.machine.key(ESC).type("R").key(ext(scan::DOWN));
  EXPECT_EQ(returned.runMenu(), std::nullopt);
  EXPECT_EQ(returned.pointerOnScreen(), 2);
}

}  // namespace
}  // namespace orb
