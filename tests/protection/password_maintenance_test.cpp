/*
 * Drives the password maintenance menu with queued keys and checks the screen, speaker, clock and
 * disk of a simulated machine. A test sets up files and keys first, then calls menu(), which gives
 * a Next once Esc has left the menu, or nullopt when the keys run out while the code still waits
 * for one. A test that wants to see a message or an open entry therefore leaves out the key that
 * would end it. Table tests build new machines per case, so no password, log or screen passes from
 * one case to the next.
 */
#include <gtest/gtest.h>

#include "core/password_file.h"
#include "protection/password_maintenance.h"
#include "protection/violation_log.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Colors;
using platform::Key;
namespace scan = platform::scan;

const Key ENTER = Key::character(13);
const Key ESC = Key::character(27);
Key ext(std::uint8_t code) { return Key::extended(code); }

const char* const PW_FILE = "C:\\ORB\\pw.orb";
const char* const LOG_FILE = "C:\\ORB\\pwlog.orb";
const char* const EXPORT_FILE = "C:\\ORB\\PASSWORD.LOG";
// The simulated clock's start time in the form a log entry ends with. The entry texts such as
// PASSWORD_CHANGE stop just before the date, so text + WHEN is one whole log line, provided the
// clock has not moved on.
const std::string WHEN = "03-15-1988 at 14:02:09.\r\n";

// Kept apart from the gtest class so that a plain TEST can build several machines, one or two per
// table case, while TEST_F tests inherit the same helpers.
struct MaintenanceMachine : testing::ShellFixture {
  MaintenanceMachine() {
    // The shell runs from its own directory, where the file search finds
    // its files.
    machine.files->changeDirectory("C:\\ORB");
  }
  std::optional<Next> menu() { return run([this] { return passwordMaintenanceMenu(shell); }); }
  // A missing log reads as "", the same as an empty one; tests that need the difference also call
  // exists().
  std::string log() { return exists(LOG_FILE) ? file(LOG_FILE) : ""; }
  // The record is taken from the first 29 characters of the file. Its flag is 'X' when the next
  // start is to have protection on and 'Y' when it is to be off.
  char storedFlag() { return decodePasswordRecord(file(PW_FILE).substr(0, 29)).flag; }
  Colors colorsAt(int row, int column) const { return machine.video.at(row, column).colors; }
  // The attributes go on after the content, so the review meets a read-only, hidden log and has to
  // cope with both.
  void writeLog(const std::string& content) {
    machine.writeHostFile(LOG_FILE, content);
    machine.files->setAttributes(LOG_FILE, platform::attr::READ_ONLY | platform::attr::HIDDEN);
  }
};

class PasswordMaintenanceTest : public ::testing::Test, public MaintenanceMachine {};

TEST_F(PasswordMaintenanceTest, MenuShowsTheOptionsAndEscReturns) {
  // "q" belongs to no option and is passed over; Esc then leaves the menu.
  machine.type("q").key(ESC);
  const auto next = menu();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::REDRAW_CONFIGURATION_SCREEN);
  EXPECT_EQ(machine.text(7, 3, 67), "Select one of the following Password Maintenance Options, please...");
  const char* items[] = {"Activate  Password  Protection", "Deactivate Password Protection",
                         "Change old/Enter new  Password", "Review Access / Violations Log",
                         "Selective  Password Protection"};
  // The options stand on every second row from 9, so i = 4 is row 17. The first letter, in column
  // 25, is the key to press and has its own colour; the text goes on in another from column 26.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(machine.text(9 + 2 * i, 25, 30), items[i]);
    EXPECT_EQ(colorsAt(9 + 2 * i, 25), Colors::of(11, 1)) << items[i];
    EXPECT_EQ(colorsAt(9 + 2 * i, 26), Colors::of(15, 1)) << items[i];
  }
  EXPECT_EQ(machine.text(24, 3, 63), "Choose with first letter. [Esc] - Return to Configuration Menu.");
  // Column 29 is the opening bracket of [Esc]: the text starts in column 3, and 25 characters and
  // a blank come before the bracket.
  EXPECT_EQ(colorsAt(24, 29), Colors::of(11, 1));
}

