/*
 * Drives the move and swap dialogues of the menu through scripted keys and mouse clicks on a
 * simulated machine, then checks the position table, the screen cells, the speaker calls and the
 * files left in C:\ORB. Input is queued first and the dialogue runs afterwards. When the script
 * ends while the dialogue still waits, the run yields no result, so a test can stop halfway and
 * read the screen. Table-driven tests build a new machine for each case, and results are compared
 * with a copy of the table taken at construction.
 */
#include <gtest/gtest.h>

#include "maintenance/move_swap.h"
#include "platform/dos_error.h"
#include "screen/screen_writer.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Colors;
using platform::Key;
using platform::scripted::MouseClick;
using platform::scripted::Step;
using platform::scripted::Wait;
namespace attr = platform::attr;

// Every position filled and told apart; odd ones protected.
struct MoveSwapMachine : testing::ShellFixture {
  MoveSwapMachine() {
    machine.files->changeDirectory("C:\\ORB");
    for (int n = 1; n <= POSITION_COUNT; ++n) {
      const std::string s = std::to_string(n);
      setPosition(n, "Title " + s, "C:\\DIR" + s, "run" + s, n % 2 == 1 ? "#" : "");
    }
    // Taken before a test alters anything, so marks set later by attachSubmenu are in
    // shell.positions but not in this copy.
    original = shell.positions;
  }

  // The keys are queued before the dialogue starts, behind any steps a test has queued already.
  // The result is empty when the script runs out while the dialogue still waits for input.
  std::optional<Next> move(std::string_view keys) {
    machine.type(keys);
    return run([this] { return movePositions(shell); });
  }
  std::optional<Next> swap(std::string_view keys) {
    machine.type(keys);
    return run([this] { return swapPositions(shell); });
  }

  // The position number is part of the file name, 3 giving C:\ORB\3submnu.dat, so a submenu can
  // follow its position only if its file changes name.
  static std::string submenuPath(int n) { return "C:\\ORB\\" + std::to_string(n) + "submnu.dat"; }
  // A submenu saved earlier: the mark and its read-only file.
  void attachSubmenu(int n, const std::string& firstItem) {
    shell.positions[static_cast<std::size_t>(n)].submenuMark = "@";
    writeSubmenuFile(n, firstItem);
  }
  // Writes the file without touching the mark, which lets a test set up a position whose mark and
  // file disagree.
  void writeSubmenuFile(int n, const std::string& firstItem) {
    machine.writeHostFile(submenuPath(n), submenuContent(firstItem));
    machine.files->setAttributes(submenuPath(n), attr::READ_ONLY);
  }
  // One record ending in CR LF. The item name is the only part that varies, so it tells whose file
  // ended up under a given number.
  static std::string submenuContent(const std::string& firstItem) {
    return "1,\"" + firstItem + "\",\"C:\\X\",\"x\"\r\n";
  }
  // The file's content, "" when it is missing.
  std::string submenuOf(int n) { return exists(submenuPath(n)) ? file(submenuPath(n)) : ""; }
  bool readOnly(const std::string& path) {
    return (machine.files->attributes(path) & attr::READ_ONLY) != 0;
  }

  // Position numbers index the table directly, without subtracting one.
  const MenuPosition& at(int n) const { return shell.positions[static_cast<std::size_t>(n)]; }
  std::size_t alerts() const { return machine.speaker.calls.size(); }
  // Tells Save from Store: the file is absent at the start and a Store leaves it so.
  bool saved() { return exists("C:\\ORB\\ORB.DAT"); }

  PositionTable original{};
};

// Gives TEST_F bodies one machine as their own members. Tests that loop over cases use plain TEST
// and create a MoveSwapMachine per pass, so no case sees the table, files or alerts of the one
// before.
class MoveSwapTest : public ::testing::Test, public MoveSwapMachine {};

