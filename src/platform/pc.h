// Everything a program running on the machine can reach, by reference. The
// host backend (platform/host/host_pc.h) and the scripted one
// (platform/scripted/scripted_pc.h) each own one set of devices.
#pragma once

#include "platform/bios.h"
#include "platform/devices.h"
#include "platform/dos_environment.h"
#include "platform/dos_files.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace platform {

struct DosVersion {
  int major = 6;
  int minor = 22;
};

struct Pc {
  const HardwareDescription& hardware;
  DosFiles& files;
  DosEnvironment& environment;
  DosVersion version;
  KeyboardBufferFile& keyboardBuffer;
  VideoMemory& video;
  Console& console;
  Display& display;
  Keyboard& keyboard;
  MouseDriver& mouse;
  Speaker& speaker;
  Clock& clock;
  Printer& printer;
  CommandShell& commandShell;
};

}  // namespace platform
