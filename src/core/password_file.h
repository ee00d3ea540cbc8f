// pw.orb: the password record. It keeps a salted Argon2id hash of the
// password, never the password itself, in one line of 29 upper-case letters
// and digits, with the flag slot "X" (protection on) or "Y" (off).
#pragma once

#include <string>
#include <string_view>

#include "core/shell_state.h"

namespace orb {

void loadPasswordFile(Shell& shell);
// Writes the password (knownPassword, or the stored verifier when it was
// not typed in this run) and the flag letter ("" becomes "X").
void savePasswordFile(Shell& shell);

// Whether an entry (upper case) is the stored password; constant-time.
bool passwordMatches(const PasswordState& state, std::string_view entry);

// Record encoding, for tests: the record of a password with a given salt
// text and flag; the flag and verifier a record holds.
std::string makePasswordRecord(std::string_view password, std::string_view saltText, char flag);
struct DecodedRecord {
  std::string verifier;  // "" when the record does not decode
  char flag = 0;         // 0 when the record is too short
};
DecodedRecord decodePasswordRecord(std::string_view record);

}  // namespace orb