TEST(PasswordProtection, WithoutAPasswordOnlyTheMessage) {
  struct Case {
    const char* key;
    const char* line19;
    const char* line21;
  };
  const Case cases[] = {
      {"a", "No Password has been specified. Do so now if you wish to activate password",
       "protection. Press any key to continue."},
      {"D", "No Password has been specified. Password Protection can thus not be",
       "deactivated. Press any key to continue."},
  };
  // Two machines per case: the first stops on the message to read it, the second answers it to see
  // what is left behind. The small "a" and the capital "D" show that the case of the letter does
  // not matter.
  for (const Case& c : cases) {
    MaintenanceMachine m;
    m.machine.type(c.key);
    EXPECT_EQ(m.menu(), std::nullopt);  // waiting on the message
    EXPECT_EQ(m.machine.text(19, 3, static_cast<int>(std::string(c.line19).size())), c.line19);
    EXPECT_EQ(m.machine.text(21, 3, static_cast<int>(std::string(c.line21).size())), c.line21);
    EXPECT_EQ(m.machine.speaker.calls.size(), 1U) << c.key;

    MaintenanceMachine after;
    // "x" answers the message and Esc then leaves the menu. Without the "x", Esc would be taken as
    // the answer and the menu would still be waiting.
    after.machine.type(c.key).type("x").key(ESC);
    ASSERT_TRUE(after.menu()) << c.key;
    EXPECT_EQ(after.machine.text(19, 3, 76), std::string(76, ' ')) << c.key;
    EXPECT_EQ(after.machine.text(21, 3, 76), std::string(76, ' ')) << c.key;
    EXPECT_FALSE(after.exists(PW_FILE)) << c.key;
    EXPECT_EQ(after.shell.password.protectionStatus, "OFF") << c.key;
    EXPECT_EQ(after.shell.password.flagLetter, "") << c.key;
  }
}

TEST(PasswordProtection, ActivateAndDeactivateStoreTheFlagAndShowTheStatus) {
  struct Case {
    bool startOn;
    const char* key;
    const char* status;
    char flag;
  };
  // The last case activates protection that is already on, which still stores 'X'. " ON" has a
  // leading blank to be as wide as "OFF", so either one fully covers the other in columns 34 to
  // 36.
  const Case cases[] = {{false, "A", " ON", 'X'}, {true, "d", "OFF", 'Y'}, {true, "a", " ON", 'X'}};
  for (const Case& c : cases) {
    MaintenanceMachine m;
    m.setPassword("SECRT", c.startOn);
    m.machine.type(c.key).key(ESC);
    // Read before menu() runs, so the difference below is the whole simulated time spent in the
    // menu.
    const platform::DateTime before = m.machine.clock.now();
    m.menu();
    EXPECT_EQ(m.shell.password.protectionStatus, c.status) << c.key;
    EXPECT_EQ(m.storedFlag(), c.flag) << c.key;
    EXPECT_EQ(m.machine.text(5, 34, 3), c.status) << c.key;
    EXPECT_EQ(m.colorsAt(5, 34), Colors::of(12, 1)) << c.key;
    // The item stays highlighted for a second.
    EXPECT_EQ(m.machine.clock.now().secondsSinceMidnight() - before.secondsSinceMidnight(), 1) << c.key;
    // Storing the flag must leave the password itself alone, and it is no change of password, so
    // nothing is logged.
    EXPECT_TRUE(passwordMatches(m.shell.password, "SECRT")) << c.key;
    EXPECT_EQ(m.log(), "") << c.key;
  }
}

