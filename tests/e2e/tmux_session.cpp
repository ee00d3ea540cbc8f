/*
 * Runs a command in a real terminal by starting a tmux client for each action. The constructor
 * starts a server of its own, whose one session runs the command under /bin/sh; later calls reach
 * it through the same socket name, to send keys or to read the pane as text. The waits poll until
 * their condition holds or the deadline passes. The exit status does not come from the screen but
 * from a file that the shell writes and exitStatus() reads. kill() stops the server and then
 * removes its socket and that file's folder.
 */
#include "tmux_session.h"

#include <fcntl.h>
#include <stdlib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

constexpr const char* TMUX = "tmux";
constexpr std::chrono::milliseconds POLL_INTERVAL{20};

// Runs a program found on PATH; its standard output, or nothing when it
// could not start or failed.
struct Outcome {
  bool ok = false;
  std::string output;
};

Outcome capture(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  // Error messages are kept out of the result, since callers take the output as screen text or a
  // path.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> strings = argv;
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp returns its error number instead of setting errno; on an error there is no child
  // to read from or wait for.
  const int error =
      ::posix_spawnp(&pid, strings.front().c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  Outcome outcome;
  if (error == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      // A read interrupted by a signal is not the end of the output, so it is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      outcome.output.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ::close(pipeFds[0]);
  return outcome;
}

// A socket of its own keeps each session apart from the user's tmux and from tests running at the
// same time. The process number tells processes apart, the random number sessions within one
// process.
std::string uniqueSocket() {
  std::random_device random;
  return "orb-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(random());
}

}  // namespace

bool TmuxSession::available() { return capture({TMUX, "-V"}).ok; }

TmuxSession::TmuxSession(const std::vector<std::string>& command)
    : TmuxSession(command, Options{}) {}

TmuxSession::TmuxSession(const std::vector<std::string>& command, const Options& options)
    : socket_(uniqueSocket()) {
  char folder[] = "/tmp/tmux-session-XXXXXX";
  if (!::mkdtemp(folder)) throw std::runtime_error("no temporary folder for the session");
  statusFile_ = std::string(folder) + "/status";
  // One tmux call carries all these commands, parted by ";", because a server without a session
  // may exit and lose its options. They are set before new-session so that they hold for its pane.
  // With the status line off the program gets every row, and remain-on-exit keeps the last screen
  // readable after the program has ended.
  std::vector<std::string> arguments{"start-server", ";",
                                     "set-option", "-g", "default-terminal", options.term, ";",
                                     "set-option", "-g", "status", "off", ";",
                                     "set-option", "-g", "remain-on-exit", "on", ";",
                                     "new-session", "-d", "-s", "main",
                                     "-x", std::to_string(options.columns),
                                     "-y", std::to_string(options.rows)};
  arguments.insert(arguments.end(), {"-e", "LC_ALL=" + options.locale});
  for (const auto& variable : options.environment) {
    arguments.emplace_back("-e");
    arguments.push_back(variable);
  }
  // sh takes the first word after the script as $0, here the status file, and the rest as "$@", so
  // the command needs no quoting. The trap lets sh outlive Ctrl-C and still record the status,
  // while the command itself gets the default handling back. Writing to a side file and moving it
  // into place means a reader never sees a half-written status.
  arguments.insert(arguments.end(), {"--", "/bin/sh", "-c",
                                     "trap : INT QUIT; \"$@\"; echo $? > \"$0.new\"; "
                                     "mv \"$0.new\" \"$0\"",
                                     statusFile_});
  arguments.insert(arguments.end(), command.begin(), command.end());
  // -u: the screen read back keeps its UTF-8 whatever the tests' locale.
  std::vector<std::string> argv{TMUX, "-u", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (!capture(argv).ok) throw std::runtime_error("tmux could not start the session");
  alive_ = true;
  // tmux chooses the folder of the socket, so it is asked for the full path, which kill() needs to
  // remove the file. The answer ends in a newline that is not part of the path.
  socketPath_ = tmux({"display-message", "-p", "#{socket_path}"});
  while (!socketPath_.empty() && socketPath_.back() == '\n') socketPath_.pop_back();
}

TmuxSession::~TmuxSession() { kill(); }

// A second call returns at once, so the destructor may follow an explicit kill(). Afterwards the
// status file is gone too, and exitStatus() gives nothing.
void TmuxSession::kill() {
  if (!alive_) return;
  tmux({"kill-server"});
  alive_ = false;
  std::error_code ec;
  if (!socketPath_.empty()) std::filesystem::remove(socketPath_, ec);
  std::filesystem::remove_all(std::filesystem::path(statusFile_).parent_path(), ec);
}

// The socket name must be the constructor's, or the command would go to another server. Failure is
// not reported: it shows only as missing output or as a wait that runs out.
std::string TmuxSession::tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{TMUX, "-u", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return capture(argv).output;
}

// With -l tmux sends the characters as they are: "Enter" would arrive as five letters.
void TmuxSession::type(std::string_view text) const {
  tmux({"send-keys", "-t", "main", "-l", std::string(text)});
}

// Without -l tmux looks the word up as a key name, such as Enter, Escape or F5.
void TmuxSession::press(std::string_view key) const {
  tmux({"send-keys", "-t", "main", std::string(key)});
}

// Writes the SGR mouse report a terminal would send, with the column before the row, both counted
// from 1. Row 6, column 52 with button 0 gives ESC[<0;52;6M for the press and the same with a
// small m for the release.
void TmuxSession::click(int row, int column, int button) const {
  const std::string at = std::to_string(button) + ";" + std::to_string(column) + ";" +
                         std::to_string(row);
  type("\x1b[<" + at + "M");
  type("\x1b[<" + at + "m");
}

void TmuxSession::resize(int columns, int rows) const {
  tmux({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxSession::screen() const { return tmux({"capture-pane", "-p", "-t", "main"}); }

std::string TmuxSession::screenWithColours() const {
  return tmux({"capture-pane", "-p", "-e", "-t", "main"});
}

// The condition is tested before the clock, so it gets at least one look even with a deadline of
// zero, and one more after the last sleep. It may ignore the screen and test something else, such
// as a file.
bool TmuxSession::waitUntil(const std::function<bool(const std::string&)>& met,
                            std::chrono::milliseconds deadline) const {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (met(screen())) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
}

bool TmuxSession::waitFor(std::string_view text, std::chrono::milliseconds deadline) const {
  return waitUntil([&](const std::string& s) { return s.find(text) != std::string::npos; },
                   deadline);
}

bool TmuxSession::waitForLine(std::string_view line, std::chrono::milliseconds deadline) const {
  return waitUntil([&](const std::string& s) { return hasLine(s, line); }, deadline);
}

bool TmuxSession::waitForLastLine(std::string_view line,
                                  std::chrono::milliseconds deadline) const {
  return waitUntil([&](const std::string& s) { return lastLine(s) == line; }, deadline);
}

// Polls the status file, not the screen, which stays up after the program has ended.
bool TmuxSession::waitForExit(std::chrono::milliseconds deadline) const {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (exitStatus()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
}

// No file, or no number in it, means that no status has been recorded; the result is then empty,
// which differs from an exit status of 0.
std::optional<int> TmuxSession::exitStatus() const {
  std::ifstream in(statusFile_);
  int status = 0;
  if (in >> status) return status;
  return std::nullopt;
}

namespace {

std::vector<std::string> rowsOf(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  std::string row;
  while (std::getline(in, row)) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

// Starts from the lowest row equal to after, so a prompt above the newest message does not count.
// The rows "A:\>", "Done" give false for a prompt after "Done"; with another "A:\>" below they
// give true.
bool hasLineAfter(const std::string& screen, std::string_view after, std::string_view line) {
  const auto rows = rowsOf(screen);
  for (std::size_t i = rows.size(); i-- > 0;) {
    if (rows[i] != after) continue;
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (rows[j] == line) return true;
    return false;
  }
  return false;
}

// The empty rows below the text are passed over: "C:\>" followed by blank rows gives "C:\>". A
// blank screen gives an empty string.
std::string lastLine(const std::string& screen) {
  std::istringstream rows(screen);
  std::string row;
  std::string last;
  while (std::getline(rows, row)) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (!row.empty()) last = row;
  }
  return last;
}

// The whole row must match apart from trailing spaces, so "C:\ORB>exit" is no match for "C:\ORB>".
bool hasLine(const std::string& screen, std::string_view line) {
  std::istringstream rows(screen);
  std::string row;
  while (std::getline(rows, row)) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (row == line) return true;
  }
  return false;
}

}  // namespace e2e
