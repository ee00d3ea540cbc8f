#include "core/menu_model.h"

namespace orb {

std::string dataDirectoryOf(const std::string& installDirectory) {
  return installDirectory.size() == 3 ? installDirectory.substr(0, 2) : installDirectory;
}

std::string dataFile(const ShellSettings& settings, const std::string& name) {
  return settings.dataDirectory + "\\" + name;
}

}  // namespace orb
