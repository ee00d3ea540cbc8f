/*
 * Checks the log of password violations, the lock-out and the clearance that leads to it.
 * clearPasswordServices() takes five-character entries; a first wrong one is logged and gives
 * another try, and a second ends in lockOut(), which shows the warning, writes its own entry and
 * gives Place::LOCKED_OUT. Disk faults set on the simulated machine show that a log that cannot be
 * written brings up a message but changes nothing in this path.
 */
#include <gtest/gtest.h>

#include <functional>

#include "protection/lock_out.h"
#include "protection/violation_log.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

class ProtectionTest : public ::testing::Test, public testing::ShellFixture {
 protected:
  std::string violations() { return exists("C:\\ORB\\pwlog.orb") ? file("C:\\ORB\\pwlog.orb") : ""; }
};

TEST_F(ProtectionTest, EntriesCarryTheDosDateWhateverTheConfiguredFormat) {
  shell.settings.dateFormat = "EUROPE";
  shell.settings.timeFormat = "AM/PM";
  appendViolationEntry(shell, PASSWORD_CHANGE);
  // An hour takes 14:02:09 to 15:02:09. The second entry has to keep the 24-hour form although the
  // settings ask for AM/PM, and has to follow the first one in the file.
  machine.clock.advanceSeconds(3600);
  appendViolationEntry(shell, UNAUTHORIZED_MAINTENANCE);
  EXPECT_EQ(violations(),
            "Password Change / Entry occured on 03-15-1988 at 14:02:09.\r\n"
            "Unauthorized Password Maintenance Attempted on 03-15-1988 at 15:02:09.\r\n");
  EXPECT_TRUE(machine.files->attributes("C:\\ORB\\pwlog.orb") & platform::attr::READ_ONLY);
}

TEST_F(ProtectionTest, LockOutLogsAndShowsTheBlinkingWarning) {
  const Next next = lockOut(shell);
  EXPECT_EQ(next.place, Place::LOCKED_OUT);
  EXPECT_EQ(violations(), "Unauthorized Access Attempted on 03-15-1988 at 14:02:09.\r\n");
  EXPECT_EQ(machine.text(23, 5, 70),
            "System is locked. Do NOT attempt any further action. System is locked.");
  // The large letters blink in the other colours.
  bool blinking = false;
  // Blank cells are passed over, so an empty area would satisfy this loop; the blinking flag
  // proves that at least one letter cell was drawn.
  for (int r = 10; r <= 14; ++r)
    for (int c = 5; c <= 77; ++c) {
      const auto& cell = machine.video.at(r, c);
      if (cell.ch != ' ') {
        blinking = true;
        EXPECT_TRUE(cell.colors.blink);
        EXPECT_EQ(cell.colors.fore, shell.settings.activeColors.otherFore);
      }
    }
  EXPECT_TRUE(blinking);
}

// Locked first, then logged: a disk that refuses the log must not hand the
// guesser back to the main menu for three more tries.
TEST_F(ProtectionTest, TheLockOutHoldsWhenTheLogCannotBeWritten) {
  struct Case {
    const char* what;
    std::function<void(ProtectionTest&)> breakDisk;
    std::string message;
  };
  // The order matters: cases[1], the full disk, is used again after the loop for its message.
  const Case cases[] = {
      {"write-protected",
       [](ProtectionTest& t) {
         platform::HardwareDescription hw;
         hw.writeProtected = "C";
         t.machine.setHardware(hw);
       },
       "Write protected Disk. Any key to return."},
      {"full", [](ProtectionTest& t) { t.machine.faults.arm({platform::FileFault::Step::WRITE, ENOSPC, 4, ""}); },
       "Disk drive is full. Delete or move files. Any key to return."},
      {"not ready", [](ProtectionTest& t) { t.machine.faults.arm({platform::FileFault::Step::CREATE, ENODEV, 0, ""}); },
       "Disk is not ready. Check drive. Any key to return."},
  };
  for (const auto& c : cases) {
    ProtectionTest& t = *this;
    // The cases share one machine, so the disk is mended before the next fault is set. Otherwise
    // the write protection of the first case would hide the faults of the later ones.
    t.machine.setHardware({});
    t.machine.faults.clear();
    c.breakDisk(t);
    t.machine.type("x");  // the key the message waits for
    auto next = run([&] { return lockOut(shell); });
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->place, Place::LOCKED_OUT) << c.what;
    // A failed write leaves no part of an entry behind, and the lock-out and its warning stand all
    // the same.
    EXPECT_EQ(violations(), "") << c.what;
    EXPECT_EQ(machine.text(23, 5, 70),
              "System is locked. Do NOT attempt any further action. System is locked.")
        << c.what;
  }
  // The message shows until its key.
  machine.faults.clear();
  machine.faults.arm({platform::FileFault::Step::WRITE, ENOSPC, 0, ""});
  // No key is queued this time, so run() stops inside the message and gives no result, with the
  // message still on row 24.
  EXPECT_FALSE(run([&] { return lockOut(shell); }));
  EXPECT_NE(machine.row(24).find(cases[1].message), std::string::npos) << machine.row(24);
}

