#include "platform/host/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/dos_error.h"
#include "platform/host/standby.h"

extern char** environ;

namespace platform::host {
namespace {

constexpr const char* HOST_SHELL = "/bin/sh";
// What a program that ended badly may have left behind.
constexpr const char* TERMINAL_RESET = TERMINAL_MODES_RESET;

bool writeTerminal(const char* text) {
  if (!::isatty(STDOUT_FILENO)) return false;
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The terminal goes to the child in the given state; ours comes back after.
// The modes a program may leave behind are put back after each child, and
// before one only when something may have changed them since.
class TerminalHandover {
 public:
  TerminalHandover(const TerminalState* forChild, TerminalModes* modes)
      : ours_(forChild ? forChild->fd() : -1),
        modes_(modes),
        active_(forChild && forChild->isTerminal()) {
    if (!active_) return;
    forChild->apply();
    if (!modes_ || modes_->changed || modes_->resetPending) {
      const bool reset = writeTerminal(TERMINAL_RESET);
      if (modes_ && reset) modes_->resetPending = false;
    }
  }
  ~TerminalHandover() {
    if (!active_) return;
    ours_.apply();
    if (modes_ && modes_->ownerSendsReset) {
      modes_->resetPending = true;
      modes_->changed = false;
      return;
    }
    const bool reset = writeTerminal(TERMINAL_RESET);
    if (modes_) modes_->changed = !reset;
  }
  TerminalHandover(const TerminalHandover&) = delete;
  TerminalHandover& operator=(const TerminalHandover&) = delete;

 private:
  TerminalState ours_;
  TerminalModes* modes_;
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

// What the child does between its start and the program's: system calls
// only, on a stack of its own, in our memory while we wait (as after vfork),
// so nothing here allocates or touches our state but `error`.
struct ChildStart {
  const char* program = nullptr;
  char* const* argv = nullptr;
  char* const* envp = nullptr;
  const char* directory = nullptr;  // null: ours
  int inputFd = -1;
  int outputFd = -1;
  bool quiet = false;
  bool ownGroup = false;
  int terminalFd = -1;  // handed to the child's group when it has one
  int passFd = -1;      // becomes the child's descriptor 3, when not -1
  int error = 0;        // why the start failed; 0 when the program runs
};

// Signals 1 to 31 are the standard ones.
constexpr int FIRST_REAL_TIME_SIGNAL = 32;

// Every signal a program here catches or ignores is among the standard
// ones; the child starts with each at its default action (29 calls, where
// a reset of every signal takes 64). A caught one must not run our handler
// in the child, whose memory is ours. Exec itself puts caught real-time
// signals back; the C library's own stay its business.
void defaultSignalActions() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (int signal = 1; signal < FIRST_REAL_TIME_SIGNAL; ++signal)
    if (signal != SIGKILL && signal != SIGSTOP) ::sigaction(signal, &byDefault, nullptr);
}

bool closeFrom(int first) {
  if (::close_range(static_cast<unsigned>(first), ~0U, 0) == 0) return true;
  if (errno != ENOSYS) return false;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  const rlim_t last = limit.rlim_cur == RLIM_INFINITY ? 65536 : limit.rlim_cur;
  for (rlim_t fd = static_cast<rlim_t>(first); fd < last; ++fd) ::close(static_cast<int>(fd));
  return true;
}

[[noreturn]] void childFailed(ChildStart& start) {
  start.error = errno != 0 ? errno : EINVAL;
  ::_exit(127);
}

int startChild(void* data) {
  ChildStart& start = *static_cast<ChildStart*>(data);
  defaultSignalActions();
  if (start.ownGroup) {
    if (::setpgid(0, 0) != 0) childFailed(start);
    // Our signals are all blocked here, so taking the foreground from the
    // background is allowed; the program finds the terminal its own.
    if (start.terminalFd >= 0) ::tcsetpgrp(start.terminalFd, ::getpid());
  }
  if (start.directory && ::chdir(start.directory) != 0) childFailed(start);
  if (start.inputFd >= 0 && ::dup2(start.inputFd, STDIN_FILENO) < 0) childFailed(start);
  if (start.outputFd >= 0 && ::dup2(start.outputFd, STDOUT_FILENO) < 0) childFailed(start);
  if (start.quiet) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0) childFailed(start);
    if (null != STDOUT_FILENO) {
      if (::dup2(null, STDOUT_FILENO) < 0) childFailed(start);
      ::close(null);
    }
    if (::dup2(STDOUT_FILENO, STDERR_FILENO) < 0) childFailed(start);
  }
  int firstClosed = STDERR_FILENO + 1;
  if (start.passFd >= 0) {
    if (::dup2(start.passFd, firstClosed) < 0) childFailed(start);
    ++firstClosed;
  }
  // Our descriptors are close-on-exec; this also covers any a library
  // opened without it.
  if (!closeFrom(firstClosed)) childFailed(start);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(start.program, start.argv, start.envp);
  childFailed(start);
}

// Starts the child and returns once it runs the program (or failed to),
// as vfork does: no copy of our memory, no stack mapped for it each time.
pid_t startProcess(ChildStart& start) {
  constexpr std::size_t STACK_SIZE = 64 * 1024;
  const std::unique_ptr<char[]> stack(new char[STACK_SIZE]);
  const auto top = reinterpret_cast<std::uintptr_t>(stack.get() + STACK_SIZE) & ~std::uintptr_t{15};
  // No handler of ours may run in the child before it has put them back.
  sigset_t all;
  sigset_t ours;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &ours);
  const pid_t pid = ::clone(startChild, reinterpret_cast<void*>(top),
                            CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
  const int cloneError = errno;
  ::pthread_sigmask(SIG_SETMASK, &ours, nullptr);
  if (pid < 0) {
    start.error = cloneError;
    return -1;
  }
  if (start.error != 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
  }
  return pid;
}

// The strings as exec takes them; exec only reads them.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// The program's name and its arguments, as exec hands them on.
std::vector<std::string> argumentVector(const ProcessRequest& request) {
  std::vector<std::string> argv{request.program.string()};
  argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
  return argv;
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
  // Fails on a descriptor that is no terminal.
  if (fd >= 0 && ::tcgetattr(fd, &settings) == 0) settings_ = settings;
}

void TerminalState::apply() const {
  if (settings_) ::tcsetattr(fd_, TCSADRAIN, &*settings_);
}

int runProcess(const ProcessRequest& request) {
  const std::vector<std::string> argv = argumentVector(request);
  const auto argvPointers = pointers(argv);
  const auto envPointers = pointers(request.environment);

  const KeyboardSignalsIgnored signalsIgnored;
  const TerminalHandover handover(request.terminal, request.terminalModes);
  const ForegroundGroup foreground(request.quiet ? nullptr : request.terminal);
  ChildStart start;
  start.program = request.program.c_str();
  start.argv = argvPointers.data();
  start.envp = envPointers.data();
  if (!request.directory.empty()) start.directory = request.directory.c_str();
  start.inputFd = request.inputFd;
  start.outputFd = request.outputFd;
  start.quiet = request.quiet;
  start.ownGroup = foreground.active();
  start.terminalFd = foreground.active() ? request.terminal->fd() : -1;
  const pid_t pid = startProcess(start);
  if (pid < 0) throwHostError(request.program.string(), start.error);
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
  const std::vector<std::string> argv = argumentVector(request);
  std::vector<std::string> envp = request.environment;
  envp.push_back(std::string(STANDBY_VARIABLE) + "=" + std::to_string(STDERR_FILENO + 1));
  const auto argvPointers = pointers(argv);
  const auto envPointers = pointers(envp);
  ChildStart start;
  start.program = request.program.c_str();
  start.argv = argvPointers.data();
  start.envp = envPointers.data();
  start.ownGroup = standby.ownGroup_;  // the directory and the terminal when its turn comes
  start.passFd = pair[1];
  standby.pid_ = startProcess(start);
  ::close(pair[1]);
  if (standby.pid_ < 0) {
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
  const TerminalHandover handover(request.terminal, request.terminalModes);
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
