// ORB.DAT as a user may have edited it by hand.
#include "core/main_data_file.h"
#include "fuzz_support.h"
#include "platform/dos_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orb::ShellSettings settings;
  orb::PositionTable positions{};
  // A marker that tells an untouched table from one a failed parse has partly filled.
  positions[1].title = "kept";
  try {
    orb::parseMainDataFile(fuzz::textOf(data, size), "C:\\ORB\\ORB.DAT", settings, positions);
  } catch (const platform::DosError&) {
    // Parsing is all or nothing: when it throws, no value read before the damage may have reached
    // the table.
    fuzz::require(positions[1].title == "kept", "a damaged file leaves memory as it was");
    return 0;
  }
  // Reached only after a parse that succeeded. Whatever count the file gives, the result has to
  // stay between the two limits, both included.
  fuzz::require(settings.positionCount >= orb::POSITION_COUNT &&
                    settings.positionCount <= orb::MAX_POSITION_NUMBER,
                "the positions covered");
  for (const orb::MenuPosition& p : positions) {
    fuzz::require(p.title.size() <= orb::TITLE_LENGTH, "title within its field");
    fuzz::require(p.directory.size() <= orb::DIRECTORY_LENGTH, "directory within its field");
    fuzz::require(p.execution.size() <= orb::EXECUTION_LENGTH, "execution within its field");
  }
  return 0;
}
