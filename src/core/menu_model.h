// The shell's lasting data in memory: settings and the menu positions, as
// the main data file ORB.DAT holds them, and the password state of pw.orb.
#pragma once

#include <array>
#include <string>

namespace orb {

constexpr int POSITION_COUNT = 34;
constexpr int MAX_POSITION_NUMBER = 40;  // the table has room for 0 to 40
constexpr int PASSWORD_LENGTH = 5;
constexpr int PASSWORD_RECORD_LENGTH = 29;
constexpr const char* VERSION_TEXT = "1.31E";
// The longest texts the fields take; longer ones are cut on load.
constexpr std::size_t TITLE_LENGTH = 20;  // also a submenu entry's name
constexpr std::size_t DIRECTORY_LENGTH = 30;
constexpr std::size_t EXECUTION_LENGTH = 30;

struct MenuPosition {
  std::string title;           // at most 20 characters, "" when empty
  std::string directory;       // at most 30, e.g. C:\WP
  std::string execution;       // at most 30; a final "+" asks for a pause
  std::string submenuMark;     // "@" or ""
  std::string protectionMark;  // "#" or ""

  friend bool operator==(const MenuPosition&, const MenuPosition&) = default;
};

using PositionTable = std::array<MenuPosition, MAX_POSITION_NUMBER + 1>;

struct ColorScheme {
  int borderFore = 0, borderBack = 0;
  int otherFore = 0, otherBack = 0;
  int highFore = 0, highBack = 0;
  int normFore = 0, normBack = 0;

  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

struct ShellSettings {
  int alertFrequency = 440;
  int alertDuration = 4;
  int alertRepeats = 2;
  // Until ORB.DAT is read, memory holds what a new installation writes, so
  // that a save after a damaged file leaves one that opens and can be seen.
  ColorScheme monoColors{15, 8, 15, 8, 15, 8, 15, 8};
  ColorScheme colorColors{11, 1, 14, 1, 12, 1, 15, 1};
  std::string dateFormat = "AMERICA";  // "AMERICA" or "EUROPE"
  std::string timeFormat = "24HOUR";   // "24HOUR" or "AM/PM"
  std::string displayType = "DFT";     // "DFT", "MDA", "CGA", "HGC", "EGA", "B&W"
  std::string installDirectory;
  std::string runDirectory;
  std::string dataDirectory;  // derived at load
  ColorScheme activeColors = colorColors;  // not stored
  int positionCount = POSITION_COUNT;  // derived at load
  std::string mouseType = "NOT INSTALLED";  // not stored
};

// The shell's own file names are formed as dataDirectory + "\" + name; a
// drive's root is held without its backslash (C:\ gives C:).
std::string dataDirectoryOf(const std::string& installDirectory);
std::string dataFile(const ShellSettings& settings, const std::string& name);

// The password is never held on disk in the clear: pw.orb keeps a salted
// slow hash of it (see password_file.h). In memory the shell keeps the
// stored verifier and, once it has been typed correctly or set in this run,
// the password itself, so that every write can draw a new salt.
struct PasswordState {
  std::string verifier;          // the record's salt and hash; "" when no password
  std::string protectionStatus = "OFF";  // " ON" or "OFF"
  std::string flagLetter;        // "X" or "Y" once Activate/Deactivate chose; never loaded
  std::string knownPassword;     // upper case; "" until typed or set in this run

  bool hasPassword() const { return !verifier.empty(); }
  bool protectionOn() const { return protectionStatus == " ON"; }
};

}  // namespace orb
