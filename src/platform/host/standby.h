// A program started ahead of its turn. While a batch file runs a program,
// the interpreter may start the program a later line of the same batch file
// names (the menu shell, coming back after the program it launched), so that
// its start costs nothing when its line comes. The program waits, before it
// reads anything of the machine, until it is told the directory to go on in;
// it ends unseen when its line does not come.
//
// Only programs that carry the standby mark (an ELF note) are started ahead:
// one without it would not wait.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/process.h"

namespace platform::host {

// The environment variable that hands a program in standby the descriptor
// its turn comes on.
inline constexpr const char* STANDBY_VARIABLE = "DOSRUN_STANDBY";

// In the program, first thing in main: returns at once unless it was started
// in standby; else waits for its turn and goes on in the directory it was
// given, or ends when its turn does not come.
// meanwhile runs first, only then: what the program may do before its
// turn (nothing that reads the machine).
void waitForTurn(const std::function<void()>& meanwhile = nullptr);

// Whether the executable carries the standby mark.
bool carriesStandbyMark(const std::filesystem::path& program);

class StandbyProgram {
 public:
  // Starts the program, waiting; nothing when it cannot be started.
  static std::optional<StandbyProgram> start(const ProcessRequest& request);
  // Never told to go on: it ends, and is waited for.
  ~StandbyProgram();
  StandbyProgram(StandbyProgram&& other) noexcept;
  StandbyProgram& operator=(StandbyProgram&&) = delete;
  StandbyProgram(const StandbyProgram&) = delete;
  StandbyProgram& operator=(const StandbyProgram&) = delete;

  // Whether the request would run just this program: the same executable,
  // unchanged since it was started, with the same arguments, environment and
  // terminal, its standard streams the terminal's.
  bool serves(const ProcessRequest& request) const;
  const std::filesystem::path& program() const { return request_.program; }
  // Lets it go on in the request's directory and waits for it, as
  // runProcess() does. Once only.
  int run(const ProcessRequest& request);

 private:
  StandbyProgram() = default;

  pid_t pid_ = -1;
  int turnFd_ = -1;  // the write end the turn is told on
  bool ownGroup_ = false;
  ProcessRequest request_;
  struct stat identity_ {};
};

}  // namespace platform::host