TEST(MoveDialogue, NumbersFollowTheKeyCountAndTheChecks) {
  struct Case {
    const char* what;
    const char* keys;
    int source, target;
    std::size_t alerts;
  };
  // A number has two places, and a refused character uses one up. In "x73" the x alerts and takes
  // the first place, 7 takes the second, and 3 alerts because none is left, which gives 7 and two
  // alerts. Backspace frees both places at once. A refused second number discards the first as
  // well: in "2\r35\r3\r4\rT" the 35 is refused and the move becomes 3 to 4.
  const Case cases[] = {
      {"1, 2, 3 keeps 12", "123\r5\rT", 12, 5, 1},
      {"x then 7 keeps 7", "x7\r5\rT", 7, 5, 1},
      {"x, 7, 3 keeps only 7", "x73\r5\rT", 7, 5, 2},
      {"Backspace empties the whole number", "12\b3\r5\rT", 3, 5, 0},
      {"Backspace gives back both places", "1x\b34\r5\rT", 34, 5, 1},
      {"the same number twice starts again", "5\r5\r6\r7\rT", 6, 7, 1},
      {"40 is refused, 34 accepted", "40\r34\r1\rT", 34, 1, 1},
      {"0 is refused", "0\r2\r3\rT", 2, 3, 1},
      {"Enter on no digits is refused", "\r2\r3\rT", 2, 3, 1},
      {"a refused second number starts with the first", "2\r35\r3\r4\rT", 3, 4, 1},
      {"Store in lower case", "9\r10\rt", 9, 10, 0},
  };
  for (const auto& c : cases) {
    MoveSwapMachine m;
    const auto next = m.move(c.keys);
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->place, Place::MAIN_MENU) << c.what;
    EXPECT_EQ(m.alerts(), c.alerts) << c.what;
    for (int n = 1; n <= POSITION_COUNT; ++n) {
      // The target takes the whole source record, protection mark included, the source becomes a
      // blank record, and the remaining positions must be untouched.
      const MenuPosition expected = n == c.target   ? m.original[static_cast<std::size_t>(c.source)]
                                    : n == c.source ? MenuPosition{}
                                                    : m.original[static_cast<std::size_t>(n)];
      EXPECT_EQ(m.at(n), expected) << c.what << ", position " << n;
    }
    // Store changes only the table in memory, so the change stays flagged as unsaved and ORB.DAT
    // is not written.
    EXPECT_TRUE(m.shell.unsavedChanges) << c.what;
    EXPECT_FALSE(m.saved()) << c.what;
  }
}

TEST(PositionDialogue, EscAndCancelChangeNothing) {
  // Leaves at successive stages: before a digit, within the first number, at the second number,
  // and at the final question with C in either case.
  const char* const scripts[] = {"\x1b", "3\x1b", "3\r\x1b", "3\r8\rC", "3\r8\rc"};
  for (const char* keys : scripts) {
    for (const bool swapping : {false, true}) {
      MoveSwapMachine m;
      const auto next = swapping ? m.swap(keys) : m.move(keys);
      ASSERT_TRUE(next) << keys;
      EXPECT_EQ(next->place, Place::MAIN_MENU) << keys;
      EXPECT_EQ(m.shell.positions, m.original) << keys;
      EXPECT_FALSE(m.shell.unsavedChanges) << keys;
    }
  }
}

TEST_F(MoveSwapTest, MoveDialogueRowsAndColours) {
  // Without Enter the dialogue is still waiting in the first number, so the screen shows that
  // stage.
  move("12");
  EXPECT_EQ(machine.text(22, 3, 20), "Move from:   12     ");
  EXPECT_EQ(machine.text(23, 3, 76),
            "Allows you to move menu entries. Move blanks old, overwrites new position.  ");
  EXPECT_EQ(machine.text(24, 3, 76),
            "Type number of choice. [Backspace]-Rub Out. [Esc]-Cancel. [Enter] to commit.");
  const ScreenWriter colours(machine.console, shell.settings.activeColors);
  EXPECT_EQ(machine.video.at(22, 3).colors, colours.other());
  // Column 16 holds the 1 of 12: the row starts at column 3 and the digits follow 13 characters
  // later.
  EXPECT_EQ(machine.video.at(22, 16).colors, colours.high());
  EXPECT_EQ(machine.video.at(23, 3).colors, colours.norm());
  EXPECT_EQ(machine.video.at(24, 3).colors, colours.other());
  // These are the brackets of the three key names: [Backspace] spans columns 26 to 36, [Esc] 47 to
  // 51 and [Enter] 61 to 67. Column 37, checked below, is the dash after the first name and is
  // back in the ordinary colour.
  for (const int column : {26, 36, 47, 51, 61, 67})
    EXPECT_EQ(machine.video.at(24, column).colors, colours.border()) << column;
  EXPECT_EQ(machine.video.at(24, 37).colors, colours.other());
}

