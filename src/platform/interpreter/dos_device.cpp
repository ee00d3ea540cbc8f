/*
 * Recognises device names by cutting a DOS path down to its bare name, so neither directory nor
 * extension matters.
 */
#include "platform/interpreter/dos_device.h"

#include <string>

#include "platform/interpreter/command_line.h"

namespace platform::interpreter {

std::optional<DosDevice> deviceNamed(std::string_view dosPath) {
  std::string_view name = dosPath;
  // LPT1: loses its colon here. The length test leaves C: alone, which then ends as an empty name
  // and no device.
  if (name.size() > 2 && name.back() == ':') name.remove_suffix(1);
  if (const auto cut = name.find_last_of("\\/:"); cut != std::string_view::npos)
    name.remove_prefix(cut + 1);
  if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  const std::string word = upper(name);
  if (word == "NUL") return DosDevice::NUL;
  if (word == "CON") return DosDevice::CON;
  if (word == "PRN" || word == "LPT1") return DosDevice::PRN;
  return std::nullopt;
}

}  // namespace platform::interpreter
