// The interpreter's terminal: line input in cooked mode, one raw key for
// PAUSE, Ctrl-C cancelling the line at the prompt. The interpreter runs in a
// process group of its own in the foreground, so the keyboard's signals do
// not reach what started it. The terminal is put back as it was found when
// this ends.
#pragma once

#include <signal.h>

#include <string>

#include "platform/host/process.h"
#include "platform/interpreter/interpreter_io.h"

namespace platform::interpreter {

class TerminalIo final : public InterpreterIo {
 public:
  TerminalIo();
  ~TerminalIo() override;
  TerminalIo(const TerminalIo&) = delete;
  TerminalIo& operator=(const TerminalIo&) = delete;

  void write(std::string_view text) override;
  void clearScreen() override;
  LineInput readLine() override;
  std::optional<std::uint8_t> readKey() override;
  bool takeInterrupt() override;

  // The state children get: the terminal as found, made fit for line input.
  const host::TerminalState& childTerminal() const { return working_; }

 private:
  std::optional<std::uint8_t> takePending();
  void readMore();

  host::TerminalState found_;
  host::TerminalState working_;
  bool inputIsTerminal_;
  bool outputIsTerminal_;
  // Ctrl-C at the prompt arrives here, not as a signal.
  int interruptFd_ = -1;
  sigset_t oldMask_{};
  struct sigaction oldQuit_ {};
  struct sigaction oldStop_ {};
  struct sigaction oldTtou_ {};
  // The process group that held the terminal when we took a group of our
  // own; 0 when we did not.
  pid_t startedGroup_ = 0;
  std::string pending_;  // bytes read but not yet taken
  bool ended_ = false;
};

}  // namespace platform::interpreter