TEST_F(MoveSwapTest, BackspaceBlanksTheNumbersCells) {
  move("12\b");
  // The emptied number is shown as 0, and the cells behind it must be blank so that no digit of 12
  // remains.
  EXPECT_EQ(machine.text(22, 15, 5), " 0   ");
}

TEST(PositionDialogue, AnswerPromptAfterTheTwoNumbers) {
  struct Case {
    bool swapping;
    const char* row22;
    const char* row23;
    bool blinking;
  };
  const Case cases[] = {
      {false, "Move from:   12  Move to:   5        Save, STore, Cancel ?",
       "Allows you to move menu entries. Move blanks old, overwrites new position.", false},
      {true, "Swap No:     12  with No:   5        Save, STore, Cancel ?",
       "Allows you to swap menu entries. Position contents will be exchanged.", true},
  };
  for (const auto& c : cases) {
    MoveSwapMachine m;
    // Both numbers are committed but no answer follows, so the run stops at the question.
    c.swapping ? m.swap("12\r5\r") : m.move("12\r5\r");
    EXPECT_EQ(m.machine.text(22, 3, 58), c.row22);
    EXPECT_EQ(m.machine.text(23, 3, 76).substr(0, std::string(c.row23).size()), c.row23);
    const ColorScheme& s = m.shell.settings.activeColors;
    const Colors letters{static_cast<std::uint8_t>(s.borderFore), static_cast<std::uint8_t>(s.borderBack),
                         c.blinking};
    // The answer letters: S of Save at 40, T of STore at 47 and C of Cancel at 53. They blink for
    // a swap but not for a move. Column 41, the a of Save, has the plain colour.
    for (const int column : {40, 47, 53}) EXPECT_EQ(m.machine.video.at(22, column).colors, letters);
    EXPECT_EQ(m.machine.video.at(22, 41).colors, Colors::of(s.otherFore, s.otherBack));
    EXPECT_TRUE(m.machine.console.cursorVisible());
    EXPECT_EQ(m.machine.console.row(), 22);
    EXPECT_EQ(m.machine.console.column(), 62);
  }
}

TEST_F(MoveSwapTest, SwapWithStoreExchangesEverythingButTheMarksInMemory) {
  const auto next = swap("3\r8\rT");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  // Whole records change places, so the protection mark travels too: 3 began with "#" and ends
  // without one, while 8 gains it.
  EXPECT_EQ(at(3), original[8]);
  EXPECT_EQ(at(8), original[3]);
  EXPECT_EQ(at(3).protectionMark, "");
  EXPECT_EQ(at(8).protectionMark, "#");
  EXPECT_TRUE(shell.unsavedChanges);
  EXPECT_FALSE(saved());
}

TEST(PositionDialogue, StoreIsRefusedWhenASubmenuIsInvolved) {
  struct Case {
    bool swapping;
    int marked;
    const char* message;
  };
  // For a move, a mark on either the source or the target is enough to refuse Store.
  const Case cases[] = {
      {false, 3, "Menu Position Move with Sub Menus attached not possible. Any Key to return."},
      {false, 8, "Menu Position Move with Sub Menus attached not possible. Any Key to return."},
      {true, 8, "Menu Position Swap with Sub Menus attached not possible. Any Key to return."},
  };
  for (const auto& c : cases) {
    MoveSwapMachine m;
    m.attachSubmenu(c.marked, "Item");
    // The marked table is the reference here, because the original copy lacks the submenu mark and
    // would never match.
    const PositionTable before = m.shell.positions;
    // The script ends right after T, which leaves the refusal message on the help row to be read.
    c.swapping ? m.swap("3\r8\rT") : m.move("3\r8\rT");
    EXPECT_EQ(m.machine.text(24, 3, 75), c.message);
    EXPECT_EQ(m.alerts(), 1u);

    // A key brings the help line back and the question waits again.
    MoveSwapMachine again;
    again.attachSubmenu(c.marked, "Item");
    // The x only dismisses the message and is not taken as an answer; the C then cancels.
    const auto next = c.swapping ? again.swap("3\r8\rTxC") : again.move("3\r8\rTxC");
    ASSERT_TRUE(next);
    EXPECT_EQ(again.machine.text(24, 3, 76),
              "Type number of choice. [Backspace]-Rub Out. [Esc]-Cancel. [Enter] to commit.");
    EXPECT_EQ(again.shell.positions, before);
    EXPECT_FALSE(again.shell.unsavedChanges);
  }
}

