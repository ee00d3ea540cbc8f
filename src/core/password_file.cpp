#include "core/password_file.h"

#include <sodium.h>

#include <array>
#include <cstdint>

#include "core/data_file_keeping.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "screen/screen_service.h"

namespace orb {
namespace {

constexpr const char* PASSWORD_FILE = "pw.orb";

// The record: places 1 to 8 the salt text, place 9 the flag, places 10 to
// 29 the hash as 20 base-36 digits. The hash keeps 96 bits, fewer than 20
// digits could hold, so a record of random letters (a stray or older file)
// almost never decodes.
constexpr std::size_t SALT_PLACES = 8;
constexpr std::size_t FLAG_PLACE = 8;  // 0-based
constexpr std::size_t HASH_PLACES = 20;
constexpr std::size_t HASH_BYTES = 12;
static_assert(SALT_PLACES + 1 + HASH_PLACES == PASSWORD_RECORD_LENGTH);
constexpr std::size_t VERIFIER_LENGTH = SALT_PLACES + HASH_PLACES;

// The hash is all that stands against a copied record of a 5-character
// password: 64 MiB and as many passes as keep one check near 0.2 s (under
// 0.3 s on a loaded 2-core machine). The memory goes back after each check.
struct HashSettings {
  unsigned long long opsLimit;
  std::size_t memLimit;
};
constexpr HashSettings CURRENT_SETTINGS{6, crypto_pwhash_MEMLIMIT_INTERACTIVE};
// What records were written with before; they must still open.
constexpr HashSettings EARLIER_SETTINGS{2, 19u * 1024 * 1024};
static_assert(CURRENT_SETTINGS.memLimit >= crypto_pwhash_MEMLIMIT_INTERACTIVE);

// A record of the current settings carries in its last salt place a check
// character of the other seven. One of 36 earlier records carries it by
// chance; a check that fails there tries the earlier settings as well.
constexpr std::size_t MARK_PLACE = SALT_PLACES - 1;

constexpr std::string_view DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

using HashValue = std::array<std::uint8_t, HASH_BYTES>;

void ensureSodium() {
  // sodium_init is safe to call again; this asks it once per run.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw platform::DosError(platform::err::ILLEGAL_FUNCTION_CALL);
}

bool isRecordCharacter(char c) { return DIGITS.find(c) != std::string_view::npos; }

// Big-endian 96-bit number to 20 base-36 digits, most significant first.
std::string toBase36(HashValue value) {
  std::string digits(HASH_PLACES, '0');
  for (std::size_t i = HASH_PLACES; i-- > 0;) {
    unsigned remainder = 0;
    for (auto& byte : value) {
      const unsigned current = remainder * 256 + byte;
      byte = static_cast<std::uint8_t>(current / 36);
      remainder = current % 36;
    }
    digits[i] = DIGITS[remainder];
  }
  return digits;
}

// The way back; false when the digits hold more than 96 bits.
bool fromBase36(std::string_view digits, HashValue& value) {
  std::array<std::uint8_t, 16> wide{};  // 36^20 < 2^104
  for (char c : digits) {
    const std::size_t digit = DIGITS.find(c);
    if (digit == std::string_view::npos) return false;
    unsigned carry = static_cast<unsigned>(digit);
    for (std::size_t i = wide.size(); i-- > 0;) {
      const unsigned current = wide[i] * 36u + carry;
      wide[i] = static_cast<std::uint8_t>(current & 0xFF);
      carry = current >> 8;
    }
  }
  const std::size_t extra = wide.size() - HASH_BYTES;
  for (std::size_t i = 0; i < extra; ++i)
    if (wide[i] != 0) return false;
  for (std::size_t i = 0; i < HASH_BYTES; ++i) value[i] = wide[extra + i];
  return true;
}

HashValue hashPassword(std::string_view password, std::string_view saltText,
                       const HashSettings& settings) {
  ensureSodium();
  // The 8 salt characters, stretched to the salt the hash takes.
  std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
  static_assert(crypto_pwhash_SALTBYTES >= crypto_generichash_BYTES_MIN);
  crypto_generichash(salt.data(), salt.size(),
                     reinterpret_cast<const unsigned char*>(saltText.data()), saltText.size(),
                     nullptr, 0);
  std::array<unsigned char, crypto_pwhash_BYTES_MIN> out{};
  static_assert(crypto_pwhash_BYTES_MIN >= HASH_BYTES);
  if (crypto_pwhash(out.data(), out.size(), password.data(), password.size(), salt.data(),
                    settings.opsLimit, settings.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw platform::DosError(platform::err::OUT_OF_MEMORY);
  HashValue value{};
  for (std::size_t i = 0; i < HASH_BYTES; ++i) value[i] = out[i];
  sodium_memzero(out.data(), out.size());
  // The hash's working area is freed; it must not stay with the idle menu.
  platform::returnFreeMemory();
  return value;
}

char settingsMark(std::string_view saltText) {
  static constexpr std::string_view DOMAIN = "orb argon2id 64 MiB";
  std::array<unsigned char, crypto_generichash_BYTES_MIN> digest{};
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, digest.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(DOMAIN.data()), DOMAIN.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(saltText.data()), MARK_PLACE);
  crypto_generichash_final(&state, digest.data(), digest.size());
  return DIGITS[digest[0] % DIGITS.size()];
}

bool carriesCurrentMark(std::string_view saltText) {
  return saltText.size() == SALT_PLACES && saltText[MARK_PLACE] == settingsMark(saltText);
}

std::string randomSaltText() {
  ensureSodium();
  std::string salt(SALT_PLACES, '0');
  for (char& c : salt) c = DIGITS[randombytes_uniform(static_cast<std::uint32_t>(DIGITS.size()))];
  salt[MARK_PLACE] = settingsMark(salt);
  return salt;
}

std::string recordOf(std::string_view verifier, char flag) {
  std::string record(verifier.substr(0, SALT_PLACES));
  record += flag;
  record += verifier.substr(SALT_PLACES);
  return record;
}

}  // namespace

std::string saltWithCurrentMark(std::string_view saltText) {
  ensureSodium();
  std::string salt(saltText);
  salt.resize(SALT_PLACES, '0');
  salt[MARK_PLACE] = settingsMark(salt);
  return salt;
}

std::string makePasswordRecord(std::string_view password, std::string_view saltText, char flag) {
  const std::string salt = saltWithCurrentMark(saltText);
  return salt + flag + toBase36(hashPassword(password, salt, CURRENT_SETTINGS));
}

std::string makeEarlierPasswordRecord(std::string_view password, std::string_view saltText,
                                      char flag) {
  return std::string(saltText) + flag + toBase36(hashPassword(password, saltText, EARLIER_SETTINGS));
}

DecodedRecord decodePasswordRecord(std::string_view record) {
  if (record.size() != PASSWORD_RECORD_LENGTH) return {};
  for (char c : record)
    if (!isRecordCharacter(c)) return {};
  HashValue value{};
  if (!fromBase36(record.substr(FLAG_PLACE + 1), value)) return {};
  DecodedRecord decoded;
  decoded.verifier = std::string(record.substr(0, SALT_PLACES)) +
                     std::string(record.substr(FLAG_PLACE + 1));
  decoded.flag = record[FLAG_PLACE];
  return decoded;
}

bool passwordMatches(const PasswordState& state, std::string_view entry) {
  if (state.verifier.size() != VERIFIER_LENGTH) return false;
  HashValue stored{};
  if (!fromBase36(std::string_view(state.verifier).substr(SALT_PLACES), stored)) return false;
  const std::string_view salt = std::string_view(state.verifier).substr(0, SALT_PLACES);
  auto matchesWith = [&](const HashSettings& settings) {
    const HashValue typed = hashPassword(entry, salt, settings);
    return sodium_memcmp(typed.data(), stored.data(), HASH_BYTES) == 0;
  };
  ensureSodium();
  if (carriesCurrentMark(salt) && matchesWith(CURRENT_SETTINGS)) return true;
  return matchesWith(EARLIER_SETTINGS);
}

void loadPasswordFile(Shell& shell) {
  PasswordState& state = shell.password;
  state.verifier.clear();
  state.knownPassword.clear();
  state.protectionStatus = "OFF";
  if (findFileOnPath(shell.pc, PASSWORD_FILE) != FOUND) return;
  const std::string content = shell.pc.files.readFile(dataFile(shell.settings, PASSWORD_FILE));
  const DecodedRecord decoded = decodePasswordRecord(content.substr(0, content.find_first_of("\r\n")));
  // A record that does not decode protects nothing.
  if (decoded.verifier.empty()) return;
  state.verifier = decoded.verifier;
  // "Y" is off; "X", and any other letter, on.
  state.protectionStatus = decoded.flag == 'Y' ? "OFF" : " ON";
}

void savePasswordFile(Shell& shell) {
  PasswordState& state = shell.password;
  // assign rather than = "X": GCC 12 warns falsely about the latter at -O3.
  if (state.flagLetter.empty()) state.flagLetter.assign(1, 'X');
  const char flag = state.flagLetter[0];
  std::string record;
  if (!state.knownPassword.empty()) {
    record = makePasswordRecord(state.knownPassword, randomSaltText(), flag);
  } else if (state.verifier.size() == VERIFIER_LENGTH) {
    // Not typed in this run: the stored salt and hash go back with the flag.
    record = recordOf(state.verifier, flag);
  } else {
    return;  // no password to keep
  }
  // The owner's alone: a copied record is open to guessing offline.
  replaceDataFile(shell, dataFile(shell.settings, PASSWORD_FILE), record + "\r\n",
                  platform::attr::READ_ONLY | platform::attr::HIDDEN, platform::FileAccess::PRIVATE);
  state.verifier = decodePasswordRecord(record).verifier;
}

}  // namespace orb
