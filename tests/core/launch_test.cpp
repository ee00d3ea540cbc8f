/*
 * Follows a chosen menu position from its stored texts to the program start, first through the
 * functions that build text and then through launchPosition as a whole. A position or submenu
 * entry becomes a LaunchRequest, which together with the settings gives the batch text. A launch
 * that goes through writes that batch and a usage log entry, puts the orbrun command in the
 * keyboard buffer and returns Place::END; questions about unsaved changes, a password or a remark
 * can end it elsewhere. Keys are queued on the scripted machine before run() starts the code that
 * reads them.
 */
#include <gtest/gtest.h>

#include "core/launch.h"
#include "core/run_batch.h"
#include "errors/error_trap.h"
#include "support/error_of.h"

#include <filesystem>
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Key;
namespace scan = platform::scan;

TEST(RunBatch, LinesFollowTheRequest) {
  struct Case {
    const char* what;
    std::string directory, execution, displayType;
    std::string expected;
  };
  // The way back into the shell closes every batch: the drive is selected before cd, since cd
  // alone does not change the current drive. No line end follows the final orb.
  const std::string tail = "cls\r\necho Loading Orbisel ...\r\nC:\r\ncd C:\\ORB\r\norb";
  // Whole texts are compared, so the order of lines counts too. One trailing + is taken off and
  // becomes a pause after the command; "WP +" therefore leaves "WP " with its blank. HGC puts mode
  // mono before the first cls. A floppy drive in either letter case gets a prompt and a pause
  // before the drive is selected, while the drive line itself keeps the case as typed.
  const Case cases[] = {
      {"pause asked by +", "C:\\WP", "WP+", "DFT",
       "echo off\r\ncls\r\nC:\r\ncd C:\\WP\r\nWP\r\npause\r\n" + tail},
      {"only the last + goes", "C:\\WP", "WP +", "DFT",
       "echo off\r\ncls\r\nC:\r\ncd C:\\WP\r\nWP \r\npause\r\n" + tail},
      {"no pause", "D:\\GAMES\\X", "x.exe -q", "EGA",
       "echo off\r\ncls\r\nD:\r\ncd D:\\GAMES\\X\r\nx.exe -q\r\n" + tail},
      {"Hercules adds mode mono", "C:\\WP", "WP", "HGC",
       "echo off\r\nmode mono\r\ncls\r\nC:\r\ncd C:\\WP\r\nWP\r\n" + tail},
      {"drive A: asks for the disk", "a:\\calc", "calc", "DFT",
       "echo off\r\ncls\r\necho Please insert disk for Calc in drive A:\r\npause\r\na:\r\ncd a:\\calc\r\ncalc\r\n" + tail},
      {"drive B: asks for the disk", "B:\\", "calc", "DFT",
       "echo off\r\ncls\r\necho Please insert disk for Calc in Drive B:\r\npause\r\nB:\r\ncd B:\\\r\ncalc\r\n" + tail},
  };
  for (const auto& c : cases) {
    ShellSettings settings;
    settings.displayType = c.displayType;
    settings.runDirectory = "C:\\ORB";
    MenuPosition p{"Calc", c.directory, c.execution, "", ""};
    EXPECT_EQ(runBatchText(requestForPosition(p), settings), c.expected) << c.what;
  }
}

// The closing lines follow runDirectory, not a fixed C:\ORB. A root directory keeps its backslash
// in the cd line, because "cd R:" would merely show the current directory of that drive.
TEST(RunBatch, RunTimeDirectoryElsewhereBringsTheShellBackFromThere) {
  ShellSettings settings;
  settings.runDirectory = "R:\\";
  MenuPosition p{"Edit", "C:\\", "vi", "", ""};
  const std::string text = runBatchText(requestForPosition(p), settings);
  EXPECT_TRUE(text.ends_with("R:\r\ncd R:\\\r\norb")) << text;
}

// The file name uses a two-digit year and the entry a four-digit one, both padded with zeros: 15
// March 1988 gives 03-15-88 and 03-15-1988. An empty remark is written as "Nothing Specified", and
// the entry starts with a line end of its own.
TEST(UsageLog, NameAndLinesOfALaunch) {
  const platform::DateTime now{1988, 3, 15, 14, 2, 9};
  EXPECT_EQ(usageLogName(now), "03-15-88.log");
  EXPECT_EQ(usageLogEntry("Word", "", now),
            "\r\nProgram: Word\r\nRemark: Nothing Specified\r\nBegun on 03-15-1988 at 14:02:09\r\n");
  EXPECT_EQ(usageLogEntry("Word", "letters", now),
            "\r\nProgram: Word\r\nRemark: letters\r\nBegun on 03-15-1988 at 14:02:09\r\n");
}