TEST_F(PasswordMaintenanceTest, ChangeWithoutAPasswordLogsAndStoresWithProtectionOnNextStart) {
  shell.settings.alertFrequency = 440;
  // The entry ends by itself on the fifth character, without Enter, so the Esc goes to the menu
  // and does not cancel. The small letters are raised: "ab1c2" is matched below as "AB1C2".
  machine.type("c").type("ab1c2").key(ESC);
  const auto next = menu();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::REDRAW_CONFIGURATION_SCREEN);
  EXPECT_EQ(log(), PASSWORD_CHANGE + WHEN);
  // File and memory differ on purpose here: the stored flag turns protection on at the next start,
  // while the running shell stays "OFF".
  EXPECT_EQ(storedFlag(), 'X');
  EXPECT_EQ(shell.password.protectionStatus, "OFF");
  // The new password holds at once.
  EXPECT_TRUE(passwordMatches(shell.password, "AB1C2"));
  // The password must not stand in the file as plain text.
  EXPECT_EQ(file(PW_FILE).find("AB1C2"), std::string::npos);

  // The next start has protection on.
  testing::ShellFixture next_start;
  // Nothing but the password file crosses to the second machine, so its status and password can
  // come from the stored record alone. The directory has to be set before loading, since the file
  // is searched for from there.
  next_start.machine.writeHostFile(PW_FILE, file(PW_FILE));
  next_start.machine.files->changeDirectory("C:\\ORB");
  loadPasswordFile(next_start.shell);
  EXPECT_EQ(next_start.shell.password.protectionStatus, " ON");
  EXPECT_TRUE(passwordMatches(next_start.shell.password, "AB1C2"));
}

TEST_F(PasswordMaintenanceTest, DeactivateThenChangeKeepsTheOffFlag) {
  setPassword("SECRT", true);
  // "d" stores 'Y' and the change after it has to carry that flag over. A first password, with
  // none set before, stores 'X' instead.
  machine.type("d").type("c").type("NEWPW").key(ESC);
  menu();
  EXPECT_EQ(storedFlag(), 'Y');
  EXPECT_TRUE(passwordMatches(shell.password, "NEWPW"));
  EXPECT_FALSE(passwordMatches(shell.password, "SECRT"));
}

TEST_F(PasswordMaintenanceTest, EscDuringTheEntryKeepsTheOldPasswordAndLogsNothing) {
  setPassword("SECRT", false);
  // The first Esc cancels the entry after three of five characters; the second leaves the menu.
  machine.type("c").type("ABC").key(ESC).key(ESC);
  const auto next = menu();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::REDRAW_CONFIGURATION_SCREEN);
  EXPECT_EQ(log(), "");
  // Setting the password in the fixture writes no file, so a file here could come only from the
  // cancelled entry.
  EXPECT_FALSE(exists(PW_FILE));
  EXPECT_TRUE(passwordMatches(shell.password, "SECRT"));
}

TEST(PasswordChange, TheNewPasswordTakesOnlyLettersAndDigitsAndIsNeverShown) {
  // Blanks, signs, extended keys and Enter are dropped without a sound.
  auto typeEntry = [](MaintenanceMachine& m) {
    // Of these keys a, b, c and d count, which is four of five, so the entry is still open when
    // the keys run out.
    m.machine.type("c").type("a-b c").key(ext(scan::F1)).key(ENTER).type("d");
  };
  MaintenanceMachine typing;
  typeEntry(typing);
  EXPECT_EQ(typing.menu(), std::nullopt);
  EXPECT_EQ(typing.machine.text(19, 32, 17), "Password :  ****.");
  // The prompt starts in column 32 and its twelve leading characters put the five places in
  // columns 44 to 48. Four are filled, and their stars are drawn in colour 0 on 0, so even the
  // number of characters typed cannot be seen.
  for (int column = 44; column <= 47; ++column)
    EXPECT_EQ(typing.colorsAt(19, column), Colors::of(0, 0)) << column;
  EXPECT_EQ(typing.machine.speaker.calls.size(), 0U);

  // The "F" after the fifth character is a menu key, ignored there.
  MaintenanceMachine done;
  typeEntry(done);
  // "e" is the fifth character and closes the entry, which also blanks the prompt.
  done.machine.type("eF");
  EXPECT_EQ(done.menu(), std::nullopt);
  EXPECT_TRUE(passwordMatches(done.shell.password, "ABCDE"));
  EXPECT_EQ(done.machine.text(19, 3, 76), std::string(76, ' '));
}

