// The interpreter's terminal: lines edited here with the terminal's echo off
// (so keys typed while a command runs wait and show after the next prompt),
// one raw key for PAUSE, Ctrl-C cancelling the line at the prompt. Input
// that is no terminal is read line by line. The interpreter runs in a
// process group of its own in the foreground, so the keyboard's signals do
// not reach what started it. The terminal is put back as it was found when
// this ends, and when a signal that ends us arrives.
#pragma once

#include <signal.h>

#include <cstddef>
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
  LineInput readLine(std::string_view typed) override;
  std::optional<std::uint8_t> readKey() override;
  bool takeInterrupt() override;
  void holdOutput() override { holding_ = true; }
  // Sends the reset a child's end left pending and what was held, in one
  // write.
  void flush() override;

  // The state children get: the terminal as found, made fit for line input.
  const host::TerminalState& childTerminal() const { return working_; }
  // What children need to know of the terminal's modes: changed by any
  // control sequence written here but those that only move the cursor or
  // clear the screen.
  host::TerminalModes& terminalModes() { return modes_; }

 private:
  std::optional<std::uint8_t> takePending();
  void readMore();
  LineInput editLine(std::string_view typed);
  LineInput readPlainLine(std::string_view typed);
  std::size_t screenWidth() const;
  // Queues the text, and sends it unless output is held.
  void send(std::string_view text);

  host::TerminalState found_;
  host::TerminalState working_;
  host::TerminalModes modes_;
  bool inputIsTerminal_;
  bool outputIsTerminal_;
  // Lines are edited here (echo off) only when both ends are the terminal.
  bool editing_ = false;
  std::size_t column_ = 0;  // where the cursor is on its row, as far as we wrote
  // Ctrl-C at the prompt arrives here, not as a signal.
  int interruptFd_ = -1;
  sigset_t oldMask_{};
  struct sigaction oldQuit_ {};
  struct sigaction oldStop_ {};
  struct sigaction oldTtou_ {};
  struct sigaction oldTerm_ {};
  struct sigaction oldHup_ {};
  // The process group that held the terminal when we took a group of our
  // own; 0 when we did not.
  pid_t startedGroup_ = 0;
  std::string pending_;  // bytes read but not yet taken
  std::string unsent_;   // written but held
  bool holding_ = false;
  bool ended_ = false;
};

}  // namespace platform::interpreter
