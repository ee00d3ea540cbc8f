// The installation menu, the first-time chain and the two steps that only
// record choices (display type, date and time formats).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "installer/installer_fixture.h"

namespace orbinst::testing {
namespace {

using namespace std::string_literals;

// The data file as "4cc " creates it: drive C: with the suggested directory.
constexpr const char* DATA_FILE = "C:\\ORB\\ORB.DAT";

TEST_F(InstallerTest, MenuShowsTheProceduresAndEscEndsWithTheScreenGivenBack) {
  // The first Esc leaves step [2] for the menu and the second ends the installer, so run() returns
  // true here.
  keys("2").keys(ESC).keys(ESC);  // the menu drawn anew, then left
  ASSERT_TRUE(run());
  EXPECT_EQ(row(1), "Install terminated normally.");
  EXPECT_EQ(machine.console.row(), 2);
  // One claim and one release: going into a step and back must not claim the display a second
  // time.
  EXPECT_EQ(machine.display.claims, 1);
  EXPECT_EQ(machine.display.releases, 1);
  EXPECT_FALSE(machine.display.claimed());
  const platform::Cell cell = machine.video.at(1, 1);
  EXPECT_EQ(cell.colors, platform::Colors::of(15, 1));
}

TEST_F(InstallerTest, MenuLayoutAndMarksOfTheCompletedSteps) {
  // "1" picks the monitor and "c" confirms it, which is what sets the mark. The script then ends
  // at the menu.
  keys("21c");  // step [2] completed
  ASSERT_FALSE(run());
  EXPECT_EQ(row(2), "         INSTALLATION MENU");
  EXPECT_EQ(row(8), "         A \u221A will appear next to the procedures performed.");
  EXPECT_EQ(row(10), "         [1] First Time Installation");
  EXPECT_EQ(row(11), "       \u221A [2] Display Type Installation");
  EXPECT_EQ(row(14), "         [5] Install System Files");
  EXPECT_EQ(row(16), "         Type the number corresponding to your choice. [Esc] to quit.");
  EXPECT_EQ(row(18), "         Choice:");
  EXPECT_FALSE(marked(3));
  EXPECT_FALSE(marked(4));
  EXPECT_FALSE(marked(5));
  EXPECT_TRUE(machine.console.cursorVisible());
}

// A key no prompt takes rings the bell and the prompt still waits.
struct BellCase {
  const char* name;
  const char* before;  // keys that lead to the prompt
  const char* title;   // a row the prompt's screen still shows
};
void PrintTo(const BellCase& c, std::ostream* os) { *os << c.name; }

class CursorKeyRingsTheBell : public InstallerTest, public ::testing::WithParamInterface<BellCase> {};

TEST_P(CursorKeyRingsTheBell, AndThePromptWaits) {
  // Up is an extended key, not a character, so it matches none of the answers a prompt accepts.
  keys(GetParam().before).cursorKey();
  // False means the prompt asked for another key after the bell and found the script at its end.
  ASSERT_FALSE(run());
  // An ASSERT, because the next line indexes the first call and must not run when there is none.
  ASSERT_EQ(bells(), 1u);
  EXPECT_GT(machine.speaker.calls[0].at(0).durationTicks, 0);
  EXPECT_TRUE(screenHas(GetParam().title)) << machine.screenText();
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, CursorKeyRingsTheBell,
    ::testing::Values(BellCase{"Menu", "", "INSTALLATION MENU"},
                      BellCase{"MonitorChoice", "2", "Choice: "},
                      BellCase{"ContinueOrRedo", "23", "[C]ontinue or [R]edo ?"},
                      BellCase{"DateFormat", "3", "[E]uropean (DD/MM/YY)"},
                      BellCase{"TimeFormat", "3a", "24 [H]our clock"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(InstallerTest, DisplayChoiceIsShownOverThePrompt) {
  keys("25");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(9), "         [1] Default Monitor");
  // With its indent the sentence is 82 characters long and runs over into row 18, so the two rows
  // are joined with nothing between them.
  EXPECT_EQ(row(17) + row(18),
            "         You have selected IBM Enhanced Graphics Adapter or PS/2 VGA & Compatible.");
  EXPECT_EQ(row(19), "         [C]ontinue or [R]edo ? [Esc] to cancel.");
}

// Choices left by Esc or redone still reach the data file of step [4].
struct RecordedChoice {
  const char* name;
  // Each script has to finish with "4cc ", since step [4] writes the file that is checked.
  std::string keys;  // from the menu, ending back at the menu
  const char* dateFormat;
  const char* timeFormat;
  const char* displayType;
  bool step2Marked;
  bool step3Marked;
};
void PrintTo(const RecordedChoice& c, std::ostream* os) { *os << c.name; }

class ChoicesReachTheDataFile : public InstallerTest,
                                public ::testing::WithParamInterface<RecordedChoice> {};

TEST_P(ChoicesReachTheDataFile, WrittenByStep4) {
  const RecordedChoice& c = GetParam();
  keys(c.keys);
  ASSERT_FALSE(run());  // at the menu after step [4]
  EXPECT_EQ(marked(2), c.step2Marked);
  EXPECT_EQ(marked(3), c.step3Marked);
  EXPECT_EQ(line(DATA_FILE, 3), "\""s + c.dateFormat + "\"");
  EXPECT_EQ(line(DATA_FILE, 4), "\""s + c.timeFormat + "\"");
  EXPECT_EQ(line(DATA_FILE, 5), "\""s + c.displayType + "\"");
}

// An answer is recorded as soon as it is given, while the mark waits for the step to be completed.
// In "24r" and Esc, monitor 4 stays recorded as HGC although step [2] is unmarked; in "24R2c" the
// later 2 replaces it with MDA and "c" sets the mark. The literals are split after \x1b because a
// hex escape would take the following 4 as one of its own digits.
INSTANTIATE_TEST_SUITE_P(
    Steps2And3, ChoicesReachTheDataFile,
    ::testing::Values(
        RecordedChoice{"NoneChosen", "4cc ", "AMERICA", "24HOUR", "DFT", false, false},
        RecordedChoice{"EscAfterTheNumber", "23\x1b" "4cc ", "AMERICA", "24HOUR", "CGA", false,
                       false},
        RecordedChoice{"RedoKeepsTheEarlierCode", "24r\x1b" "4cc ", "AMERICA", "24HOUR", "HGC",
                       false, false},
        RecordedChoice{"RedoThenAnotherNumber", "24R2c4cc ", "AMERICA", "24HOUR", "MDA", true,
                       false},
        RecordedChoice{"EscAtTheTimeKeepsTheDate", "3e\x1b" "4cc ", "EUROPE", "24HOUR", "DFT",
                       false, false},
        RecordedChoice{"LowerCaseAnswers", "3eh4cc ", "EUROPE", "24HOUR", "DFT", false, true},
        RecordedChoice{"UpperCaseAnswers", "3AF4cc ", "AMERICA", "AM/PM", "DFT", false, true},
        RecordedChoice{"LowerCaseContinue", "21c3af4cc ", "AMERICA", "AM/PM", "DFT", true,
                       true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(InstallerTest, RedoShowsTheMonitorScreenAgain) {
  // Redo goes back to the choice of monitor, so the continue-or-redo question in row 19 has to be
  // gone.
  keys("24r");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(17), "         Choice:");
  EXPECT_EQ(row(19), "");
}

TEST_F(InstallerTest, DateAndTimeAnswersAreWrittenBehindTheQuestions) {
  keys("3a");
  ASSERT_FALSE(run());
  // The lower-case answer is shown as a capital directly behind the question, and the time
  // question then appears below it.
  EXPECT_EQ(row(16), "         [E]uropean (DD/MM/YY) or [A]merican (MM/DD/YY)?A");
  EXPECT_EQ(row(20), "         24 [H]our clock or AM/PM [F]ormat?");
}

TEST_F(InstallerTest, FirstTimeFlagChainsFromAnyLaterStep) {
  // [1], then Esc in step [2]: the flag stays set, so [3] runs on into [4]
  // and [4] into [5].
  keys("1").keys(ESC).keys("3ahcc ");
  ASSERT_FALSE(run());
  // After "3ah" no step number is typed: "cc " already goes to step [4], and the script runs out
  // at step [5]. Had the flag been cleared by Esc, the first "c" would have reached the menu.
  EXPECT_EQ(row(2), "         INSTALL SYSTEM FILES");
}

}  // namespace
}  // namespace orbinst::testing
