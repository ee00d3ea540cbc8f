/*
 * Drives the submenu of position 4 with scripted keys and mouse steps and checks the drawing, the
 * selection and what gets started. The steps must be queued before runSubmenu, because the screen
 * reads them until it either returns or finds the script used up. The second outcome arrives as an
 * empty optional and is the normal end of a test that looks at the screen. A start shows as
 * Place::END together with the batch file orbrun.bat.
 */
#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "submenu/submenu_screen.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Colors;
using platform::Key;
using platform::scripted::MouseAt;
using platform::scripted::MouseClick;
using platform::scripted::Step;
using platform::scripted::Wait;
namespace scan = platform::scan;

const Key ENTER = Key::character(13);
const Key ESC = Key::character(27);
const Key UP = Key::extended(scan::UP);
const Key DOWN = Key::extended(scan::DOWN);

// Joins strings, not characters, because a box-drawing character takes several bytes in UTF-8.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Position 4 holds a submenu of five entries, the fourth one empty.
struct SubmenuMachine : testing::ShellFixture {
  // The empty default replaces the "#" that the fixture puts on each position, so a start asks for
  // no password unless a test passes the mark.
  explicit SubmenuMachine(std::string protectionMark = "") {
    machine.files->changeDirectory("C:\\ORB");
    setPosition(4, "Tools Group", "Sub Menu", "Sub Menu", std::move(protectionMark));
    shell.positions[4].submenuMark = "@";
    machine.writeHostFile("C:\\ORB\\4submnu.dat",
                          "1,\"Calcs\",\"C:\\CALC\",\"calc+\"\r\n"
                          "2,\"Editors\",\"C:\\ED\",\"ed notes.txt\"\r\n"
                          "3,\"Tax\",\"A:\\TAX\",\"tax\"\r\n"
                          "4,\"\",\"\",\"\"\r\n"
                          "5,\"Mail\",\"C:\\MAIL\",\"mail\"\r\n");
    // The directory of Tax is left out because it lies on drive A, for which the batch file asks
    // for a disk.
    for (const char* directory : {"C:\\CALC", "C:\\ED", "C:\\MAIL"}) makeProgramDirectory(directory);
  }

  std::optional<Next> runSubmenu() {
    return run([this] { return showSubmenuScreen(shell, 4); });
  }

  // The item the pointers mark on the screen; 0 for none, -1 for more than one.
  int selectedOnScreen() const {
    int found = 0;
    for (int row = 9; row <= 13; ++row) {
      for (int column = 21; column <= 59; ++column) {
        // 0x10 is the left pointer, ►, so each marked item counts once although it has a pointer
        // on both sides. Item 1 is on row 9, hence row - 8 gives the item.
        if (machine.video.at(row, column).ch != 0x10) continue;
        if (found != 0) return -1;
        found = row - 8;
      }
    }
    return found;
  }

  // An empty string stands for "nothing was started", which lets the tests compare without asking
  // whether the file exists.
  std::string batch() { return exists("C:\\ORB\\orbrun.bat") ? file("C:\\ORB\\orbrun.bat") : ""; }

  Colors high() const {
    const ColorScheme& s = shell.settings.activeColors;
    return Colors::of(s.highFore, s.highBack);
  }
};

