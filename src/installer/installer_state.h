// What the installer remembers during one run: the completed steps, the
// choices made so far and where its error trap resumes. Nothing of it is
// saved; a new run starts empty.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace orbinst {

constexpr unsigned char STEP_MARK = 251;  // the root sign, used as a check mark
constexpr int TRAILER_WIDTH = 67;
constexpr std::size_t COPY_BLOCK_SIZE = 5000;
constexpr int POSITION_COUNT = 34;
constexpr std::size_t MAX_AUTOEXEC_LINES = 1000;
// "d:\" and the subdirectory must fit the trailer.
constexpr std::size_t MAX_SUBDIRECTORY = TRAILER_WIDTH - 3;

// The shell program the installer copies, in its own current directory.
constexpr const char* SOURCE_PROGRAM = "orb.exe";

// Where the installer goes next. Every step returns one of these instead of
// calling the next step, so a run of any length keeps a flat stack.
enum class Place {
  MENU,
  DISPLAY_TYPE,           // step [2]
  DATE_TIME_FORMAT,       // step [3]
  INSTALL_FILES,          // step [4] from its first screen
  CREATE_DIRECTORY,       // step [4] after [C]ontinue
  COPY_FILES,             // step [4] from the copy on
  SYSTEM_FILES,           // step [5] from its first screen
  EDIT_AUTOEXEC,          // step [5] once drive and directory are known
  CREATE_AUTOEXEC,        // step [5] when there is no AUTOEXEC.BAT
  END,
};

// The operation under way when a platform failure may need its own answer
// from the trap; NONE everywhere else.
enum class TrapContext {
  NONE,
  CREATING_DIRECTORY,  // any failure: reported, and the copy goes on
  COPYING_PROGRAM,     // a missing source has its own message
  SCANNING_AUTOEXEC,   // a missing AUTOEXEC.BAT is created
};

struct InstallerState {
  // Indexed by step number; [0] and [1] are never set.
  std::array<bool, 6> marks{};
  // Set by menu choice [1]; never cleared in a run.
  bool firstTime = false;

  std::string displayType;  // "DFT", "MDA", "CGA", "HGC", "EGA" or ""
  std::string dateFormat;   // "AMERICA", "EUROPE" or ""
  std::string timeFormat;   // "24HOUR", "AM/PM" or ""

  char installDrive = 0;         // 'A'-'Z' once chosen
  std::string installDirectory;  // "C:\ORB", or "C:" for a drive's root
  std::string dataDirectory;     // prefix of file names in installDirectory

  char autoexecDrive = 0;
  // The lines of AUTOEXEC.BAT as read, PATH lines extended.
  std::vector<std::string> autoexecLines;
  bool autoexecHasPath = false;

  TrapContext trapContext = TrapContext::NONE;
};

}  // namespace orbinst
