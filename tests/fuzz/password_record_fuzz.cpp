// The first line of pw.orb, whatever a stray or planted file holds.
#include "core/password_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string record = fuzz::textOf(data, size);
  const orb::DecodedRecord decoded = orb::decodePasswordRecord(record);
  // An empty verifier is how the decoder says that the record is not valid.
  if (decoded.verifier.empty()) {
    fuzz::require(decoded.flag == 0, "no flag without a verifier");
    return 0;
  }
  fuzz::require(record.size() == orb::PASSWORD_RECORD_LENGTH, "only whole records decode");
  fuzz::require(decoded.verifier.size() == orb::PASSWORD_RECORD_LENGTH - 1, "salt and hash");
  // The length check above has to come first, since it makes index 8 exist. The flag's byte is the
  // one missing from the verifier.
  fuzz::require(decoded.flag == record[8], "the flag slot");
  return 0;
}