TEST_F(PasswordMaintenanceTest, ChangeShowsThePromptWhileTheItemStaysHighlighted) {
  machine.type("c").type("AB");
  EXPECT_EQ(menu(), std::nullopt);
  // Row 13 is the third option, 9 + 2 * 2. Colour 12 in place of 11 on its first letter shows the
  // highlight.
  EXPECT_EQ(colorsAt(13, 25), Colors::of(12, 1));
  EXPECT_EQ(machine.text(21, 3, 71), "Enter new Password using letters and numbers. Press [Escape] to cancel.");
  // Columns 30 and 50 lie two places outside the prompt, which runs from column 32 to 48.
  EXPECT_EQ(machine.video.at(19, 30).ch, 0x10);
  EXPECT_TRUE(colorsAt(19, 50).blink);
  EXPECT_EQ(machine.text(19, 44, 5), "**...");
}

TEST(ViolationReview, ScrollShowsOneLinePerKey) {
  const std::string lines[] = {"Unauthorized Access Attempted on 03-15-1988 at 14:02:09.",
                               "Password Change / Entry occured on 03-16-1988 at 09:00:00.",
                               "Unauthorized Password Maintenance Attempted on 03-17-1988 at 10:11:12."};
  const std::string content = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n";
  const std::string done = "No or No More Access/Violation Log Entries found. Any key to return.";
  // Alt-V shows the first entry at once, so the number of further keys is the index of the line on
  // screen: 0 to 2 are entries, and 3 is the closing message.
  for (int keys = 0; keys <= 3; ++keys) {
    MaintenanceMachine m;
    m.writeLog(content);
    m.machine.type("r").type("x").key(ext(scan::ALT_V));  // x is ignored here
    for (int k = 0; k < keys; ++k) m.machine.type(" ");
    EXPECT_EQ(m.menu(), std::nullopt);
    const std::string expected = keys < 3 ? lines[keys] : done;
    // The padding to 76 catches remains of a longer line before it: the third entry has 70
    // characters and the closing message 68, so two would be left over if the row were not
    // cleared.
    EXPECT_EQ(m.machine.text(19, 3, 76), expected + std::string(76 - expected.size(), ' ')) << keys;
    EXPECT_EQ(m.file(LOG_FILE), content);
  }
  // A fourth key returns to the menu; the log is as it was, hidden again.
  MaintenanceMachine m;
  m.writeLog(content);
  // "1" and "2" bring the second and third entries, "3" the closing message, and "4" goes back to
  // the menu, where Esc leaves.
  m.machine.type("r").key(ext(scan::ALT_V)).type("1234").key(ESC);
  const auto next = m.menu();
  ASSERT_TRUE(next);
  EXPECT_EQ(m.file(LOG_FILE), content);
  EXPECT_EQ(m.machine.files->attributes(LOG_FILE) & platform::attr::READ_ONLY, platform::attr::READ_ONLY);
  EXPECT_EQ(m.machine.text(19, 3, 76), std::string(76, ' '));
}

TEST_F(PasswordMaintenanceTest, ExportWritesPasswordLogAndEmptiesTheLog) {
  const std::string content = "Unauthorized Access Attempted on 03-15-1988 at 14:02:09.\r\n"
                              "Password Change / Entry occured on 03-16-1988 at 09:00:00.\r\n";
  writeLog(content);
  machine.type("r").key(ESC).key(ext(scan::ALT_F)).type("x");
  machine.type("r").key(ext(scan::ALT_F));
  EXPECT_EQ(menu(), std::nullopt);  // on the message of the second export
  // The second export finds no log and must not replace the first one's file with an empty one.
  EXPECT_EQ(file(EXPORT_FILE), content);
  EXPECT_FALSE(exists(LOG_FILE));
  EXPECT_EQ(machine.text(19, 3, 68), "No or No More Access/Violation Log Entries found. Any key to return.");

  // The next entry starts a new log; an export replaces the old one.
  appendViolationEntry(shell, PASSWORD_CHANGE);
  machine.type("x").type("r").key(ext(scan::ALT_F)).type("x").key(ESC);
  menu();
  EXPECT_EQ(file(EXPORT_FILE), PASSWORD_CHANGE + WHEN);
}

