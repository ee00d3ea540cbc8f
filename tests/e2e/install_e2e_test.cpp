// `make install` into a scratch DESTDIR, then the installed dosrun in a real
// terminal: it makes a new default machine whose drive A: is the installed
// install disk, not a folder of the build, and the installer runs from it.
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "run_program.h"
#include "tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/orbisel-install-e2e-XXXXXX";
    if (::mkdtemp(pattern)) path_ = pattern;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor, which
  // would end the whole test program.
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would delete the same folder a second time, or while the first still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Both sides are resolved first, so a symlink or ".." cannot disguise where a path leads. The
// added slash keeps /x/disk2 from counting as under /x/disk, while the folder itself does count.
bool isUnder(const fs::path& path, const fs::path& folder) {
  const auto p = fs::weakly_canonical(path).string();
  const auto f = fs::weakly_canonical(folder).string();
  return p == f || p.starts_with(f + "/");
}

TEST(InstalledMachine, MakeInstallGivesADosrunWhoseNewMachineHasTheInstalledDiskAsA) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  const fs::path destdir = scratch.path() / "dest";
  std::vector<std::string> make{"make", "-s", "-C", ORB_SOURCE_DIR, "install",
                                "DESTDIR=" + destdir.string(), "PREFIX=/usr", "JOBS=2"};
  // The release build of this run, when it is one; else the Makefile's own.
  if (std::string(ORB_RELEASE_BUILD_DIR).size() > 0) make.push_back("BUILD=" ORB_RELEASE_BUILD_DIR);
  // runProgram drops DESTDIR, PREFIX and BUILD from the environment, so a value set there cannot
  // mix with those on this command line.
  const Ran installed = runProgram(make);
  ASSERT_EQ(installed.status, 0) << installed.output;

  const fs::path usr = destdir / "usr";
  const fs::path dosrun = usr / "bin" / "dosrun";
  const fs::path disk = usr / "share" / "orbisel" / "disk";
  for (const fs::path& program : {dosrun, disk / "ORB.EXE", disk / "ORBINST.EXE"})
    EXPECT_EQ(::access(program.c_str(), X_OK), 0) << program << " is not an installed program";
  // The loop above reports each missing program and goes on. This check stops the test before a
  // terminal is started for a dosrun that is not there.
  ASSERT_TRUE(fs::exists(dosrun));

  const fs::path data = scratch.path() / "data";
  TmuxSession::Options options;
  options.environment = {"XDG_DATA_HOME=" + data.string()};
  // Declared after scratch and so destroyed before it: the terminal is gone by the time the folder
  // with the machine is removed.
  TmuxSession session({dosrun.string()}, options);
  const fs::path machine = data / "orbisel" / "machine";
  ASSERT_TRUE(session.waitFor("dosrun: made a new machine in")) << session.screen();
  ASSERT_TRUE(session.waitForLastLine("C:\\>")) << session.screen();

  ASSERT_TRUE(fs::is_symlink(machine / "A"));
  EXPECT_TRUE(isUnder(fs::read_symlink(machine / "A"), disk)) << fs::read_symlink(machine / "A");
  EXPECT_FALSE(isUnder(fs::read_symlink(machine / "A"), ORB_SOURCE_DIR))
      << "drive A: lies in the checkout";

  session.type("A:");
  session.press("Enter");
  ASSERT_TRUE(session.waitForLastLine("A:\\>")) << session.screen();
  session.type("orbinst");
  session.press("Enter");
  ASSERT_TRUE(session.waitFor("INSTALLATION MENU")) << session.screen();
  session.press("Escape");
  // Waiting for the prompt alone would not do, as an A:\> from before the installer may still be
  // on the screen. It has to stand below the closing message.
  ASSERT_TRUE(session.waitUntil([](const std::string& screen) {
    return hasLineAfter(screen, "Install terminated normally.", "A:\\>");
  })) << session.screen();
  session.type("exit");
  session.press("Enter");
  ASSERT_TRUE(session.waitForExit()) << session.screen();
  EXPECT_EQ(session.exitStatus(), 0);
}

}  // namespace
}  // namespace e2e
