/*
 * Checks ORB.DAT from single values up to whole files. CommaReader splits text into values; the
 * load takes the settings from them first and then numbered position records until the end, and
 * the save writes the same form back. Running out of values, a wrong type or a bad record number
 * raises a DosError that names the file, and the damage cases show that memory then keeps its
 * earlier contents. The current directory has to be set before a load, which the fixture does and
 * the root installation case does again for itself.
 */
#include "core/main_data_file.h"

#include <gtest/gtest.h>

#include "support/error_of.h"
#include "support/case_name.h"
#include <filesystem>
#include <functional>

#include "platform/dos_error.h"
#include "core/stored_files.h"
#include "support/shell_fixture.h"

namespace fs = std::filesystem;
using platform::DosError;
namespace err = platform::err;

namespace orb {
namespace {

// The flag picks one read method for the whole text. Numbers are turned back into text, so "+7"
// comes out as "7". The loop relies on atEnd() to see past trailing blank lines, which would
// otherwise add an empty value.
std::vector<std::string> readAll(const std::string& content, bool numbers = false) {
  CommaReader reader(content, "C:\\X.DAT");
  std::vector<std::string> values;
  while (!reader.atEnd())
    values.push_back(numbers ? std::to_string(reader.readNumber()) : reader.readText());
  return values;
}

struct ReaderCase {
  const char* what;
  std::string content;
  std::vector<std::string> values;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside ReaderCase. A
// failure then shows the case's description instead of raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.what; }

class CommaReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(CommaReaderTest, ReadsAStreamOfValues) {
  EXPECT_EQ(readAll(GetParam().content), GetParam().values);
}

// A quote matters only as the first character of a value after blanks. In "a"junk,b the value ends
// at the second quote and junk is skipped up to the comma, whereas say "hi" starts unquoted and
// keeps its quotes. Blanks before a value go, blanks inside quotes stay. The last argument makes
// test names from the descriptions, since GoogleTest accepts no blanks in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommaReaderTest,
    ::testing::Values(
        ReaderCase{"commas and line ends both separate", "1,2\r\n3\r\n", {"1", "2", "3"}},
        ReaderCase{"a quoted value keeps commas and line ends",
                   "\"C:\\A,B\",\"two\r\nlines\"\r\n", {"C:\\A,B", "two\r\nlines"}},
        ReaderCase{"leading blanks of a value are skipped", "  440,   \"  x\"\r\n",
                   {"440", "  x"}},
        ReaderCase{"what follows a closing quote up to the separator is dropped",
                   "\"a\"junk,b\r\n", {"a", "b"}},
        ReaderCase{"an empty quoted value", "\"\",\"\"\r\n", {"", ""}},
        ReaderCase{"a quote inside an unquoted value is kept", "say \"hi\",x\r\n",
                   {"say \"hi\"", "x"}},
        ReaderCase{"a lone LF ends a line too", "a\nb", {"a", "b"}},
        ReaderCase{"blank lines at the end are no value", "a\r\n\r\n  \r\n", {"a"}}),
    [](const auto& c) { return testsupport::plainName(c.param.what); });

using testsupport::errorOf;

TEST(CommaReaderErrorTest, ReadingPastTheEndOrATextForANumberIsARunTimeError) {
  std::string name;
  EXPECT_EQ(errorOf([] {
              CommaReader reader("1,2\r\n", "C:\\X.DAT");
              // The text holds two numbers, so the third read is the one that fails.
              for (int i = 0; i < 3; ++i) reader.readNumber();
            }, &name),
            err::INPUT_PAST_END);
  EXPECT_EQ(name, "C:\\X.DAT");
  EXPECT_EQ(errorOf([] { readAll("1,DFT", true); }, &name), err::TYPE_MISMATCH);
  EXPECT_EQ(name, "C:\\X.DAT");
  // Digits in quotes are a text, and 12x is not read as 12: a number must be unquoted and take up
  // the whole value. A sign and surrounding blanks are allowed.
  EXPECT_EQ(errorOf([] { readAll("\"1\"", true); }), err::TYPE_MISMATCH);
  EXPECT_EQ(errorOf([] { readAll("12x", true); }), err::TYPE_MISMATCH);
  EXPECT_EQ(readAll(" -3 ,+7", true), (std::vector<std::string>{"-3", "7"}));
}

using stored::installerDataFile;
using stored::settingsLines;

// The fixture is a member here, not a base as in the other test classes, so machine() and shell()
// pass its parts on to the tests.
class MainDataFileTest : public ::testing::Test {
 protected:
  MainDataFileTest() { machine().files->changeDirectory("C:\\ORB"); }
  platform::scripted::ScriptedPc& machine() { return fixture.machine; }
  Shell& shell() { return fixture.shell; }
  testing::ShellFixture fixture;
};

TEST_F(MainDataFileTest, TheInstallersFileLoadsWith34ProtectedPositions) {
  machine().writeHostFile("C:\\ORB\\ORB.DAT", installerDataFile("C:\\ORB"));
  // Place 35 lies beyond the installer's 34 records. It must be empty after the load, which shows
  // that the load replaces the whole table and not just the places it reads.
  shell().positions[35].title = "stale";
  ASSERT_TRUE(loadMainDataFile(shell()));
  const ShellSettings& s = shell().settings;
  EXPECT_EQ(s.alertFrequency, 440);
  EXPECT_EQ(s.alertRepeats, 2);
  // Sixteen colour numbers stand on one line of the file: the first eight are the mono scheme, the
  // last eight the colour scheme.
  EXPECT_EQ(s.monoColors, (ColorScheme{15, 8, 15, 8, 15, 8, 15, 8}));
  EXPECT_EQ(s.colorColors, (ColorScheme{11, 1, 14, 1, 12, 1, 15, 1}));
  EXPECT_EQ(s.displayType, "DFT");
  EXPECT_EQ(s.positionCount, 34);
  EXPECT_EQ(s.dataDirectory, "C:\\ORB");
  EXPECT_EQ(shell().positions[34].protectionMark, "#");
  EXPECT_EQ(shell().positions[35], MenuPosition{});
  EXPECT_EQ(machine().files->attributes("C:\\ORB\\ORB.DAT"), platform::attr::READ_ONLY);
}

// The texts are chosen to strain the form: commas in a title and a directory, and leading blanks
// in a title. They survive because the save puts every text in quotes.
TEST_F(MainDataFileTest, SavingAndLoadingGivesBackTheSameValues) {
  ShellSettings& s = shell().settings;
  s.alertFrequency = 880;
  s.alertDuration = 1;
  s.alertRepeats = 3;
  s.colorColors = {14, 4, 15, 4, 11, 4, 10, 4};
  s.dateFormat = "EUROPE";
  s.timeFormat = "AM/PM";
  s.displayType = "EGA";
  s.runDirectory = "D:\\RAM";
  fixture.setPosition(1, "Word, Processor", "C:\\A,B", "WP.EXE /X+");
  fixture.setPosition(17, "  Leading blanks", "", "", "");
  shell().positions[17].submenuMark = "@";
  fixture.setPosition(34, "Last", "D:\\", "RUN", "#");
  saveMainDataFile(shell(), 34, platform::attr::READ_ONLY);

  const std::string file = fixture.file("C:\\ORB\\ORB.DAT");
  EXPECT_TRUE(file.starts_with("880,1,3\r\n15,8,15,8,15,8,15,8,14,4,15,4,11,4,10,4\r\n"
                               "\"EUROPE\"\r\n\"AM/PM\"\r\n\"EGA\"\r\n\"C:\\ORB\"\r\n"
                               "\"D:\\RAM\"\r\n1,\"Word, Processor\",\"C:\\A,B\",\"WP.EXE /X+\",\"\",\"\"\r\n"));
  // Seven settings lines and 34 records make 41 lines. The equal count of carriage returns shows
  // that line ends are written as CR LF.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 41);
  EXPECT_EQ(std::count(file.begin(), file.end(), '\r'), 41);
  EXPECT_EQ(machine().files->attributes("C:\\ORB\\ORB.DAT"), platform::attr::READ_ONLY);

  // Loading into a second fixture keeps values still in the first shell's memory from making the
  // comparison succeed.
  testing::ShellFixture other;
  other.machine.writeHostFile("C:\\ORB\\ORB.DAT", file);
  other.machine.files->changeDirectory("C:\\ORB");
  ASSERT_TRUE(loadMainDataFile(other.shell));
  EXPECT_EQ(other.shell.positions, shell().positions);
  const ShellSettings& t = other.shell.settings;
  EXPECT_EQ(t.alertFrequency, 880);
  EXPECT_EQ(t.colorColors, s.colorColors);
  EXPECT_EQ(t.monoColors, s.monoColors);
  EXPECT_EQ(t.dateFormat, "EUROPE");
  EXPECT_EQ(t.timeFormat, "AM/PM");
  EXPECT_EQ(t.displayType, "EGA");
  EXPECT_EQ(t.runDirectory, "D:\\RAM");
  EXPECT_EQ(t.positionCount, 34);
}

// The form has no way to escape a quote, so one inside a text would end the value early and shift
// what follows. The save leaves quotes out: a text of one quote becomes empty, and the next record
// still has its mark in the right field.
TEST_F(MainDataFileTest, ADoubleQuoteNeverReachesTheFile) {
  fixture.setPosition(2, "Say \"hi\"", "C:\\\"Q\"", "\"");
  saveMainDataFile(shell(), 34, platform::attr::READ_ONLY);
  ASSERT_TRUE(loadMainDataFile(shell()));
  EXPECT_EQ(shell().positions[2].title, "Say hi");
  EXPECT_EQ(shell().positions[2].directory, "C:\\Q");
  EXPECT_EQ(shell().positions[2].execution, "");
  EXPECT_EQ(shell().positions[3].protectionMark, "#");
  EXPECT_EQ(shell().settings.positionCount, 34);
}

TEST_F(MainDataFileTest, PositionsComeInAnyOrderAndTheLaterOfTwoRecordsCounts) {
  machine().writeHostFile(
      "C:\\ORB\\ORB.DAT",
      settingsLines("C:\\ORB") +
          "5,\"Five\",\"C:\\5\",\"5.EXE\",\"\",\"\"\r\n"
          "2,\"Two\",\"C:\\2\"\r\n\"2.EXE\",\"@\",\"#\"\r\n"  // a record over two lines
          "5,\"Five again\",\"\",\"\",\"\",\"\"\r\n"
          "3,\"Three\",\"\",\"\",\"\",\"\"\r\n");
  ASSERT_TRUE(loadMainDataFile(shell()));
  // A later record replaces the earlier one completely. The directory is empty here, not C:\5,
  // because empty texts overwrite as well.
  EXPECT_EQ(shell().positions[5].title, "Five again");
  EXPECT_EQ(shell().positions[5].directory, "");
  EXPECT_EQ(shell().positions[2], (MenuPosition{"Two", "C:\\2", "2.EXE", "@", "#"}));
  // Places without a record end up empty, even though the fixture's table had marks in it before
  // the load.
  EXPECT_EQ(shell().positions[1], MenuPosition{});
  EXPECT_EQ(shell().positions[4], MenuPosition{});
  // The menu covers 34 positions whatever the highest record read.
  EXPECT_EQ(shell().settings.positionCount, POSITION_COUNT);

  // The configuration save writes 1 to 34 whatever the last record was.
  saveMainDataFile(shell(), POSITION_COUNT, platform::attr::READ_ONLY);
  const std::string file = fixture.file("C:\\ORB\\ORB.DAT");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 41);
}

TEST_F(MainDataFileTest, ARootInstallationReadsItsFileFromTheRoot) {
  machine().writeHostFile("C:\\ORB.DAT", installerDataFile("C:\\"));
  machine().files->changeDirectory("C:\\");
  // The data directory of a root installation has no backslash, so dataFile() can add "\ORB.DAT"
  // and get C:\ORB.DAT without doubling it. The install directory does keep its backslash.
  shell().settings.dataDirectory = "C:";
  ASSERT_TRUE(loadMainDataFile(shell()));
  EXPECT_EQ(shell().settings.installDirectory, "C:\\");
  EXPECT_EQ(shell().settings.dataDirectory, "C:");
  EXPECT_EQ(dataFile(shell().settings, "ORB.DAT"), "C:\\ORB.DAT");
  saveMainDataFile(shell(), 34, platform::attr::READ_ONLY | platform::attr::HIDDEN);
  EXPECT_EQ(machine().files->attributes("C:\\ORB.DAT"),
            platform::attr::READ_ONLY | platform::attr::HIDDEN);
}

// With no file to be found, the load returns false and raises nothing; the caller can tell this
// from a damaged file.
TEST_F(MainDataFileTest, NotFoundAnywhereIsNotFound) {
  EXPECT_FALSE(loadMainDataFile(shell()));
}

// The search along PATH finds a file, but the load wants it in the Orbisel directory. The error
// therefore names C:\ORB\ORB.DAT, not the copy in C:\DOS.
TEST_F(MainDataFileTest, FoundOnlyElsewhereOnThePathIsFileNotFoundInTheOrbiselDirectory) {
  fs::create_directory(machine().drive('C') / "DOS");
  machine().writeHostFile("C:\\DOS\\ORB.DAT", installerDataFile("C:\\ORB"));
  machine().environment.set("PATH", "C:\\DOS");
  std::string name;
  EXPECT_EQ(errorOf([&] { loadMainDataFile(shell()); }, &name), err::FILE_NOT_FOUND);
  EXPECT_EQ(name, "C:\\ORB\\ORB.DAT");
}

struct DamageCase {
  const char* what;
  std::string content;
  int error;  // 0: the file loads, and its record "Edge" lands in place `edge`
  int edge = 0;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

// MainDataFileTest already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedDataFileTest : public MainDataFileTest,
                            public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDataFileTest, ReachesTheTrapAndLeavesMemoryAsItWas) {
  // Position 1 is filled beforehand to show which way the load went: a failure must leave "Kept"
  // in place, and a success must clear it, since the files that load have no record 1.
  fixture.setPosition(1, "Kept", "C:\\K", "K");
  machine().writeHostFile("C:\\ORB\\ORB.DAT", GetParam().content);
  std::string name;
  EXPECT_EQ(errorOf([&] { loadMainDataFile(shell()); }, &name), GetParam().error);
  if (GetParam().error == 0) {
    // The table's own ends are no damage.
    EXPECT_EQ(shell().positions[static_cast<std::size_t>(GetParam().edge)].title, "Edge");
    EXPECT_EQ(shell().positions[1].title, "");
    return;
  }
  EXPECT_EQ(name, "C:\\ORB\\ORB.DAT");
  EXPECT_EQ(shell().positions[1].title, "Kept");
  EXPECT_EQ(shell().settings.displayType, "DFT");
}

// Record numbers run from 0 to 40, so the two ends load and the neighbours -1 and 41 are out of
// range. The short record has three of its six values, so the reader meets the end while it still
// needs texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDataFileTest,
    ::testing::Values(
        DamageCase{"ends within the settings", "440,4,2\r\n15,8,15\r\n", err::INPUT_PAST_END},
        DamageCase{"ends within a record", settingsLines("C:\\ORB") + "1,\"A\",\"B\"\r\n",
                   err::INPUT_PAST_END},
        DamageCase{"a text where a number belongs", "440,\"four\",2\r\n", err::TYPE_MISMATCH},
        DamageCase{"a record number that is a text",
                   settingsLines("C:\\ORB") + "\"1\",\"\",\"\",\"\",\"\",\"\"\r\n",
                   err::TYPE_MISMATCH},
        DamageCase{"a record numbered 40 fills the last place",
                   settingsLines("C:\\ORB") + "40,\"Edge\",\"\",\"\",\"\",\"\"\r\n", 0, 40},
        DamageCase{"a record numbered 0 fills the first place",
                   settingsLines("C:\\ORB") + "0,\"Edge\",\"\",\"\",\"\",\"\"\r\n", 0, 0},
        DamageCase{"a position number beyond 40",
                   settingsLines("C:\\ORB") + "41,\"\",\"\",\"\",\"\",\"\"\r\n",
                   err::SUBSCRIPT_OUT_OF_RANGE},
        DamageCase{"a negative position number",
                   settingsLines("C:\\ORB") + "-1,\"\",\"\",\"\",\"\",\"\"\r\n",
                   err::SUBSCRIPT_OUT_OF_RANGE}),
    [](const auto& c) { return testsupport::plainName(c.param.what); });

TEST_F(MainDataFileTest, ASaveToADriveThatIsNotReadyReachesTheTrap) {
  // The link points to a folder that does not exist, which makes E: a drive without a medium. The
  // save must report that as DISK_NOT_READY.
  fs::create_directory_symlink(machine().folder / "no-such-medium", machine().folder / "E");
  shell().settings.dataDirectory = "E:";
  EXPECT_EQ(errorOf([&] { saveMainDataFile(shell(), 34, platform::attr::READ_ONLY); }),
            err::DISK_NOT_READY);
}

}  // namespace
}  // namespace orb
