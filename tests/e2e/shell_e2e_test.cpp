// The shell under the machine's command interpreter in a real terminal: the
// main menu driven by keys and the mouse, and the run cycle of a position
// whose command is a Linux program.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

fs::path buildProgram(const char* name) {
  const char* build = std::getenv("ORB_BUILD_DIR");
  return build ? fs::path(build) / name : fs::path();
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A machine with the shell installed in C:\ORB as the installer leaves it:
// ORB.EXE with its directory record, OM.BAT, ORB.DAT, and AUTOEXEC.BAT
// starting the shell.
class InstalledMachine {
 public:
  InstalledMachine() {
    char pattern[] = "/tmp/orb-e2e-XXXXXX";
    if (::mkdtemp(pattern)) folder_ = pattern;
    fs::create_directories(folder_ / "C" / "ORB");
    fs::create_directories(folder_ / "C" / "WORK");
    const fs::path exe = folder_ / "C" / "ORB" / "ORB.EXE";
    fs::copy_file(buildProgram("orb"), exe);
    std::string trailer = "C:\\ORB";
    trailer.resize(67, ' ');
    std::ofstream(exe, std::ios::binary | std::ios::app) << trailer;
    write("C/ORB/OM.BAT", "echo off\r\ncls\r\necho Loading Orbisel ...\r\nC:\r\ncd C:\\ORB\r\norb\r\n");
    write("C/AUTOEXEC.BAT", "PATH C:\\ORB\r\nOM");
    std::string data =
        "440,4,2\r\n15,8,15,8,15,8,15,8,11,1,14,1,12,1,15,1\r\n\"AMERICA\"\r\n\"24HOUR\"\r\n"
        "\"DFT\"\r\n\"C:\\ORB\"\r\n\"C:\\ORB\"\r\n";
    data += "1,\"Where am I\",\"C:\\WORK\",\"pwd > where.txt\",\"\",\"\"\r\n";
    for (int n = 2; n <= 34; ++n) data += std::to_string(n) + ",\"\",\"\",\"\",\"\",\"#\"\r\n";
    write("C/ORB/ORB.DAT", data);
  }
  ~InstalledMachine() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder_, ec); !ec && it != fs::end(it); it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder_, ec);
  }
  InstalledMachine(const InstalledMachine&) = delete;
  InstalledMachine& operator=(const InstalledMachine&) = delete;

  const fs::path& folder() const { return folder_; }
  fs::path drive(const char* path) const { return folder_ / "C" / path; }

  void write(const char* name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

 private:
  fs::path folder_;
};

constexpr const char* MENU_TITLE = "*** ORBISEL MAIN MENU ***";

class ShellInTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(fs::exists(buildProgram("dosrun"))) << "set ORB_BUILD_DIR to the build folder";
    session_ = std::make_unique<TmuxSession>(std::vector<std::string>{
        buildProgram("dosrun").string(), "--machine", machine_.folder().string()});
    ASSERT_TRUE(session_->waitFor(MENU_TITLE)) << session_->screen();
  }

  // The text of a screen row, 1-based.
  std::string row(int r) {
    std::istringstream lines(session_->screen());
    std::string line;
    for (int i = 1; i <= r && std::getline(lines, line); ++i) {
    }
    return line;
  }

  InstalledMachine machine_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(ShellInTerminal, KeysAndTheMouseMoveThePointerAndTheClockTicks) {
  EXPECT_NE(row(4).find("1 .\u25BAWhere am I"), std::string::npos) << session_->screen();
  session_->press("Down");
  EXPECT_TRUE(session_->waitFor("2 .\u25BA")) << session_->screen();
  session_->press("Right");
  EXPECT_TRUE(session_->waitFor("Choice:  19")) << session_->screen();
  // A click on the empty position 20 (row 6, right column) selects it.
  session_->click(6, 52);
  EXPECT_TRUE(session_->waitFor("Choice:  20")) << session_->screen();
  EXPECT_NE(row(6).find("20 .\u25BA"), std::string::npos) << session_->screen();
  const std::string time = row(2).substr(row(2).size() - 12);
  EXPECT_TRUE(session_->waitUntil([&](const std::string&) { return row(2).substr(row(2).size() - 12) != time; },
                                  std::chrono::milliseconds(3000)))
      << "the clock stood still at " << time;
}