// A missing log gives the same message as the end of a scroll, and looking for it must create
// neither the log nor an export.
TEST_F(PasswordMaintenanceTest, ReviewWithoutALogShowsOnlyTheMessage) {
  machine.type("r").key(ext(scan::ALT_V));
  EXPECT_EQ(menu(), std::nullopt);
  EXPECT_EQ(machine.text(19, 3, 68), "No or No More Access/Violation Log Entries found. Any key to return.");
  EXPECT_EQ(machine.text(21, 3, 76), std::string(76, ' '));
  EXPECT_FALSE(exists(LOG_FILE));
  EXPECT_FALSE(exists(EXPORT_FILE));
}

TEST(SelectiveProtection, UpAndDownWrapAndSpaceToggles) {
  // shown is the position number the line ends on. status has the full 18 characters: "Free
  // Access" is padded with seven blanks so that it covers "Password Protected".
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int shown;
    const char* status;
  };
  const Key UP = ext(scan::UP), DOWN = ext(scan::DOWN), SPACE = Key::character(' ');
  const Case cases[] = {
      {"start", {}, 1, "Password Protected"},
      {"Up on 1", {UP}, 34, "Password Protected"},
      {"Down on 34", {UP, DOWN}, 1, "Password Protected"},
      {"Down", {DOWN, DOWN}, 3, "Free Access       "},
      {"Space", {SPACE}, 1, "Free Access       "},
      {"Space twice", {SPACE, SPACE}, 1, "Password Protected"},
      {"Space on 34", {UP, SPACE, ext(scan::LEFT)}, 34, "Free Access       "},
  };
  for (const Case& c : cases) {
    MaintenanceMachine m;
    // "#" marks a protected position and "" a free one. Position 3 starts free, so the "Down" case
    // sees "Free Access" without a Space.
    m.setPosition(1, "Word", "C:\\WP", "WP", "#");
    m.setPosition(3, "Calc", "C:\\CALC", "calc", "");
    m.setPosition(34, "Last", "C:\\", "last", "#");
    m.machine.type("s");
    for (const Key& k : c.keys) m.machine.key(k);
    EXPECT_EQ(m.menu(), std::nullopt) << c.what;
    const std::string title = m.shell.positions[static_cast<std::size_t>(c.shown)].title;
    // The number takes two places, then come two blanks and the title padded to 21, 25 in all:
    // position 1 reads " 1  Word" and position 34 "34  Last". The padding needs titles of at most
    // 21 characters, as the subtraction is unsigned.
    EXPECT_EQ(m.machine.text(21, 3, 25), (c.shown < 10 ? " " : "") + std::to_string(c.shown) + "  " +
                                             title + std::string(21 - title.size(), ' '))
        << c.what;
    EXPECT_EQ(m.machine.text(21, 40, 18), c.status) << c.what;
    EXPECT_EQ(m.shell.positions[static_cast<std::size_t>(c.shown)].protectionMark,
              std::string(c.status) == "Password Protected" ? "#" : "")
        << c.what;
  }
}

TEST_F(PasswordMaintenanceTest, SelectiveEnterReturnsToTheMenuWithTheMarksInMemory) {
  // Down moves to position 2, Space frees it, and Enter goes back to the menu, which the last Esc
  // leaves.
  machine.type("s").key(ext(scan::DOWN)).type(" ").key(ENTER).key(ESC);
  const auto next = menu();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::REDRAW_CONFIGURATION_SCREEN);
  EXPECT_EQ(shell.positions[2].protectionMark, "");
  EXPECT_EQ(shell.positions[1].protectionMark, "#");
  // The toggled mark is in memory only: it neither counts as an unsaved change nor writes the data
  // file.
  EXPECT_FALSE(shell.unsavedChanges);
  EXPECT_FALSE(exists("C:\\ORB\\ORB.DAT"));
  EXPECT_EQ(machine.text(21, 3, 76), std::string(76, ' '));
  EXPECT_EQ(machine.text(24, 3, 63), "Choose with first letter. [Esc] - Return to Configuration Menu.");
}

}  // namespace
}  // namespace orb
