/*
 * Checks the help page on a simulated 80-column screen: its text row by row, the colour of sample
 * cells, and the way back to the main menu. The fixture's run calls showHelpScreen; without a
 * queued key it comes back empty with the page still on the screen, and with one it gives the Next
 * to go to. The expected colours are taken from the shell's active scheme, so the test does not
 * depend on a particular scheme.
 */
#include "help/help_screen.h"

#include <gtest/gtest.h>

#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Colors;
using platform::Key;

// Takes a string because a line-drawing character is several bytes in UTF-8, which the
// count-and-char constructor of std::string cannot repeat.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class HelpScreenTest : public ::testing::Test, public testing::ShellFixture {
 protected:
  const ColorScheme& scheme() const { return shell.settings.activeColors; }
  Colors border() const { return Colors::of(scheme().borderFore, scheme().borderBack); }
  Colors other() const { return Colors::of(scheme().otherFore, scheme().otherBack); }
  Colors norm() const { return Colors::of(scheme().normFore, scheme().normBack); }
};

TEST_F(HelpScreenTest, ThePageListsTheKeysAndTheBlankingNote) {
  EXPECT_EQ(run([&] { return showHelpScreen(shell); }), std::nullopt);  // waits for a key

  const std::string line = repeat("─", 76);
  const std::string box = repeat("─", 30);
  // A full row is 80 cells: a blank, the frame, 76 cells inside, the frame and a blank.
  const std::string empty = " │" + std::string(76, ' ') + "│ ";
  // Row 3 is left out because only its beginning is checked, further down. The note box shares its
  // right side with the page frame, hence the ┤ on rows 6 and 12: 45 cells of text, the corner and
  // 30 cells of line make up the 76.
  const std::pair<int, std::string> rows[] = {
      {1, " ┌" + line + "┐ "},
      {2, " │                       *** ORBISEL HELP SCREEN ***                          │ "},
      {4, " │The following Keys are used to control the Orbisel Main Menu:               │ "},
      {5, " │Direction Keys......select desired menu item (or type corresponding number) │ "},
      {6, " │Enter Key...........execute selected program ┌" + box + "┤ "},
      {7, " │F1 ,H...............activate this screen     │ Screen Blanking Feature:     │ "},
      {8, " │F2 ,L...............toggle Log Remark on/off │ No key pressed for 5 min or  │ "},
      {9, " │F3 ,C...............configure Orbisel        │ [Alt-S]  blanks Screen to    │ "},
      {10, " │F4 ,M...............move menu items          │ prevent Burn-In.             │ "},
      {11, " │F5 ,D...............access DOS temporarily   │ Any Key to turn on again.    │ "},
      {12, " │F6 ,W...............swap menu items          └" + box + "┤ "},
      {13, " │F7 ,P...............print a summary of all menu items and parameters        │ "},
      {14, " │F9 ,E...............edit program information                                │ "},
      {15, " │Mouse...............diamond shaped pointer selects menu positions & commands│ "},
      {16, " │Left Button.........Run Program / Execute Command                           │ "},
      {17, " │Right Button........Edit Program Information                                │ "},
      {18, empty},
      {24, empty},
      {25, " └" + line + "┘ "},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(machine.row(row), text) << "row " << row;
  EXPECT_TRUE(machine.row(3).starts_with(" │The Orbisel - Version 1.31E ")) << machine.row(3);

  struct Colour {
    const char* what;
    int row, column;
    Colors expected;
  };
  // Cells are counted from 1. Key names fill 20 cells from column 3, so the explanation starts at
  // 23; on row 9 the "[" of [Alt-S] is at 50 and "blanks" starts at 59. The background sample has
  // equal fore and back colours.
  const Colour colours[] = {
      {"title", 2, 26, border()},          {"version", 3, 3, other()},
      {"heading", 4, 3, border()},         {"key name", 9, 3, other()},
      {"explanation", 9, 23, norm()},      {"Alt-S", 9, 50, other()},
      {"blanking text", 9, 59, norm()},    {"note heading", 7, 50, border()},
      {"note box", 6, 79, border()},       {"background", 20, 40, Colors::of(1, 1)},
  };
  for (const Colour& c : colours) EXPECT_EQ(machine.video.at(c.row, c.column).colors, c.expected) << c.what;
}

TEST_F(HelpScreenTest, AnyKeyReturnsToTheMainMenuAndIsUsedUp) {
  // The three keys are a control character, an extended key and a plain letter. Each gets a
  // fixture of its own, so no key, screen or mouse state is carried from one to the next.
  for (const Key& key : {Key::character(27), Key::extended(platform::scan::F1), Key::character('x')}) {
    testing::ShellFixture f;
    f.shell.mousePresent = true;
    // The pointer is shown first, so that its being hidden at the end is the help screen's doing.
    f.machine.mouse.show();
    f.machine.key(key);
    const std::optional<Next> next = f.run([&] { return showHelpScreen(f.shell); });
    ASSERT_TRUE(next) << key.text();
    EXPECT_EQ(next->place, Place::MAIN_MENU);
    EXPECT_TRUE(f.machine.keyboard.exhausted());
    EXPECT_FALSE(f.machine.mouse.visible());
  }
}

}  // namespace
}  // namespace orb
