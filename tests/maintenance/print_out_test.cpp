/*
 * Types keys at the print-out screen of a scripted machine, then compares the bytes that reached
 * its printer and the cells left on its display. PrintOutMachine holds the machine and the shell,
 * and both outlast a call of printOut, so a second call carries on where the first one stopped.
 * Layout is checked against RULE, TITLE and header, while the page tests cut the output at its
 * form feeds and read the position numbers back out of each piece. Keys have to be queued before
 * the screen runs, which printOut does in that order.
 */
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "maintenance/print_out.h"
#include "platform/dos_error.h"
#include "screen/screen_writer.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

namespace attr = platform::attr;

// Five blanks and 71 dashes make a line of 76 characters. It stands under the title and again as
// the last line before a form feed.
const std::string RULE = "     " + std::string(71, '-') + "\r\n";
const std::string TITLE =
    "     *** ORBISEL VERSION 1.31E *** PRINT OUT OF MENU ITEMS & PARAMETERS ***\r\n";

// Six lines in all: blank, page number, blank, title, rule, blank. Page numbers start at 1.
std::string header(int page) {
  return "\r\n     Page #  " + std::to_string(page) + " \r\n\r\n" + TITLE + RULE + "\r\n";
}

// Kept apart from the gtest base class so that a test can also build one as a plain local and get
// a fresh machine for each case of a table.
struct PrintOutMachine : testing::ShellFixture {
  PrintOutMachine() { machine.files->changeDirectory("C:\\ORB"); }

  // The result is empty when the keys run out while the screen still waits for one. Otherwise it
  // names the place the shell goes to next.
  std::optional<Next> printOut(std::string_view keys) {
    machine.type(keys);
    return run([this] { return printOutScreen(shell); });
  }

  // A marked position and its submenu file holding `items` entries.
  void attachSubmenu(int n, int items) {
    // The index is the position number itself, with no shift by one. The mark and the file are
    // separate things, and a test may set one without the other.
    shell.positions[static_cast<std::size_t>(n)].submenuMark = "@";
    std::string content;
    // The first entry reads 1,"Item 1","C:\I","i" and ends in CR LF, so the word Item in the
    // output can only come from a submenu file.
    for (int i = 1; i <= items; ++i)
      content += std::to_string(i) + ",\"Item " + std::to_string(i) + "\",\"C:\\I\",\"i\"\r\n";
    const std::string path = "C:\\ORB\\" + std::to_string(n) + "submnu.dat";
    machine.writeHostFile(path, content);
    machine.files->setAttributes(path, attr::READ_ONLY);
  }

  // The pages between form feeds; the text after the last one is dropped
  // once it is checked to be empty.
  std::vector<std::string> pages() const {
    // For "a", form feed, "b", form feed this gives the pages "a" and "b", and from ends at 4, the
    // length of the text, where substr still yields an empty string. Output without a form feed
    // gives no pages and fails the check below.
    std::vector<std::string> out;
    const std::string& printed = machine.printer.output;
    std::size_t from = 0;
    for (std::size_t ff; (ff = printed.find('\x0C', from)) != std::string::npos; from = ff + 1)
      out.push_back(printed.substr(from, ff - from));
    EXPECT_EQ(printed.substr(from), "") << "nothing may follow the last form feed";
    return out;
  }
};

// The main positions a page lists (submenu items stand further in).
std::vector<int> positionsOn(const std::string& page) {
  // Five blanks exactly between the line break and the word: an item line has twelve and does not
  // match. The line break belongs to the match, so a position at the very start of the text would
  // not be found.
  static const std::regex line("\r\n     Position  ([0-9]+) ");
  std::vector<int> found;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), line); it != std::sregex_iterator(); ++it)
    found.push_back(std::stoi((*it)[1]));
  return found;
}

// Both ends are included, and a first above last gives an empty list.
std::vector<int> range(int first, int last) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  return out;
}

class PrintOutTest : public ::testing::Test, public PrintOutMachine {};

