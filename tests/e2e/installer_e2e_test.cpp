// The installer from the install disk in a real terminal: a first-time
// installation with the defaults onto an empty drive C:, after which the
// shell starts from C:\ORB.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

fs::path buildPath(const char* name) {
  const char* build = std::getenv("ORB_BUILD_DIR");
  return build ? fs::path(build) / name : fs::path();
}

// Binary mode keeps each \r\n as it is on disk, which the byte-for-byte comparisons below need. A
// file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Drive A: is the build's install disk, drive C: is empty.
class NewMachine {
 public:
  NewMachine() {
    char pattern[] = "/tmp/orbinst-e2e-XXXXXX";
    if (::mkdtemp(pattern)) folder_ = pattern;
    fs::create_directories(folder_ / "C");
    fs::create_directory_symlink(buildPath("disk"), folder_ / "A");
  }
  // A folder without its owner's write or search permission cannot be emptied, so the permissions
  // are restored first. Each folder gets them before increment() steps into it. Only C is walked:
  // fs::permissions follows links, so visiting A would change the build's install disk itself.
  ~NewMachine() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder_ / "C", ec); !ec && it != fs::end(it);
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder_, ec);  // the symlink goes, the disk stays
  }
  NewMachine(const NewMachine&) = delete;
  NewMachine& operator=(const NewMachine&) = delete;

  const fs::path& folder() const { return folder_; }
  fs::path onC(const char* path) const { return folder_ / "C" / path; }

 private:
  fs::path folder_;
};

class InstallerInTerminal : public testing::Test {
 protected:
  // Leaves the terminal at the C:\> prompt, where each test begins. When tmux is missing or a
  // check fails here, gtest does not run the test body.
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(fs::exists(buildPath("dosrun"))) << "set ORB_BUILD_DIR to the build folder";
    ASSERT_TRUE(fs::exists(buildPath("disk/ORBINST.EXE"))) << "the install disk is not built";
    session_ = std::make_unique<TmuxSession>(std::vector<std::string>{
        buildPath("dosrun").string(), "--machine", machine_.folder().string()});
    ASSERT_TRUE(session_->waitForLastLine("C:\\>")) << session_->screen();
  }

  // The line goes as literal text, but Enter has to go through press(), since type() would write
  // the word out.
  void command(const std::string& line) {
    session_->type(line);
    session_->press("Enter");
  }

  // The order of these two members matters: session_ is destroyed first, so the terminal is
  // stopped before the folder under it is deleted.
  NewMachine machine_;
  // A pointer, because the session can only be started once SetUp has found tmux and the programs.
  std::unique_ptr<TmuxSession> session_;
};

// Each answer is sent only after the text of the screen that asks for it has appeared, so that no
// key goes to the wrong question. The screen is added to each failure message to show where the
// dialogue stopped.
TEST_F(InstallerInTerminal, FirstTimeInstallationThenTheShellStarts) {
  command("A:");
  ASSERT_TRUE(session_->waitForLastLine("A:\\>")) << session_->screen();
  command("orbinst");
  ASSERT_TRUE(session_->waitFor("INSTALLATION MENU")) << session_->screen();

  session_->type("1");  // first time: display type, formats, files, system files
  ASSERT_TRUE(session_->waitFor("Monitor Installation")) << session_->screen();
  session_->type("1c");
  ASSERT_TRUE(session_->waitFor("DATE/TIME FORMAT INSTALLATION")) << session_->screen();
  session_->type("ah");
  ASSERT_TRUE(session_->waitFor("ORBISEL FILE INSTALLATION")) << session_->screen();
  session_->type("c");
  ASSERT_TRUE(session_->waitFor("The subdirectory will be C:\\ORB")) << session_->screen();
  session_->type("c");
  // Copying the files depends on the disk's speed, so this wait has its own deadline of 60
  // seconds.
  ASSERT_TRUE(session_->waitFor("Any key to continue...", std::chrono::seconds(60)))
      << session_->screen();
  EXPECT_TRUE(hasLine(session_->screen(), "Copying file...100% Copied.")) << session_->screen();
  session_->type(" ");
  ASSERT_TRUE(session_->waitFor("INSTALL SYSTEM FILES")) << session_->screen();
  session_->type("c");
  ASSERT_TRUE(session_->waitFor("Type drive letter where AUTOEXEC.BAT resides")) << session_->screen();
  session_->type("c");
  ASSERT_TRUE(session_->waitFor("C)ontinue or R)edo?")) << session_->screen();
  session_->type("c");
  ASSERT_TRUE(session_->waitFor("AUTOEXEC.BAT created. Any key to return.")) << session_->screen();
  session_->type(" ");
  ASSERT_TRUE(session_->waitFor("\u221A [5] Install System Files")) << session_->screen();
  session_->press("Escape");
  ASSERT_TRUE(session_->waitUntil([](const std::string& screen) {
    return hasLineAfter(screen, "Install terminated normally.", "A:\\>");
  })) << session_->screen();

  const std::string program = readFile(buildPath("disk/ORB.EXE"));
  const std::string installed = readFile(machine_.onC("ORB/ORB.EXE"));
  // The installed program is the one on the disk plus 67 bytes: the 6 characters of C:\ORB and 61
  // spaces. A wrong size ends the test here, as substr below would throw if the file were shorter
  // than the original.
  ASSERT_EQ(installed.size(), program.size() + 67);
  // Compared inside EXPECT_TRUE so that a failure does not print two whole binaries.
  EXPECT_TRUE(installed.compare(0, program.size(), program) == 0);
  EXPECT_EQ(installed.substr(program.size()), "C:\\ORB" + std::string(61, ' '));
  EXPECT_EQ(readFile(machine_.onC("ORB/OM.BAT")),
            "echo off\r\ncls\r\necho Loading Orbisel ...\r\nC:\r\ncd C:\\ORB\r\norb\r\n");
  const std::string data = readFile(machine_.onC("ORB/ORB.DAT"));
  // Only the start of the file is checked: seven lines of settings, then the record of position 1.
  // The rest shows up only in the failure message.
  EXPECT_TRUE(data.starts_with(
      "440,4,2\r\n15,8,15,8,15,8,15,8,11,1,14,1,12,1,15,1\r\n\"AMERICA\"\r\n\"24HOUR\"\r\n\"DFT\"\r\n"
      "\"C:\\ORB\"\r\n\"C:\\ORB\"\r\n1,\"\",\"\",\"\",\"\",\"#\"\r\n"))
      << data;
  EXPECT_EQ(readFile(machine_.onC("AUTOEXEC.BAT")), "cls\r\npath C:\\ORB\r\ncd C:\\ORB\r\nom\r\n");

  // The installed shell finds its directory and its data file.
  command("C:");
  // The installer ran from A:, so drive C: is still at its root and the prompt is C:\>, not
  // C:\ORB>.
  ASSERT_TRUE(session_->waitForLastLine("C:\\>")) << session_->screen();
  command("cd \\orb");
  ASSERT_TRUE(session_->waitForLastLine("C:\\ORB>")) << session_->screen();
  command("orb");
  ASSERT_TRUE(session_->waitFor("*** ORBISEL MAIN MENU ***")) << session_->screen();
  session_->press("Escape");
  ASSERT_TRUE(session_->waitForLastLine("C:\\ORB>")) << session_->screen();
  command("exit");
  EXPECT_TRUE(session_->waitForExit()) << session_->screen();
}

}  // namespace
}  // namespace e2e