// Each F5 clears the terminal: the text stands once, from the top-left
// corner, in the other colours (14 on 1) on the cleared screen, and the
// interpreter's prompt follows below it.
TEST_F(ShellInTerminal, DosAccessShowsItsTextOnACleanScreenEveryTime) {
  const std::string first = "Type [EXIT][\u25C4\u2500\u2518] to return to the Orbisel.Please remember to make the Orbisel di";
  for (int visit = 1; visit <= 2; ++visit) {
    session_->press("F5");
    ASSERT_TRUE(session_->waitForLastLine("C:\\ORB>")) << "visit " << visit << ":\n" << session_->screen();
    const std::string screen = session_->screen();
    EXPECT_EQ(row(1), first) << screen;
    EXPECT_EQ(row(2), "rectory current before doing so.") << screen;
    EXPECT_EQ(row(3), "Type [CD C:\\ORB] to do so before issuing the 'Exit' command.") << screen;
    EXPECT_EQ(row(4), "C:\\ORB>") << screen;
    EXPECT_EQ(screen.find("Type [EXIT]"), screen.rfind("Type [EXIT]")) << screen;
    const std::string coloured = session_->screenWithColours();
    const std::string top = coloured.substr(0, coloured.find("Type [EXIT]"));
    EXPECT_NE(top.find("93"), std::string::npos) << "bright yellow text: " << top;
    EXPECT_NE(top.find("44"), std::string::npos) << "on blue: " << top;
    session_->type("exit");
    session_->press("Enter");
    ASSERT_TRUE(session_->waitFor(MENU_TITLE)) << session_->screen();
  }
}

TEST_F(ShellInTerminal, APositionRunsItsLinuxProgramAndTheMenuComesBack) {
  session_->press("Enter");
  // The program ran in its own directory; the batch file started the shell again.
  ASSERT_TRUE(session_->waitUntil([&](const std::string&) { return fs::exists(machine_.drive("WORK/where.txt")); }))
      << session_->screen();
  ASSERT_TRUE(session_->waitFor(MENU_TITLE)) << session_->screen();
  EXPECT_EQ(readFile(machine_.drive("WORK/where.txt")), (machine_.drive("WORK")).string() + "\n");
  // The day's usage log holds the start and, from the new start, the end.
  fs::path log;
  for (const auto& entry : fs::directory_iterator(machine_.drive("ORB")))
    if (entry.path().extension() == ".LOG") log = entry.path();
  ASSERT_FALSE(log.empty());
  ASSERT_TRUE(session_->waitUntil([&](const std::string&) { return readFile(log).find("Ended on ") != std::string::npos; }));
  const std::string text = readFile(log);
  EXPECT_NE(text.find("\r\nProgram: Where am I\r\nRemark: Nothing Specified\r\nBegun on "), std::string::npos) << text;
  // Esc leaves the shell for the interpreter's prompt, on a screen as clear
  // as the shell left it: nothing the terminal showed before comes back.
  session_->press("Escape");
  EXPECT_TRUE(session_->waitForLine("C:\\ORB>")) << session_->screen();
  const std::string screen = session_->screen();
  EXPECT_EQ(screen.find_first_not_of(" \n"), screen.find("C:\\ORB>")) << screen;
  EXPECT_EQ(session_->screen().find("Loading Orbisel"), std::string::npos) << session_->screen();
  session_->type("exit");
  session_->press("Enter");
  EXPECT_TRUE(session_->waitForExit()) << session_->screen();
}

// A newcomer's hand-edited ORB.DAT with one typo: the shell cannot read it,
// comes up empty, and the save the command line offers must not take the
// user's positions with it.
TEST(TypoInTerminal, F10AfterAnUnreadableDataFileLosesNothing) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  InstalledMachine machine;
  const std::string typo =
      "440,4,2\r\n15,8,15,8,15,8,15,8,11,1,14,1,12,1,15,1\r\n\"AMERICA\"\r\n\"24HOUR\"\r\n"
      "\"DFT\"\r\n\"C:\\ORB\"\r\n\"C:\\ORB\"\r\n"
      "1,\"My Editor\",\"C:\\WORK\",\"vi\",\"\",\"\"\r\n"
      "two,\"My Mail\",\"C:\\WORK\",\"mutt\",\"\",\"\"\r\n";
  machine.write("C/ORB/ORB.DAT", typo);
  TmuxSession session({buildProgram("dosrun").string(), "--machine", machine.folder().string()});
  ASSERT_TRUE(session.waitFor("Error  13  occured. Note code and contact author. Any key to return."))
      << session.screen();
  session.type(" ");
  ASSERT_TRUE(session.waitFor(MENU_TITLE)) << session.screen();
  session.press("F10");
  // The save's box comes and goes; the file on disk tells when it is done.
  ASSERT_TRUE(session.waitUntil([&](const std::string&) {
    return fs::exists(machine.drive("ORB/ORB.DAT.UNREADABLE"));
  })) << session.screen();
  EXPECT_EQ(readFile(machine.drive("ORB/ORB.DAT.UNREADABLE")), typo);
  EXPECT_NE(readFile(machine.drive("ORB/ORB.DAT.UNREADABLE")).find("My Mail"), std::string::npos);
  ASSERT_TRUE(session.waitFor(MENU_TITLE)) << session.screen();
  session.press("Escape");
  EXPECT_TRUE(session.waitForLine("C:\\ORB>")) << session.screen();
  session.type("exit");
  session.press("Enter");
  EXPECT_TRUE(session.waitForExit()) << session.screen();
}

}  // namespace
}  // namespace e2e
