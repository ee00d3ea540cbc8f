// The machine as one program run finds it on the host: its folder (named by
// the environment), drives, DOS environment, type-ahead buffer, video memory
// and the terminal as screen, keyboard and mouse, with the small devices.
#pragma once

#include "platform/bios.h"
#include "platform/devices.h"
#include "platform/dos_environment.h"
#include "platform/dos_files.h"
#include "platform/host/host_devices.h"
#include "platform/host/host_input.h"
#include "platform/host/terminal_display.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/video.h"

namespace platform::host {

class HostPc {
 public:
  // Throws std::runtime_error when the machine folder is missing or its
  // description is bad.
  // Invariant: commandShell is borrowed and outlives the machine.
  // description: the terminal's, when it was read before.
  explicit HostPc(CommandShell& commandShell,
                  std::optional<TerminalDescription> description = std::nullopt);
  HostPc(const HostPc&) = delete;
  HostPc& operator=(const HostPc&) = delete;

  Pc& pc() { return pc_; }

 private:
  // The environment the interpreter handed over, or the one DOS starts with.
  static DosEnvironment environmentOf(const Machine& machine);

  Machine machine_;
  DosFiles files_;
  DosEnvironment environment_;
  KeyboardBufferFile keyboardBuffer_;
  VideoMemory video_;
  Console console_{video_};
  HostMouse mouse_;
  TerminalDisplay display_;
  HostKeyboard keyboard_;
  HostClock clock_;
  HostSpeaker speaker_;
  HostPrinter printer_;
  Pc pc_;
};

}  // namespace platform::host
