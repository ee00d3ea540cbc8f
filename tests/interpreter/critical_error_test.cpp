// A drive that is not ready: "Abort, Retry, Fail?" and each answer, at the
// prompt and in a batch file.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "test_machine.h"

namespace interpreter_test {
namespace {

namespace fs = std::filesystem;

// Rows fill this by position. writeProtectedA comes last with a default, so only the row about
// drive A: has to give it.
struct CriticalCase {
  const char* name;
  std::vector<std::string> typed;
  // One key for each time the question is put, wrong keys included. When they run out the question
  // counts as answered with Fail, as the row with no keys shows.
  std::string keys;
  // The hook in the test compares with a lower-case r, so a row that sets this must answer in
  // lower case.
  bool diskArrivesOnRetry;  // the disk is put in when R is pressed
  std::string shown;
  std::string directory;  // the current directory afterwards
  bool writeProtectedA = false;  // drive A: is there, its disk write-protected
};

// GoogleTest finds this by the argument's type and calls it for the parameter.
[[maybe_unused]] void PrintTo(const CriticalCase& c, std::ostream* out) { *out << c.name; }

// Ends without a newline because the key pressed is shown on the same line: a row adds "a\n" for
// Abort.
const std::string ASKED = "Not ready reading drive E\nAbort, Retry, Fail?";

// A retry that fails repeats both lines of the message, while a key that is no answer repeats only
// the question. So "rf" shows ASKED twice, and "x\rf" shows ASKED once and then the bare question
// twice, for the x and for Enter. In the write-protect row the first key answers copy and the
// second answers md.
const std::vector<CriticalCase>& criticalCases() {
  static const std::vector<CriticalCase> cases = {
      {"abort at a drive change keeps the drive", {"E:"}, "a", false,
       "C:\\>E:\n" + ASKED + "a\n\nC:\\>", "C:\\"},
      {"fail at a drive change goes on", {"E:", "echo next"}, "F", false,
       "C:\\>E:\n" + ASKED + "F\n\nC:\\>echo next\nnext\n\nC:\\>", "C:\\"},
      {"retry asks again while the drive stays not ready", {"E:"}, "rf", false,
       "C:\\>E:\n" + ASKED + "r\n" + ASKED + "f\n\nC:\\>", "C:\\"},
      {"other keys are not answers", {"E:"}, "x\rf", false,
       "C:\\>E:\n" + ASKED + "\nAbort, Retry, Fail?\nAbort, Retry, Fail?f\n\nC:\\>", "C:\\"},
      {"the end of the input fails", {"E:"}, "", false,
       "C:\\>E:\n" + ASKED + "\n\nC:\\>", "C:\\"},
      {"retry after the disk is in changes the drive", {"E:"}, "r", true,
       "C:\\>E:\n" + ASKED + "r\n\nE:\\>", "E:\\"},
      {"abort ends the batch file", {"t", "echo typed"}, "a", false,
       "C:\\>t\n" + ASKED + "a\n\nC:\\>echo typed\ntyped\n\nC:\\>", "C:\\"},
      {"fail in a batch file goes on with the next line", {"t"}, "f", false,
       "C:\\>t\n" + ASKED + "f\nafter\n\nC:\\>", "C:\\"},
      {"reading a file on the drive asks too", {"type e:\\a.txt", "copy e:\\a.txt c:\\"}, "ff",
       false, "C:\\>type e:\\a.txt\n" + ASKED + "f\n\nC:\\>copy e:\\a.txt c:\\\n" + ASKED + "f\n\nC:\\>",
       "C:\\"},
      {"a write on a write-protected disk asks", {"copy t.bat a:", "md a:\\new"}, "fa", false,
       "C:\\>copy t.bat a:\nWrite protect error writing drive A\nAbort, Retry, Fail?f\n\n"
       "C:\\>md a:\\new\nWrite protect error writing drive A\nAbort, Retry, Fail?a\n\nC:\\>",
       "C:\\", true},
  };
  return cases;
}

class CriticalErrorTable : public testing::TestWithParam<CriticalCase> {};

TEST_P(CriticalErrorTable, AsksAndActsOnTheAnswer) {
  const CriticalCase& c = GetParam();
  TestMachine machine;
  // Written for every row, even those that never start it. The write-protect row uses it as the
  // file to copy.
  machine.file("C:\\T.BAT", "@echo off\ndir e:\necho after\n");
  const fs::path disk = machine.pc.folder / "floppy";
  // The link is made before its target exists. A dangling E is what makes the drive known but not
  // ready; with no entry at all there would be no drive to ask about.
  fs::create_directory_symlink(disk, machine.pc.folder / "E");
  if (c.writeProtectedA) {
    // The drive is set up before it is named as write-protected. The description is then copied
    // and changed in one field, so the rest of the machine's hardware stays as it was.
    machine.pc.drive('A');
    platform::HardwareDescription hardware = machine.pc.hardware;
    hardware.writeProtected = "A";
    machine.pc.setHardware(hardware);
  }
  for (char key : c.keys) machine.io.keys.push_back(static_cast<std::uint8_t>(key));
  if (c.diskArrivesOnRetry) {
    // Creating the folder completes the link, so the retry that follows the key finds the drive
    // ready and the prompt becomes E:\>. The lambda holds disk by reference, which is sound
    // because run() is called while disk is still in scope.
    machine.io.onKey = [&](std::uint8_t key) {
      if (key == 'r') fs::create_directory(disk);
    };
  }
  EXPECT_EQ(machine.run(c.typed), c.shown);
  // Tells a drive change that failed from one that went through: after Abort or Fail it must still
  // be C:\.
  EXPECT_EQ(machine.pc.files->currentDirectory(), c.directory);
}

std::string caseName(const testing::TestParamInfo<CriticalCase>& param) {
  std::string name;
  for (const char* p = param.param.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Interpreter, CriticalErrorTable, testing::ValuesIn(criticalCases()),
                         caseName);

}  // namespace
}  // namespace interpreter_test
