// Whatever bytes a terminfo file holds.
#include "fuzz_support.h"
#include "platform/host/terminfo_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto entry =
      platform::host::TerminfoEntry::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!entry) return 0;
  // Starts below zero to try an index that no table has; such lookups must answer "absent" and not
  // read outside the data.
  for (int i = -1; i < 500; ++i) {
    entry->flag(i);
    fuzz::require(entry->number(i) >= -1, "a number is absent or not negative");
    // The terminating zero needs a byte of the file too, so the length must be strictly less than
    // size.
    if (const char* text = entry->string(i))
      fuzz::require(std::string_view(text).size() < size, "a string ends inside the file");
  }
  return 0;
}
