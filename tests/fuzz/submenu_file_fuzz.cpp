// A submenu file as a user may have edited it by hand.
#include "fuzz_support.h"
#include "platform/dos_error.h"
#include "submenu/submenu_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orb::SubmenuTable table{};
  try {
    orb::parseSubmenuFile(fuzz::textOf(data, size), "C:\\ORB\\1submnu.dat", table);
  } catch (const platform::DosError&) {
  }
  // These checks also run after a failed parse, when the table may be partly filled: even then
  // entry 0 stays empty and the fields keep to their widths.
  fuzz::require(table[0].name.empty(), "only entries 1 to 5 are filled");
  for (const orb::SubmenuItem& item : table) {
    fuzz::require(item.name.size() <= orb::TITLE_LENGTH, "name within its field");
    fuzz::require(item.directory.size() <= orb::DIRECTORY_LENGTH, "directory within its field");
    fuzz::require(item.execution.size() <= orb::EXECUTION_LENGTH, "execution within its field");
  }
  return 0;
}
