/*
 * Tests the configuration screen and the run-time directory screen by feeding typed keys to a
 * simulated machine and reading back its screen, its files and the shell's settings. When the keys
 * run out while a screen still waits, the run gives nullopt, which the drawing tests use to
 * inspect a screen in mid-use. The table tests build a new machine for each case, so neither
 * settings nor files carry over from one case to the next.
 */
#include <gtest/gtest.h>

#include "config/configuration_screen.h"
#include "config/wrapper_batch.h"
#include "errors/error_trap.h"
#include "platform/dos_error.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Colors;
using platform::Key;

const Key ENTER = Key::character(13);
const Key ESC = Key::character(27);

// Kept free of the test framework's base class, so that a table test can create one per case.
// ConfigurationScreenTest joins the two for the tests that need a single machine.
struct ConfigMachine : testing::ShellFixture {
  std::optional<Next> configuration() { return run([this] { return showConfigurationScreen(shell); }); }
  std::optional<Next> directory() { return run([this] { return setRunTimeDirectory(shell); }); }
  Colors colorsAt(int row, int column) const { return machine.video.at(row, column).colors; }
  Colors scheme(int fore, int back) const { return Colors::of(fore, back); }
};

class ConfigurationScreenTest : public ::testing::Test, public ConfigMachine {};