TEST_F(PrintOutTest, CommandLineOnTheBottomRows) {
  const auto next = printOut("");
  EXPECT_FALSE(next);  // waiting for a key
  EXPECT_TRUE(shell.printOutActive);
  EXPECT_EQ(machine.text(22, 3, 76),
            "[1] - Set Page length to 66 lines        [2] - Set page Length to 72 lines  ");
  EXPECT_EQ(machine.text(23, 3, 76),
            "[P] - Print Menu Items & Parameters    [Esc] - Return to Main Menu          ");
  EXPECT_EQ(machine.text(24, 3, 25), "Current Page length:  72 ");
  const ScreenWriter colours(machine.console, shell.settings.activeColors);
  // These are the square brackets around the key names. The text starts in column 3, so the
  // brackets of [1] fall in columns 3 and 5, and those of [Esc] in columns 42 and 46.
  const std::pair<int, int> keyCells[] = {{22, 3}, {22, 5}, {22, 44}, {23, 3}, {23, 42}, {23, 46}};
  for (const auto& [row, column] : keyCells)
    EXPECT_EQ(machine.video.at(row, column).colors, colours.border()) << row << "," << column;
  // Column 7 holds the dash after [1], which stands for the plain text of the line.
  EXPECT_EQ(machine.video.at(22, 7).colors, colours.other());
  EXPECT_EQ(machine.video.at(24, 3).colors, colours.norm());
  EXPECT_EQ(machine.printer.output, "");
}

TEST_F(PrintOutTest, KeysOneAndTwoSetThePageLength) {
  printOut("1");
  EXPECT_EQ(machine.text(24, 3, 25), "Current Page length:  66 ");
  // The first call ended while waiting for a key, so this key reaches the same visit and turns its
  // 66 back into 72.
  printOut("2");
  EXPECT_EQ(machine.text(24, 3, 25), "Current Page length:  72 ");
}

TEST_F(PrintOutTest, EscLeavesAndTheNextVisitStartsAt72) {
  const auto next = printOut("1\x1b");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_FALSE(shell.printOutActive);
  EXPECT_EQ(machine.printer.output, "");

  // Same shell as before, so the 66 chosen above would show here if leaving by Esc kept it.
  printOut("");
  EXPECT_EQ(machine.text(24, 3, 25), "Current Page length:  72 ");
}

TEST_F(PrintOutTest, FirstPageHeaderAndTheEnd) {
  shell.settings.runDirectory = "D:\\RUN";
  shell.settings.mouseType = "MICROSOFT";
  const auto next = printOut("p");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_FALSE(shell.printOutActive);
  // The message is still on the display after the screen has been left.
  EXPECT_EQ(machine.text(24, 30, 12), "Printing....");

  const std::string& printed = machine.printer.output;
  const std::string start =
      header(1) +
      "     Display Type: DFT, Mouse: MICROSOFT, Orbisel Directory: C:\\ORB\r\n"
      "     Run Time Directory: D:\\RUN Date Format: AMERICA  Time Format: 24HOUR\r\n"
      "     Position  1                  Name: \r\n";
  EXPECT_EQ(printed.substr(0, start.size()), start);
  // The last position is blank, so its Execution line ends right after the blank that follows the
  // colon. Only the closing rule and the form feed come after it.
  EXPECT_TRUE(printed.ends_with("Execution: \r\n" + RULE + "\x0C")) << printed.substr(printed.size() - 120);
  // Every line ends in CR LF.
  std::size_t bareLineFeeds = 0;
  // The test for index 0 comes first, so a line feed at the very start counts as bare and
  // printed[i - 1] is never read there.
  for (std::size_t i = 0; i < printed.size(); ++i)
    if (printed[i] == '\n' && (i == 0 || printed[i - 1] != '\r')) ++bareLineFeeds;
  EXPECT_EQ(bareLineFeeds, 0u);
}

// Directory: and Execution: are ten characters each, so their values start in the same column:
// after 29 blanks for a position, after 35 for an item. The items follow their own position and
// stand before the next one.
TEST_F(PrintOutTest, PositionAndItemBlocksStandAtTheirColumns) {
  setPosition(1, "Games", "******Sub Menu******", "Sub Menu");
  attachSubmenu(1, 1);
  setPosition(2, "Word", "C:\\WP", "wp+");
  printOut("P");
  const std::string blocks =
      "     Position  1                  Name: Games\r\n" +
      std::string(29, ' ') + "Directory: ******Sub Menu******\r\n" +
      std::string(29, ' ') + "Execution: Sub Menu\r\n" +
      "            Position  1                 Name: Item 1\r\n" +
      std::string(35, ' ') + "Directory: C:\\I\r\n" +
      std::string(35, ' ') + "Execution: i\r\n" +
      "     Position  2                  Name: Word\r\n" +
      std::string(29, ' ') + "Directory: C:\\WP\r\n" +
      std::string(29, ' ') + "Execution: wp+\r\n";
  EXPECT_NE(machine.printer.output.find(blocks), std::string::npos) << machine.printer.output.substr(0, 1200);
}

