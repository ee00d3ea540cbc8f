/*
 * Exercises the services beneath the screens on a scripted machine: claiming and releasing the
 * display, writing cells, finding files, setting attributes and reading the DOS version. The state
 * of the display is held twice, by the machine's display and by the shell's screenServiceInstalled
 * flag, and the tests watch both. Files are real ones in host directories that stand for the
 * drives, which lets a test look at them from outside DOS as well. Failures arrive in two ways:
 * accessDos lets a DosError through, while fileAttributes returns a number.
 */
#include "screen/screen_service.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "config/dos_access.h"
#include "platform/dos_error.h"
#include "platform/scripted/scripted_pc.h"
#include "support/case_name.h"

namespace fs = std::filesystem;
using platform::Colors;
using platform::scripted::ScriptedPc;

namespace orb {
namespace {

// Installing twice claims once and removing twice releases once, so a caller may repeat either
// without upsetting the pair. A later install must claim anew, which brings the count to 2.
TEST(ScreenServiceTest, ClaimAndReleaseOfTheDisplayPairUp) {
  ScriptedPc machine;
  Shell shell(machine.pc());
  installScreenService(shell);
  installScreenService(shell);
  EXPECT_TRUE(machine.display.claimed());
  EXPECT_EQ(machine.display.claims, 1);
  removeScreenService(shell);
  removeScreenService(shell);
  EXPECT_FALSE(machine.display.claimed());
  EXPECT_EQ(machine.display.releases, 1);
  // Around the exit to DOS: released, then claimed again.
  installScreenService(shell);
  EXPECT_TRUE(shell.screenServiceInstalled);
  EXPECT_EQ(machine.display.claims, 2);
}

// The exit to DOS gives the screen to the interpreter and takes it back,
// also when the interpreter cannot be started.
TEST(ScreenServiceTest, TheExitToDosReleasesTheScreenOnlyWhileTheInterpreterRuns) {
  for (const bool interpreterMissing : {false, true}) {
    ScriptedPc machine;
    Shell shell(machine.pc());
    shell.settings.installDirectory = "C:\\ORB";
    installScreenService(shell);
    // Starts as true so that the check below also fails if the interpreter is never run.
    bool claimedWhileRunning = true;
    // Runs in the middle of accessDos, the only moment at which the released state can be seen.
    // Throwing from here plays the part of an interpreter that does not start.
    machine.commandShell.onRun = [&] {
      claimedWhileRunning = machine.display.claimed();
      if (interpreterMissing) throw platform::DosError(platform::err::FILE_NOT_FOUND, "COMMAND.COM");
    };
    int error = 0;
    try {
      EXPECT_EQ(accessDos(shell).place, Place::MAIN_MENU);
    } catch (const platform::DosError& e) {
      error = e.code();
    }
    const char* what = interpreterMissing ? "interpreter missing" : "interpreter runs";
    // The error must reach the caller, but only after the screen has been claimed again; the
    // checks that follow hold for both runs.
    EXPECT_EQ(error, interpreterMissing ? platform::err::FILE_NOT_FOUND : 0) << what;
    EXPECT_FALSE(claimedWhileRunning) << what;
    // The interpreter goes on below the text, on the screen as it stands.
    EXPECT_EQ(machine.display.screenReleases, 1) << what;
    // The text takes rows 1 to 3, so the cursor has to stand at the start of row 4.
    EXPECT_EQ(machine.console.row(), 4) << what;
    EXPECT_EQ(machine.console.column(), 1) << what;
    EXPECT_TRUE(machine.display.claimed()) << what;
    EXPECT_TRUE(shell.screenServiceInstalled) << what;
    EXPECT_TRUE(machine.row(1).starts_with("Type [EXIT][◄─┘] to return to the Orbisel.Please remember"))
        << machine.row(1);
    EXPECT_TRUE(machine.row(3).starts_with("Type [CD C:\\ORB] to do so before issuing the 'Exit' command."))
        << machine.row(3);
  }
}

TEST(ScreenServiceTest, WriteCellsStopsAtAZeroCharacterAndRunsOnIntoTheNextRow) {
  ScriptedPc machine;
  const Colors colors = Colors::of(14, 1);
  // The length 8 is given because a view made from the bare literal would end at the zero itself.
  // A, B and C fill columns 78 to 80 of row 3, D and E go to columns 1 and 2 of row 4, and F and G
  // are not written.
  writeCells(machine.pc(), 3, 78, colors, 0, std::string_view("ABCDE\0FG", 8));
  EXPECT_EQ(machine.text(3, 78, 3), "ABC");
  EXPECT_EQ(machine.text(4, 1, 4), "DE  ");
  EXPECT_EQ(machine.video.at(4, 2).colors, colors);
  EXPECT_EQ(machine.video.at(4, 3).ch, ' ');
}

TEST(ScreenServiceTest, WriteCellsWritesOnTheGivenPage) {
  ScriptedPc machine;
  writeCells(machine.pc(), 1, 1, Colors::of(15, 0), 1, "X");
  EXPECT_EQ(machine.video.at(1, 1, 1).ch, 'X');
  EXPECT_EQ(machine.video.at(0, 1, 1).ch, ' ');
}

struct SearchCase {
  const char* what;
  // A list of pairs keeps the order in which the variables are set, and the last case depends on
  // it: SEARCH comes before PATH.
  std::vector<std::pair<const char*, const char*>> environment;
  const char* name;
  int expected;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.what; }

class FindFileOnPathTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindFileOnPathTest, SearchesTheCurrentDirectoryThenThePath) {
  const SearchCase& c = GetParam();
  ScriptedPc machine;
  // E: is a drive whose medium is missing.
  fs::create_directory_symlink(machine.folder / "no-such-medium", machine.folder / "E");
  for (const char* folder : {"DOS", "ORB"}) fs::create_directory(machine.drive('C') / folder);
  fs::create_directory(machine.drive('D') / "TOOLS");
  machine.writeHostFile("C:\\DOS\\COMMAND.COM", "");
  machine.writeHostFile("D:\\TOOLS\\LIST.COM", "");
  machine.writeHostFile("C:\\ORB\\pw.orb", "");
  machine.files->setAttributes("C:\\ORB\\pw.orb", platform::attr::READ_ONLY | platform::attr::HIDDEN);
  // The cases for pw.orb set no variables, so the file can be found only through this current
  // directory.
  machine.files->changeDirectory("C:\\ORB");
  for (const auto& [name, value] : c.environment) machine.environment.set(name, value);
  EXPECT_EQ(findFileOnPath(machine.pc(), c.name), c.expected) << c.what;
}

// The directory list is the text behind the first "H=" in the environment, normally the end of
// "PATH=". With SEARCH set first, its D:\TOOLS is the list and PATH is not used. Entries are split
// at semicolons: in C:\DOS;;D:\TOOLS the empty one ends the search before D:\TOOLS, whereas a
// missing drive or directory only costs its own entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindFileOnPathTest,
    ::testing::Values(
        SearchCase{"hidden and read-only in the current directory", {}, "pw.orb", FOUND},
        SearchCase{"found whatever its case", {}, "PW.ORB", FOUND},
        SearchCase{"an empty name", {{"PATH", "C:\\ORB"}}, "", NOT_FOUND},
        SearchCase{"on the second PATH directory",
                   {{"PATH", "C:\\DOS;D:\\TOOLS"}}, "LIST.COM", FOUND},
        SearchCase{"on a PATH directory ending in a backslash",
                   {{"PATH", "D:\\TOOLS\\"}}, "LIST.COM", FOUND},
        SearchCase{"an empty entry ends the search",
                   {{"PATH", "C:\\DOS;;D:\\TOOLS"}}, "LIST.COM", NOT_FOUND},
        SearchCase{"a drive that is not ready is passed over",
                   {{"PATH", "E:\\;D:\\TOOLS"}}, "LIST.COM", FOUND},
        SearchCase{"a directory that does not exist is passed over",
                   {{"PATH", "C:\\NONE;D:\\TOOLS"}}, "LIST.COM", FOUND},
        SearchCase{"nowhere on the PATH", {{"PATH", "C:\\DOS;D:\\TOOLS"}}, "ORB.DAT", NOT_FOUND},
        SearchCase{"no H= in the environment",
                   {{"COMSPEC", "C:\\DOS\\COMMAND.COM"}}, "LIST.COM", NOT_FOUND},
        SearchCase{"the first H= is the list, whichever name it ends",
                   {{"SEARCH", "D:\\TOOLS"}, {"PATH", "C:\\DOS"}}, "LIST.COM", FOUND}),
    [](const auto& c) { return testsupport::plainName(c.param.what); });