TEST_F(ConfigurationScreenTest, DrawsTitleFrameOptionsAndStatusRows) {
  shell.settings.dateFormat = "EUROPE";
  shell.settings.timeFormat = "AM/PM";
  shell.settings.mouseType = "MICROSOFT";
  EXPECT_EQ(configuration(), std::nullopt);  // waiting for a key

  EXPECT_EQ(machine.text(2, 19, 36), "*** ORBISEL CONFIGURATION SCREEN ***");
  EXPECT_EQ(machine.text(4, 3, 67), "Display Type: DFT Mouse: MICROSOFT Run Time Directory: C:\\ORB      ");
  // The 76 characters fill columns 3 to 78, the whole width inside the frame, so the blanks that
  // pad EUROPE and AM/PM are checked too.
  EXPECT_EQ(machine.text(5, 3, 76),
            "DOS: 6.22 Password Protection: OFF Date Format: EUROPE  Time Format: AM/PM  ");
  EXPECT_EQ(machine.text(7, 3, 75),
            "Password Service  Date    Time    Monitor   Color   Beep   DIrectory   Save");
  EXPECT_EQ(machine.text(24, 3, 62), "Select option by pressing appropriate letter. [Esc]-Main Menu.");
  for (int row : {1, 3, 6, 8, 23, 25}) EXPECT_EQ(machine.text(row, 3, 1), "─") << row;
  EXPECT_EQ(machine.text(25, 2, 1), "└");

  // Colours: fresh installation scheme 11/1, 14/1, 12/1, 15/1.
  struct Case {
    const char* what;
    int row, column;
    Colors expected;
  };
  // The columns follow from the texts above: the status line starts in column 3 and "Display Type:
  // " has 14 characters, so its value begins in column 17.
  const Case cases[] = {
      {"title", 2, 19, scheme(11, 1)},          {"frame", 12, 79, scheme(11, 1)},
      {"status name", 4, 3, scheme(15, 1)},     {"status value", 4, 17, scheme(12, 1)},
      {"protection status", 5, 34, scheme(12, 1)}, {"option letter P", 7, 3, scheme(11, 1)},
      {"option word", 7, 4, scheme(15, 1)},     {"option letter I", 7, 63, scheme(11, 1)},
      {"help line", 24, 3, scheme(14, 1)},      {"[Esc]", 24, 49, scheme(11, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(colorsAt(c.row, c.column), c.expected) << c.what;
  EXPECT_EQ(machine.text(5, 34, 3), "OFF");
  EXPECT_FALSE(machine.console.cursorVisible());
}

TEST(ConfigurationDispatch, LowerCaseLettersWorkAndOtherKeysOnlyRedraw) {
  struct Case {
    const char* typed;  // then Esc for the settings screens
    bool thenEsc;
    Place expected;
    int row, column;
    const char* shown;  // what the chosen screen left
  };
  const Case cases[] = {
      {"p", false, Place::PASSWORD_SERVICES, 7, 3, "Password Service"},
      {"xqp", false, Place::PASSWORD_SERVICES, 7, 3, "Password Service"},
      {"i", false, Place::SET_RUN_TIME_DIRECTORY, 7, 3, "Password Service"},
      {"d", true, Place::REDRAW_CONFIGURATION_SCREEN, 7, 25, "Type letter for Date Format:"},
      {"t", true, Place::REDRAW_CONFIGURATION_SCREEN, 7, 25, "Type letter for Time Format:"},
      {"m", true, Place::REDRAW_CONFIGURATION_SCREEN, 7, 8, "Select one of the following Display"},
      {"c", true, Place::REDRAW_CONFIGURATION_SCREEN, 7, 3, "Select colors for the following"},
      {"b", true, Place::REDRAW_CONFIGURATION_SCREEN, 7, 3, "Change the Sound used to alert you"},
      {"s", false, Place::MAIN_MENU, 11, 29, "Saving Changes..."},
  };
  for (const Case& c : cases) {
    ConfigMachine m;
    m.machine.type(c.typed);
    // These options open a screen that waits for a key of its own; without the Esc the run would
    // end in nullopt instead of a place.
    if (c.thenEsc) m.machine.key(ESC);
    const auto next = m.configuration();
    ASSERT_TRUE(next) << c.typed;
    EXPECT_EQ(next->place, c.expected) << c.typed;
    EXPECT_EQ(m.machine.text(c.row, c.column, static_cast<int>(std::string(c.shown).size())), c.shown)
        << c.typed;
    // A key left over would mean that the screen was left too early.
    EXPECT_TRUE(m.machine.keyboard.exhausted()) << c.typed;
  }
}

TEST(RunTimeDirectory, EnterOnAnEmptyFieldOrEscChangesNothing) {
  struct Case {
    const char* what;
    const char* typed;
    Key last;
  };
  // In the third case Tab has emptied the field, so Enter finds nothing to accept although a path
  // was typed.
  const Case cases[] = {{"Enter on an empty field", "", ENTER},
                        {"Esc after typing", "R:\\", ESC},
                        {"Tab blanks, then Enter", "R:\\\t", ENTER}};
  for (const Case& c : cases) {
    ConfigMachine m;
    m.machine.drive('R');
    m.machine.writeHostFile("C:\\ORB\\OM.BAT", "old\r\n");
    m.machine.type(c.typed).key(c.last);
    const auto next = m.directory();
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->place, Place::REDRAW_CONFIGURATION_SCREEN) << c.what;
    EXPECT_EQ(m.file("C:\\ORB\\OM.BAT"), "old\r\n") << c.what;
    EXPECT_EQ(m.shell.settings.runDirectory, "C:\\ORB") << c.what;
  }
}

TEST(RunTimeDirectory, AnExistingDirectoryRewritesTheWrapperBatch) {
  struct Case {
    const char* typed;
    const char* driveLine;
  };
  // Without a drive letter the fourth line is simply the first two characters.
  const Case cases[] = {{"R:\\", "R:"}, {"r:\\tmp", "r:"}, {"ORB", "OR"}};
  for (const Case& c : cases) {
    ConfigMachine m;
    // The second case types r:\tmp against a directory made as TMP: the check has to ignore case,
    // as DOS does, while the batch file and the setting keep the text as typed.
    std::filesystem::create_directories(m.machine.drive('R') / "TMP");
    m.machine.type(c.typed).key(ENTER);
    const auto next = m.directory();
    ASSERT_TRUE(next) << c.typed;
    EXPECT_EQ(next->place, Place::REDRAW_CONFIGURATION_SCREEN) << c.typed;
    EXPECT_EQ(m.file("C:\\ORB\\OM.BAT"), std::string("echo off\r\ncls\r\necho Loading Orbisel ...\r\n") +
                                             c.driveLine + "\r\ncd " + c.typed + "\r\norb\r\n")
        << c.typed;
    EXPECT_EQ(m.shell.settings.runDirectory, c.typed);
    // The flag is up during the check, as the test of a missing directory shows, and has to be
    // down again once the check succeeds.
    EXPECT_FALSE(m.shell.runDirectoryCheck);
    // The check leaves the current drive and makes the Orbisel directory
    // current again.
    EXPECT_EQ(m.machine.files->currentDrive(), 'C') << c.typed;
    EXPECT_EQ(m.machine.files->currentDirectory('C'), "C:\\ORB") << c.typed;
  }
}

TEST_F(ConfigurationScreenTest, WrapperBatchHasSixLines) {
  // The drive line is cut from the same text that cd gets in full, and the last line ends in CR LF
  // like the others.
  EXPECT_EQ(wrapperBatchText("R:\\"),
            "echo off\r\ncls\r\necho Loading Orbisel ...\r\nR:\r\ncd R:\\\r\norb\r\n");
}

TEST_F(ConfigurationScreenTest, AMissingDirectoryIsAPathErrorDuringTheCheck) {
  machine.drive('R');
  machine.writeHostFile("C:\\ORB\\OM.BAT", "old\r\n");
  machine.type("R:\\NOPE").key(ENTER);
  // The error has to leave the screen with the flag still set; the trap then works on that same
  // shell.
  try {
    directory();
    FAIL() << "no path error";
  } catch (const platform::DosError& error) {
    EXPECT_EQ(error.code(), platform::err::PATH_NOT_FOUND);
    EXPECT_TRUE(shell.runDirectoryCheck);
    // The trap asks again.
    machine.type("x");
    // The x answers "Any key to redo", and the trap leads back to the directory screen rather than
    // to the configuration screen.
    EXPECT_EQ(errorTrap(shell, error).place, Place::SET_RUN_TIME_DIRECTORY);
    EXPECT_EQ(machine.text(9, 9, 65), "Directory not found. Insert Floppy if necessary. Any key to redo.");
  }
  // The old file and setting show that nothing is stored before the check has passed.
  EXPECT_EQ(file("C:\\ORB\\OM.BAT"), "old\r\n");
  EXPECT_EQ(shell.settings.runDirectory, "C:\\ORB");
}

TEST_F(ConfigurationScreenTest, DirectoryScreenShowsTheFieldAndItsKeys) {
  shell.insertMode = true;
  machine.type("R:");
  EXPECT_EQ(directory(), std::nullopt);
  EXPECT_EQ(machine.text(7, 3, 53), "Enter the directory you wish the Orbisel to run from:");
  // The field begins in column 9 and shows its unused places as lines: 67 places end in column 75,
  // and after the two characters of R: the cursor stands in column 11.
  EXPECT_EQ(machine.text(9, 3, 12), "DIR:  R:────");
  EXPECT_EQ(machine.text(9, 75, 1), "─");  // 67 places
  // The display while insertMode is set, as it was before the run.
  EXPECT_EQ(machine.text(12, 45, 6), "ON/off");
  EXPECT_EQ(machine.text(22, 3, 72),
            "RAM Disk & THE PHYSICAL ORBISEL DIRECTORY MUST BE IN THE PATH STATEMENT!");
  EXPECT_EQ(colorsAt(11, 24), scheme(11, 1));  // [Backspace]
  EXPECT_EQ(machine.console.row(), 9);
  EXPECT_EQ(machine.console.column(), 11);
}

}  // namespace
}  // namespace orb
