// dosrun in a real terminal: typed commands, drives, batch files, host
// programs, Ctrl-C, a terminal left raw by a child, a resize, COMSPEC and
// EXIT, as a person at the keyboard would see them.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "run_program.h"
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

// Keys typed while a command runs wait, and show after the next prompt, in
// the order typed; a screen cleared meanwhile does not lose them.
TEST_F(DosrunInTerminal, ShowsLinesTypedAheadAfterTheirPrompts) {
  ASSERT_TRUE(session_->waitForLastLine("C:\\>")) << session_->screen();
  session_->type("cls\recho first\rver\r");
  ASSERT_TRUE(session_->waitUntil([](const std::string& screen) {
    return hasLine(screen, "DOS Version 6.22") && lastLine(screen) == "C:\\>";
  })) << session_->screen();
  std::string top;
  std::istringstream rows(session_->screen());
  std::string row;
  for (int i = 0; i < 8 && std::getline(rows, row); ++i) top += row + "\n";
  EXPECT_EQ(top, "C:\\>echo first\nfirst\n\nC:\\>ver\n\nDOS Version 6.22\n\nC:\\>\n");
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

// Ctrl-C and Ctrl-Z reach the program alone: not the interpreter, nor the
// shell that started it (which a Ctrl-C would end, and which a stopped
// interpreter would leave waiting).
TEST(DosrunJobControl, CtrlCAndCtrlZReachOnlyTheProgram) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_TRUE(fs::exists(dosrunProgram())) << "set ORB_BUILD_DIR to the build folder";
  TestMachineFolder machine;
  TmuxSession session({"/bin/sh", "-c",
                       "\"$0\" --machine \"$1\"; echo starter went on; sleep 60",
                       dosrunProgram().string(), machine.folder().string()});
  ASSERT_TRUE(session.waitForLine("machine booted")) << session.screen();
  ASSERT_TRUE(session.waitForLastLine("C:\\>")) << session.screen();

  session.type("sh -c 'echo started; sleep 2; echo went on'");
  session.press("Enter");
  ASSERT_TRUE(session.waitForLine("started")) << session.screen();
  session.press("C-z");
  // The terminal echoes ^Z where the program's next line then begins.
  EXPECT_TRUE(session.waitUntil([](const std::string& screen) {
    return hasLine(screen, "went on") || hasLine(screen, "^Zwent on");
  })) << session.screen();
  ASSERT_TRUE(session.waitForLastLine("C:\\>")) << session.screen();

  session.type("sh -c 'echo sleeping; exec sleep 60'");
  session.press("Enter");
  ASSERT_TRUE(session.waitForLine("sleeping")) << session.screen();
  session.press("C-c");
  ASSERT_TRUE(session.waitForLastLine("C:\\>")) << session.screen();
  // Ctrl-Z at the prompt is DOS's ^Z, not a stop.
  session.press("C-z");
  session.press("Enter");
  ASSERT_TRUE(session.waitForLine("Bad command or file name")) << session.screen();
  session.type("exit");
  session.press("Enter");
  EXPECT_TRUE(session.waitForLine("starter went on")) << session.screen();
}

// The interpreter reads its keys with the terminal's echo off; ended by a
// signal at its prompt, it gives the terminal back with line editing and echo.
TEST(DosrunSignal, TerminationAtThePromptGivesTheTerminalBack) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_TRUE(fs::exists(dosrunProgram())) << "set ORB_BUILD_DIR to the build folder";
  TestMachineFolder machine;
  const fs::path pidFile = machine.folder() / "dosrun.pid";
  TmuxSession session({"/bin/sh", "-c",
                       "\"$0\" --machine \"$1\"; stty -a | tr ' ;' '\\n\\n' | "
                       "grep -x -e icanon -e -icanon -e echo -e -echo | tr '\\n' ' '; echo; sleep 60",
                       dosrunProgram().string(), machine.folder().string()});
  ASSERT_TRUE(session.waitForLine("machine booted")) << session.screen();
  ASSERT_TRUE(session.waitForLastLine("C:\\>")) << session.screen();
  // The host shell's parent is the interpreter.
  session.type("printf '%s\\n' $PPID > " + pidFile.string());
  session.press("Enter");
  ASSERT_TRUE(session.waitUntil([&](const std::string& screen) {
    return fs::exists(pidFile) && fs::file_size(pidFile) > 0 && lastLine(screen) == "C:\\>";
  })) << session.screen();
  pid_t pid = 0;
  std::ifstream(pidFile) >> pid;
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_TRUE(session.waitForLine("icanon echo")) << session.screen();
}