TEST(SubmenuScreen, WindowTitleAndListAreCentred) {
  SubmenuMachine m;
  // No key is queued, so the script ends as soon as the screen waits for input, with the first
  // drawing left in video memory.
  EXPECT_EQ(m.runSubmenu(), std::nullopt);
  EXPECT_EQ(m.machine.text(6, 20, 41), "┌" + repeat("─", 39) + "┐");
  // The inside of the row is compared with itself; only the two sides of the frame are checked
  // here.
  EXPECT_EQ(m.machine.text(10, 20, 41), "│" + m.machine.text(10, 21, 39) + "│");
  EXPECT_EQ(m.machine.text(8, 20, 41), "│" + repeat("─", 39) + "│");
  EXPECT_EQ(m.machine.text(14, 20, 41), "│" + repeat("─", 39) + "│");
  EXPECT_EQ(m.machine.text(17, 20, 41), "└" + repeat("─", 39) + "┘");
  // 20 characters: from column 40 - 10.
  EXPECT_EQ(m.machine.text(7, 29, 22), " Tools Group Sub Menu ");
  EXPECT_EQ(m.machine.text(15, 22, 38), "[Up/Down] - Select / [Enter] - Execute");
  EXPECT_EQ(m.machine.text(16, 27, 27), "[Esc] - Return to Main Menu");

  struct Case {
    int row;
    int column;  // of the blank before the name
    std::string text;
  };
  // The blank before a name goes to column 39 less half the name's length, a half going to the
  // even neighbour. For "** NA **" that is 39 - 4 = 35, for "Mail" 39 - 2 = 37.
  const Case cases[] = {
      {10, 36, " Editors "},   // 7 characters: 35.5 goes to 36
      {11, 38, " Tax "},       // 3 characters: 37.5 goes to 38
      {12, 35, " ** NA ** "},  // an empty name
      {13, 37, " Mail "},
  };
  for (const auto& c : cases) {
    // One more column is read on each side, so a leftover pointer or a name that is too long would
    // show.
    EXPECT_EQ(m.machine.text(c.row, c.column - 1, static_cast<int>(c.text.size()) + 2),
              " " + c.text + " ")
        << c.text;
  }
  // The selected item, 5 characters: 36.5 goes to 36, name at 37 to 41.
  EXPECT_EQ(m.machine.text(9, 36, 7), "►Calcs◄");
  EXPECT_EQ(m.machine.video.at(9, 36).colors, m.high());
  EXPECT_EQ(m.machine.video.at(9, 42).colors, m.high());
  EXPECT_EQ(m.machine.video.at(9, 37).colors, m.high());
}

TEST(SubmenuScreen, AMissingFileReachesTheTrapAsFileNotFound) {
  SubmenuMachine m;
  m.machine.files->setAttributes("C:\\ORB\\4submnu.dat", 0);
  m.machine.files->deleteFile("C:\\ORB\\4submnu.dat");
  try {
    // ShellFixture::run catches only the end of the script, so the DosError comes through to this
    // test.
    m.runSubmenu();
    ADD_FAILURE() << "the screen opened without its file";
  } catch (const platform::DosError& error) {
    EXPECT_EQ(error.code(), platform::err::FILE_NOT_FOUND);
  }
}

TEST(SubmenuScreen, KeysMoveTheSelectionAroundAndOthersSoundTheAlert) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int selected;
    std::size_t alerts;
  };
  // The list is a ring: two Ups from item 1 go to 5 and then to 4. Item 4 has no command, so Enter
  // there starts nothing and, unlike an unknown key, sounds no alert.
  const Case cases[] = {
      {"starts on item 1", {}, 1, 0},
      {"Up on item 1 goes to item 5", {UP}, 5, 0},
      {"Down on item 5 goes to item 1", {DOWN, DOWN, DOWN, DOWN, DOWN}, 1, 0},
      {"Down and Up", {DOWN, DOWN, UP}, 2, 0},
      {"F1 keeps the selection", {DOWN, Key::extended(scan::F1)}, 2, 1},
      {"a letter keeps the selection", {Key::character('x')}, 1, 1},
      {"Enter on an entry without a command does nothing", {UP, UP, ENTER}, 4, 0},
  };
  for (const auto& c : cases) {
    // A new machine for each case keeps recorded alerts and a written batch file from reaching the
    // next one.
    SubmenuMachine m;
    for (const Key& k : c.keys) m.machine.key(k);
    EXPECT_EQ(m.runSubmenu(), std::nullopt) << c.what;
    EXPECT_EQ(m.selectedOnScreen(), c.selected) << c.what;
    EXPECT_EQ(m.machine.speaker.calls.size(), c.alerts) << c.what;
    EXPECT_EQ(m.batch(), "") << c.what;
  }
}

TEST(SubmenuScreen, EscReturnsToTheMainMenu) {
  SubmenuMachine m;
  m.machine.key(DOWN).key(ESC);
  const auto next = m.runSubmenu();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
}

