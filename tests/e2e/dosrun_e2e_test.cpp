// dosrun in a real terminal: typed commands, drives, batch files, host
// programs, Ctrl-C, a terminal left raw by a child, a resize, COMSPEC and
// EXIT, as a person at the keyboard would see them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A machine folder for one test: drive C with AUTOEXEC.BAT and SUB, drive D
// with a batch file and a host folder.
class TestMachineFolder {
 public:
  TestMachineFolder() {
    char pattern[] = "/tmp/dosrun-e2e-XXXXXX";
    if (::mkdtemp(pattern)) folder_ = pattern;
    fs::create_directories(folder_ / "C" / "SUB");
    fs::create_directories(folder_ / "D" / "HOSTDIR");
    write("C/AUTOEXEC.BAT", "@echo off\r\necho machine booted\r\n");
    write("D/GREET.BAT", "@echo off\r\necho batch says %1\r\n");
    write("D/HOSTDIR/marker-e2e.txt", "");
  }
  ~TestMachineFolder() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  TestMachineFolder(const TestMachineFolder&) = delete;
  TestMachineFolder& operator=(const TestMachineFolder&) = delete;

  const fs::path& folder() const { return folder_; }

 private:
  void write(const char* name, const char* text) { std::ofstream(folder_ / name) << text; }
  fs::path folder_;
};

fs::path dosrunProgram() {
  const char* build = std::getenv("ORB_BUILD_DIR");
  return build ? fs::path(build) / "dosrun" : fs::path();
}

class DosrunInTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(fs::exists(dosrunProgram())) << "set ORB_BUILD_DIR to the build folder";
    session_ = std::make_unique<TmuxSession>(
        std::vector<std::string>{dosrunProgram().string(), "--machine", machine_.folder().string()});
    ASSERT_TRUE(session_->waitForLine("machine booted")) << session_->screen();
  }

  // At the prompt, types a command line and waits for a row reading
  // `expected` below it.
  void command(const std::string& prompt, const std::string& line, const std::string& expected) {
    ASSERT_TRUE(session_->waitForLastLine(prompt)) << "no " << prompt << ":\n" << session_->screen();
    session_->type(line);
    session_->press("Enter");
    EXPECT_TRUE(session_->waitUntil([&](const std::string& screen) {
      return hasLineAfter(screen, prompt + line, expected);
    })) << "after " << line << ":\n" << session_->screen();
  }

  TestMachineFolder machine_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(DosrunInTerminal, RunsCommandsDrivesBatchFilesAndHostPrograms) {
  command("C:\\>", "echo hello", "hello");
  command("C:\\>", "cd sub", "C:\\SUB>");
  command("C:\\SUB>", "cd", "C:\\SUB");
  command("C:\\SUB>", "D:", "D:\\>");
  command("D:\\>", "greet world", "batch says world");
  command("D:\\>", "cd hostdir", "D:\\HOSTDIR>");
  command("D:\\HOSTDIR>", "ls", "marker-e2e.txt");
  command("D:\\HOSTDIR>", "nosuchcommand_e2e", "Bad command or file name");
  ASSERT_TRUE(session_->waitForLastLine("D:\\HOSTDIR>"));
  session_->type("exit");
  session_->press("Enter");
  ASSERT_TRUE(session_->waitForExit()) << session_->screen();
  EXPECT_EQ(session_->exitStatus(), 0);
}

TEST_F(DosrunInTerminal, KeepsTheTerminalWorkingAroundChildren) {
  // Ctrl-C ends the running program, not the interpreter.
  command("C:\\>", "sh -c 'echo started; exec sleep 60'", "started");
  session_->press("C-c");
  command("C:\\>", "echo after sleep", "after sleep");
  // Ctrl-C at the prompt drops the line typed so far.
  ASSERT_TRUE(session_->waitForLastLine("C:\\>"));
  session_->type("echo dropped");
  session_->press("C-c");
  command("C:\\>", "echo kept", "kept");
  EXPECT_FALSE(hasLine(session_->screen(), "dropped")) << session_->screen();
  // A child that leaves the terminal raw does not break the prompt.
  command("C:\\>", "stty raw -echo", "C:\\>");
  command("C:\\>", "echo cooked again", "cooked again");
  // A resize at the prompt changes nothing for the interpreter.
  ASSERT_TRUE(session_->waitForLastLine("C:\\>"));
  session_->resize(100, 30);
  command("C:\\>", "echo resized", "resized");
}

TEST_F(DosrunInTerminal, ComspecStartsAChildThatExitReturnsFrom) {
  command("C:\\>", "set WHO=parent", "C:\\>");
  command("C:\\>", "command", "C:\\>");
  command("C:\\>", "prompt child$g", "child>");
  command("child>", "set", "WHO=parent");
  ASSERT_TRUE(session_->waitForLastLine("child>"));
  session_->type("exit");
  session_->press("Enter");
  command("C:\\>", "echo back in the parent", "back in the parent");
  EXPECT_FALSE(session_->exitStatus()) << "the parent still runs";
}

}  // namespace
}  // namespace e2e
