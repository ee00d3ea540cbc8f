// A data file the shell could not read is never destroyed by a save, and
// what a hand-made file holds is what the menu shows and the save writes.
#include "core/data_file_keeping.h"

#include <gtest/gtest.h>

#include "core/main_data_file.h"
#include "core/stored_files.h"
#include "submenu/submenu_file.h"
#include "support/error_of.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using stored::installerDataFile;
using stored::settingsLines;
using testsupport::errorOf;
namespace err = platform::err;

// ShellFixture is a base class here, so the tests reach machine, shell, file() and exists()
// directly. C:\ORB is current before a test body runs, and the kept copy takes the data file's
// full name plus .UNREADABLE.
class DataFileKeepingTest : public ::testing::Test, public testing::ShellFixture {
 protected:
  DataFileKeepingTest() { machine.files->changeDirectory("C:\\ORB"); }
  static constexpr const char* DATA = "C:\\ORB\\ORB.DAT";
  static constexpr const char* KEPT = "C:\\ORB\\ORB.DAT.UNREADABLE";
};

// The user's file with one typo: text where a number goes.
std::string typoFile() {
  // The letter l stands as the fourteenth of the sixteen colour values, so the load fails in the
  // middle of the settings, after good numbers and before the position record.
  return "440,4,2\r\n15,8,15,8,15,8,15,8,11,1,14,1,12,l,15,1\r\n\"AMERICA\"\r\n\"24HOUR\"\r\n"
         "\"DFT\"\r\n\"C:\\ORB\"\r\n\"C:\\ORB\"\r\n1,\"Editor\",\"C:\\WP\",\"WP\",\"\",\"\"\r\n";
}

// The failed load has to come before the save, because it is what tells the shell that the text on
// disk is still unread.
TEST_F(DataFileKeepingTest, ASaveAfterAFailedLoadKeepsTheUnreadableFile) {
  machine.writeHostFile(DATA, typoFile());
  EXPECT_EQ(errorOf([&] { loadMainDataFile(shell); }), err::TYPE_MISMATCH);
  saveMainDataFile(shell, shell.settings.positionCount, platform::attr::READ_ONLY);
  EXPECT_EQ(file(KEPT), typoFile());
  EXPECT_NE(file(DATA), typoFile());
  EXPECT_EQ(machine.files->attributes(DATA), platform::attr::READ_ONLY);

  // What the first save wrote is the shell's own: a second save keeps the
  // copy of the user's file as it is.
  setPosition(2, "Changed", "", "");
  // Copying DATA again here would overwrite the user's text in KEPT with the shell's own, so KEPT
  // must still equal typoFile().
  saveMainDataFile(shell, shell.settings.positionCount, platform::attr::READ_ONLY);
  EXPECT_EQ(file(KEPT), typoFile());
}

// Both the old copy and the data file are read-only, and neither attribute may stop the save from
// putting the newer unreadable text in KEPT.
TEST_F(DataFileKeepingTest, ANewerUnreadableFileReplacesAnOlderCopy) {
  machine.writeHostFile(KEPT, "an older damaged file");
  machine.files->setAttributes(KEPT, platform::attr::READ_ONLY);
  machine.writeHostFile(DATA, "440,x\r\n");
  machine.files->setAttributes(DATA, platform::attr::READ_ONLY);
  EXPECT_NE(errorOf([&] { loadMainDataFile(shell); }), 0);
  saveMainDataFile(shell, POSITION_COUNT, platform::attr::READ_ONLY);
  EXPECT_EQ(file(KEPT), "440,x\r\n");
}

TEST_F(DataFileKeepingTest, AFileReadWellOrFixedByHandIsNotCopied) {
  machine.writeHostFile(DATA, "440,x\r\n");
  // This load fails and the next succeeds. The later result has to cancel the earlier one, or the
  // save would keep a copy needlessly.
  EXPECT_NE(errorOf([&] { loadMainDataFile(shell); }), 0);
  // Mended by hand and loaded again before the save.
  machine.writeHostFile(DATA, installerDataFile("C:\\ORB"));
  ASSERT_TRUE(loadMainDataFile(shell));
  machine.files->setAttributes(DATA, platform::attr::NORMAL);
  saveMainDataFile(shell, POSITION_COUNT, platform::attr::READ_ONLY);
  EXPECT_FALSE(exists(KEPT));
}

TEST_F(DataFileKeepingTest, AKeptCopyThatCannotBeWrittenStopsTheSave) {
  machine.writeHostFile(DATA, typoFile());
  EXPECT_NE(errorOf([&] { loadMainDataFile(shell); }), 0);
  // The fault names the copy, not ORB.DAT, so the save fails while keeping the old text. ENOSPC
  // comes out as DISK_FULL, the data file must still be untouched, and no half-written copy may
  // stay behind.
  machine.faults.arm({platform::FileFault::Step::WRITE, ENOSPC, 5, "ORB.DAT.UNREADABLE"});
  EXPECT_EQ(errorOf([&] { saveMainDataFile(shell, POSITION_COUNT, platform::attr::READ_ONLY); }),
            err::DISK_FULL);
  machine.faults.clear();
  EXPECT_EQ(file(DATA), typoFile());
  EXPECT_FALSE(exists(KEPT));
}

