// Step [4]: the directory, the copy of ORB.EXE with its directory record,
// OM.BAT and ORB.DAT, and the failures the trap reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "installer/installer_fixture.h"

namespace orbinst::testing {
namespace {

// Callers pass a root directory as the bare drive, such as "C:", so the batch file then holds "cd
// C:" with no backslash.
std::string omBat(const std::string& drive, const std::string& directory) {
  return "echo off\r\ncls\r\necho Loading Orbisel ...\r\n" + drive + "\r\ncd " + directory +
         "\r\norb\r\n";
}

// The first data file as the shell expects it from a new installation.
std::string initialDataFile(const std::string& directory) {
  std::string text =
      "440,4,2\r\n15,8,15,8,15,8,15,8,11,1,14,1,12,1,15,1\r\n\"AMERICA\"\r\n\"24HOUR\"\r\n"
      "\"DFT\"\r\n\"" + directory + "\"\r\n\"" + directory + "\"\r\n";
  for (int n = 1; n <= 34; ++n) text += std::to_string(n) + ",\"\",\"\",\"\",\"\",\"#\"\r\n";
  return text;
}

TEST_F(InstallerTest, FirstTimeInstallationWithTheDefaults) {
  // After "1" no step number is typed, because each step runs on into the next: "1c" answers step
  // [2], "ah" step [3], "cc " step [4] and "ccc " step [5]. The spaces are the closing keys, and
  // Esc then leaves the menu.
  keys("1").keys("1c").keys("ah").keys("cc ").keys("ccc ").keys(ESC);
  ASSERT_TRUE(run());
  EXPECT_EQ(file("C:\\ORB\\ORB.EXE"), program + trailerOf("C:\\ORB"));
  EXPECT_TRUE((std::filesystem::status(machine.files->hostPath("C:\\ORB\\ORB.EXE")).permissions() &
               std::filesystem::perms::owner_exec) != std::filesystem::perms::none);
  EXPECT_EQ(file("C:\\ORB\\OM.BAT"), omBat("C:", "C:\\ORB"));
  EXPECT_EQ(file("C:\\ORB\\ORB.DAT"), initialDataFile("C:\\ORB"));
  // Compares the whole attribute value, so another attribute set beside READ_ONLY would fail as
  // well.
  EXPECT_EQ(machine.files->attributes("C:\\ORB\\ORB.DAT"), platform::attr::READ_ONLY);
  EXPECT_EQ(file("C:\\AUTOEXEC.BAT"), "cls\r\npath C:\\ORB\r\ncd C:\\ORB\r\nom\r\n");
  // The trailer belongs to the copy only; the program on the install disk keeps its bytes.
  EXPECT_EQ(file("A:\\ORB.EXE"), program);
  // The menu before Esc shows every step done.
  const std::string& menu = keyboard.screens.back();
  // Step k stands in row 9 + k with its mark in column 8. The mark takes three bytes in UTF-8,
  // hence the length of 3.
  for (int step = 2; step <= 5; ++step) EXPECT_EQ(rowOf(menu, 9 + step).substr(7, 3), "\u221A");
}

TEST_F(InstallerTest, InstallingScreenThenTheMarkAfterTheClosingKey) {
  keys(INSTALL_INTO_C_ORB);
  // The script runs out at the menu, so run() gives false. That last read is recorded too, which
  // is why rowAtLastKey looks one screen further back, at the one the closing space answered.
  ASSERT_FALSE(run());
  EXPECT_EQ(rowAtLastKey(2), "Installing Orbisel files...");
  EXPECT_EQ(rowAtLastKey(6), "Creating directory...Created.");
  EXPECT_EQ(rowAtLastKey(8), "Copying file...100% Copied.");
  EXPECT_EQ(rowAtLastKey(10), "Creating batch file C:\\ORB\\OM.BAT...Created.");
  EXPECT_EQ(rowAtLastKey(12), "Creating new Data File C:\\ORB\\ORB.DAT...Created.");
  EXPECT_EQ(rowAtLastKey(14), "Your orbisel files are now installed.");
  EXPECT_EQ(rowAtLastKey(20), "Any key to continue...");
  // From here on the current screen is checked, no longer the one before the closing key.
  EXPECT_EQ(row(2), "         INSTALLATION MENU");
  EXPECT_TRUE(marked(4));
}

TEST_F(InstallerTest, DirectoryDialogueShowsTheChoiceAndAsksForTheName) {
  keys("4cs");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(16), "         You have selected drive C:.");
  EXPECT_EQ(row(17), "         The subdirectory will be C:\\ORB");
  EXPECT_EQ(row(19), "         [C]ontinue, change [S]ubdirectory or [R]edo ?  [Esc] to cancel.");
  EXPECT_EQ(row(21), "         Name of Subdirectory:");
  EXPECT_EQ(row(23),
            "         (No drive letter,[:],or [\\]. [\u25C4\u2500\u2518] only for root directory.)");
}

// The line typed at "Name of Subdirectory: " and the directory it forms.
struct TypedName {
  const char* name;
  std::string typed;
  const char* shown;  // row 17 afterwards
};
void PrintTo(const TypedName& c, std::ostream* os) { *os << c.name; }

class SubdirectoryLine : public InstallerTest, public ::testing::WithParamInterface<TypedName> {};

TEST_P(SubdirectoryLine, FormsTheDirectory) {
  // No key follows Enter, so the script ends at the question after the name, with the new
  // directory in row 17 and the input rows blank again.
  keys("4cs").keys(GetParam().typed).keys(ENTER);
  ASSERT_FALSE(run());
  EXPECT_EQ(row(17), std::string("         The subdirectory will be ") + GetParam().shown);
  EXPECT_EQ(row(21), "");
  EXPECT_EQ(row(23), "");
}

// In "xy\x08z" the backspace takes back the y, which leaves XZ. Esc empties the line but does not
// cancel the step, so only the "wp" typed after it counts.
INSTANTIATE_TEST_SUITE_P(
    Names, SubdirectoryLine,
    ::testing::Values(TypedName{"UpperCase", "apps", "C:\\APPS"},
                      TypedName{"BackspaceRubsOut", "xy\x08z", "C:\\XZ"},
                      TypedName{"EscClearsTheLine", "xy\x1b" "wp", "C:\\WP"},
                      TypedName{"EmptyIsTheRoot", "", "C:\\"},
                      TypedName{"BackspaceOnAnEmptyLine", "\x08", "C:\\"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(InstallerTest, SubdirectoryIsCutSoTheDirectoryFitsTheTrailer) {
  keys("4cs").keys(std::string(70, 'd')).keys(ENTER).keys("c");
  ASSERT_FALSE(run());
  // "C:\" and 64 letters make 67 characters, the full width of the trailer. Six of the 70 typed
  // letters are dropped, and the trailer expected below is the directory with no padding.
  const std::string directory = "C:\\" + std::string(64, 'D');
  EXPECT_EQ(file(directory + "\\ORB.EXE"), program + directory);
  EXPECT_EQ(line(directory + "\\ORB.DAT", 6), "\"" + directory + "\"");
}

TEST_F(InstallerTest, EmptySubdirectoryInstallsIntoTheRoot) {
  keys("4cs").keys(ENTER).keys("c");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(6), "Creating directory...Directory exists, is root directory or is invalid.");
  EXPECT_EQ(row(8), "Copying file...100% Copied.");
  EXPECT_EQ(row(10), "Creating batch file C:\\OM.BAT...Created.");
  // The root is recorded as "C:" without its backslash, so the trailer is those two characters and
  // 65 blanks. The data file holds the same short form in both directory lines.
  EXPECT_EQ(file("C:\\orb.exe"), program + trailerOf("C:"));
  EXPECT_EQ(file("C:\\OM.BAT"), omBat("C:", "C:"));
  EXPECT_EQ(line("C:\\ORB.DAT", 6), "\"C:\"");
  EXPECT_EQ(line("C:\\ORB.DAT", 7), "\"C:\"");
}

TEST_F(InstallerTest, RedoStartsTheStepAgainAndEscCancels) {
  keys("4crc").keys(ESC);
  ASSERT_FALSE(run());
  // Key 3 is the second "c", read after "r" restarted the step: the heading is there, but row 16
  // no longer names a selected drive.
  EXPECT_EQ(rowAtKey(3, 2), "         ORBISEL FILE INSTALLATION");
  EXPECT_EQ(rowAtKey(3, 16), "");
  EXPECT_EQ(row(2), "         INSTALLATION MENU");
  EXPECT_FALSE(marked(4));
  EXPECT_FALSE(exists("C:\\ORB\\ORB.EXE"));
}

TEST_F(InstallerTest, ReinstallCopiesAgainWithOneTrailerAndANewDataFile) {
  keys(INSTALL_INTO_C_ORB);
  // The attribute is lifted just for the test's own write and set again afterwards, so the
  // reinstall meets a read-only data file and still has to replace it.
  ASSERT_FALSE(run());
  // The user has a position now; the shell keeps the file read-only.
  machine.files->setAttributes("C:\\ORB\\ORB.DAT", platform::attr::NORMAL);
  machine.writeHostFile("C:\\ORB\\ORB.DAT", "1,\"Editor\",\"C:\\WP\",\"WP\",\"\",\"\"\r\n");
  machine.files->setAttributes("C:\\ORB\\ORB.DAT", platform::attr::READ_ONLY);
  keys("4cc");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(6), "Creating directory...Directory exists, is root directory or is invalid.");
  // The installed file is 12345 + 67 = 12412 bytes long, which differs from the source, so the
  // program is copied again and not reported as "Exists." The new copy starts from the source and
  // so ends in one trailer.
  EXPECT_EQ(row(8), "Copying file...100% Copied.");
  EXPECT_EQ(file("C:\\ORB\\ORB.EXE"), program + trailerOf("C:\\ORB"));
  EXPECT_EQ(file("C:\\ORB\\ORB.DAT"), initialDataFile("C:\\ORB"));
}

// A reinstall on a disk that fills, or fails at the end of the copy, keeps
// the old working program: the copy goes to a temporary and replaces
// ORB.EXE only when complete with its trailer.
TEST_F(InstallerTest, AFailingReinstallLeavesTheOldProgramWhole) {
  using Step = platform::FileFault::Step;
  struct Case {
    const char* what;
    platform::FileFault fault;
    const char* message;
  };
  // 7000 bytes end inside the second block of the copy, and 12345 + 10 lies ten bytes into the
  // trailer. ENOSPC is reported as error 61, EIO as 57 and ENODEV as 71.
  const Case cases[] = {
      {"disk full half-way", {Step::WRITE, ENOSPC, 7000, "ORB.EXE"}, "Error  61  has occured. Any key to return."},
      {"disk full at the trailer", {Step::WRITE, ENOSPC, 12345 + 10, "ORB.EXE"},
       "Error  61  has occured. Any key to return."},
      {"failing close", {Step::CLOSE, EIO, 0, "ORB.EXE"}, "Error  57  has occured. Any key to return."},
      {"failing rename", {Step::RENAME, ENODEV, 0, "ORB.EXE"}, "Error  71  has occured. Any key to return."},
  };
  keys(INSTALL_INTO_C_ORB);
  ASSERT_FALSE(run());
  const std::string installed = file("C:\\ORB\\ORB.EXE");
  ASSERT_EQ(installed, program + trailerOf("C:\\ORB"));
  for (const auto& c : cases) {
    machine.faults.arm(c.fault);
    // Dropping the screens of earlier runs keeps rowAtLastKey from falling back on one of them.
    keyboard.screens.clear();
    // The final space answers the error message, so the run ends at the menu.
    keys("4cc ");
    ASSERT_FALSE(run()) << c.what;
    machine.faults.clear();
    EXPECT_EQ(rowAtLastKey(25), c.message) << c.what;
    EXPECT_EQ(file("C:\\ORB\\ORB.EXE"), installed) << c.what;
    EXPECT_EQ(row(2), "         INSTALLATION MENU") << c.what;
    // A failed copy must also remove its temporary, whose name starts with ".~".
    for (const auto& e : std::filesystem::directory_iterator(machine.drive('C') / "ORB"))
      EXPECT_FALSE(e.path().filename().string().starts_with(".~")) << c.what;
  }
}

TEST_F(InstallerTest, DestinationOfTheSourcesSizeExists) {
  std::filesystem::create_directories(machine.drive('C') / "ORB");
  // Same length but other contents: equal size alone makes the installer report "Exists." and
  // leave the file as it is, while OM.BAT is still written.
  const std::string other(program.size(), 'x');
  machine.writeHostFile("C:\\ORB\\ORB.EXE", other);
  keys("4cc");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(8), "Copying file...Exists.");
  EXPECT_EQ(file("C:\\ORB\\ORB.EXE"), other);  // no copy, no trailer
  EXPECT_EQ(file("C:\\ORB\\OM.BAT"), omBat("C:", "C:\\ORB"));
}

TEST_F(InstallerTest, InstallingIntoItsOwnDirectoryLeavesTheSourceUntouched) {
  // Drive A: with an empty name is the root of the install disk, so source and destination are one
  // file. Its size matches itself, the copy is skipped, and no trailer is added to the source.
  keys("4as").keys(ENTER).keys("c");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(8), "Copying file...Exists.");
  EXPECT_EQ(file("A:\\ORB.EXE"), program);
  EXPECT_EQ(file("A:\\OM.BAT"), omBat("A:", "A:"));
}