TEST_F(MoveSwapTest, SaveAfterARefusedStoreIsCarriedOut) {
  attachSubmenu(3, "Games");
  // T is refused because of the submenu and x dismisses the message. The S is then accepted with
  // the same two numbers, since Save, unlike Store, can carry the submenu file along.
  const auto next = move("3\r8\rTxS");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_EQ(at(8).submenuMark, "@");
  EXPECT_EQ(submenuOf(8), submenuContent("Games"));
  EXPECT_TRUE(saved());
  EXPECT_FALSE(shell.unsavedChanges);
}

TEST(MoveWithSave, TheSourcesSubmenuFileTakesTheTargetsName) {
  struct Case {
    const char* what;
    bool sourceMarked;
    bool targetFile, targetMarked, targetPendingDeletion;
    const char* targetContent;  // the target's file afterwards, "" for none
  };
  // The file moves only if the source is marked. In the last case position 8 loses its mark with
  // its old record, yet its file stays on disk with the content "Old".
  const Case cases[] = {
      {"onto an empty position", true, false, false, false, "Games"},
      {"onto a position with its own submenu, which is replaced", true, true, true, false, "Games"},
      {"onto a position whose submenu waits for deletion", true, true, false, true, "Games"},
      {"without a submenu the target's file stays", false, true, true, false, "Old"},
  };
  for (const auto& c : cases) {
    MoveSwapMachine m;
    if (c.sourceMarked) m.attachSubmenu(3, "Games");
    if (c.targetFile) m.writeSubmenuFile(8, "Old");
    if (c.targetMarked) m.shell.positions[8].submenuMark = "@";
    // With the flag set, the save must still leave the source's file in place under the number 8.
    m.shell.pendingSubmenuDeletion[8] = c.targetPendingDeletion;

    const auto next = m.move("3\r8\rS");
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->place, Place::MAIN_MENU) << c.what;
    EXPECT_EQ(m.submenuOf(8), MoveSwapMachine::submenuContent(c.targetContent)) << c.what;
    // The read-only attribute has to be present after the save as well, whether the file was
    // renamed or left alone.
    EXPECT_TRUE(m.readOnly(MoveSwapMachine::submenuPath(8))) << c.what;
    EXPECT_FALSE(m.exists(MoveSwapMachine::submenuPath(3))) << c.what;
    EXPECT_EQ(m.at(8).submenuMark, c.sourceMarked ? "@" : "") << c.what;
    EXPECT_EQ(m.at(8).title, "Title 3") << c.what;
    EXPECT_EQ(m.at(3), MenuPosition{}) << c.what;
    EXPECT_TRUE(m.saved()) << c.what;
    // The closing quote keeps titles such as "Title 30" from matching.
    EXPECT_NE(m.file("C:\\ORB\\ORB.DAT").find("\"Title 3\""), std::string::npos) << c.what;
    EXPECT_FALSE(m.shell.unsavedChanges) << c.what;
  }
}

