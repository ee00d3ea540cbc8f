// The usage log read at start-up, and the comma reader in both its forms.
#include "core/main_data_file.h"
#include "core/startup.h"
#include "fuzz_support.h"
#include "platform/dos_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content = fuzz::textOf(data, size);
  try {
    const std::string last = orb::lastLogItem(content, "C:\\ORB\\03-15-88.log");
    fuzz::require(last.find_first_of("\r\n") == std::string::npos,
                  "a log item ends at its line end");
  } catch (const platform::DosError&) {
  }
  // A second, independent reading of the same bytes; an error from the log reader above does not
  // skip it.
  orb::CommaReader reader(content, "C:\\X.DAT");
  try {
    for (std::size_t values = 0; !reader.atEnd(); ++values) {
      // Guards against a reader that stands still: without it, a value that consumes nothing would
      // loop for ever.
      fuzz::require(values <= content.size(), "every value takes at least one byte");
      // Text and numbers take turns, starting with text, so both forms meet the same kinds of
      // bytes.
      if (values % 2) reader.readNumber();
      else reader.readText();
    }
  } catch (const platform::DosError&) {
  }
  return 0;
}
