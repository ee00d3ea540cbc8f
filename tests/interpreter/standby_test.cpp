// The menu shell started ahead of its turn: while a batch file runs a
// program, the marked program a later line names waits, started, and runs
// when its line comes; it never outlives its batch file, and a changed
// program starts afresh.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "test_machine.h"

namespace interpreter_test {
namespace {

namespace fs = std::filesystem;

// A program that runs until the one started ahead has said it waits (for
// at most five seconds).
constexpr const char* WAIT_FOR_STANDBY =
    "for i in $(seq 500); do grep -q waiting \"$STANDBY_REPORT\" 2>/dev/null && break; sleep 0.01; done";

// Lays out C:\BIN\SHELL.EXE (the marked helper) and C:\WORK\APP.COM (a host
// script), with STANDBY_REPORT naming the helper's report for the test.
class StandbyTest : public testing::Test {
 protected:
  void SetUp() override {
    machine.file("C:\\WORK\\KEEP.TXT", "");
    machine.file("C:\\BIN\\KEEP.TXT", "");
    fs::copy_file(STANDBY_HELPER, machine.hostFolder("C:\\BIN") / "SHELL.EXE");
    report = machine.pc.folder / "standby.txt";
    ::setenv("STANDBY_REPORT", report.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("STANDBY_REPORT"); }

  std::vector<std::string> reported() const {
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The pid of the "waiting" line, or 0.
  static pid_t waitingPid(const std::vector<std::string>& lines) {
    for (const auto& line : lines)
      if (line.starts_with("waiting ")) return static_cast<pid_t>(std::stol(line.substr(8)));
    return 0;
  }
  std::string ran(bool ahead, const char* dosDirectory) const {
    return std::string("ran ") + (ahead ? "1 " : "0 ") + machine.hostFolder(dosDirectory).string();
  }
  static bool gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

  TestMachine machine;
  fs::path report;
};

TEST_F(StandbyTest, ALaterLineRunsTheProgramStartedAheadInItsDirectory) {
  machine.program("C:\\WORK\\APP.COM", "true");
  machine.file("C:\\RUN.BAT", "@echo off\ncd \\WORK\nAPP\ncd \\BIN\nSHELL");
  // The shell runs once as it does at boot; from then on the interpreter
  // knows it carries the mark.
  machine.run({"C:\\BIN\\SHELL", "C:\\RUN", "C:\\RUN"});
  const auto lines = reported();
  ASSERT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
  EXPECT_EQ(lines[0], ran(false, "C:\\"));
  EXPECT_TRUE(lines[1].starts_with("waiting "));
  EXPECT_EQ(lines[2], ran(true, "C:\\BIN"));
  EXPECT_TRUE(lines[3].starts_with("waiting "));
  EXPECT_EQ(lines[4], ran(true, "C:\\BIN"));
}

TEST_F(StandbyTest, AProgramStartedAheadEndsWithItsBatchFileWhenItsLineDoesNotCome) {
  machine.program("C:\\WORK\\APP.COM", WAIT_FOR_STANDBY);
  machine.file("C:\\SKIP.BAT", "@echo off\nC:\\WORK\\APP\ngoto end\nC:\\BIN\\SHELL\n:end");
  machine.run({"C:\\BIN\\SHELL", "SKIP"});
  const auto lines = reported();
  ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
  const pid_t waiting = waitingPid(lines);
  ASSERT_GT(waiting, 0);
  EXPECT_TRUE(gone(waiting)) << "left running or unreaped";
}

TEST_F(StandbyTest, AProgramChangedWhileItWaitedStartsAfresh) {
  // The program the batch file runs first replaces the shell's file.
  const fs::path shell = machine.hostFolder("C:\\BIN") / "SHELL.EXE";
  machine.program("C:\\WORK\\APP.COM",
                  std::string(WAIT_FOR_STANDBY) + "\ncp \"" + shell.string() + "\" \"" + shell.string() + ".new\" && mv \"" +
                      shell.string() + ".new\" \"" + shell.string() + "\"");
  machine.file("C:\\RUN.BAT", "@echo off\ncd \\WORK\nAPP\ncd \\BIN\nSHELL");
  machine.run({"C:\\BIN\\SHELL", "RUN"});
  const auto lines = reported();
  ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
  EXPECT_EQ(lines[2], ran(false, "C:\\BIN"));
  EXPECT_TRUE(gone(waitingPid(lines)));
}

}  // namespace
}  // namespace interpreter_test