// The request mixes two sources: name, directory and command come from the entry, while the logged
// title and the protection mark come from the parent position. The + of "calc+" turns into the
// pause flag here, before any batch text is built.
TEST(LaunchRequest, ASubmenuEntryLogsItsPositionsTitle) {
  MenuPosition parent{"Tools", "******Sub Menu******", "******Sub Menu******", "@", "#"};
  SubmenuItem item{"Calc", "A:\\CALC", "calc+"};
  const LaunchRequest r = requestForEntry(item, parent);
  EXPECT_EQ(r.programName, "Calc");
  EXPECT_EQ(r.loggedTitle, "Tools");
  EXPECT_EQ(r.protectionMark, "#");
  EXPECT_EQ(r.command, "calc");
  EXPECT_TRUE(r.pause);
}

class LaunchTest : public ::testing::Test, public testing::ShellFixture {
 protected:
  // The fixture's clock stands at 15 March 1988, 14:02:09, which fixes this name. DOS names ignore
  // case, so .LOG finds the file that usageLogName calls .log.
  std::string log() { return file("C:\\ORB\\03-15-88.LOG"); }
  Key enter = Key::character(13);
  Key esc = Key::character(27);
};

TEST_F(LaunchTest, ALaunchWritesTheBatchTheLogAndTypesOrbrun) {
  setPosition(1, "Editor", "C:\\WP", "WP+");
  auto next = run([&] { return launchPosition(shell, 1); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::END);
  EXPECT_EQ(file("C:\\orbrun.bat"),
            "echo off\r\ncls\r\nC:\r\ncd C:\\WP\r\nWP\r\npause\r\ncls\r\necho Loading Orbisel ...\r\n"
            "C:\r\ncd C:\\ORB\r\norb");
  EXPECT_EQ(log(), "\r\nProgram: Editor\r\nRemark: Nothing Specified\r\nBegun on 03-15-1988 at 14:02:09\r\n");
  const auto image = machine.keyboardBuffer->read();
  // A key takes two bytes in the buffer, so the seven keys of "orbrun" and Enter move the tail
  // from 30 to 30 + 14 = 44. The character is the first byte of a pair, hence the even slots
  // below.
  EXPECT_EQ(image.head, 30);
  EXPECT_EQ(image.tail, 44);
  std::string typed;
  for (int i = 0; i < 7; ++i) typed += static_cast<char>(image.slots[static_cast<std::size_t>(2 * i)]);
  EXPECT_EQ(typed, "orbrun\r");
  EXPECT_FALSE(machine.display.claimed());  // the screen is given back before the end
  EXPECT_FALSE(shell.screenServiceInstalled);
}

TEST_F(LaunchTest, ARemarkIsAskedWhenTheFlagIsOnAndRefusesCodes) {
  setPosition(2, "Mail", "C:\\MAIL", "mail");
  shell.logRemark = true;
  machine.type("Hi");
  machine.key(Key::character(7));    // refused without a sound
  machine.key(Key::character(200));  // refused without a sound
  machine.key(Key::character('{'));  // 123: refused
  machine.key(Key::character('"'));  // refused: the log is read in the comma form
  machine.key(Key::extended(scan::F1));  // refused with the alert
  machine.type(" there").key(enter);
  auto next = run([&] { return launchPosition(shell, 2); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::END);
  EXPECT_NE(log().find("Remark: Hi there\r\n"), std::string::npos) << log();
  // The five refused keys make five speaker calls in the order typed. A refused character still
  // makes a call, but with durations of zero; F1 comes last and is the one heard.
  ASSERT_EQ(machine.speaker.calls.size(), 5u);
  for (int i = 0; i < 4; ++i)
    for (const auto& tone : machine.speaker.calls[static_cast<std::size_t>(i)])
      EXPECT_EQ(tone.durationTicks, 0) << "refused character " << i << " must be silent";
  EXPECT_GT(machine.speaker.calls[4].at(0).durationTicks, 0);
}

// A directory a launch cannot enter starts nothing: the interpreter would
// run the command in the run-time directory instead.
TEST_F(LaunchTest, AMissingDirectoryOnAFixedDriveRunsNothing) {
  // The link's target does not exist, so E: is a known drive without a medium. That has to give
  // DISK_NOT_READY, not the path error of a wrong directory.
  std::filesystem::create_directory_symlink(machine.folder / "gone", machine.folder / "E");
  machine.drive('A');
  struct Case {
    const char* what;
    std::string directory;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"mistyped directory", "C:\\WPP", platform::err::PATH_NOT_FOUND,
       "Path/File error ( 76 ). File is C:\\WPP . Any key to return."},
      {"missing parent", "C:\\NO\\WP", platform::err::PATH_NOT_FOUND,
       "Path/File error ( 76 ). File is C:\\NO\\WP . Any key to return."},
      {"drive not ready", "E:\\WP", platform::err::DISK_NOT_READY,
       "Disk is not ready. Check drive. Any key to return."},
      {"a file, not a directory", "C:\\ORB\\ORB.DAT", platform::err::PATH_NOT_FOUND,
       "Path/File error ( 76 ). File is C:\\ORB\\ORB.DAT . Any key to return."},
  };
  machine.writeHostFile("C:\\ORB\\ORB.DAT", "x");
  for (const auto& c : cases) {
    shell.positions[1] = MenuPosition{"Cleanup", c.directory, "del *.*", "", ""};
    std::string name;
    const int code = testsupport::errorOf([&] { launchPosition(shell, 1); }, &name);
    EXPECT_EQ(code, c.code) << c.what;
    // Nothing may be left behind by a refused launch, so the directory has to be checked before
    // the batch, the log or the keyboard buffer is written.
    EXPECT_FALSE(exists("C:\\orbrun.bat")) << c.what;
    EXPECT_FALSE(exists("C:\\ORB\\03-15-88.LOG")) << c.what;
    EXPECT_TRUE(machine.keyboardBuffer->read().empty()) << c.what;
    // No key is queued, so the trap's wait for one does not finish and run() returns nothing. The
    // message is then still on row 24 to be read.
    EXPECT_FALSE(run([&] { return errorTrap(shell, platform::DosError(code, name)); }));
    EXPECT_NE(machine.row(24).find(c.message), std::string::npos) << c.what << ": " << machine.row(24);
    EXPECT_EQ(trapMessage(platform::DosError(code, name), false).resume, Place::MAIN_MENU);
  }
}

TEST_F(LaunchTest, ADirectoryOnAFloppyDriveIsLeftToThePrompt) {
  for (const char* directory : {"A:\\TAX", "b:\\calc"}) {
    shell.positions[1] = MenuPosition{"Tax", directory, "tax", "", ""};
    auto next = run([&] { return launchPosition(shell, 1); });
    ASSERT_TRUE(next) << directory;
    EXPECT_EQ(next->place, Place::END) << directory;
    // The command "tax" has no +, so this pause can come only from the disk prompt. The directory
    // is not checked beforehand because the right disk may go in at that prompt.
    EXPECT_NE(file("C:\\orbrun.bat").find("pause\r\n"), std::string::npos) << directory;
  }
}

TEST_F(LaunchTest, EscAtTheRemarkLaunchesNothing) {
  setPosition(2, "Mail", "C:\\MAIL", "mail");
  shell.logRemark = true;
  machine.type("abc").key(esc);
  auto next = run([&] { return launchPosition(shell, 2); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_FALSE(exists("C:\\orbrun.bat"));
  EXPECT_FALSE(exists("C:\\ORB\\03-15-88.LOG"));
}

TEST_F(LaunchTest, PasswordPromptGuardsProtectedPositions) {
  struct Case {
    const char* what;
    // No entry is followed by Enter: the fifth character completes it.
    std::vector<std::string> entries;  // five keys each, or "ESC"
    Place expected;
    int violations;
  };
  const Case cases[] = {
      {"right at once", {"SECRT"}, Place::END, 0},
      {"lower case is the same", {"secrt"}, Place::END, 0},
      {"two wrong then right", {"AAAAA", "BBBBB", "SECRT"}, Place::END, 0},
      {"three wrong lock the shell", {"AAAAA", "BBBBB", "CCCCC"}, Place::LOCKED_OUT, 1},
      {"Esc goes back to the menu", {"SE", "ESC"}, Place::MAIN_MENU, 0},
  };
  for (const auto& c : cases) {
    // A new fixture for each case keeps batch files, violation logs and unread keys of one case
    // out of the next.
    testing::ShellFixture f;
    f.setPassword("SECRT", true);
    f.setPosition(3, "Books", "C:\\BOOKS", "books", "#");
    for (const auto& e : c.entries) {
      if (e == "ESC") f.machine.key(Key::character(27));
      else f.machine.type(e);
    }
    auto next = f.run([&] { return launchPosition(f.shell, 3); });
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->place, c.expected) << c.what;
    EXPECT_EQ(f.exists("C:\\orbrun.bat"), c.expected == Place::END) << c.what;
    // The log exists only after a violation, so its absence counts as empty text. Three wrong
    // entries make one line, not three.
    const std::string log = f.exists("C:\\ORB\\pwlog.orb") ? f.file("C:\\ORB\\pwlog.orb") : "";
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.violations) << c.what;
    if (c.violations) {
      EXPECT_EQ(log, "Unauthorized Access Attempted on 03-15-1988 at 14:02:09.\r\n");
    }
  }
}

TEST_F(LaunchTest, ThePasswordNeverReachesTheScreen) {
  setPassword("SECRT", true);
  setPosition(3, "Books", "C:\\BOOKS", "books", "#");
  machine.type("SEC");
  run([&] { return launchPosition(shell, 3); });
  // The text starts at column 29 and "Password :" with two blanks takes 12 columns, so the three
  // stars stand at 41 to 43. They are drawn with colour 0 on colour 0.
  EXPECT_EQ(machine.text(11, 29, 17), "Password :  ***..");
  for (int c = 41; c <= 43; ++c) {
    EXPECT_EQ(machine.video.at(11, c).colors.fore, 0);
    EXPECT_EQ(machine.video.at(11, c).colors.back, 0);
  }
  EXPECT_EQ(machine.screenText().find("SEC"), std::string::npos);
}

// The position carries the # mark but protection is switched off. No key is queued, so a prompt
// would keep the launch from reaching END.
TEST_F(LaunchTest, UnprotectedPositionsOrProtectionOffAskNothing) {
  setPassword("SECRT", false);
  setPosition(3, "Books", "C:\\BOOKS", "books", "#");
  auto next = run([&] { return launchPosition(shell, 3); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::END);
}

TEST_F(LaunchTest, ASubmenuPositionOpensItsSubmenu) {
  setPosition(4, "Tools", "******Sub Menu******", "******Sub Menu******");
  shell.positions[4].submenuMark = "@";
  auto next = run([&] { return launchPosition(shell, 4); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::SUBMENU_SCREEN);
  EXPECT_EQ(next->position, 4);
}

TEST_F(LaunchTest, UnsavedChangesAskFirst) {
  setPosition(1, "Editor", "C:\\WP", "WP");
  machine.writeHostFile("C:\\ORB\\ORB.DAT", "old");
  struct Case {
    char answer;
    Place expected;
    bool saved;
  };
  // The answers come in both letter cases. Saving and ignoring both go on to the launch, but
  // ignoring leaves the file and the unsaved flag as they were; returning starts nothing and keeps
  // the flag too.
  for (const Case c : {Case{'s', Place::END, true}, Case{'I', Place::END, false},
                       Case{'r', Place::MAIN_MENU, false}}) {
    testing::ShellFixture f;
    f.setPosition(1, "Editor", "C:\\WP", "WP");
    f.machine.writeHostFile("C:\\ORB\\ORB.DAT", "old");
    f.shell.unsavedChanges = true;
    f.machine.type("x");  // any other key: the alert, ask again
    f.machine.key(Key::character(static_cast<std::uint8_t>(c.answer)));
    auto next = f.run([&] { return launchPosition(f.shell, 1); });
    ASSERT_TRUE(next) << c.answer;
    EXPECT_EQ(next->place, c.expected) << c.answer;
    EXPECT_EQ(f.file("C:\\ORB\\ORB.DAT") != "old", c.saved) << c.answer;
    EXPECT_EQ(f.shell.unsavedChanges, !c.saved) << c.answer;
    if (c.saved) {
      const int attributes = f.machine.files->attributes("C:\\ORB\\ORB.DAT");
      EXPECT_TRUE(attributes & platform::attr::READ_ONLY);
    }
  }
}

}  // namespace
}  // namespace orb
