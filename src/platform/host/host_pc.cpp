/*
 * Builds the whole machine from its folder and hands it out as one Pc. Members are initialized in
 * the order the class declares them, whatever order the list has, and each initializer uses only
 * earlier ones: machine_ comes first, mouse_ lends its pointer to display_, and pc_ comes last
 * because it takes in the others.
 */
#include "platform/host/host_pc.h"

#include <utility>

#include "platform/host/environment_file.h"

namespace platform::host {

HostPc::HostPc(CommandShell& commandShell, std::optional<TerminalDescription> description)
    : machine_(Machine::fromEnvironment()),
      files_(machine_),
      environment_(environmentOf(machine_)),
      keyboardBuffer_(machine_.file(Machine::KEYBOARD_BUFFER_FILE)),
      mouse_(HostMouse::buttonsOf(machine_.hardware())),
      display_(console_, mouse_.pointer(), TerminalDisplay::Options{mouse_.installed(), -1, -1, std::move(description)}),
      keyboard_(display_, mouse_, keyboardBuffer_),
      clock_(&display_),
      speaker_(machine_.hardware().speaker, display_),
      printer_(machine_),
      pc_{machine_.hardware(),
          files_,
          environment_,
          DosVersion{machine_.hardware().dosMajor, machine_.hardware().dosMinor},
          keyboardBuffer_,
          video_,
          console_,
          display_,
          keyboard_,
          mouse_,
          speaker_,
          clock_,
          printer_,
          commandShell} {}

DosEnvironment HostPc::environmentOf(const Machine& machine) {
  // A handed environment is used whole; COMSPEC is set here only when there is none.
  if (auto handed = readHandedEnvironment(machine.folder())) return std::move(*handed);
  DosEnvironment environment;
  environment.set("COMSPEC", "C:\\COMMAND.COM");
  return environment;
}

}  // namespace platform::host
