// The copy of the program in blocks, with its percentage display.
#include "installer/copy_with_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/installer_fixture.h"

namespace orbinst::testing {
namespace {

// The texts of row 8 from column 16 at each present of the display.
class CopyTest : public InstallerTest {
 protected:
  // Replaces the fixture's program, so the tests compare the copy with the bytes written here. Row
  // 8 is cut at offset 15, which is column 16; a row shorter than that would make substr throw.
  std::vector<std::string> copy(std::size_t size) {
    program = programBytes(size);
    machine.writeHostFile("A:\\ORB.EXE", program);
    copyWithProgress(pc, "orb.exe", "C:\\ORB.EXE", 16, 8);
    std::vector<std::string> shown;
    for (const std::string& screen : display.screens) shown.push_back(rowOf(screen, 8).substr(15));
    return shown;
  }
};

TEST_F(CopyTest, TenThousandBytesShowFiftyThenOneHundredPercent) {
  // One block of 5000 bytes in 10000 is 50% and two are 100%; a third present shows 100% again.
  EXPECT_EQ(copy(10000), (std::vector<std::string>{" 50% done.", "100% done.", "100% done."}));
  EXPECT_EQ(file("C:\\ORB.EXE"), program);
}

TEST_F(CopyTest, RemainderAfterTheLastWholeBlockIsCopied) {
  // 5000 of 12345 is 40.5%, shown as 41, and 10000 is 81.0%; the 2345 bytes left bring it to 100%.
  EXPECT_EQ(copy(12345), (std::vector<std::string>{" 41% done.", " 81% done.", "100% done."}));
  EXPECT_EQ(file("C:\\ORB.EXE"), program);
}

TEST_F(CopyTest, SmallFileShowsNoPercentage) {
  EXPECT_TRUE(copy(4999).empty());
  EXPECT_EQ(file("C:\\ORB.EXE"), program);
}

TEST_F(CopyTest, ExistingDestinationIsReplacedWhole) {
  // Longer than the 6000 bytes copied over it, so an old tail left behind would show.
  machine.writeHostFile("C:\\ORB.EXE", std::string(20000, 'x'));
  copy(6000);
  EXPECT_EQ(file("C:\\ORB.EXE"), program);
}

TEST(ProgressText, RoundsToAWholePercentInFourPlaces) {
  struct Case {
    std::uintmax_t blocks, size;
    const char* text;
  };
  // One block of 200000 is exactly 2.5%, which rounds up to 3.
  for (const Case& c : {Case{1, 10000, " 50%"}, Case{1, 15000, " 33%"}, Case{2, 15000, " 67%"},
                        Case{1, 200000, "  3%"}, Case{1, 400000, "  1%"},  // 1.25
                        Case{1, 5000, "100%"}})
    EXPECT_EQ(progressText(c.blocks, c.size), c.text) << c.blocks << " of " << c.size;
}

}  // namespace
}  // namespace orbinst::testing