TEST(SwapWithSave, SubmenuFilesFollowTheirPositions) {
  struct Case {
    const char* what;
    bool aMarked, bMarked;
    bool staleTmp;
    const char* aContent;  // afterwards, "" for none
    const char* bContent;
  };
  // The contents are crossed: the file of 3 must end up under 8 and the reverse. With only one
  // submenu, its old number must be left with neither file nor mark.
  const Case cases[] = {
      {"both with submenus", true, true, false, "Second", "First"},
      {"both, with a file named tmp left behind", true, true, true, "Second", "First"},
      {"only the second", false, true, false, "Second", ""},
      {"only the first", true, false, false, "", "First"},
  };
  for (const auto& c : cases) {
    MoveSwapMachine m;
    if (c.aMarked) m.attachSubmenu(3, "First");
    if (c.bMarked) m.attachSubmenu(8, "Second");
    // A file that already bears the name tmp must survive the exchange with its content unchanged,
    // as checked below.
    if (c.staleTmp) m.machine.writeHostFile("C:\\ORB\\tmp", "parked earlier");

    const auto next = m.swap("3\r8\rS");
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->place, Place::MAIN_MENU) << c.what;
    for (const auto& [n, content] : {std::pair{3, c.aContent}, std::pair{8, c.bContent}}) {
      const std::string expected = *content ? MoveSwapMachine::submenuContent(content) : "";
      EXPECT_EQ(m.submenuOf(n), expected) << c.what << ", position " << n;
      // The attribute is asked for only where a file is expected; an absent file is already
      // covered by the empty content above.
      if (*content) {
        EXPECT_TRUE(m.readOnly(MoveSwapMachine::submenuPath(n))) << c.what;
      }
      EXPECT_EQ(m.at(n).submenuMark, *content ? "@" : "") << c.what << ", position " << n;
    }
    EXPECT_EQ(m.at(3).title, "Title 8") << c.what;
    EXPECT_EQ(m.at(8).title, "Title 3") << c.what;
    if (c.staleTmp) {
      EXPECT_EQ(m.file("C:\\ORB\\tmp"), "parked earlier") << c.what;
    }
    EXPECT_TRUE(m.saved()) << c.what;
    EXPECT_FALSE(m.shell.unsavedChanges) << c.what;
  }
}

TEST_F(MoveSwapTest, SwapOfTwoSubmenusFailsAsMissingWhenTheSecondFileIsGone) {
  attachSubmenu(3, "First");
  // Position 8 claims a submenu but gets no file, so the exchange fails partway. The error reaches
  // the caller through the dialogue.
  shell.positions[8].submenuMark = "@";
  try {
    swap("3\r8\rS");
    FAIL() << "the swap went through";
  } catch (const platform::DosError& error) {
    EXPECT_EQ(error.code(), platform::err::FILE_NOT_FOUND);
  }
  // The notice is still on the screen, and ORB.DAT is not written when the file exchange fails.
  EXPECT_EQ(machine.text(11, 29, 14), "Saving Swap...");
  EXPECT_FALSE(saved());
}

TEST(PositionDialogue, ALeftClickOnTheMenuListChoosesAndCommits) {
  struct Case {
    int row, column;
    int positionCount;
    int chosen;  // 0: the click is no position
  };
  // The list has two columns, 9 to 34 and 43 to 69, starting at row 4, each holding half the
  // positions. With 34 positions a click at row 4, column 43 gives 1 + 17 = 18; with 20 it gives 1
  // + 10 = 11. Row 14 is then one past the tenth and last row, so it chooses nothing.
  const Case cases[] = {
      {4, 9, 34, 1},   {20, 34, 34, 17}, {4, 43, 34, 18}, {20, 69, 34, 34},
      {12, 20, 34, 9}, {4, 8, 34, 0},    {4, 35, 34, 0},  {4, 42, 34, 0},
      {4, 70, 34, 0},  {3, 20, 34, 0},   {21, 20, 34, 0}, {4, 43, 20, 11},
      {14, 20, 20, 0},
  };
  for (const auto& c : cases) {
    MoveSwapMachine m;
    m.shell.mousePresent = true;
    m.shell.settings.positionCount = c.positionCount;
    m.machine.step(MouseClick{c.row, c.column, 0});
    // No keys are typed: the click alone must enter the number and commit it.
    m.move("");
    const std::string where = std::to_string(c.row) + "," + std::to_string(c.column);
    if (c.chosen == 0) {
      // A click beside the list leaves the number at 0 and the second prompt undrawn, and it makes
      // no sound.
      EXPECT_EQ(m.machine.text(22, 15, 3), " 0 ") << where;
      EXPECT_EQ(m.machine.text(22, 20, 9), std::string(9, ' ')) << where;
    } else {
      EXPECT_EQ(m.machine.text(22, 15, 4).substr(0, numberText(c.chosen).size()), numberText(c.chosen))
          << where;
      EXPECT_EQ(m.machine.text(22, 20, 9), "Move to: ") << where;
    }
    EXPECT_EQ(m.alerts(), 0u) << where;
  }
}

