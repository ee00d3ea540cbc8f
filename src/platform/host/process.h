// Starting host programs from the machine: a host executable or a host shell
// line, in a given directory with a given environment, waited for. The
// terminal is handed to the child in the state the caller found it at its
// start and taken back afterwards. The child runs in its own process group
// in the terminal's foreground: Ctrl-C and Ctrl-Z go to it, not to us.
#pragma once

#include <termios.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

// The settings of a terminal at one moment. On a descriptor that is no
// terminal it holds nothing and apply() does nothing.
class TerminalState {
 public:
  explicit TerminalState(int fd);

  bool isTerminal() const { return settings_.has_value(); }
  int fd() const { return fd_; }
  const std::optional<termios>& settings() const { return settings_; }
  void apply() const;

 private:
  int fd_;
  std::optional<termios> settings_;
};

// Whether the terminal's modes (mouse reporting, the cursor shown) may
// differ from those a child starts with. Whoever writes control sequences
// to the terminal sets it; starting a child clears it once they are put back.
struct TerminalModes {
  bool changed = true;
  // The owner of the terminal's output sends the reset due after a child
  // ahead of what it writes next, in the same write: the child's end only
  // sets resetPending.
  bool ownerSendsReset = false;
  bool resetPending = false;
};

// What puts the modes back: mouse reporting off, the cursor shown.
inline constexpr const char* TERMINAL_MODES_RESET =
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?25h";

struct ProcessRequest {
  std::filesystem::path program;         // the host executable
  std::vector<std::string> arguments;    // argv[1] onwards
  std::filesystem::path directory;       // working directory of the child
  std::vector<std::string> environment;  // the child's whole environment
  // The terminal state the child gets (null: the terminal is left alone).
  const TerminalState* terminal = nullptr;
  // Standard output and error go to /dev/null (probes).
  bool quiet = false;
  // Standard input and output from and to these descriptors (-1: ours).
  int inputFd = -1;
  int outputFd = -1;
  // Called once the child runs and holds the terminal, before it is waited for.
  std::function<void()> started = nullptr;
  // What is known of the terminal's modes (null: nothing, they are put
  // back before the child too).
  TerminalModes* terminalModes = nullptr;
};

// Runs the program and waits for it. Returns its exit code, or 128 + the
// signal that ended it, as a shell reports it. Throws DosError when the
// program cannot be started at all (missing, not an executable).
int runProcess(const ProcessRequest& request);

// The host shell's command line, through /bin/sh -c.
int runShellLine(const std::string& line, const std::filesystem::path& directory,
                 const std::vector<std::string>& environment, const TerminalState* terminal);

// Whether the host shell knows the command word (command -v), looked up
// from the directory with the environment's PATH.
bool hostCommandExists(const std::string& word, const std::filesystem::path& directory,
                       const std::vector<std::string>& environment);

// The environment this program was started with, as "NAME=value" entries.
std::vector<std::string> hostEnvironment();
// The entries with NAME set to value (replaced or added).
std::vector<std::string> withVariable(std::vector<std::string> environment,
                                      const std::string& name, const std::string& value);

// The real path of the running program.
std::filesystem::path currentExecutable();

}  // namespace platform::host
