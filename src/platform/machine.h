// A machine is one host folder: its drives (entries named by their letter,
// folders or symlinks) and its hardware description, machine.conf.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

enum class DisplayAdapter { COLOR, MONO, COLOR_40 };
enum class SpeakerKind { BELL, OFF };

struct HardwareDescription {
  DisplayAdapter display = DisplayAdapter::COLOR;
  // -1: a mouse when the terminal reports one (2 buttons); 0: none;
  // otherwise the number of buttons the driver reports.
  int mouseButtons = -1;
  int dosMajor = 6;
  int dosMinor = 22;
  // LPT1: "file:NAME" appends to a host file (relative to the machine folder),
  // "command:CMD" pipes each print job to a host command, "none" is a printer
  // that is switched off.
  std::string printer = "file:LPT1.TXT";
  SpeakerKind speaker = SpeakerKind::BELL;
  // Drive letters whose disks have the write-protect tab set ("A", "AB").
  std::string writeProtected;
};

// Reads machine.conf (key = value, '#' comments). A missing file or key keeps
// the default; an unknown key or value is an error naming the line.
HardwareDescription readHardwareDescription(const std::filesystem::path& file);
// The same for the file's content; file names it in the errors.
HardwareDescription parseHardwareDescription(const std::string& content,
                                             const std::filesystem::path& file);

// The install disk laid out for a program: disk/ beside it in a build, or
// share/orbisel/disk beside its bin/ once installed. Empty when neither is
// there.
std::filesystem::path findInstallDisk(const std::filesystem::path& program);

class Machine {
 public:
  static constexpr const char* CONFIG_FILE = "machine.conf";
  static constexpr const char* KEYBOARD_BUFFER_FILE = "KEYBUF.BIN";
  static constexpr const char* ENVIRONMENT_FILE = "ENVIRON.BLK";
  // The one environment variable through which the interpreter hands the
  // machine folder to the DOS programs it starts.
  static constexpr const char* FOLDER_VARIABLE = "DOSMACHINE";

  // Opens an existing machine folder. Throws std::runtime_error with one
  // clear line when the folder is missing or its description is bad.
  static Machine open(const std::filesystem::path& folder);

  // The folder named by DOSMACHINE, else the default one under the user's
  // data directory ($XDG_DATA_HOME/orbisel/machine).
  static std::filesystem::path defaultFolder();
  // Whether a machine has yet to be made in the folder: it is missing, or an
  // empty folder.
  static bool isUnmade(const std::filesystem::path& folder);
  // Makes a machine in the folder: an empty drive C: and, when installDisk
  // is a folder, drive A: linked to it. Throws std::runtime_error naming the
  // folder when it cannot be made.
  static Machine create(const std::filesystem::path& folder,
                        const std::filesystem::path& installDisk = {});
  // The default folder, made as create() makes one on first use.
  static Machine openOrCreateDefault(const std::filesystem::path& installDisk = {});
  // The machine named by DOSMACHINE, for the programs the interpreter starts.
  static bool environmentNamesOne();
  static Machine fromEnvironment();
  // A machine with a given description (tests, and tools that make one).
  static Machine withHardware(const std::filesystem::path& folder, HardwareDescription hardware) {
    return Machine(folder, std::move(hardware));
  }

  const std::filesystem::path& folder() const { return folder_; }
  const HardwareDescription& hardware() const { return hardware_; }
  std::filesystem::path file(const char* name) const { return folder_ / name; }

 private:
  Machine(std::filesystem::path folder, HardwareDescription hardware)
      : folder_(std::move(folder)), hardware_(std::move(hardware)) {}

  std::filesystem::path folder_;
  HardwareDescription hardware_;
};

}  // namespace platform