TEST_F(MoveSwapTest, TwoClicksMoveOnePositionOntoAnother) {
  shell.mousePresent = true;
  // Row 6 in the left column is position 3; row 5 in the right column is 2 + 17 = 19. The T typed
  // by move is queued behind these steps, so it answers the final question.
  machine.step(MouseClick{6, 20, 0}).step(Wait{0}).step(MouseClick{5, 50, 0}).step(Wait{0});
  const auto next = move("T");
  ASSERT_TRUE(next);
  EXPECT_EQ(at(19), original[3]);
  EXPECT_EQ(at(3), MenuPosition{});
}

TEST(PositionDialogue, AnswersByKeyAndByClickOnRow22) {
  // The last two both leave the question waiting; ALERT_ONLY sounds the speaker once, IGNORED
  // stays silent.
  enum class Outcome { SAVED, STORED, CANCELLED, ALERT_ONLY, IGNORED };
  struct Case {
    const char* what;
    Step answer;
    Outcome outcome;
  };
  // Save answers from column 40 to its comma at 44, and STore from 46 to 50. The blank at 45 and
  // the comma at 51 count as Cancel, which reaches to 59, the blank before the question mark. The
  // question mark itself, at 60, only alerts, like column 39.
  const Case cases[] = {
      {"click at 40", MouseClick{22, 40, 0}, Outcome::SAVED},
      {"click at 44", MouseClick{22, 44, 0}, Outcome::SAVED},
      {"click at 45", MouseClick{22, 45, 0}, Outcome::CANCELLED},
      {"click at 46", MouseClick{22, 46, 0}, Outcome::STORED},
      {"click at 50", MouseClick{22, 50, 0}, Outcome::STORED},
      {"click at 51", MouseClick{22, 51, 0}, Outcome::CANCELLED},
      {"click at 59", MouseClick{22, 59, 0}, Outcome::CANCELLED},
      {"click at 39", MouseClick{22, 39, 0}, Outcome::ALERT_ONLY},
      {"click at 60", MouseClick{22, 60, 0}, Outcome::ALERT_ONLY},
      {"click on row 23", MouseClick{23, 45, 0}, Outcome::IGNORED},
      {"key s", Key::character('s'), Outcome::SAVED},
      {"key x", Key::character('x'), Outcome::ALERT_ONLY},
      {"key F1", Key::extended(platform::scan::F1), Outcome::ALERT_ONLY},
  };
  for (const auto& c : cases) {
    MoveSwapMachine m;
    m.shell.mousePresent = true;
    // The answer may be a click or an extended key, so it is queued as a step after the typed
    // numbers.
    m.machine.type("3\r8\r").step(c.answer);
    const auto next = m.run([&m] { return movePositions(m.shell); });
    // No submenus are attached here, so Save and Store both make this true; ORB.DAT and the
    // unsaved flag tell them apart.
    const bool changed = m.at(8) == m.original[3];
    switch (c.outcome) {
      case Outcome::SAVED:
        EXPECT_TRUE(next && changed && m.saved()) << c.what;
        break;
      case Outcome::STORED:
        EXPECT_TRUE(next && changed && !m.saved() && m.shell.unsavedChanges) << c.what;
        break;
      case Outcome::CANCELLED:
        EXPECT_TRUE(next && !changed && !m.shell.unsavedChanges) << c.what;
        break;
      case Outcome::ALERT_ONLY:
      case Outcome::IGNORED:
        EXPECT_FALSE(next) << c.what;  // still waiting for an answer
        EXPECT_FALSE(changed) << c.what;
        EXPECT_EQ(m.alerts(), c.outcome == Outcome::ALERT_ONLY ? 1u : 0u) << c.what;
        break;
    }
    // A click that answers hides the pointer; waiting again shows it.
    if (std::holds_alternative<MouseClick>(c.answer) && c.outcome != Outcome::ALERT_ONLY &&
        c.outcome != Outcome::IGNORED) {
      EXPECT_FALSE(m.machine.mouse.visible()) << c.what;
    }
  }
}

}  // namespace
}  // namespace orb
