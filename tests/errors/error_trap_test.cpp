/*
 * Checks how a DOS error turns into a message, a column and a place to resume, first through
 * trapMessage alone and then through errorTrap on a simulated machine. The fixture tests queue
 * keys, call the trap inside run, then read the screen, the shell and the returned Next. Where a
 * test queues no key, the trap is left waiting and its message can still be read, since a key
 * would blank row 24. State kept in shell, such as runDirectoryCheck, decides where the same error
 * code leads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/launch.h"
#include "core/shell_loop.h"
#include "errors/error_trap.h"
#include "maintenance/setup_save.h"
#include "platform/dos_error.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::DosError;
namespace err = platform::err;

TEST(TrapMessage, EachCodeHasItsMessageColumnAndResumePlace) {
  struct Case {
    int code;
    const char* text;
    int column;
    Place resume;
  };
  const Case cases[] = {
      {err::FILE_NOT_FOUND, "File C:\\ORB\\7submnu.dat not found. Any key to return.", 20, Place::RELOAD_DATA_FILE},
      {err::PRINTER_NOT_READY, "Printer is not ready. Any key to retry.", 19, Place::MAIN_MENU},
      {err::OUT_OF_PAPER, "Printer is out of paper. Any key to retry.", 18, Place::MAIN_MENU},
      {err::DEVICE_IO_ERROR, "Device I/O error occured. Any key to return.", 17, Place::MAIN_MENU},
      {err::DISK_FULL, "Disk drive is full. Delete or move files. Any key to return.", 13, Place::MAIN_MENU},
      {err::DISK_MEDIA_ERROR, "Physical problem with disk. Any key to return.", 15, Place::MAIN_MENU},
      {err::PERMISSION_DENIED, "Write protected Disk. Any key to return.", 19, Place::MAIN_MENU},
      {err::DISK_NOT_READY, "Disk is not ready. Check drive. Any key to return.", 14, Place::MAIN_MENU},
      {err::TOO_MANY_FILES, "Too many files in directory. Delete or move files. Any key to return.", 4, Place::MAIN_MENU},
      {err::PATH_NOT_FOUND, "Path/File error ( 76 ). File is C:\\ORB\\7submnu.dat . Any key to return.", 4, Place::MAIN_MENU},
      {err::PATH_FILE_ACCESS_ERROR, "Path/File error ( 75 ). File is C:\\ORB\\7submnu.dat . Any key to return.", 4, Place::MAIN_MENU},
      {err::INPUT_PAST_END, "Error  62  occured. Note code and contact author. Any key to return.", 3, Place::MAIN_MENU},
  };
  for (const auto& c : cases) {
    const TrapMessage m = trapMessage(DosError(c.code, "C:\\ORB\\7submnu.dat"), false);
    EXPECT_EQ(m.text, c.text) << c.code;
    EXPECT_EQ(m.column, c.column) << c.code;
    EXPECT_EQ(m.resume, c.resume) << c.code;
  }
  // With true as the second argument the two printer errors resume at PRINT_OUT_SCREEN; the table
  // above passes false and gets MAIN_MENU for the same codes.
  EXPECT_EQ(trapMessage(DosError(err::PRINTER_NOT_READY), true).resume, Place::PRINT_OUT_SCREEN);
  EXPECT_EQ(trapMessage(DosError(err::OUT_OF_PAPER), true).resume, Place::PRINT_OUT_SCREEN);
}

class ErrorTrapTest : public ::testing::Test, public testing::ShellFixture {};

TEST_F(ErrorTrapTest, ShowsTheMessageOnRow24WaitsAKeyAndBlanksIt) {
  machine.type("x");
  auto next = run([&] { return errorTrap(shell, DosError(err::PERMISSION_DENIED, "C:\\ORB\\ORB.DAT")); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_EQ(machine.speaker.calls.size(), 1u);
  EXPECT_EQ(machine.keyboard.keysRead(), 1);
  // The message itself covers columns 19 to 58; the check takes all 76 cells from column 3 to 78,
  // so nothing may be left beside it either.
  EXPECT_EQ(machine.text(24, 3, 76), std::string(76, ' '));  // blanked after the key
}

TEST_F(ErrorTrapTest, TheGeneralMessageShowsTheCodeInTheOtherColours) {
  run([&] { return errorTrap(shell, DosError(err::INPUT_PAST_END, "C:\\ORB\\ORB.DAT")); });
  EXPECT_EQ(machine.text(24, 3, 68), "Error  62  occured. Note code and contact author. Any key to return.");
  const auto& c = shell.settings.activeColors;
  EXPECT_EQ(machine.video.at(24, 3).colors.fore, c.highFore);
  // The text starts at column 3, so column 10 holds the 6 of 62, after five letters and two
  // blanks.
  EXPECT_EQ(machine.video.at(24, 10).colors.fore, c.otherFore);
}

TEST_F(ErrorTrapTest, BeforeTheColoursAreChosenTheMessageIsBrightWhiteOnBlue) {
  shell.settings.activeColors = {};
  run([&] { return errorTrap(shell, DosError(err::DISK_NOT_READY, "A:\\X")); });
  const auto cell = machine.video.at(24, 14);
  EXPECT_EQ(cell.ch, 'D');
  EXPECT_EQ(cell.colors.fore, 15);
  EXPECT_EQ(cell.colors.back, 1);
  // The menu it resumes at is readable in every pair.
  const ColorScheme& c = shell.settings.activeColors;
  // c refers to the scheme as the trap leaves it. No key is queued, so the trap has to replace the
  // emptied colours before it waits; a pair of equal colours would hide its text.
  for (auto [fore, back] : {std::pair{c.borderFore, c.borderBack}, {c.otherFore, c.otherBack},
                            {c.highFore, c.highBack}, {c.normFore, c.normBack}})
    EXPECT_NE(fore, back);
}

// runDirectoryCheck turns PATH_NOT_FOUND into a new directory question, with its own message on
// row 9, and the trap clears it so that it serves one error.
TEST_F(ErrorTrapTest, ADirectoryCheckAsksAgain) {
  shell.runDirectoryCheck = true;
  machine.type("x");
  auto next = run([&] { return errorTrap(shell, DosError(err::PATH_NOT_FOUND, "R:\\")); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::SET_RUN_TIME_DIRECTORY);
  EXPECT_FALSE(shell.runDirectoryCheck);
  EXPECT_EQ(machine.text(9, 9, 65), "Directory not found. Insert Floppy if necessary. Any key to redo.");
}

TEST_F(ErrorTrapTest, AnotherErrorDuringTheCheckEndsTheCheck) {
  shell.runDirectoryCheck = true;
  machine.type("xy");
  auto first = run([&] { return errorTrap(shell, DosError(err::DISK_NOT_READY, "R:\\")); });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->place, Place::MAIN_MENU);
  EXPECT_FALSE(shell.runDirectoryCheck);
  // The same code that asked again in the test above now leads to the main menu, because the first
  // error has cleared the flag.
  auto later = run([&] { return errorTrap(shell, DosError(err::PATH_NOT_FOUND, "C:\\X\\Y")); });
  ASSERT_TRUE(later);
  EXPECT_EQ(later->place, Place::MAIN_MENU);
}

TEST_F(ErrorTrapTest, AnUnplayableAlertDoesNotStopTheTrap) {
  shell.settings.alertFrequency = 10;
  machine.type("x");
  // A failure of the alert inside the trap must neither escape nor replace the disk error being
  // handled.
  auto next = run([&] { return errorTrap(shell, DosError(err::DISK_FULL)); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
}

TEST_F(ErrorTrapTest, AWriteProtectedSaveKeepsTheMemoryAndTheOldFile) {
  machine.writeHostFile("C:\\ORB\\ORB.DAT", "old");
  platform::HardwareDescription hw;
  hw.writeProtected = "C";
  machine.setHardware(hw);
  setPosition(5, "Changed", "C:\\X", "x");
  shell.unsavedChanges = true;
  machine.type("x");
  auto next = run([&] {
    // The save and its handler share one run, so the queued x answers the trap's key wait. The
    // code is checked in the handler alone; a save that went through would show in the file's
    // content below.
    try {
      return saveNewSetup(shell);
    } catch (const DosError& e) {
      EXPECT_EQ(e.code(), err::PERMISSION_DENIED);
      return errorTrap(shell, e);
    }
  });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_EQ(file("C:\\ORB\\ORB.DAT"), "old");
  EXPECT_EQ(shell.positions[5].title, "Changed");
  EXPECT_TRUE(shell.unsavedChanges);
}

}  // namespace
}  // namespace orb
