// Step [5]: AUTOEXEC.BAT listed, its PATH lines examined and extended, saved
// with its backup, or created when there is none.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "installer/installer_fixture.h"

namespace orbinst::testing {
namespace {

constexpr const char* AUTOEXEC = "C:\\AUTOEXEC.BAT";
// The backup differs from the original in its extension alone and stands in the same root
// directory.
constexpr const char* BACKUP = "C:\\AUTOEXEC.ORB";

// An AUTOEXEC.BAT as found, and as saved after [S]ave.
struct SaveCase {
  const char* name;
  std::string found;
  std::string saved;
  std::string subdirectory = "";  // "" keeps ORB; "\r" alone installs into the root
};
// GoogleTest finds this by the type's namespace and prints the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class AutoexecSave : public InstallerTest, public ::testing::WithParamInterface<SaveCase> {};

// Runs one whole save: the old file goes in, the keys walk through step 5 to [S]ave, and the
// written file is compared byte by byte, line ends included.
TEST_P(AutoexecSave, ExtendsThePathAndAddsOm) {
  const SaveCase& c = GetParam();
  machine.writeHostFile(AUTOEXEC, c.found);
  // 5 chooses the step and the four c's answer its first questions. The next question takes c to
  // keep the subdirectory or s to type another one.
  keys("5cccc");
  if (!c.subdirectory.empty()) keys("s").keys(c.subdirectory);
  // c goes on to the listing, s saves, and the blank answers "Any key to continue" so that the run
  // gets back to the menu with step 5 marked.
  keys("cs ");
  ASSERT_FALSE(run());
  EXPECT_EQ(file(AUTOEXEC), c.saved);
  EXPECT_TRUE(marked(5));
}

// PATH and SET PATH lines are all extended, but only a PATH line, with or without @, spares the
// file a new one on top. A semicolon is added unless the line ends in one or has no directory yet.
// OM goes last, without a line end, unless the last line is OM in either case; "OM " with a blank
// does not count. Directories are compared as whole entries, so C:\ORBIT does not stand for
// C:\ORB. Lines are written back with CR LF, and reading stops at \x1a.
INSTANTIATE_TEST_SUITE_P(
    Lines, AutoexecSave,
    ::testing::Values(
        SaveCase{"Empty", "", "PATH C:\\ORB\r\nOM"},
        SaveCase{"LastLineOmInLowerCase", "PATH C:\\DOS\r\nom\r\n", "PATH C:\\DOS;C:\\ORB\r\nom\r\n"},
        SaveCase{"LastLineOmWithoutLineEnd", "PATH C:\\DOS\r\nOM", "PATH C:\\DOS;C:\\ORB\r\nOM\r\n"},
        SaveCase{"OmWithABlankIsNotOm", "PATH C:\\DOS\r\nOM \r\n",
                 "PATH C:\\DOS;C:\\ORB\r\nOM \r\nOM"},
        SaveCase{"BarePath", "PATH\r\n", "PATH C:\\ORB\r\nOM"},
        SaveCase{"PathEndingInASemicolon", "PATH C:\\DOS;\r\n", "PATH C:\\DOS;C:\\ORB\r\nOM"},
        SaveCase{"PathWithEquals", "PATH=C:\\DOS\r\n", "PATH=C:\\DOS;C:\\ORB\r\nOM"},
        SaveCase{"SetPathIsExtendedAndThePathStillGoesOnTop", "SET PATH=C:\\DOS\r\n",
                 "PATH C:\\ORB\r\nSET PATH=C:\\DOS;C:\\ORB\r\nOM"},
        SaveCase{"EmptySetPathGetsTheDirectoryAlone", "@echo off\r\nset  path=\r\n",
                 "PATH C:\\ORB\r\n@echo off\r\nset  path=C:\\ORB\r\nOM"},
        SaveCase{"SetPathBelowAPathLine", "PATH C:\\DOS\r\n@SET PATH=%PATH%;D:\\BIN;\r\n",
                 "PATH C:\\DOS;C:\\ORB\r\n@SET PATH=%PATH%;D:\\BIN;C:\\ORB\r\nOM"},
        SaveCase{"SetOfAnotherVariableIsLeft", "SET PATHS=C:\\DOS\r\n",
                 "PATH C:\\ORB\r\nSET PATHS=C:\\DOS\r\nOM"},
        SaveCase{"PathAfterAnAt", "@PATH C:\\DOS\r\n", "@PATH C:\\DOS;C:\\ORB\r\nOM"},
        SaveCase{"BarePathAfterAnAt", "@PATH\r\n", "@PATH C:\\ORB\r\nOM"},
        SaveCase{"IndentedPath", "  path c:\\dos\r\n", "  path c:\\dos;C:\\ORB\r\nOM"},
        SaveCase{"PathEqualsAlone", "PATH=\r\n", "PATH=C:\\ORB\r\nOM"},
        SaveCase{"PathWithASemicolonAfterTheWord", "PATH;C:\\DOS\r\n", "PATH;C:\\DOS;C:\\ORB\r\nOM"},
        SaveCase{"ACommandStartingWithPathIsNoPathLine", "PATHFIND.EXE /Q\r\n",
                 "PATH C:\\ORB\r\nPATHFIND.EXE /Q\r\nOM"},
        SaveCase{"ALongerNameIsNotTheDirectory", "PATH C:\\DOS;C:\\ORBIT\r\n",
                 "PATH C:\\DOS;C:\\ORBIT;C:\\ORB\r\nOM"},
        SaveCase{"ASubdirectoryIsNotTheDirectory", "PATH C:\\ORB\\BIN\r\n",
                 "PATH C:\\ORB\\BIN;C:\\ORB\r\nOM"},
        SaveCase{"TwoPathLines", "PATH C:\\DOS\r\necho hi\r\npath=D:\\BIN\r\n",
                 "PATH C:\\DOS;C:\\ORB\r\necho hi\r\npath=D:\\BIN;C:\\ORB\r\nOM"},
        SaveCase{"LinesEndedByLineFeedsAlone", "prompt $p$g\nPATH C:\\DOS\n",
                 "prompt $p$g\r\nPATH C:\\DOS;C:\\ORB\r\nOM"},
        SaveCase{"EndOfFileCharacter", "PATH C:\\DOS\r\n\x1a", "PATH C:\\DOS;C:\\ORB\r\nOM"},
        SaveCase{"RootBesideAnotherDirectoryOfTheDrive", "PATH C:\\DOS\r\n",
                 "PATH C:\\DOS;C:\r\nOM", "\r"}),
    [](const auto& c) { return std::string(c.param.name); });

// Whatever its line ends, the old file is kept as it was.
struct BackupCase {
  const char* name;
  std::string found;
};
void PrintTo(const BackupCase& c, std::ostream* os) { *os << c.name; }

class AutoexecBackup : public InstallerTest, public ::testing::WithParamInterface<BackupCase> {};

// The keys stop after s, so the confirmation is still on the screen when it is checked.
TEST_P(AutoexecBackup, IsTheOldFileByteForByte) {
  machine.writeHostFile(AUTOEXEC, GetParam().found);
  keys(SYSTEM_FILES_ON_C).keys("s");
  ASSERT_FALSE(run());
  EXPECT_EQ(file(BACKUP), GetParam().found);
  EXPECT_TRUE(screenHas("AUTOEXEC.BAT is modified and backed up as AUTOEXEC.ORB. Any key to continue."));
}

// Writing the backup from the lines as read would turn lone line feeds into CR LF and drop
// everything from \x1a on, as the saved files above show. These inputs therefore need a copy of
// the raw bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, AutoexecBackup,
    ::testing::Values(BackupCase{"LineFeedsAloneAndNoFinalLineEnd", "@echo off\nPATH C:\\DOS"},
                      BackupCase{"CrLf", "@echo off\r\nPATH C:\\DOS\r\n"},
                      BackupCase{"EndOfFileCharacterAndWhatFollows", "PATH C:\\DOS\r\n\x1a\x1a junk"},
                      BackupCase{"ALoneCr", "PATH C:\\DOS\recho hi\r\n"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(InstallerTest, ListingShowsNumberedLinesTheExtendedPathAndWhatIsAdded) {
  std::string found;
  // Eleven lines before the PATH line bring the numbers to two digits, which checks their
  // alignment. The list starts on row 5, so line n stands on row n + 4.
  for (int n = 1; n <= 11; ++n) found += "rem line " + std::to_string(n) + "\r\n";
  found += "PATH=C:\\DOS\r\n";
  machine.writeHostFile(AUTOEXEC, found);
  keys(SYSTEM_FILES_ON_C);
  ASSERT_FALSE(run());
  EXPECT_EQ(row(2), "Scanning for AUTOEXEC.BAT...");
  EXPECT_EQ(row(4), "Line Contents");
  EXPECT_EQ(row(5), "  1 :  rem line 1");
  EXPECT_EQ(row(11), "  7 :  rem line 7");
  EXPECT_EQ(row(13), "  9 :  rem line 9");
  EXPECT_EQ(row(14), " 10 :  rem line 10");
  // One dot for each position: 4 to 12 makes nine, the last being one past the 11 characters of
  // the line.
  EXPECT_EQ(row(15), " 11 :  rem line 11");
  EXPECT_EQ(row(16), " 12 :  PATH=C:\\DOS");
  // The changed line is shown again under its old number, 12, and the added OM takes the next one,
  // 13.
  EXPECT_EQ(row(17), "Examining path statement.........");  // positions 4 to 12
  EXPECT_EQ(row(18), "New  12 : PATH=C:\\DOS;C:\\ORB");
  EXPECT_EQ(row(19), " 13 :  OM");
  EXPECT_EQ(row(20), "");
  EXPECT_EQ(row(21), "AUTOEXEC.BAT contents OK as above? -> [S]ave or [C]ancel ?");
}

TEST_F(InstallerTest, ListingWithoutPathSaysItWillBeInsertedOnTop) {
  machine.writeHostFile(AUTOEXEC, "");
  keys(SYSTEM_FILES_ON_C);
  ASSERT_FALSE(run());
  EXPECT_EQ(row(5), "  1 :  OM");
  EXPECT_EQ(row(6), "'PATH C:\\ORB' will be inserted on top.");
}

TEST_F(InstallerTest, CancelWritesNothing) {
  machine.writeHostFile(AUTOEXEC, "PATH C:\\DOS\r\n");
  keys(SYSTEM_FILES_ON_C).keys("c");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(2), "         INSTALLATION MENU");
  EXPECT_EQ(file(AUTOEXEC), "PATH C:\\DOS\r\n");
  EXPECT_FALSE(exists(BACKUP));
  EXPECT_FALSE(marked(5));
}

// A PATH that names the directory already: the message, and nothing written.
struct AlreadyCase {
  const char* name;
  std::string found;
  std::string subdirectory;  // as for SaveCase
};
void PrintTo(const AlreadyCase& c, std::ostream* os) { *os << c.name; }

class AlreadyInPath : public InstallerTest, public ::testing::WithParamInterface<AlreadyCase> {};

TEST_P(AlreadyInPath, TellsAndWritesNothing) {
  machine.writeHostFile(AUTOEXEC, GetParam().found);
  keys("5cccc");
  if (!GetParam().subdirectory.empty()) keys("s").keys(GetParam().subdirectory);
  // No s is queued here: a directory already in the path leads to a message instead of the save
  // question, and the blank dismisses it.
  keys("c ");
  ASSERT_FALSE(run());
  // The last recorded screen is the menu where the run stops; the one before it is the message.
  // The size is tested first because the subtraction is unsigned and would wrap round with fewer
  // than two screens.
  EXPECT_TRUE(keyboard.screens.size() >= 2 &&
              keyboard.screens[keyboard.screens.size() - 2].find(
                  "Your path statement in AUTOEXEC.BAT contains ") != std::string::npos);
  EXPECT_EQ(row(2), "         INSTALLATION MENU");
  EXPECT_EQ(file(AUTOEXEC), GetParam().found);
  EXPECT_FALSE(exists(BACKUP));
  EXPECT_FALSE(marked(5));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AlreadyInPath,
    ::testing::Values(AlreadyCase{"LowerCase", "path c:\\dos;c:\\orb\r\n", ""},
                      AlreadyCase{"InTheSecondPathLine", "PATH C:\\DOS\r\nPATH=C:\\ORB\r\n", ""},
                      AlreadyCase{"RootAsAnEntry", "PATH C:\\DOS;C:\\\r\n", "\r"},
                      AlreadyCase{"WithAFinalBackslash", "PATH C:\\DOS;C:\\ORB\\\r\n", ""},
                      AlreadyCase{"AfterAnAt", "@path=c:\\orb;c:\\dos\r\n", ""},
                      AlreadyCase{"InASetPathLine", "SET PATH=C:\\DOS;C:\\ORB\r\n", ""}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(InstallerTest, AlreadyInPathMessageNamesTheDirectory) {
  machine.writeHostFile(AUTOEXEC, "path c:\\orb\r\n");
  keys(SYSTEM_FILES_ON_C);
  ASSERT_FALSE(run());
  // Three dots, for positions 4, 5 and 6: "path" and a blank take the first five characters, so
  // c:\orb begins at 6.
  EXPECT_EQ(row(6), "Examining path statement...");  // found at position 6
  // The rows are joined with nothing between them and compared exactly, so words that meet at a
  // row's end run together in the expected text.
  EXPECT_EQ(row(8) + row(9) + row(10),
            "Your path statement in AUTOEXEC.BAT contains C:\\ORBas a subdirectory already. "
            "Either you have installed the ORBISELalready, or you use the C:\\ORB subdirectory f"
            "or other.purposes.Any key to return to Install Menu Screen.");
}

TEST_F(InstallerTest, SavingTwiceAddsNoSecondOm) {
  machine.writeHostFile(AUTOEXEC, "PATH C:\\DOS\r\n");
  // The second round asks two questions fewer and then finds C:\ORB in the PATH saved by the
  // first. It ends in the message that the blank dismisses, and nothing is written again.
  keys("5ccccc").keys("s ").keys("5ccc ");
  ASSERT_FALSE(run());
  EXPECT_EQ(file(AUTOEXEC), "PATH C:\\DOS;C:\\ORB\r\nOM");
}

// More lines than fit the screen: the paging prompt on row 23.
class AutoexecPaging : public InstallerTest {
 protected:
  AutoexecPaging() {
    std::string found;
    // Thirty lines starting on row 5 would run to row 34, beyond the 25 rows of the screen.
    for (int n = 1; n <= 30; ++n) found += "rem " + std::to_string(n) + "\r\n";
    machine.writeHostFile(AUTOEXEC, found);
  }
};

TEST_F(AutoexecPaging, StopsWhenTheListReachesRow23) {
  keys(SYSTEM_FILES_ON_C);
  ASSERT_FALSE(run());
  EXPECT_EQ(row(22), " 18 :  rem 18");
  EXPECT_EQ(row(23) + row(24),
            "The screen is going to scroll off now. Examine the contents."
            "AUTOEXEC.BAT contents OK as above? -> [M]ore or [C]ancel ?");
}

TEST_F(AutoexecPaging, MoreClearsTheScreenAndGoesOn) {
  keys(SYSTEM_FILES_ON_C).keys("m");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(1), " 19 :  rem 19");
  EXPECT_EQ(row(12), " 30 :  rem 30");
  EXPECT_EQ(row(13), " 31 :  OM");
}

// Unlike [C]ancel at the save question, which goes back to the installation menu, this one returns
// to the opening screen of step 5.
TEST_F(AutoexecPaging, CancelStartsStep5Again) {
  keys(SYSTEM_FILES_ON_C).keys("c");
  ASSERT_FALSE(run());
  EXPECT_EQ(row(2), "         INSTALL SYSTEM FILES");
}

TEST_F(AutoexecPaging, AnyOtherKeyRingsAndTheLinesGoOnBelow) {
  keys(SYSTEM_FILES_ON_C).keys("x");
  ASSERT_FALSE(run());
  EXPECT_EQ(bells(), 1u);
  EXPECT_NE(machine.screenText().find("[C]ancel ? 19 :  rem 19"), std::string::npos)
      << machine.screenText();
}

TEST_F(InstallerTest, MissingAutoexecIsCreated) {
  keys(SYSTEM_FILES_ON_C);
  ASSERT_FALSE(run());
  EXPECT_EQ(row(2), "Scanning for AUTOEXEC.BAT...No AUTOEXEC.BAT present.");
  EXPECT_EQ(row(3), "AUTOEXEC.BAT created. Any key to return.");
  // A new file is written without a save question. It also changes to the directory before om, and
  // its last line has a line end, unlike an OM added to an existing file.
  EXPECT_EQ(file(AUTOEXEC), "cls\r\npath C:\\ORB\r\ncd C:\\ORB\r\nom\r\n");
  EXPECT_FALSE(exists(BACKUP));
}

TEST_F(InstallerTest, MoreThanAThousandLinesIsAnError) {
  std::string found;
  // One line more than the thousand that are accepted. The error comes while the file is being
  // read, so the original stays as it was.
  for (int n = 1; n <= 1001; ++n) found += "rem\r\n";
  machine.writeHostFile(AUTOEXEC, found);
  keys(SYSTEM_FILES_ON_C);
  ASSERT_FALSE(run());
  EXPECT_EQ(row(25), "Error  9  has occured. Any key to return.");
  EXPECT_EQ(file(AUTOEXEC), found);
}

TEST_F(InstallerTest, DriveQuestionsOfStep5) {
  // Esc is no drive letter; Redo asks again; the directory dialogue of the
  // no-directory branch shows after its drive.
  keys("5x").keys(ESC).keys("cdrccd");
  ASSERT_FALSE(run());
  EXPECT_EQ(bells(), 2u);
  EXPECT_EQ(row(10), "         No directory was specified yet for the Orbisel.");
  EXPECT_EQ(row(12), "         Type letter of Disk where Orbisel resides. Esc to cancel.");
  // The final d is the answer to the drive question on row 12, and the queue ends there, so the
  // question and its answer can be read on one screen.
  EXPECT_EQ(row(16), "         You have selected drive D:.");
}

}  // namespace
}  // namespace orbinst::testing