// A result of 0 means success and any other a failure; an exception would fail the test. The value
// 3 is read-only (1) plus hidden (2), and setting 0 afterwards shows that old bits are cleared,
// not kept.
TEST(FileAttributesTest, SetsTheAttributesAndReportsAFailureAsItsResult) {
  ScriptedPc machine;
  machine.writeHostFile("C:\\ORB.DAT", "x");
  platform::Pc& pc = machine.pc();
  EXPECT_EQ(fileAttributes(pc, "C:\\ORB.DAT", 3), 0);
  EXPECT_EQ(machine.files->attributes("C:\\ORB.DAT"), 3);
  EXPECT_EQ(fileAttributes(pc, "C:\\ORB.DAT", 0), 0);
  EXPECT_EQ(machine.files->attributes("C:\\ORB.DAT"), 0);
  // Not there yet: the failure passes silently.
  EXPECT_NE(fileAttributes(pc, "C:\\ORB\\pw.orb", 0), 0);
  EXPECT_NE(fileAttributes(pc, "Q:\\X", 1), 0);
}

// The inode change time moves with every chmod, even one to the same mode.
struct timespec changeTime(const fs::path& file) {
  // Zeroed first because a failed EXPECT_EQ does not leave the function: the time returned is then
  // zero instead of undefined.
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0);
  return st.st_ctim;
}

