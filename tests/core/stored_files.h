// The shell's files as the installer lays them, for tests that start from a
// fresh installation.
#pragma once

#include <string>

#include "core/menu_model.h"

namespace orb::stored {

// The seven setting lines of a first ORB.DAT for an installation in directory.
inline std::string settingsLines(const std::string& directory) {
  return "440,4,2\r\n15,8,15,8,15,8,15,8,11,1,14,1,12,1,15,1\r\n\"AMERICA\"\r\n\"24HOUR\"\r\n"
         "\"DFT\"\r\n\"" + directory + "\"\r\n\"" + directory + "\"\r\n";
}

// The whole first ORB.DAT: 34 empty positions, each protected.
inline std::string installerDataFile(const std::string& directory) {
  std::string content = settingsLines(directory);
  for (int n = 1; n <= POSITION_COUNT; ++n)
    content += std::to_string(n) + ",\"\",\"\",\"\",\"\",\"#\"\r\n";
  return content;
}

// The directory record at the end of an installed orb.exe.
inline std::string directoryTrailer(std::string directory) {
  directory.resize(67, ' ');
  return directory;
}

}  // namespace orb::stored
