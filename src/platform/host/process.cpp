#include "platform/host/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dos_error.h"
#include "platform/host/standby.h"

extern char** environ;

namespace platform::host {
namespace {

constexpr const char* HOST_SHELL = "/bin/sh";
// Cursor shown, mouse reporting off: what a program that ended badly may
// have left behind.
constexpr const char* TERMINAL_RESET = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?25h";

void writeTerminal(const char* text) {
  if (!::isatty(STDOUT_FILENO)) return;
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

// The terminal goes to the child in the given state; ours comes back after.
class TerminalHandover {
 public:
  explicit TerminalHandover(const TerminalState* forChild)
      : ours_(forChild ? forChild->fd() : -1), active_(forChild && forChild->isTerminal()) {
    if (!active_) return;
    forChild->apply();
    writeTerminal(TERMINAL_RESET);
  }
  ~TerminalHandover() {
    if (!active_) return;
    ours_.apply();
    writeTerminal(TERMINAL_RESET);
  }
  TerminalHandover(const TerminalHandover&) = delete;
  TerminalHandover& operator=(const TerminalHandover&) = delete;

 private:
  TerminalState ours_;
  bool active_;
};

// While a child runs, the keyboard's signals are the child's business.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &oldInt_);
    ::sigaction(SIGQUIT, &ignore, &oldQuit_);
    // Taking the terminal back from the child's group is a write from the
    // background.
    ::sigaction(SIGTTOU, &ignore, &oldTtou_);
  }
  ~KeyboardSignalsIgnored() {
    // Setting SIG_IGN again drops what arrived meanwhile while blocked, so
    // a Ctrl-C meant for the child does not reach us afterwards.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, nullptr);
    ::sigaction(SIGQUIT, &ignore, nullptr);
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGQUIT, &oldQuit_, nullptr);
    ::sigaction(SIGTTOU, &oldTtou_, nullptr);
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
  struct sigaction oldTtou_ {};
};

// The child runs in a process group of its own that holds the terminal's
// foreground, so the keyboard's signals reach it alone; the foreground comes
// back to us when it ends. Only when we hold the foreground ourselves.
class ForegroundGroup {
 public:
  explicit ForegroundGroup(const TerminalState* terminal)
      : fd_(terminal && terminal->isTerminal() ? terminal->fd() : -1),
        ours_(fd_ >= 0 ? ::tcgetpgrp(fd_) : -1) {
    if (ours_ != ::getpgrp()) ours_ = -1;
  }
  ~ForegroundGroup() {
    if (ours_ > 0) ::tcsetpgrp(fd_, ours_);
  }
  ForegroundGroup(const ForegroundGroup&) = delete;
  ForegroundGroup& operator=(const ForegroundGroup&) = delete;

  bool active() const { return ours_ > 0; }
  void give(pid_t group) const {
    if (ours_ > 0) ::tcsetpgrp(fd_, group);
  }

 private:
  int fd_;
  pid_t ours_;
};

class SpawnSetup {
 public:
  // passFd, when not -1, becomes the child's descriptor 3.
  SpawnSetup(const ProcessRequest& request, bool ownGroup, int passFd = -1) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    if (!request.directory.empty())
      posix_spawn_file_actions_addchdir_np(&actions_, request.directory.c_str());
    if (request.inputFd >= 0) posix_spawn_file_actions_adddup2(&actions_, request.inputFd, STDIN_FILENO);
    if (request.outputFd >= 0)
      posix_spawn_file_actions_adddup2(&actions_, request.outputFd, STDOUT_FILENO);
    if (request.quiet) {
      posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
    }
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions_, passFd, STDERR_FILENO + 1);
    // Our descriptors are close-on-exec; this also covers any a library
    // opened without it.
    posix_spawn_file_actions_addclosefrom_np(&actions_, passFd >= 0 ? STDERR_FILENO + 2 : STDERR_FILENO + 1);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (ownGroup) {
      posix_spawnattr_setpgroup(&attributes_, 0);
      flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes_, flags);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
};

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Waits for the child to end; one that stops goes on in the foreground.
int waitForChild(pid_t pid, const ForegroundGroup& foreground) {
  int status = 0;
  for (;;) {
    if (::waitpid(pid, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      return 128;
    }
    if (!WIFSTOPPED(status)) break;
    // DOS has no job control: a program that stopped (Ctrl-Z, or a read
    // before it held the terminal) goes on in the foreground.
    foreground.give(pid);
    ::kill(foreground.active() ? -pid : pid, SIGCONT);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 128;
}

}  // namespace

TerminalState::TerminalState(int fd) : fd_(fd) {
  termios settings{};
  if (fd >= 0 && ::isatty(fd) && ::tcgetattr(fd, &settings) == 0) settings_ = settings;
}

void TerminalState::apply() const {
  if (settings_) ::tcsetattr(fd_, TCSADRAIN, &*settings_);
}

int runProcess(const ProcessRequest& request) {
  std::vector<std::string> argv{request.program.string()};
  argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
  std::vector<std::string> envp = request.environment;
  auto argvPointers = pointers(argv);
  auto envPointers = pointers(envp);

  const KeyboardSignalsIgnored signalsIgnored;
  const TerminalHandover handover(request.terminal);
  const ForegroundGroup foreground(request.quiet ? nullptr : request.terminal);
  const SpawnSetup setup(request, foreground.active());
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, request.program.c_str(), setup.actions(),
                                  setup.attributes(), argvPointers.data(), envPointers.data());
  if (error != 0) throwHostError(request.program.string(), error);
  foreground.give(pid);
  if (request.started) request.started();
  return waitForChild(pid, foreground);
}

