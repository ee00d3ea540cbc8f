/*
 * Builds the texts that accompany the installed program and writes two of them as files. The text
 * builders only form strings from the drive, the directory and the recorded choices. The two
 * writers put the results under dataDirectory, and the data file is left read-only.
 */
#include "installer/installed_files.h"

#include "platform/dos_files.h"

namespace orbinst {
namespace {

constexpr const char* CRLF = "\r\n";

// A text value of the comma form: in double quotes, nothing escaped.
std::string quotedValue(std::string_view text) { return "\"" + std::string(text) + "\""; }

// An empty code means that its step recorded nothing, so the fallback stands in for it.
std::string orDefault(const std::string& chosen, const char* fallback) {
  return chosen.empty() ? fallback : chosen;
}

}  // namespace

std::string directoryTrailer(std::string_view installDirectory) {
  // Cut first and then padded, so the result has exactly TRAILER_WIDTH bytes for a name of any
  // length and can be found by counting back from the end of the program.
  std::string trailer(installDirectory.substr(0, TRAILER_WIDTH));
  trailer.resize(TRAILER_WIDTH, ' ');
  return trailer;
}

// The line with the drive letter is needed before "cd", which in DOS does not change the current
// drive.
std::string wrapperBatchText(char installDrive, std::string_view installDirectory) {
  std::string text;
  for (const std::string& line :
       {std::string("echo off"), std::string("cls"), std::string("echo Loading Orbisel ..."),
        std::string{installDrive, ':'}, "cd " + std::string(installDirectory), std::string("orb")})
    text += line + CRLF;
  return text;
}

std::string initialDataFileText(const InstallerState& state) {
  std::string text = "440,4,2";
  text += CRLF;
  text += "15,8,15,8,15,8,15,8,11,1,14,1,12,1,15,1";
  text += CRLF;
  // The values carry no names, so only their order tells them apart. With nothing chosen the first
  // three lines are "AMERICA", "24HOUR" and "DFT".
  for (const std::string& value :
       {orDefault(state.dateFormat, "AMERICA"), orDefault(state.timeFormat, "24HOUR"),
        orDefault(state.displayType, "DFT"), state.installDirectory, state.installDirectory})
    text += quotedValue(value) + CRLF;
  // Empty positions, each marked for the password.
  for (int n = 1; n <= POSITION_COUNT; ++n)
    text += std::to_string(n) + ",\"\",\"\",\"\",\"\",\"#\"" + CRLF;
  return text;
}

void writeWrapperBatch(const InstallerState& state, platform::Pc& pc) {
  pc.files.writeFile(state.dataDirectory + "\\OM.BAT",
                     wrapperBatchText(state.installDrive, state.installDirectory));
}

void writeInitialDataFile(const InstallerState& state, platform::Pc& pc) {
  const std::string name = state.dataDirectory + "\\ORB.DAT";
  // The shell keeps its data file read-only between runs; a new
  // installation replaces it all the same.
  if (pc.files.fileExists(name)) pc.files.setAttributes(name, platform::attr::NORMAL);
  pc.files.writeFile(name, initialDataFileText(state));
  // Set last, because the write needs the file to be writable.
  pc.files.setAttributes(name, platform::attr::READ_ONLY);
}

}  // namespace orbinst