// A refused write of the first failure's entry does not end the clearance:
// its count goes on to the lock-out.
TEST_F(ProtectionTest, ClearanceCountsOnWhenItsLogCannotBeWritten) {
  setPassword("SECRT", false);
  machine.faults.arm({platform::FileFault::Step::WRITE, ENOSPC, 0, ""});
  // Compared with the "two wrong" case further down, there is one more "x" after either wrong
  // password: the key that the disk message waits for.
  machine.type("WRONG" "x" "x" "AGAIN" "x");
  // Two kinds of nullopt would meet here: clearance granted, and run() out of keys. Place::END
  // stands for the first, so an empty result can only mean that the code still waits for a key.
  auto result = run([&] { return clearPasswordServices(shell).value_or(Next::to(Place::END)); });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->place, Place::LOCKED_OUT);
}

TEST_F(ProtectionTest, ClearanceWithoutAPasswordPassesAtOnce) {
  auto result = run([&] { return clearPasswordServices(shell).value_or(Next::to(Place::END)); });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->place, Place::END);  // nullopt: cleared
  // Without a password there is nothing to ask for, so not a single key is read.
  EXPECT_EQ(machine.keyboard.keysRead(), 0);
  EXPECT_EQ(violations(), "");
}

TEST_F(ProtectionTest, ClearanceCountsTwoFailuresPerVisit) {
  struct Case {
    const char* what;
    std::string typed;
    bool locked;
    std::vector<std::string> log;
  };
  // The "x" answers the message about the wrong entry. The second failure gives no maintenance
  // entry of its own; it is logged by the lock-out as an unauthorized access, so two failures make
  // two different lines.
  const Case cases[] = {
      {"right", "SECRT", false, {}},
      {"one wrong, then right", "WRONG" "x" "SECRT", false, {UNAUTHORIZED_MAINTENANCE}},
      {"two wrong", "WRONG" "x" "AGAIN", true, {UNAUTHORIZED_MAINTENANCE, UNAUTHORIZED_ACCESS}},
  };
  for (const auto& c : cases) {
    // A new fixture per case starts with an empty log and no failures.
    testing::ShellFixture f;
    f.setPassword("SECRT", false);
    f.machine.type(c.typed);
    auto result = f.run([&] { return clearPasswordServices(f.shell).value_or(Next::to(Place::END)); });
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->place, c.locked ? Place::LOCKED_OUT : Place::END) << c.what;
    const std::string log = f.exists("C:\\ORB\\pwlog.orb") ? f.file("C:\\ORB\\pwlog.orb") : "";
    std::string expected;
    for (const auto& e : c.log) expected += e + "03-15-1988 at 14:02:09.\r\n";
    EXPECT_EQ(log, expected) << c.what;
  }
}

TEST_F(ProtectionTest, EveryKeyCountsInTheClearanceEntry) {
  setPassword("SECRT", false);
  // Esc, Enter and an extended key (two characters) are part of the entry.
  machine.key(platform::Key::character(27)).key(platform::Key::character(13));
  // Esc and Enter count one each, F1 two and "A" one: five characters, which completes the entry.
  // The message then waits for a key that never comes, so the result of run() is of no use here.
  machine.key(platform::Key::extended(platform::scan::F1)).type("A");
  run([&] { return clearPasswordServices(shell).value_or(Next::to(Place::END)); });
  EXPECT_EQ(machine.text(21, 3, 64), "Incorrect Password was entered for clearance. Any key to return.");
}

}  // namespace
}  // namespace orb