int runShellLine(const std::string& line, const std::filesystem::path& directory,
                 const std::vector<std::string>& environment, const TerminalState* terminal) {
  return runProcess({HOST_SHELL, {"-c", line}, directory, environment, terminal, false});
}

bool hostCommandExists(const std::string& word, const std::filesystem::path& directory,
                       const std::vector<std::string>& environment) {
  try {
    return runProcess({HOST_SHELL, {"-c", "command -v -- \"$1\"", "sh", word}, directory,
                       environment, nullptr, true}) == 0;
  } catch (const DosError&) {
    return false;
  }
}

std::vector<std::string> hostEnvironment() {
  std::vector<std::string> out;
  for (char** entry = environ; entry && *entry; ++entry) out.emplace_back(*entry);
  return out;
}

std::vector<std::string> withVariable(std::vector<std::string> environment,
                                      const std::string& name, const std::string& value) {
  const std::string prefix = name + "=";
  std::erase_if(environment, [&](const std::string& e) { return e.starts_with(prefix); });
  environment.push_back(prefix + value);
  return environment;
}

std::filesystem::path currentExecutable() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "/proc/self/exe";
  return self;
}

}  // namespace platform::host

// The program in standby: see standby.h. Here, as it is started and waited
// for as every child is.
namespace platform::host {

std::optional<StandbyProgram> StandbyProgram::start(const ProcessRequest& request) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return std::nullopt;
  StandbyProgram standby;
  standby.request_ = request;
  standby.request_.started = nullptr;
  if (::stat(request.program.c_str(), &standby.identity_) != 0) {
    ::close(pair[0]);
    ::close(pair[1]);
    return std::nullopt;
  }
  // Its own group, for the terminal's foreground when its turn comes (the
  // program running now holds the foreground).
  standby.ownGroup_ = request.terminal && request.terminal->isTerminal();
  ProcessRequest waiting = standby.request_;
  waiting.directory.clear();  // it goes there when its turn comes
  std::vector<std::string> argv{request.program.string()};
  argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
  std::vector<std::string> envp = request.environment;
  envp.push_back(std::string(STANDBY_VARIABLE) + "=" + std::to_string(STDERR_FILENO + 1));
  auto argvPointers = pointers(argv);
  auto envPointers = pointers(envp);
  const SpawnSetup setup(waiting, standby.ownGroup_, pair[1]);
  const int error = ::posix_spawn(&standby.pid_, request.program.c_str(), setup.actions(),
                                  setup.attributes(), argvPointers.data(), envPointers.data());
  ::close(pair[1]);
  if (error != 0) {
    ::close(pair[0]);
    return std::nullopt;
  }
  standby.turnFd_ = pair[0];
  return standby;
}

StandbyProgram::StandbyProgram(StandbyProgram&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      turnFd_(std::exchange(other.turnFd_, -1)),
      ownGroup_(other.ownGroup_),
      request_(std::move(other.request_)),
      identity_(other.identity_) {}

StandbyProgram::~StandbyProgram() {
  if (turnFd_ >= 0) ::close(turnFd_);
  if (pid_ > 0) {
    // It has done nothing yet, and is to do nothing.
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

bool StandbyProgram::serves(const ProcessRequest& request) const {
  if (pid_ <= 0 || turnFd_ < 0) return false;
  if (request.program != request_.program || request.arguments != request_.arguments ||
      request.environment != request_.environment || request.terminal != request_.terminal ||
      request.quiet || request.inputFd >= 0 || request.outputFd >= 0)
    return false;
  struct stat now {};
  if (::stat(request.program.c_str(), &now) != 0 || now.st_dev != identity_.st_dev ||
      now.st_ino != identity_.st_ino || now.st_size != identity_.st_size ||
      now.st_mtim.tv_sec != identity_.st_mtim.tv_sec || now.st_mtim.tv_nsec != identity_.st_mtim.tv_nsec)
    return false;
  // Its directory must be one a start could go to.
  struct stat directory {};
  if (!request.directory.empty() &&
      (::stat(request.directory.c_str(), &directory) != 0 || !S_ISDIR(directory.st_mode)))
    return false;
  if (ForegroundGroup(request.terminal).active() != ownGroup_) return false;
  // Still waiting (nothing ended it meanwhile).
  return ::waitpid(pid_, nullptr, WNOHANG) == 0;
}

int StandbyProgram::run(const ProcessRequest& request) {
  const KeyboardSignalsIgnored signalsIgnored;
  const TerminalHandover handover(request.terminal);
  const ForegroundGroup foreground(request.terminal);
  foreground.give(pid_);
  const std::string turn = request.directory.string() + '\0';
  const bool told = ::send(turnFd_, turn.data(), turn.size(), MSG_NOSIGNAL) ==
                    static_cast<ssize_t>(turn.size());
  ::close(turnFd_);
  turnFd_ = -1;
  const pid_t pid = std::exchange(pid_, -1);
  if (!told) {
    ::kill(pid, SIGKILL);
    waitForChild(pid, foreground);
    return runProcess(request);
  }
  if (request.started) request.started();
  return waitForChild(pid, foreground);
}

}  // namespace platform::host
