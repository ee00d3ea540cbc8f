// pw.orb: the password record. It keeps a salted Argon2id hash of the
// password, never the password itself, in one line of 29 upper-case letters
// and digits, with the flag slot "X" (protection on) or "Y" (off).
#pragma once

#include <string>
#include <string_view>

#include "core/shell_state.h"

namespace orb {

// A missing file, or a record that does not decode, is no password with
// protection off; the flag "Y" is off, "X" and any other character on.
void loadPasswordFile(Shell& shell);
// Writes the password (knownPassword with a new salt, or the stored
// verifier when it was not typed in this run) and the flag letter ("" becomes
// "X"); read-only and hidden afterwards. Without any password nothing is
// written.
void savePasswordFile(Shell& shell);

// Whether an entry (upper case) is the stored password: hashed with the
// record's salt and compared in constant time. The caller keeps a match in
// knownPassword.
bool passwordMatches(const PasswordState& state, std::string_view entry);

// Record encoding, for tests: the record of a password with a given salt
// text (8 characters of A-Z and 0-9; the last place becomes the mark of the
// current hash settings) and flag; the flag and verifier a record holds.
std::string makePasswordRecord(std::string_view password, std::string_view saltText, char flag);
// The salt text with its last place set to the mark of the current settings.
std::string saltWithCurrentMark(std::string_view saltText);
// A record as the earlier, lighter settings wrote it: salt text unchanged.
std::string makeEarlierPasswordRecord(std::string_view password, std::string_view saltText,
                                      char flag);
struct DecodedRecord {
  std::string verifier;  // "" when the record does not decode
  char flag = 0;         // 0 when the record does not decode
};
DecodedRecord decodePasswordRecord(std::string_view record);

}  // namespace orb