TEST_F(PrintOutTest, OnlyMarkedPositionsReadTheirSubmenuFile) {
  attachSubmenu(2, 3);
  // Position 2 now has a file without a mark and position 3 a mark without a file. Neither may
  // print an item, and the absent file must not stop the print-out.
  shell.positions[2].submenuMark = "";
  shell.positions[3].submenuMark = "@";  // its file is missing
  const auto next = printOut("P");
  ASSERT_TRUE(next);
  const std::string& printed = machine.printer.output;
  EXPECT_EQ(printed.find("Item"), std::string::npos);
  EXPECT_EQ(printed.find("\r\n            Position"), std::string::npos);
  EXPECT_NE(printed.find("\r\n     Position  3 "), std::string::npos);
}

TEST(PrintOutPages, PositionsFillThePagesUpToTheReserve) {
  struct Case {
    const char* what;
    const char* keys;
    std::vector<int> marked;  // position 1 gets five items, the others none
    std::vector<std::vector<int>> pages;
  };
  // The first page has 6 header lines, 2 settings lines and 3 for each position or item. With 72
  // lines, 19 positions make 6 + 2 + 57 = 65, and with 66 lines, 17 make 59: seven short of the
  // length both times. Five items take the room of five positions, hence 14. Page two then holds
  // 20 positions, 6 + 60 = 66 lines, which ends that page too and leaves a third without
  // positions.
  const Case cases[] = {
      {"72 lines", "P", {}, {range(1, 19), range(20, 34)}},
      {"66 lines", "1P", {}, {range(1, 17), range(18, 34)}},
      {"five items on the first position", "P", {1}, {range(1, 14), range(15, 34), {}}},
      {"a marked position does not end the page after its block", "P", {1, 14},
       {range(1, 15), range(16, 34)}},
      {"a marked position that does not fit starts the next page", "P", {1, 14, 15},
       {range(1, 14), range(15, 34), {}}},
  };
  for (const auto& c : cases) {
    PrintOutMachine m;
    for (const int n : c.marked) {
      // Positions other than 1 get the mark alone. They add no item lines, so what changes in
      // these cases is where the page may end, not how much is printed.
      if (n == 1)
        m.attachSubmenu(1, 5);
      else
        m.shell.positions[static_cast<std::size_t>(n)].submenuMark = "@";
    }
    ASSERT_TRUE(m.printOut(c.keys)) << c.what;
    const std::vector<std::string> pages = m.pages();
    // Fatal, because the loop below indexes both lists with the same number.
    ASSERT_EQ(pages.size(), c.pages.size()) << c.what;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(positionsOn(pages[i]), c.pages[i]) << c.what << ", page " << i + 1;
      EXPECT_TRUE(pages[i].starts_with(header(static_cast<int>(i) + 1))) << c.what << ", page " << i + 1;
      EXPECT_TRUE(pages[i].ends_with(RULE)) << c.what << ", page " << i + 1;
    }
    // A last page without positions still carries its full header and the closing rule, with no
    // blocks between them.
    if (c.pages.back().empty()) {
      EXPECT_EQ(pages.back(), header(static_cast<int>(pages.size())) + RULE) << c.what;
    }
  }
}

// The second round starts from the state the first fault left, with the print-out still active,
// and P has to reach the printer again from there.
TEST_F(PrintOutTest, APrinterFaultIsThrownWithThePrintOutStillActive) {
  for (const int code : {platform::err::PRINTER_NOT_READY, platform::err::OUT_OF_PAPER}) {
    machine.printer.failWith = code;
    try {
      printOut("P");
      ADD_FAILURE() << "the print-out went through";
    } catch (const platform::DosError& error) {
      EXPECT_EQ(error.code(), code);
    }
    EXPECT_TRUE(shell.printOutActive);
  }
}

}  // namespace
}  // namespace orb
