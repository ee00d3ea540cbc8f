// A program running in a real terminal emulator: tmux on a private server,
// driven by keys and mouse clicks, read back as the screen a person sees.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

class TmuxSession {
 public:
  struct Options {
    int columns = 80;
    int rows = 25;
    std::string term = "screen-256color";
    // LC_ALL of the program: a UTF-8 terminal unless a test asks otherwise.
    std::string locale = "C.UTF-8";
    std::vector<std::string> environment;  // NAME=value, added for the program
  };

  // Whether tmux can be run here.
  static bool available();

  // Starts the command (argv) in a detached session of its own server,
  // without a status line. A small shell around it records its exit status
  // (tmux itself does not always learn it) and leaves Ctrl-C to it.
  explicit TmuxSession(const std::vector<std::string>& command);
  TmuxSession(const std::vector<std::string>& command, const Options& options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Literal text, each character a key.
  void type(std::string_view text) const;
  // A named key as tmux names it: Enter, Escape, Up, F10, BSpace, C-c ...
  void press(std::string_view key) const;
  // A mouse click (press and release) in SGR reporting, rows and columns
  // from 1; button 0 left, 1 middle, 2 right.
  void click(int row, int column, int button = 0) const;
  void resize(int columns, int rows) const;

  // The screen as text, one line a row, trailing blanks cut.
  std::string screen() const;
  // The same with the terminal's colour sequences where the colours change.
  std::string screenWithColours() const;
  // Polls the screen until the test is met or the deadline passes.
  bool waitUntil(const std::function<bool(const std::string&)>& met,
                 std::chrono::milliseconds deadline = DEFAULT_DEADLINE) const;
  // ... until the text shows anywhere on the screen.
  bool waitFor(std::string_view text, std::chrono::milliseconds deadline = DEFAULT_DEADLINE) const;
  // ... until some row reads exactly this.
  bool waitForLine(std::string_view line,
                   std::chrono::milliseconds deadline = DEFAULT_DEADLINE) const;
  // ... until the last row that is not empty reads exactly this (the
  // program has come back to its prompt).
  bool waitForLastLine(std::string_view line,
                       std::chrono::milliseconds deadline = DEFAULT_DEADLINE) const;
  // ... until the program has ended.
  bool waitForExit(std::chrono::milliseconds deadline = DEFAULT_DEADLINE) const;
  // The program's exit status, once it has ended.
  std::optional<int> exitStatus() const;

  void kill();

  static constexpr std::chrono::milliseconds DEFAULT_DEADLINE{15000};

 private:
  // Runs tmux on our server; its standard output.
  std::string tmux(const std::vector<std::string>& arguments) const;

  std::string socket_;
  std::string socketPath_;  // tmux leaves the file behind when its server ends
  std::string statusFile_;  // in a private temporary folder
  bool alive_ = false;
};

// Whether the screen has a row that reads exactly the line.
bool hasLine(const std::string& screen, std::string_view line);
// Whether a row below the last row reading `after` reads exactly `line`.
bool hasLineAfter(const std::string& screen, std::string_view after, std::string_view line);
// The last row that is not empty, trailing blanks cut.
std::string lastLine(const std::string& screen);

}  // namespace e2e
