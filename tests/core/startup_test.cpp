/*
 * Starts the shell on a scripted PC and checks what is then on the screen, in the shell's memory
 * and on drive C. A test lays an installation by hand, changes the part it is about, and calls
 * startUp or the whole screen loop; the place returned tells whether the shell goes on to the main
 * menu or ends, and errors meant for the trap are caught with errorOf. The order matters: the
 * adapter is set before install, while changes to ORB.DAT, ORB.EXE or a log come after it, since
 * install writes the program and data files anew. The parameterised suites share this fixture and
 * run one such sequence over a table.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/main_data_file.h"
#include "core/password_file.h"
#include "core/shell_loop.h"
#include "core/stored_files.h"
#include "platform/dos_error.h"
#include "platform/scripted/scripted_pc.h"
#include "support/case_name.h"
#include "support/error_of.h"

namespace fs = std::filesystem;
using platform::DisplayAdapter;
using platform::DosError;
using platform::scripted::ScriptedPc;
using platform::scripted::ScriptEnd;
namespace err = platform::err;

namespace orb {
namespace {

// What a linker leaves at the end of a program: no colon in the trailer's
// second place.
std::string programImage() { return std::string(4000, '\x7f') + "ELF-like end of program."; }

using testsupport::errorOf;

// The test framework builds a new fixture for every test, so each one has its own machine and a
// shell that has not started yet.
class StartupTest : public ::testing::Test {
 protected:
  // Lays the installer's files by hand: ORB.EXE with its trailer and the
  // first ORB.DAT in the Orbisel directory, which is also the current one.
  void install(const std::string& trailerDirectory = "C:\\ORB",
               const std::string& dataDirectory = "C:\\ORB") {
    // A directory of two characters is a bare drive such as "C:", whose root needs no creating and
    // on which substr(3) would throw. For "C:\ORB" the call cuts off "C:\" and creates ORB below
    // the folder that stands for drive C.
    if (dataDirectory.size() > 2) fs::create_directories(machine.drive('C') / dataDirectory.substr(3));
    machine.writeHostFile(dataDirectory + "\\ORB.EXE",
                          programImage() + stored::directoryTrailer(trailerDirectory));
    machine.writeHostFile(dataDirectory + "\\ORB.DAT", stored::installerDataFile(trailerDirectory));
    // The added backslash turns "C:" into the root "C:\"; a drive letter alone means the current
    // directory of that drive to DOS.
    machine.files->changeDirectory(dataDirectory + "\\");
  }

  void setAdapter(DisplayAdapter adapter) {
    platform::HardwareDescription hardware;
    hardware.display = adapter;
    machine.setHardware(hardware);  // before install: it renews the drives' state
  }

  // Call it after install, which would overwrite the change, and before the start, which leaves
  // ORB.DAT read-only. The search includes the quotes, hence the length of 5 for a type of three
  // letters.
  void setDisplayType(const std::string& type) {
    std::string file = stored::installerDataFile("C:\\ORB");
    file.replace(file.find("\"DFT\""), 5, "\"" + type + "\"");
    machine.writeHostFile("C:\\ORB\\ORB.DAT", file);
  }

  // One claim matched by one release: the shell took the screen once and gave it back once, so the
  // host's terminal is neither kept nor released twice.
  void expectEndedWithTheScreenGivenBack() {
    EXPECT_FALSE(shell.screenServiceInstalled);
    EXPECT_EQ(machine.display.claims, 1);
    EXPECT_EQ(machine.display.releases, 1);
    EXPECT_FALSE(machine.display.claimed());
  }

  // Has to stay above the shell, which is built from its pc(): members are constructed in the
  // order of their declaration.
  ScriptedPc machine;
  Shell shell{machine.pc()};
};

TEST_F(StartupTest, AnInstalledShellShowsItsTitleAndLoadsItsData) {
  install();
  // The last argument is the stored protection status: 'Y' is read as "OFF" although a password
  // exists, while the 'X' used in the next test is read as " ON".
  machine.writeHostFile("C:\\ORB\\pw.orb", makePasswordRecord("ABCDE", "SALT0001", 'Y') + "\r\n");
  // Set beforehand, so that the check for false further down shows that the start clears it.
  shell.unsavedChanges = true;

  EXPECT_EQ(startUp(shell).place, Place::MAIN_MENU);

  EXPECT_EQ(machine.text(10, 14, 3), "═╦═");
  EXPECT_EQ(machine.text(13, 14, 3), " ╩ ");
  // Attribute 31 is 1 * 16 + 15, which is colour 15 on background 1, the same pair as the check of
  // the top left corner below.
  EXPECT_EQ(machine.video.at(10, 14).colors, platform::Colors::fromAttribute(31));
  EXPECT_TRUE(machine.row(23).starts_with("    Copyright (C) "));
  EXPECT_EQ(machine.video.at(1, 1).colors, platform::Colors::of(15, 1));
  // A blank row 24 means that no complaint about the display type was shown.
  EXPECT_TRUE(machine.row(24).find_first_not_of(' ') == std::string::npos);

  EXPECT_EQ(shell.settings.installDirectory, "C:\\ORB");
  EXPECT_EQ(shell.settings.dataDirectory, "C:\\ORB");
  EXPECT_EQ(shell.settings.positionCount, 34);
  EXPECT_EQ(shell.positions[1].protectionMark, "#");
  // The installer's type "DFT" leaves the choice to the adapter, and the scripted machine has a
  // colour one unless a test sets another.
  EXPECT_EQ(shell.settings.activeColors, shell.settings.colorColors);
  EXPECT_EQ(shell.password.protectionStatus, "OFF");
  EXPECT_TRUE(shell.password.hasPassword());
  EXPECT_EQ(shell.dosVersion.major, 6);
  EXPECT_EQ(shell.dosVersion.minor, 22);
  EXPECT_FALSE(shell.unsavedChanges);
  EXPECT_TRUE(shell.screenServiceInstalled);
  EXPECT_EQ(machine.display.claims, 1);
  EXPECT_EQ(machine.display.releases, 0);
}

// The shell starts again after every program: each start reads what the
// program left, though the one before read the same files.
TEST_F(StartupTest, EachStartFindsWhatAProgramChangedSinceTheLast) {
  install();
  ASSERT_EQ(startUp(shell).place, Place::MAIN_MENU);
  EXPECT_EQ(shell.password.protectionStatus, "OFF");
  EXPECT_FALSE(shell.password.hasPassword());
  EXPECT_EQ(shell.positions[1].title, "");

  // The program run in between: a new title, a password, the day's log.
  std::string data = stored::installerDataFile("C:\\ORB");
  // The first match is the line of position 1: the lines of 11, 21 and 31 contain the same four
  // characters but come later, and no setting line has a 1 followed by a comma and an empty
  // string.
  data.replace(data.find("1,\"\""), 4, "1,\"Editor\"");
  // The first start left ORB.DAT read-only, so the host file must be made writable before it can
  // be written over.
  fs::permissions(machine.drive('C') / "ORB" / "ORB.DAT", fs::perms::owner_write,
                  fs::perm_options::add);
  machine.writeHostFile("C:\\ORB\\ORB.DAT", data);
  machine.writeHostFile("C:\\ORB\\pw.orb", makePasswordRecord("ABCDE", "SALT0001", 'X') + "\r\n");
  // An entry with its Begun line but no Ended line, as a program that is still running leaves it.
  // The second start has to add the missing line with its own time.
  const std::string begun =
      "Program: Editor\r\nRemark: Nothing Specified\r\nBegun on 03-15-1988 at 13:40:00\r\n";
  machine.writeHostFile("C:\\ORB\\03-15-88.log", begun);

  // A new Shell has nothing in memory from the first start, while the machine with its files and
  // clock goes on. What it holds afterwards was therefore read from the disk.
  Shell again{machine.pc()};
  ASSERT_EQ(startUp(again).place, Place::MAIN_MENU);
  EXPECT_EQ(again.positions[1].title, "Editor");
  // The status is three characters wide, so the shorter word carries a leading blank.
  EXPECT_EQ(again.password.protectionStatus, " ON");
  EXPECT_TRUE(again.password.hasPassword());
  EXPECT_EQ(machine.readHostFile("C:\\ORB\\03-15-88.log"),
            begun + "Ended on 03-15-1988 at 14:02:09\r\n");
  // Read after the log's line was written, ORB.DAT is still the file read.
  EXPECT_EQ(machine.files->attributes("C:\\ORB\\ORB.DAT") & platform::attr::READ_ONLY,
            platform::attr::READ_ONLY);
}

// The trailer and the folder are separate because the shell takes its directory from the trailer's
// text, not from the place where ORB.EXE lies.
struct TrailerCase {
  const char* what;
  const char* trailer;  // padded with blanks to 67
  const char* folder;   // where ORB.EXE and ORB.DAT lie
  const char* orbiselDirectory;
};

// The test framework finds this function by the type of its argument and prints the case's
// description when a test fails, instead of the bytes of the struct.
void PrintTo(const TrailerCase& c, std::ostream* os) { *os << c.what; }

class TrailerTest : public StartupTest, public ::testing::WithParamInterface<TrailerCase> {};

// The record is as long for a short path as for a long one: "C:\ORB" has 6 characters and is
// followed by 61 blanks. The start must strip them, and also a root's final backslash, so that
// "C:\" and "C:" give the same directory.
TEST_P(TrailerTest, TheOrbiselDirectoryComesFromTheProgramFilesLast67Bytes) {
  const TrailerCase& c = GetParam();
  install(c.trailer, c.folder);
  EXPECT_EQ(startUp(shell).place, Place::MAIN_MENU);
  EXPECT_EQ(shell.settings.dataDirectory, c.orbiselDirectory);
  // The data file was written without the mark, so this shows that the start itself sets it.
  EXPECT_EQ(machine.files->attributes(std::string(c.folder) + "\\ORB.DAT"),
            platform::attr::READ_ONLY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrailerTest,
    ::testing::Values(TrailerCase{"a subdirectory", "C:\\ORB", "C:\\ORB", "C:\\ORB"},
                      TrailerCase{"a root as drive alone", "C:", "C:", "C:"},
                      TrailerCase{"a root with its backslash", "C:\\", "C:", "C:"}),
    [](const auto& c) { return testsupport::plainName(c.param.what); });

TEST_F(StartupTest, AProgramFileWithoutTrailerSaysInstallFirstAndEndsAfterAKey) {
  install();
  // The last 67 bytes are now 43 filler bytes and the 24 characters of the closing text. The
  // second of them is filler and not the colon of a drive, which is how the shell sees that
  // nothing was installed.
  machine.writeHostFile("C:\\ORB\\ORB.EXE", programImage());
  machine.type("x");
  EXPECT_EQ(startUp(shell).place, Place::END);
  EXPECT_EQ(machine.text(12, 2, 54), "You have to install the Orbisel first with ORBINST.EXE");
  EXPECT_EQ(machine.text(10, 14, 3), "   ");  // the title is cleared
  // Just the one key is read: the message waits for it, and nothing asks for another on the way
  // out.
  EXPECT_EQ(machine.keyboard.keysRead(), 1);
  expectEndedWithTheScreenGivenBack();
}

// Too short or missing, the program file holds no trailer: the trap's
// general message, not a file-not-found that would resume at a reload which
// cannot succeed without the Orbisel directory.
TEST_F(StartupTest, AProgramFileThatCannotHoldATrailerReachesTheTrap) {
  install();
  // These 6 bytes look like a directory but are fewer than the 67 of a trailer, so the read runs
  // past the end of the file.
  machine.writeHostFile("C:\\ORB\\ORB.EXE", "C:\\ORB");
  EXPECT_EQ(errorOf([&] { startUp(shell); }), err::INPUT_PAST_END);
  machine.files->deleteFile("C:\\ORB\\ORB.EXE");
  std::string name;
  EXPECT_EQ(errorOf([&] { startUp(shell); }, &name), err::INPUT_PAST_END);
  EXPECT_EQ(name, "orb.exe");
  // Under the screen loop: one message and its key, then the menu, which Esc leaves.
  machine.type("x").key(platform::Key::character(27));
  EXPECT_EQ(runShell(shell), 0);
  EXPECT_TRUE(machine.keyboard.exhausted());
}

TEST_F(StartupTest, WithoutORBDATTheShellSaysSoAndEndsAfterAKey) {
  install();
  machine.files->setAttributes("C:\\ORB\\ORB.DAT", 0);
  machine.files->deleteFile("C:\\ORB\\ORB.DAT");
  machine.type("x");
  EXPECT_EQ(startUp(shell).place, Place::END);
  EXPECT_EQ(machine.text(12, 3, 28), "Data file ORB.DAT not found.");
  EXPECT_EQ(machine.text(14, 3, 58), "Check the Orbisel Directory. Or run Install again, please.");
  EXPECT_EQ(machine.text(16, 3, 21), "Any key to terminate.");
  EXPECT_EQ(machine.video.at(12, 3).colors, platform::Colors::of(15, 1));
  EXPECT_EQ(machine.keyboard.keysRead(), 1);
  expectEndedWithTheScreenGivenBack();
}

TEST_F(StartupTest, ADataFileOnlyOnThePathEndsTheShellInsteadOfReloadingForGood) {
  install();
  machine.files->setAttributes("C:\\ORB\\ORB.DAT", 0);
  machine.files->renameFile("C:\\ORB\\ORB.DAT", "C:\\ORB\\OLD.DAT");
  std::filesystem::create_directories(machine.drive('C') / "DOS");
  machine.writeHostFile("C:\\DOS\\ORB.DAT", "");
  machine.environment.set("PATH", "C:\\DOS");
  // The start-up's reload fails, the trap's reload fails again, then the
  // shell says it has no data file and ends.
  machine.type("abc");
  EXPECT_EQ(runShell(shell), 0);
  // Three keys for three messages. A shell that kept reloading would want a fourth key and run
  // into the end of the script instead of returning 0.
  EXPECT_TRUE(machine.keyboard.exhausted());
  EXPECT_EQ(machine.text(12, 3, 28), "Data file ORB.DAT not found.");
  expectEndedWithTheScreenGivenBack();
}

TEST_F(StartupTest, AFortyColumnAdapterEndsTheShellAtOnce) {
  setAdapter(DisplayAdapter::COLOR_40);
  install();
  // No key is scripted: waiting for one would end the test with ScriptEnd.
  EXPECT_EQ(startUp(shell).place, Place::END);
  EXPECT_EQ(machine.text(1, 1, 38), "Program will not run on 40X25 screens.");
  // The message stands on row 1 and the cursor on row 2, so whatever the host writes next does not
  // run into it.
  EXPECT_EQ(machine.console.row(), 2);
  expectEndedWithTheScreenGivenBack();
}

TEST_F(StartupTest, AnUnknownDisplayTypeIsReportedAndTheBiosModeKept) {
  install();
  setDisplayType("VGA");
  // The title screen with the message is sent to the terminal and held
  // there about a second before the main menu would cover it.
  int shownAt = -1;
  // Runs whenever the screen is sent out and notes the time if the title and the message are both
  // on it. Looking at the screen after the start would not show whether the two were ever sent
  // together.
  machine.display.onPresent = [&] {
    if (machine.text(24, 1, 7) == "Problem" && machine.text(10, 14, 3) == "═╦═")
      shownAt = machine.clock.now().secondsSinceMidnight();
  };
  EXPECT_EQ(startUp(shell).place, Place::MAIN_MENU);
  EXPECT_NE(shownAt, -1);
  // The noted time is that of the last such sending. If it was 14:02:09, which is second 50529 of
  // the day, the clock must stand at 50530 or later when the start returns.
  EXPECT_GE(machine.clock.now().secondsSinceMidnight() - shownAt, 1);
  EXPECT_EQ(machine.text(24, 1, 51), "Problem with monitor identification. Check ORB.DAT.");
  EXPECT_EQ(machine.text(10, 14, 3), "═╦═");  // on the title screen
  EXPECT_EQ(shell.settings.activeColors, shell.settings.colorColors);
  EXPECT_TRUE(machine.display.claimed());
}

struct DisplayCase {
  DisplayAdapter adapter;
  const char* displayType;
  bool mono;
  // False for a type the shell does not recognise, where the message on row 24 is expected as
  // well.
  bool known = true;
};

// Gives both the test's name and the text printed on failure, so adapter and type together must
// differ from case to case.
std::string nameOf(const DisplayCase& c) {
  return std::string(c.adapter == DisplayAdapter::MONO ? "mono adapter " : "colour adapter ") +
         c.displayType;
}
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << nameOf(c); }

class DisplayChoiceTest : public StartupTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayChoiceTest, TheDisplayTypeChoosesTheColourScheme) {
  setAdapter(GetParam().adapter);
  install();
  setDisplayType(GetParam().displayType);
  ASSERT_EQ(startUp(shell).place, Place::MAIN_MENU);
  const ShellSettings& s = shell.settings;
  EXPECT_EQ(s.activeColors, GetParam().mono ? s.monoColors : s.colorColors)
      << GetParam().displayType;
  // Compares two truth values, so it fails both when an unknown type is passed over in silence and
  // when a known one is complained about.
  EXPECT_EQ(machine.text(24, 1, 7) == "Problem", !GetParam().known);
}

// "DFT" follows the adapter. The other known types override it: HGC, MDA and B&W give the mono
// scheme on a colour adapter, CGA and EGA the colour scheme on a mono one. The unknown XYZ falls
// back to the adapter, like "DFT", but with the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayChoiceTest,
    ::testing::Values(DisplayCase{DisplayAdapter::COLOR, "DFT", false},
                      DisplayCase{DisplayAdapter::MONO, "DFT", true},
                      DisplayCase{DisplayAdapter::COLOR, "HGC", true},
                      DisplayCase{DisplayAdapter::COLOR, "MDA", true},
                      DisplayCase{DisplayAdapter::COLOR, "B&W", true},
                      DisplayCase{DisplayAdapter::MONO, "CGA", false},
                      DisplayCase{DisplayAdapter::MONO, "EGA", false},
                      DisplayCase{DisplayAdapter::MONO, "XYZ", true, false}),
    [](const auto& c) { return testsupport::plainName(nameOf(c.param)); });

struct MouseCase {
  int buttons;  // 0: no driver
  const char* mouseType;
  bool present;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.buttons << " buttons"; }

class MouseDetectionTest : public StartupTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseDetectionTest, TheDriversButtonsNameTheMouse) {
  install();
  machine.mouse.setButtons(GetParam().buttons);
  ASSERT_EQ(startUp(shell).place, Place::MAIN_MENU);
  EXPECT_EQ(shell.settings.mouseType, GetParam().mouseType);
  EXPECT_EQ(shell.mousePresent, GetParam().present);
  // The driver is reset once when there is one and not at all when there is none.
  EXPECT_EQ(machine.mouse.resets(), GetParam().present ? 1 : 0);
  if (GetParam().present) {
    EXPECT_EQ(machine.mouse.screenMask(), 0x0000);
    EXPECT_EQ(machine.mouse.cursorMask(), 0x0F1E);
  }
}

// The button count makes the test's name, so each count can stand in the list just once.
INSTANTIATE_TEST_SUITE_P(Cases, MouseDetectionTest,
                         ::testing::Values(MouseCase{0, "NOT INSTALLED", false},
                                           MouseCase{2, "MICROSOFT", true},
                                           MouseCase{3, "MOUSE SYSTEMS", true},
                                           MouseCase{1, "?????", true}),
                         [](const auto& param) { return "buttons" + std::to_string(param.param.buttons); });

struct UsageLogCase {
  const char* what;
  const char* logName;
  std::string content;
  std::string expected;
};

void PrintTo(const UsageLogCase& c, std::ostream* os) { *os << c.what; }

class UsageLogTest : public StartupTest, public ::testing::WithParamInterface<UsageLogCase> {};

// The scripted clock stands at 03-15-1988, 14:02:09.
const std::string BEGUN =
    "Program: Editor\r\nRemark: Nothing Specified\r\nBegun on 03-15-1988 at 13:40:00\r\n";
// Built from BEGUN and therefore placed below it: globals of one source file are initialised from
// top to bottom.
const std::string ENDED = BEGUN + "Ended on 03-15-1988 at 13:50:00\r\n";

// A long day: entries enough that the last lies far from the start.
std::string day(int entries) {
  // Each round adds a blank line and a closed entry, 112 bytes together, so day(400) is 44,800
  // bytes long. That puts the last entry far beyond what one short read from the start would
  // reach.
  std::string log;
  for (int i = 0; i < entries; ++i) log += "\r\n" + ENDED;
  return log;
}

TEST_P(UsageLogTest, TheStartClosesTodaysOpenEntryOnly) {
  const UsageLogCase& c = GetParam();
  install();
  const std::string log = std::string("C:\\ORB\\") + c.logName;
  machine.writeHostFile(log, c.content);
  ASSERT_EQ(startUp(shell).place, Place::MAIN_MENU);
  EXPECT_EQ(machine.readHostFile(log), c.expected);
  // For a log of another day there is a second way to go wrong, which is to create today's file
  // just to close an entry in it.
  if (std::string(c.logName) != "03-15-88.log") {
    EXPECT_FALSE(machine.files->fileExists("C:\\ORB\\03-15-88.log"));
  }
}

// The last line that is not blank decides, and of that line the part after its last comma.
// "Remark: Begun, then more" ends in "then more" and stays as it is, whereas a remark ending in ",
// Begun" gets an Ended line. The line is appended as it is: a log without a final line end has it
// directly behind its last character.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageLogTest,
    ::testing::Values(
        UsageLogCase{"today's log ending with Begun gets its Ended line", "03-15-88.log", BEGUN,
                     BEGUN + "Ended on 03-15-1988 at 14:02:09\r\n"},
        UsageLogCase{"an entry already ended stays as it is", "03-15-88.log",
                     BEGUN + "Ended on 03-15-1988 at 13:50:00\r\n",
                     BEGUN + "Ended on 03-15-1988 at 13:50:00\r\n"},
        UsageLogCase{"a log ending with a remark stays as it is", "03-15-88.log",
                     "Remark: Begun later, not yet\r\n", "Remark: Begun later, not yet\r\n"},
        UsageLogCase{"yesterday's log is not touched and today's not created", "03-14-88.log",
                     BEGUN, BEGUN},
        // Remarks typed with a double quote before the field refused it.
        UsageLogCase{"an unclosed quote in a remark ends at its line end", "03-15-88.log",
                     "Program: Editor\r\nRemark: a, \"quoted\r\nBegun on 03-15-1988 at 13:40:00\r\n",
                     "Program: Editor\r\nRemark: a, \"quoted\r\nBegun on 03-15-1988 at 13:40:00\r\n"
                     "Ended on 03-15-1988 at 14:02:09\r\n"},
        UsageLogCase{"an earlier damaged entry does not hide the last Begun", "03-15-88.log",
                     "Remark: x,\"oops\r\nEnded on 03-15-1988 at 10:00:00\r\n" + BEGUN,
                     "Remark: x,\"oops\r\nEnded on 03-15-1988 at 10:00:00\r\n" + BEGUN +
                         "Ended on 03-15-1988 at 14:02:09\r\n"},
        UsageLogCase{"a long day's open entry is closed", "03-15-88.log", day(400) + BEGUN,
                     day(400) + BEGUN + "Ended on 03-15-1988 at 14:02:09\r\n"},
        UsageLogCase{"a long day's closed entry stays", "03-15-88.log", day(400), day(400)},
        UsageLogCase{"a last line longer than a read from the end", "03-15-88.log",
                     day(3) + "Remark: " + std::string(3000, 'x') + ", Begun\r\n",
                     day(3) + "Remark: " + std::string(3000, 'x') + ", Begun\r\n" +
                         "Ended on 03-15-1988 at 14:02:09\r\n"},
        UsageLogCase{"blank lines after the last entry", "03-15-88.log", BEGUN + "\r\n  \r\n",
                     BEGUN + "\r\n  \r\nEnded on 03-15-1988 at 14:02:09\r\n"},
        UsageLogCase{"a log of one line without a line end", "03-15-88.log",
                     "Begun on 03-15-1988 at 13:40:00",
                     "Begun on 03-15-1988 at 13:40:00Ended on 03-15-1988 at 14:02:09\r\n"},
        UsageLogCase{"the last item of the last line counts", "03-15-88.log",
                     day(2) + "Remark: Begun, then more\r\n",
                     day(2) + "Remark: Begun, then more\r\n"}),
    [](const auto& c) { return testsupport::plainName(c.param.what); });

TEST_F(StartupTest, WithoutAUsageLogNoneIsCreated) {
  install();
  ASSERT_EQ(startUp(shell).place, Place::MAIN_MENU);
  EXPECT_FALSE(machine.files->fileExists("C:\\ORB\\03-15-88.log"));
}

TEST_F(StartupTest, TheReloadReplacesWhatMemoryHeld) {
  install();
  ASSERT_EQ(startUp(shell).place, Place::MAIN_MENU);
  shell.positions[3].title = "Unsaved";
  // The file's first setting is 440, so the value checked after the reload can only have come from
  // the file.
  shell.settings.alertFrequency = 1000;
  EXPECT_EQ(reloadDataFile(shell).place, Place::MAIN_MENU);
  EXPECT_EQ(shell.positions[3].title, "");
  EXPECT_EQ(shell.settings.alertFrequency, 440);
  // The reload works on the screen the start has claimed and does not claim it a second time.
  EXPECT_EQ(machine.display.claims, 1);
  EXPECT_TRUE(machine.display.claimed());
}

TEST_F(StartupTest, ADamagedDataFileReachesTheTrapWithTheScreenStillClaimed) {
  install();
  // The third value of the first line has to be a number, so the quoted word there is a type
  // mismatch.
  machine.writeHostFile("C:\\ORB\\ORB.DAT", "440,4,\"two\"\r\n");
  EXPECT_EQ(errorOf([&] { startUp(shell); }), err::TYPE_MISMATCH);
  EXPECT_TRUE(shell.screenServiceInstalled);
  EXPECT_TRUE(machine.display.claimed());
}

TEST_F(StartupTest, ASaveAfterADamagedStartWritesAFileThatOpensAndCanBeSeen) {
  install("C:\\ORB");
  machine.writeHostFile("C:\\ORB\\ORB.DAT", "440,4,\"two\"\r\n");
  EXPECT_EQ(errorOf([&] { startUp(shell); }), err::TYPE_MISMATCH);
  // The menu drawn after the trap's message is in the colours of a new
  // installation, not black on black.
  EXPECT_EQ(shell.settings.activeColors, (ColorScheme{11, 1, 14, 1, 12, 1, 15, 1}));
  saveMainDataFile(shell, shell.settings.positionCount, platform::attr::READ_ONLY);

  // Compares the seven setting lines only. They must be those of a new installation, including
  // both directories, with nothing left of the damaged line.
  EXPECT_TRUE(machine.readHostFile("C:\\ORB\\ORB.DAT").starts_with(stored::settingsLines("C:\\ORB")));
}

}  // namespace
}  // namespace orb