// The nanoseconds have to be compared too, since changes 20 ms apart mostly fall within the same
// second.
bool sameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

TEST(FileAttributesTest, AttributesAlreadySetAreNotWrittenAgain) {
  ScriptedPc machine;
  machine.writeHostFile("C:\\ORB.DAT", "x");
  platform::Pc& pc = machine.pc();
  const fs::path host = machine.drive('C') / "ORB.DAT";
  ASSERT_EQ(fileAttributes(pc, "C:\\ORB.DAT", platform::attr::READ_ONLY), 0);
  // Taken after the first call, so that the change made by that call does not count.
  const struct timespec before = changeTime(host);
  // Clocks with coarse ticks would hide a second change.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(fileAttributes(pc, "C:\\ORB.DAT", platform::attr::READ_ONLY), 0);
  EXPECT_TRUE(sameTime(changeTime(host), before));
  EXPECT_EQ(fileAttributes(pc, "C:\\ORB.DAT", platform::attr::NORMAL), 0);
  // A different value must move the time. This proves that the probe notices a write at all;
  // without it the equal times above would mean little.
  EXPECT_FALSE(sameTime(changeTime(host), before));
  EXPECT_EQ(machine.files->attributes("C:\\ORB.DAT"), platform::attr::NORMAL);
}

TEST(DosVersionTest, IsTheVersionTheMachineReports) {
  ScriptedPc machine;
  platform::HardwareDescription hardware;
  // Major and minor differ, so an exchange of the two would show.
  hardware.dosMajor = 3;
  hardware.dosMinor = 30;
  machine.setHardware(hardware);
  const platform::DosVersion version = dosVersion(machine.pc());
  EXPECT_EQ(version.major, 3);
  EXPECT_EQ(version.minor, 30);
}

}  // namespace
}  // namespace orb
