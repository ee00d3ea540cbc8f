// Faults of the disk against every file the shell's saves write: the old
// file stays whole (or the new one is complete), and the trap shows its
// message and resumes at the main menu.
#include <gtest/gtest.h>

#include <functional>

#include "config/configuration_screen.h"
#include "core/data_file_keeping.h"
#include "core/launch.h"
#include "core/main_data_file.h"
#include "core/password_file.h"
#include "core/run_batch.h"
#include "errors/error_trap.h"
#include "protection/violation_log.h"
#include "submenu/submenu_file.h"
#include "support/error_of.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::FileFault;
using Step = platform::FileFault::Step;
namespace err = platform::err;
using testsupport::errorOf;

// One way for the disk to fail and what must come of it. The code is the DOS error the save has to
// end with and the message is the text the trap has to show for it, so a row checks both the
// translation of the host's error and the screen.
struct Fault {
  const char* what;
  FileFault fault;  // fileName filled per save
  int code;
  const char* message;
  bool writeProtected = false;  // the disk's tab instead of the fault
};

// The second value of a fault is the host's error. ENOSPC becomes DISK_FULL whether it comes at a
// write or only at the close, and EROFS at the rename gives the same code and text as a
// write-protected disk.
const Fault FAULTS[] = {
    {"disk full after 10 bytes", {Step::WRITE, ENOSPC, 10, ""}, err::DISK_FULL,
     "Disk drive is full. Delete or move files. Any key to return."},
    {"not ready", {Step::CREATE, ENODEV, 0, ""}, err::DISK_NOT_READY,
     "Disk is not ready. Check drive. Any key to return."},
    {"failing flush", {Step::FLUSH, EIO, 0, ""}, err::DEVICE_IO_ERROR,
     "Device I/O error occured. Any key to return."},
    {"failing close", {Step::CLOSE, ENOSPC, 0, ""}, err::DISK_FULL,
     "Disk drive is full. Delete or move files. Any key to return."},
    {"failing rename", {Step::RENAME, EROFS, 0, ""}, err::PERMISSION_DENIED,
     "Write protected Disk. Any key to return."},
    {"write-protected", {}, err::PERMISSION_DENIED,
     "Write protected Disk. Any key to return.", true},
};

// One file and the call that writes it. A fault is armed by the name in capitals even where the
// DOS path has small letters: C:\ORB\1submnu.dat is hit as 1SUBMNU.DAT.
struct Save {
  const char* what;
  const char* hostName;  // the file the fault hits
  const char* dosPath;
  bool readOnlyBetweenRuns;
  bool append;  // an append has no temporary to flush or rename
  bool flushed;  // a working file of the machine is renamed unflushed
  std::function<void(Shell&)> run;
};

class SaveFaultsTest : public ::testing::Test, public testing::ShellFixture {
 protected:
  SaveFaultsTest() { machine.files->changeDirectory("C:\\ORB"); }
};

