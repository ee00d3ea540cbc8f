// machine.conf, the hardware description a user writes by hand.
#include <stdexcept>

#include "fuzz_support.h"
#include "platform/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const platform::HardwareDescription hw =
        platform::parseHardwareDescription(fuzz::textOf(data, size), "machine.conf");
    fuzz::require(hw.mouseButtons >= -1 && hw.mouseButtons <= 9, "mouse buttons");
    fuzz::require(hw.dosMajor >= 1 && hw.dosMinor >= 0 && hw.dosMinor <= 99, "DOS version");
    for (char c : hw.writeProtected) fuzz::require(c >= 'A' && c <= 'Z', "drive letters");
  } catch (const std::runtime_error&) {
    // A bad line is reported with its number, as designed.
  }
  return 0;
}