// A boot file as people have them: drivers that are not there, DOS words
// the host shell also knows, apostrophes; only DOS's own texts show.
TEST(DosrunBoot, ARealBootFileShowsOnlyDosMessages) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_TRUE(fs::exists(dosrunProgram())) << "set ORB_BUILD_DIR to the build folder";
  TestMachineFolder machine;
  fs::create_directories(machine.folder() / "C" / "DOS");
  std::ofstream(machine.folder() / "C" / "AUTOEXEC.BAT")
      << "@ECHO OFF\r\nC:\\DOS\\SMARTDRV.EXE /X\r\nLH C:\\DOS\\MOUSE.COM /Y\r\n"
         "MIXERSET /LI:200;200;50\r\nalias ll='ls -l'\r\nSET BLASTER=A220 I5 D1\r\n"
         "IF EXIST C:\\DOS\\NUL GOTO DOS\r\nECHO no DOS folder\r\n:DOS\r\n"
         "FOR %%D IN (A B) DO ECHO drive %%D\r\necho it's booted\r\n";
  TmuxSession session({dosrunProgram().string(), "--machine", machine.folder().string()});
  ASSERT_TRUE(session.waitForLine("it's booted")) << session.screen();
  ASSERT_TRUE(session.waitForLastLine("C:\\>")) << session.screen();
  const std::string screen = session.screen();
  EXPECT_TRUE(hasLine(screen, "drive A") && hasLine(screen, "drive B")) << screen;
  EXPECT_FALSE(hasLine(screen, "no DOS folder")) << screen;
  std::size_t bad = 0;
  for (std::size_t at = 0; (at = screen.find("Bad command or file name", at)) != std::string::npos; ++at)
    ++bad;
  EXPECT_EQ(bad, 4u) << screen;
  for (const char* hostText : {"sh:", "not found", "alias"})
    EXPECT_EQ(screen.find(hostText), std::string::npos) << hostText << " on\n" << screen;
}

// TYPE and ECHO show the drawing characters of a DOS file as the locale
// can: UTF-8 in a UTF-8 one, ASCII stand-ins in any other.
TEST(DosrunLocale, TypeAndEchoSendOnlyWhatTheLocaleShows) {
  ASSERT_TRUE(fs::exists(dosrunProgram())) << "set ORB_BUILD_DIR to the build folder";
  struct Case {
    const char* locale;
    const char* shown;
  };
  for (const Case& c : {Case{"C", "+-+ cafe"}, Case{"POSIX", "+-+ cafe"},
                        Case{"C.UTF-8", "\u250c\u2500\u2510 caf\u00e9"}}) {
    SCOPED_TRACE(c.locale);
    TestMachineFolder machine;
    std::ofstream(machine.folder() / "C" / "BOX.TXT") << "\xDA\xC4\xBF caf\x82\r\n";
    std::ofstream(machine.folder() / "C" / "AUTOEXEC.BAT")
        << "@echo off\r\ntype BOX.TXT\r\necho \xDA\xC4\xBF caf\x82\r\n";
    const std::string locale = std::string("LC_ALL=") + c.locale;
    const Ran ran = runProgram({"env", locale, "LANG=" + std::string(c.locale), dosrunProgram().string(),
                                "--machine", machine.folder().string()});
    EXPECT_EQ(ran.status, 0) << ran.output;
    const std::string twice = std::string(c.shown) + "\r\n" + c.shown + "\n";
    EXPECT_NE(ran.output.find(twice), std::string::npos) << ran.output;
  }
}

}  // namespace
}  // namespace e2e