TEST_F(InstallerTest, SmallSourceShowsNoPercentage) {
  // One byte short of a 5000-byte block, so no percentage comes before "Copied."; the trailer is
  // written all the same.
  program = programBytes(4999);
  machine.writeHostFile("A:\\ORB.EXE", program);
  keys("4cc");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(8), "Copying file...Copied.");
  EXPECT_EQ(file("C:\\ORB\\ORB.EXE"), program + trailerOf("C:\\ORB"));
}

// Step [4] or [5] from the menu until the trap's message, then its key.
struct FailureCase {
  const char* name;
  const char* keys;
  // An empty string leaves the machine's hardware description as the fixture made it.
  const char* writeProtected;  // drives of the machine
  int row;
  const char* message;
  std::size_t bells;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class InstallFailure : public InstallerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(InstallFailure, ReportsAndReturnsToTheMenu) {
  const FailureCase& c = GetParam();
  if (*c.writeProtected) {
    platform::HardwareDescription hardware;
    hardware.writeProtected = c.writeProtected;
    machine.setHardware(hardware);
    // Made directly on the host, so that the directory is already there and the protection is
    // first met when files are written.
    std::filesystem::create_directories(machine.drive('C') / "ORB");  // the copy is refused
  }
  // Only the missing-source case expects its message in row 8, so the row also selects the case
  // whose source is deleted. A new case with row 8 would lose its ORB.EXE too.
  if (c.row == 8) std::filesystem::remove(machine.files->hostPath("A:\\ORB.EXE"));
  // The added space answers "Any key to return", which lets the run go on to the menu.
  keys(c.keys).keys(" ");
  ASSERT_FALSE(run());
  EXPECT_EQ(rowAtLastKey(c.row), c.message);
  EXPECT_EQ(bells(), c.bells);
  EXPECT_EQ(row(2), "         INSTALLATION MENU");
  EXPECT_FALSE(marked(4));
  EXPECT_FALSE(marked(5));
}

// The keys with q name a drive the machine does not have; only that message comes with a bell. A
// write-protected disk gives error 70 in silence.
INSTANTIATE_TEST_SUITE_P(
    Trap, InstallFailure,
    ::testing::Values(
        FailureCase{"MissingSource", "4cc", "", 8, "Copying file...ORB.EXE not found.", 0},
        FailureCase{"MissingInstallDrive", "4qc", "", 25,
                    "Invalid Drive or Path specifi" "cation. Any key to return.", 1},
        FailureCase{"MissingAutoexecDrive", "5cqcqc", "", 25,
                    "Invalid Drive or Path specifi" "cation. Any key to return.", 1},
        FailureCase{"WriteProtectedDisk", "4cc", "C", 25,
                    "Error  70  has occured. Any key to return.", 0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(InstallerTest, MissingSourceAsksToCorrectAndRunAgain) {
  std::filesystem::remove(machine.files->hostPath("A:\\ORB.EXE"));
  // No closing key is typed, so the script ends while the message in row 9 is still on the screen.
  keys("4cc");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(9), "Correct and run again. Any key to return.");
  EXPECT_FALSE(exists("C:\\ORB\\ORB.EXE"));
}

}  // namespace
}  // namespace orbinst::testing