TEST_F(DataFileKeepingTest, AnUnreadableSubmenuFileIsKeptBeforeItsSave) {
  const std::string damaged = "1,\"Calc\",\"C:\\CALC\",\"calc\"\r\nx,\"Ed\",\"\",\"\"\r\n";
  machine.writeHostFile("C:\\ORB\\3submnu.dat", damaged);
  EXPECT_EQ(errorOf([&] { readSubmenuFile(shell, 3); }), err::TYPE_MISMATCH);
  writeSubmenuFile(shell, 3);
  EXPECT_EQ(file("C:\\ORB\\3submnu.dat.UNREADABLE"), damaged);
  EXPECT_NE(file("C:\\ORB\\3submnu.dat"), damaged);

  // Deleted with its position's submenu, unread: kept all the same.
  machine.writeHostFile("C:\\ORB\\4submnu.dat", damaged);
  // The failed read comes first here too; the delete then has to leave the damaged text under the
  // kept name.
  EXPECT_NE(errorOf([&] { readSubmenuFile(shell, 4); }), 0);
  deleteSubmenuFile(shell, 4);
  EXPECT_FALSE(exists("C:\\ORB\\4submnu.dat"));
  EXPECT_EQ(file("C:\\ORB\\4submnu.dat.UNREADABLE"), damaged);
}

// A hand-made file with its last record before 34: every position read is
// shown, selectable and saved.
TEST_F(DataFileKeepingTest, TheHighestRecordReadSetsThePositionsCovered) {
  struct Case {
    const char* what;
    std::string records;
    int positionCount;
    int savedRecords;
  };
  // The count is the larger of 34 and the highest record number, not the last number read: 34 then
  // 5 gives 34, a lone 2 gives 34, and 38 then 1 gives 38.
  const Case cases[] = {
      {"34 read before a last record 5",
       "34,\"Last\",\"\",\"\",\"\",\"\"\r\n5,\"Five\",\"\",\"\",\"\",\"\"\r\n", 34, 34},
      {"only a few records", "2,\"Two\",\"\",\"\",\"\",\"\"\r\n", 34, 34},
      {"a record beyond the menu is kept", "38,\"Hidden\",\"\",\"\",\"\",\"\"\r\n1,\"A\",\"\",\"\",\"\",\"\"\r\n",
       38, 38},
  };
  for (const auto& c : cases) {
    machine.writeHostFile(DATA, settingsLines("C:\\ORB") + c.records);
    ASSERT_TRUE(loadMainDataFile(shell)) << c.what;
    EXPECT_EQ(shell.settings.positionCount, c.positionCount) << c.what;
    saveMainDataFile(shell, shell.settings.positionCount, platform::attr::READ_ONLY);
    const std::string saved = file(DATA);
    // A saved file has seven settings lines and one line per position, so 34 positions give 41
    // line ends and 38 give 45.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 7 + c.savedRecords) << c.what;
    machine.files->setAttributes(DATA, platform::attr::NORMAL);
  }
  machine.writeHostFile(DATA, settingsLines("C:\\ORB") + cases[0].records);
  ASSERT_TRUE(loadMainDataFile(shell));
  EXPECT_EQ(shell.positions[34].title, "Last");
  machine.files->setAttributes(DATA, platform::attr::NORMAL);
  saveMainDataFile(shell, shell.settings.positionCount, platform::attr::READ_ONLY);
  EXPECT_NE(file(DATA).find("34,\"Last\""), std::string::npos);
}

TEST_F(DataFileKeepingTest, TextsLongerThanTheirFieldsAreCutOnLoad) {
  const std::string long40(40, 'T');
  machine.writeHostFile(DATA, settingsLines("C:\\ORB") + "1,\"" + long40 + "\",\"C:\\" + long40 +
                                  "\",\"" + long40 + "\",\"\",\"\"\r\n");
  ASSERT_TRUE(loadMainDataFile(shell));
  EXPECT_EQ(shell.positions[1].title, std::string(20, 'T'));
  EXPECT_EQ(shell.positions[1].directory, "C:\\" + std::string(27, 'T'));
  EXPECT_EQ(shell.positions[1].execution, std::string(30, 'T'));

  SubmenuTable table{};
  parseSubmenuFile("2,\"" + long40 + "\",\"" + long40 + "\",\"" + long40 + "\"\r\n", "X", table);
  EXPECT_EQ(table[2].name.size(), 20u);
  EXPECT_EQ(table[2].directory.size(), 30u);
  EXPECT_EQ(table[2].execution.size(), 30u);
}

}  // namespace
}  // namespace orb