TEST_F(SaveFaultsTest, EveryFaultLeavesTheOldFileWholeAndReachesTheTrap) {
  // Both launches in the table start this position; one row has its fault in orbrun.bat, the other
  // in the usage log.
  setPosition(1, "Editor", "C:\\WP", "WP");
  shell.password.knownPassword = "ABCDE";
  const Save saves[] = {
      {"ORB.DAT", "ORB.DAT", "C:\\ORB\\ORB.DAT", true, false, true,
       [](Shell& s) { saveMainDataFile(s, s.settings.positionCount, platform::attr::READ_ONLY); }},
      {"a submenu file", "1SUBMNU.DAT", "C:\\ORB\\1submnu.dat", true, false, true, [](Shell& s) { writeSubmenuFile(s, 1); }},
      {"pw.orb", "PW.ORB", "C:\\ORB\\pw.orb", true, false, true, [](Shell& s) { savePasswordFile(s); }},
      {"OM.BAT", "OM.BAT", "C:\\ORB\\OM.BAT", false, false, true,
       [this](Shell& s) {
         // The keys are typed inside the save, so that every round of the fault loop brings its
         // own answer.
         machine.type("C:\\ORB").key(platform::Key::character('\r'));
         setRunTimeDirectory(s);
       }},
      {"pwlog.orb", "PWLOG.ORB", "C:\\ORB\\pwlog.orb", true, true, true,
       [](Shell& s) { appendViolationEntry(s, UNAUTHORIZED_ACCESS); }},
      {"orbrun.bat", "ORBRUN.BAT", "C:\\ORB\\orbrun.bat", false, false, false,
       [](Shell& s) { launchEntry(s, requestForPosition(s.positions[1])); }},
      {"the usage log", "03-15-88.LOG", "C:\\ORB\\03-15-88.log", false, true, true,
       [](Shell& s) { launchEntry(s, requestForPosition(s.positions[1])); }},
  };
  const std::string old = "the user's file as it was\r\n";
  for (const Save& save : saves) {
    for (const Fault& fault : FAULTS) {
      if (save.append && (fault.fault.step == Step::FLUSH || fault.fault.step == Step::RENAME))
        continue;
      if (!save.flushed && fault.fault.step == Step::FLUSH) continue;
      // Every round starts from the same old text, so a file damaged in one round cannot pass or
      // fail the next. The read-only mark has to come after this write.
      machine.writeHostFile(save.dosPath, old);
      if (save.readOnlyBetweenRuns) machine.files->setAttributes(save.dosPath, platform::attr::READ_ONLY);
      // FAULTS is shared by all the saves, so the file name goes into a copy.
      FileFault armed = fault.fault;
      armed.fileName = save.hostName;
      if (fault.writeProtected) {
        platform::HardwareDescription hw;
        hw.writeProtected = "C";
        machine.setHardware(hw);
      } else {
        machine.faults.arm(armed);
      }
      std::string name;
      const int code = errorOf([&] { save.run(shell); }, &name);
      // Both kinds of fault are lifted before the checks, so that reading the file back and
      // running the trap meet a working disk.
      machine.faults.clear();
      machine.setHardware({});
      EXPECT_EQ(code, fault.code) << save.what << ", " << fault.what;
      // For an append this also rules out a partial entry: with the disk full after 10 bytes,
      // those 10 must be gone from the end again.
      EXPECT_EQ(file(save.dosPath), old) << save.what << ", " << fault.what;
      if (save.readOnlyBetweenRuns) {
        EXPECT_TRUE(machine.files->attributes(save.dosPath) & platform::attr::READ_ONLY)
            << save.what << ", " << fault.what;
      }
      // Takes the read-only mark off, so that the next round can lay the old text over the file.
      machine.files->setAttributes(save.dosPath, platform::attr::NORMAL);

      // The trap waits for its key with the message showing.
      const platform::DosError error(code, name);
      EXPECT_EQ(trapMessage(error, false).resume, Place::MAIN_MENU) << save.what << ", " << fault.what;
      EXPECT_FALSE(run([&] { return errorTrap(shell, error); }));
      EXPECT_NE(machine.row(24).find(fault.message), std::string::npos)
          << save.what << ", " << fault.what << ": " << machine.row(24);
      // The trap was cut short while it waited, so the screen is put back to the claimed state
      // that the next round expects.
      shell.screenServiceInstalled = true;
      machine.display.claim();
    }
  }
}

// A full disk at the type-ahead write: the launch shows its message instead
// of ending silently at the prompt.
TEST_F(SaveFaultsTest, AFullDiskAtTheTypeAheadShowsItsMessage) {
  setPosition(1, "Editor", "C:\\WP", "WP");
  // The launch gets as far as the type-ahead file and fails there after two bytes.
  machine.faults.arm({Step::WRITE, ENOSPC, 2, "KEYBUF.BIN"});
  const int code = errorOf([&] { launchEntry(shell, requestForPosition(shell.positions[1])); });
  EXPECT_EQ(code, err::DISK_FULL);
  machine.faults.clear();
  // The two bytes that did reach the file must not be left behind as keys for a later program.
  EXPECT_TRUE(machine.keyboardBuffer->read().empty());
  EXPECT_TRUE(shell.screenServiceInstalled);  // the shell goes on to the trap
}

TEST_F(SaveFaultsTest, AReadOnlyDataFileStaysReadOnlyWhenItsSaveFails) {
  saveMainDataFile(shell, POSITION_COUNT, platform::attr::READ_ONLY);
  const std::string before = file("C:\\ORB\\ORB.DAT");
  // Makes the second save differ from the first. Without a change, a save that wrongly went
  // through would leave the same bytes and the comparison below would prove nothing.
  setPosition(3, "Changed", "", "");
  machine.faults.arm({Step::WRITE, ENOSPC, 100, "ORB.DAT"});
  EXPECT_EQ(errorOf([&] { saveMainDataFile(shell, POSITION_COUNT, platform::attr::READ_ONLY); }),
            err::DISK_FULL);
  machine.faults.clear();
  EXPECT_EQ(file("C:\\ORB\\ORB.DAT"), before);
  // Compares the whole attribute value, so a failed save may neither drop the read-only mark nor
  // add another one.
  EXPECT_EQ(machine.files->attributes("C:\\ORB\\ORB.DAT"), platform::attr::READ_ONLY);
}

}  // namespace
}  // namespace orb