TEST(SubmenuScreen, StartingAnEntryRunsItUnderThePositionsTitle) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string inBatch;
  };
  // The plus sign of "calc+" is taken off the command and comes back as a pause line before cls.
  // For Tax the request for the disk and a pause stand ahead of the change to A:, since the drive
  // may not be ready earlier.
  const Case cases[] = {
      {"+ asks for a pause", {ENTER}, "\r\ncd C:\\CALC\r\ncalc\r\npause\r\ncls\r\n"},
      {"no + runs without one", {DOWN, ENTER}, "\r\ncd C:\\ED\r\ned notes.txt\r\ncls\r\n"},
      {"the disk prompt names the entry", {DOWN, DOWN, ENTER},
       "\r\necho Please insert disk for Tax in drive A:\r\npause\r\nA:\r\n"},
  };
  for (const auto& c : cases) {
    SubmenuMachine m;
    for (const Key& k : c.keys) m.machine.key(k);
    const auto next = m.runSubmenu();
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->place, Place::END) << c.what;
    EXPECT_NE(m.batch().find(c.inBatch), std::string::npos) << c.what << "\n" << m.batch();
    // The log carries the title of the position, not the name of the entry that was started.
    EXPECT_NE(m.file("C:\\ORB\\03-15-88.log").find("Program: Tools Group\r\n"), std::string::npos)
        << c.what;
  }
}

TEST(SubmenuScreen, AProtectedPositionAsksThePasswordBeforeTheStart) {
  // Protection is switched on in both runs, so only the position's mark decides whether the
  // password is asked. With "#" the script ends at the prompt, before a batch file is written.
  for (const std::string mark : {"#", ""}) {
    SubmenuMachine m(mark);
    m.setPassword("SECRT", true);
    m.machine.key(ENTER);
    const auto next = m.runSubmenu();
    if (mark == "#") {
      EXPECT_EQ(next, std::nullopt);  // waiting at the prompt
      EXPECT_EQ(m.machine.text(11, 29, 10), "Password :");
      EXPECT_EQ(m.batch(), "");
    } else {
      ASSERT_TRUE(next);
      EXPECT_EQ(next->place, Place::END);
    }
  }
}

TEST(SubmenuScreen, TheMouseStartsTheItemItRestedOnOrLeaves) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::optional<Place> place;
    std::string command;  // in orbrun.bat, "" for none
    int selected;         // on the screen at the end
  };
  // A press starts an item only if an earlier poll noted the pointer on it; Wait{0} between the
  // steps gives the screen that poll. Moving to column 58, off the name, drops the note. After the
  // press on item 4, Down leads to item 5, which proves that 4 had been selected. [Esc] begins at
  // column 27, and column 31, where its closing bracket stands, no longer counts.
  const Case cases[] = {
      {"rest on item 2, then press", {MouseAt{10, 30}, Wait{0}, MouseClick{10, 30}}, Place::END,
       "ed notes.txt", 1},
      {"a press with nothing noted does nothing", {MouseClick{10, 30}}, std::nullopt, "", 1},
      {"the pointer left the list before the press",
       {MouseAt{10, 30}, Wait{0}, MouseAt{10, 58}, Wait{0}, MouseClick{10, 30}}, std::nullopt, "", 1},
      {"a press on item 4 selects it without a start or a drawing",
       {MouseAt{12, 24}, Wait{0}, MouseClick{12, 24}, Wait{0}, DOWN}, std::nullopt, "", 5},
      {"a press on [Esc]", {MouseClick{16, 27}}, Place::MAIN_MENU, "", 1},
      {"column 31 is past [Esc]", {MouseClick{16, 31}}, std::nullopt, "", 1},
  };
  for (const auto& c : cases) {
    SubmenuMachine m;
    m.shell.mousePresent = true;
    for (const Step& s : c.steps) m.machine.step(s);
    const auto next = m.runSubmenu();
    EXPECT_EQ(next.has_value(), c.place.has_value()) << c.what;
    if (next && c.place) {
      EXPECT_EQ(next->place, *c.place) << c.what;
    }
    if (c.command.empty()) {
      EXPECT_EQ(m.batch(), "") << c.what;
    } else {
      EXPECT_NE(m.batch().find("\r\n" + c.command + "\r\n"), std::string::npos) << c.what;
    }
    // The selection is compared only when the script ran out; a case that starts a program or
    // leaves ends with another result. On the way to the main menu the pointer must have been
    // hidden.
    if (!next) {
      EXPECT_EQ(m.selectedOnScreen(), c.selected) << c.what;
    } else if (next->place == Place::MAIN_MENU) {
      EXPECT_FALSE(m.machine.mouse.visible()) << c.what;
    }
  }
}

}  // namespace
}  // namespace orb
