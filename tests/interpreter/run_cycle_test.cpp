// The interpreter with host programs: the shell's run batch file, the
// type-ahead handover, boot, the child interpreter and program start-up.
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/environment_file.h"
#include "test_machine.h"

namespace interpreter_test {
namespace {

using testing::HasSubstr;

// What the shell leaves in the keyboard buffer when it launches a position.
std::string orbrunBufferBytes() {
  // Two little-endian words come first, head 0x1E and tail 0x2C, and then the slots. The tail
  // follows from the text: "orbrun\r" is 7 keys of 2 bytes each, and 0x1E + 14 is 0x2C. A longer
  // command would need another tail here and another count in the padding below.
  std::string bytes{'\x1e', '\0', '\x2c', '\0'};
  for (char c : std::string("orbrun\r")) {
    bytes += c;
    bytes += '\0';
  }
  // Seven keys fill 14 of the 32 slot bytes, so 18 zeros follow and the image comes to 4 + 32 = 36
  // bytes.
  bytes.append(32 - 14, '\0');
  return bytes;
}

// The bytes as printf octal escapes, for a host script to write.
std::string printfEscapes(const std::string& bytes) {
  std::string out;
  char code[8];
  for (unsigned char c : bytes) {
    // Three digits even for small values, as a digit after a shorter escape would be read as part
    // of it: 0x1E becomes \036. The byte is unsigned, since a negative char would print far more
    // than three.
    std::snprintf(code, sizeof code, "\\%03o", c);
    out += code;
  }
  return out;
}

TEST(RunCycle, RunBatchFormRunsTheProgramThenStartsTheShellAgain) {
  TestMachine machine;
  machine.program("C:\\WP\\WP.COM", R"sh(echo "WP $(pwd -P)" >> "$DOSMACHINE/run.log")sh");
  machine.program("C:\\ORB\\ORB.EXE", R"sh(echo "ORB $(pwd -P)" >> "$DOSMACHINE/run.log")sh");
  machine.file("C:\\ORBRUN.BAT",
               "echo off\ncls\nC:\ncd C:\\WP\nWP\npause\ncls\necho Loading Orbisel ...\nC:\n"
               "cd C:\\ORB\norb");
  // The line up to the carriage return starts the batch file, and the k stays in the buffer for
  // its pause. No line waits at the terminal, so the prompt loop ends at the next prompt.
  machine.typeAhead("orbrun\rk");

  EXPECT_EQ(machine.run({}),
            "C:\\>orbrun\n\nC:\\>echo off\n<CLS>Press any key to continue . . .\n"
            "<CLS>Loading Orbisel ...\n\nC:\\ORB>");
  // Both programs append to one log, so its order proves that WP ran before ORB, each in the
  // directory its cd had set.
  EXPECT_EQ(machine.readMachineFile("run.log"),
            "WP " + machine.hostFolder("C:\\WP").string() + "\nORB " +
                machine.hostFolder("C:\\ORB").string() + "\n");
  EXPECT_EQ(machine.pc.files->currentDirectory(), "C:\\ORB");
  EXPECT_FALSE(machine.interpreter().typeAhead().takeKey()) << "pause took the k";
}

// The prompt, the line from the type-ahead buffer, the batch lines shown
// and what quick commands show reach the terminal in one write just before
// each program starts: each half of the run cycle writes once.
TEST(RunCycle, EachHalfOfTheCycleWritesOnceJustBeforeItsProgram) {
  TestMachine machine;
  machine.program("C:\\WP\\WP.COM", "exit 0");
  machine.program("C:\\ORB\\ORB.EXE", "exit 0");
  machine.file("C:\\ORBRUN.BAT",
               "echo off\ncls\nC:\ncd C:\\WP\nWP\ncls\necho Loading Orbisel ...\nC:\n"
               "cd C:\\ORB\norb");
  machine.typeAhead("orbrun\r");
  machine.run({});
  // Three pieces: what came before WP, what came before ORB, and the prompt that readLine flushes
  // at the end. The batch file here has no pause, as reading a key from the terminal flushes held
  // text and would add a piece.
  EXPECT_EQ(machine.io.sent, (std::vector<std::string>{"C:\\>orbrun\n\nC:\\>echo off\n<CLS>",
                                                       "<CLS>Loading Orbisel ...\n", "\nC:\\ORB>"}));
}

// After a command that showed its lines as they came, a batch line shown and
// what it shows go out together again.
TEST(RunCycle, ABatchLineShownWaitsForWhatItShows) {
  TestMachine machine;
  machine.program("C:\\WP\\WP.COM", "exit 0");
  machine.file("C:\\GO.BAT", "pause\necho hi\nC:\\WP\\WP");
  // The type-ahead buffer is empty, so pause takes this key from the terminal, and readKey ends
  // the holding of output before the lines under test come.
  machine.io.keys.push_back('x');
  machine.run({"go"});
  const auto& sent = machine.io.sent;
  ASSERT_GE(sent.size(), 2U);
  EXPECT_EQ(sent[sent.size() - 2], "\nC:\\>echo hi\nhi\n\nC:\\>C:\\WP\\WP\n");
}

TEST(RunCycle, CommandLeftInTheBufferByAProgramRunsNext) {
  TestMachine machine;
  // The first run leaves "orbrun" in KEYBUF.BIN. The file "launched" keeps the second run, started
  // by that batch file, from leaving it again; without it the cycle would have no end.
  machine.program("C:\\ORB\\ORB.EXE",
                  "echo ran >> \"$DOSMACHINE/run.log\"\n"
                  "if [ ! -e \"$DOSMACHINE/launched\" ]; then\n"
                  "  : > \"$DOSMACHINE/launched\"\n"
                  "  printf '" + printfEscapes(orbrunBufferBytes()) +
                      "' > \"$DOSMACHINE/KEYBUF.BIN\"\n"
                  "fi");
  machine.file("C:\\ORB\\ORBRUN.BAT", "@echo off\necho orbrun ran\norb");

  EXPECT_EQ(machine.run({"cd orb", "orb"}),
            "C:\\>cd orb\n\nC:\\ORB>orb\n\nC:\\ORB>orbrun\norbrun ran\n\nC:\\ORB>");
  EXPECT_EQ(machine.readMachineFile("run.log"), "ran\nran\n");
}

TEST(RunCycle, BootRunsAutoexec) {
  TestMachine machine;
  machine.file("C:\\AUTOEXEC.BAT", "@echo off\npath C:\\BIN\necho booted\n");
  // boot comes before the prompt loop, and run returns the terminal's whole output, so "booted"
  // stands ahead of the first prompt.
  machine.interpreter().boot();
  EXPECT_EQ(machine.run({}), "booted\n\nC:\\>");
  EXPECT_EQ(machine.pc.environment.get("PATH"), "C:\\BIN");
}

TEST(RunCycle, HostProgramGetsItsArgumentsDirectoryAndMachine) {
  TestMachine machine;
  machine.program("C:\\BIN\\SHOW.COM",
                  R"sh({ pwd -P; echo "$DOSMACHINE"; for a in "$@"; do echo "[$a]"; done; })sh"
                  R"sh( > "$DOSMACHINE/show.txt")sh");
  machine.file("C:\\SUB\\KEEP.TXT", "");
  // SHOW is not in the current directory C:\SUB, so it is found through the path set one line
  // earlier. The quotes keep "two words" together as one argument and do not reach the program.
  machine.run({"cd sub", "path C:\\BIN", "show one \"two words\""});

  EXPECT_EQ(machine.readMachineFile("show.txt"),
            machine.hostFolder("C:\\SUB").string() + "\n" + machine.pc.folder.string() +
                "\n[one]\n[two words]\n");
  const auto handed = platform::host::readEnvironmentFile(machine.pc.folder);
  EXPECT_EQ(handed.get("PATH"), "C:\\BIN");
  EXPECT_EQ(handed.get("COMSPEC"), "C:\\COMMAND.COM");
}

TEST(RunCycle, HostShellLineRunsInTheMappedDirectory) {
  TestMachine machine;
  machine.file("C:\\SUB\\KEEP.TXT", "");
  // No touch is laid out on the drives, so the line goes to the host shell. The relative name
  // lands in the right folder only if that shell was started there.
  machine.run({"cd sub", "touch made-by-host"});
  EXPECT_TRUE(std::filesystem::exists(machine.hostFolder("C:\\SUB") / "made-by-host"));
}

TEST(RunCycle, ComspecStartsAChildInterpreterWithTheDosEnvironment) {
  if (builtInterpreter().empty()) GTEST_SKIP() << "dosrun is not built (ORB_BUILD_DIR)";
  TestMachine machine;
  // The environment block ends its entries with zero bytes, which tr turns into line ends so that
  // the test can look for "FOO=bar\n".
  machine.program("C:\\DUMP.COM",
                  R"sh(tr '\000' '\n' < "$DOSMACHINE/ENVIRON.BLK" > "$DOSMACHINE/env.txt")sh"
                  "\n"
                  R"sh(pwd -P >> "$DOSMACHINE/env.txt")sh");
  machine.file("C:\\SUB\\KEEP.TXT", "");
  machine.run({"set FOO=bar", "cd sub", "command /c C:\\DUMP"});

  const std::string dumped = machine.readMachineFile("env.txt");
  EXPECT_THAT(dumped, HasSubstr("FOO=bar\n"));
  EXPECT_THAT(dumped, HasSubstr(machine.hostFolder("C:\\SUB").string() + "\n"));
}

TEST(RunCycle, ProgramsThatCannotRunSayWhy) {
  TestMachine machine;
  machine.file("C:\\OLD.EXE", "MZ not a host program");
  const std::string broken = (machine.pc.drive('C') / "BROKEN.BAT").string();
  // A bound socket leaves a directory entry that exists but cannot be opened as a file, whoever
  // runs the test; taking away the read permission would not stop root.
  const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(socketFd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, broken.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const std::string shown = machine.run({"old", "broken"});
  ::close(socketFd);
  EXPECT_THAT(shown, HasSubstr("C:\\>old\nCannot execute OLD.EXE\n"));
  EXPECT_THAT(shown, HasSubstr("C:\\>broken\nCannot read batch file C:\\BROKEN.BAT"));
}

}  // namespace
}  // namespace interpreter_test
