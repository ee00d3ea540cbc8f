// `make install` into a scratch DESTDIR, then the installed dosrun in a real
// terminal: it makes a new default machine whose drive A: is the installed
// install disk, not a folder of the build, and the installer runs from it.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tmux_session.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs a program found on PATH with this process's environment, less what
// an outer make hands its children (its job server belongs to it).
Ran run(const std::vector<std::string>& argv) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    bool outer = false;
    for (const char* name : {"MAKEFLAGS=", "MFLAGS=", "MAKELEVEL=", "MAKEOVERRIDES=", "DESTDIR=",
                             "PREFIX=", "BUILD="})
      outer = outer || text.starts_with(name);
    if (!outer) environment.emplace_back(text);
  }
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> strings = argv;
  std::vector<char*> args;
  for (auto& s : strings) args.push_back(s.data());
  args.push_back(nullptr);

  Ran ran;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return ran;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (error != 0) {
    ::close(pipeFds[0]);
    ran.output = std::string("cannot start ") + argv[0] + ": " + std::strerror(error);
    return ran;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ran.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ran;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/orbisel-install-e2e-XXXXXX";
    if (::mkdtemp(pattern)) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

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
  const Ran installed = run(make);
  ASSERT_EQ(installed.status, 0) << installed.output;

  const fs::path usr = destdir / "usr";
  const fs::path dosrun = usr / "bin" / "dosrun";
  const fs::path disk = usr / "share" / "orbisel" / "disk";
  for (const fs::path& program : {dosrun, disk / "ORB.EXE", disk / "ORBINST.EXE"})
    EXPECT_EQ(::access(program.c_str(), X_OK), 0) << program << " is not an installed program";
  ASSERT_TRUE(fs::exists(dosrun));

  const fs::path data = scratch.path() / "data";
  TmuxSession::Options options;
  options.environment = {"XDG_DATA_HOME=" + data.string()};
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
