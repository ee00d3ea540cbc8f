// The small devices of the machine on the host: the clock (local time), the
// speaker (the terminal's bell) and the printer LPT1 (a file or a command).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"
#include "platform/host/terminal_display.h"
#include "platform/machine.h"

namespace platform::host {

class HostClock final : public Clock {
 public:
  // display, when given, is brought up to date before every pause, so the
  // screen is current while the program waits.
  // Invariant: a given display is borrowed and outlives the clock.
  explicit HostClock(Display* display = nullptr) : display_(display) {}

  DateTime now() const override;
  void sleepMs(int ms) override;

 private:
  Display* display_;
};

// A terminal has no tones: one ring of the bell for a call that sounds at
// all, nothing when the speaker is off.
class HostSpeaker final : public Speaker {
 public:
  // Invariant: display is borrowed and outlives the speaker.
  HostSpeaker(SpeakerKind kind, TerminalDisplay& display) : kind_(kind), display_(display) {}

  void play(const std::vector<Tone>& tones) override;

 private:
  SpeakerKind kind_;
  TerminalDisplay& display_;
};

// LPT1 as the machine's description names it: "file:NAME" appends to a host
// file (relative to the machine folder), "command:CMD" pipes to a host
// command, one run of it per job (a job ends with a form feed), "none" is
// never ready. Every failure is error 25, printer not ready.
class HostPrinter final : public Printer {
 public:
  explicit HostPrinter(const Machine& machine);
  ~HostPrinter() override;
  HostPrinter(const HostPrinter&) = delete;
  HostPrinter& operator=(const HostPrinter&) = delete;

  void write(std::string_view bytes) override;

 private:
  void appendToFile(std::string_view bytes) const;
  void pipeToCommand(std::string_view bytes);
  void endJob();

  std::string target_;
  std::filesystem::path folder_;
  std::FILE* job_ = nullptr;  // the command of the job being printed
};

}  // namespace platform::host
