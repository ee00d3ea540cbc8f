/*
 * Saves and loads the password file on a scripted machine and checks what survives the trip. A
 * record is 29 characters: a salt of 8, one flag letter and 20 for the hash, so a saved password
 * can be verified but is not read back. Saving uses the password typed in this run if there is one
 * and otherwise keeps the loaded verifier; loading replaces the password state, or clears it when
 * the file is absent or does not decode. The fixture plays the running shell, and loadAgain plays
 * the next start.
 */
#include "core/password_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "support/shell_fixture.h"

namespace orb {
namespace {

constexpr const char* PW_ORB = "C:\\ORB\\pw.orb";

bool isRecordLine(const std::string& file) {
  // The length is tested first, so the range up to end() - 2 is valid and covers the record
  // without its line end.
  if (file.size() != PASSWORD_RECORD_LENGTH + 2 || !file.ends_with("\r\n")) return false;
  return std::all_of(file.begin(), file.end() - 2, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

class PasswordFileTest : public ::testing::Test {
 protected:
  PasswordFileTest() { fixture.machine.files->changeDirectory("C:\\ORB"); }

  // Loads pw.orb into a fresh shell, as the next start does.
  PasswordState loadAgain() {
    testing::ShellFixture next;
    next.machine.writeHostFile(PW_ORB, fixture.file(PW_ORB));
    next.machine.files->changeDirectory("C:\\ORB");
    loadPasswordFile(next.shell);
    return next.shell.password;
  }

  testing::ShellFixture fixture;
  // Must stay below fixture, since members are initialised in order of declaration and this refers
  // into it.
  PasswordState& state = fixture.shell.password;
};

TEST_F(PasswordFileTest, TwoWritesOfOnePasswordDifferAndBothVerify) {
  state.knownPassword = "SECR1";
  savePasswordFile(fixture.shell);
  const std::string first = fixture.file(PW_ORB);
  // Has to be loaded before the second save replaces the file. That save must also get past the
  // read-only attribute left by the first.
  const PasswordState firstLoaded = loadAgain();
  savePasswordFile(fixture.shell);
  const std::string second = fixture.file(PW_ORB);

  EXPECT_TRUE(isRecordLine(first)) << first;
  EXPECT_TRUE(isRecordLine(second)) << second;
  EXPECT_NE(first, second);
  EXPECT_EQ(first.find("SECR1"), std::string::npos);
  for (const PasswordState& loaded : {firstLoaded, loadAgain()}) {
    EXPECT_TRUE(loaded.hasPassword());
    EXPECT_EQ(loaded.protectionStatus, " ON");  // no flag chosen yet: stored as on
    EXPECT_TRUE(passwordMatches(loaded, "SECR1"));
    EXPECT_FALSE(passwordMatches(loaded, "SECR2"));
  }
  EXPECT_EQ(fixture.machine.files->attributes(PW_ORB),
            platform::attr::READ_ONLY | platform::attr::HIDDEN);
}

TEST_F(PasswordFileTest, AStoredPasswordKeepsItsHashWhenOnlyTheFlagChanges) {
  fixture.machine.writeHostFile(PW_ORB, makePasswordRecord("ABCDE", "K3Y5ALT9", 'X') + "\r\n");
  loadPasswordFile(fixture.shell);
  ASSERT_EQ(state.protectionStatus, " ON");
  state.flagLetter = "Y";  // Deactivate, the password not typed in this run
  savePasswordFile(fixture.shell);
  // With no typed password there is nothing to hash again, so the save must carry the old verifier
  // over and change only the flag.
  const PasswordState loaded = loadAgain();
  EXPECT_EQ(loaded.protectionStatus, "OFF");
  EXPECT_EQ(loaded.verifier, state.verifier);
  EXPECT_TRUE(passwordMatches(loaded, "ABCDE"));
}

struct FlagCase {
  char flag;
  const char* status;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of FlagCase;
// without it a failure would print the raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << "flag " << c.flag; }

class PasswordFlagTest : public PasswordFileTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PasswordFlagTest, TheFlagSlotGivesTheProtectionStatus) {
  fixture.machine.writeHostFile(PW_ORB, makePasswordRecord("ABCDE", "0SALT000", GetParam().flag) + "\r\n");
  loadPasswordFile(fixture.shell);
  EXPECT_EQ(state.protectionStatus, GetParam().status) << GetParam().flag;
  EXPECT_TRUE(passwordMatches(state, "ABCDE"));
  EXPECT_EQ(state.knownPassword, "");
}

// Only Y switches protection off; any other flag tried here, even a digit, counts as on. The last
// argument names each test after its flag, which works because the flags are distinct and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Flags, PasswordFlagTest,
                         ::testing::Values(FlagCase{'X', " ON"}, FlagCase{'Y', "OFF"},
                                           FlagCase{'Q', " ON"}, FlagCase{'7', " ON"}),
                         [](const auto& param) { return std::string(1, param.param.flag); });

TEST_F(PasswordFileTest, ARecordThatDoesNotDecodeIsNoPasswordWithProtectionOff) {
  const std::string valid = makePasswordRecord("ABCDE", "SALTSALT", 'X');
  std::string lowerCase = valid;
  lowerCase[3] = 'a';
  // Each case breaks one thing: no text, one character short, one too many, a character outside
  // the alphabet. The last two have the right length of 29, so they must fail on content.
  const std::string cases[] = {
      "",
      valid.substr(0, 28),
      valid + "A",
      lowerCase,
      // The clear-text form: filler letters with the password in fixed slots.
      "QWXERTYABCDEUIOPLKJHGFDSAZXCV",
      // More digits than the hash can hold.
      valid.substr(0, 9) + std::string(20, 'Z'),
  };
  for (const std::string& record : cases) {
    fixture.machine.writeHostFile(PW_ORB, record + "\r\n");
    // Set to on before each load, so that the OFF below can only come from the load.
    state.protectionStatus = " ON";
    loadPasswordFile(fixture.shell);
    EXPECT_FALSE(state.hasPassword()) << record;
    EXPECT_EQ(state.protectionStatus, "OFF") << record;
    EXPECT_FALSE(passwordMatches(state, "ABCDE")) << record;
  }
}

TEST_F(PasswordFileTest, NoFileIsNoPasswordAndSavingNothingWritesNothing) {
  // This password exists only in memory; the load must drop it, after which the save has neither a
  // typed password nor a verifier to write.
  fixture.setPassword("ABCDE", true);
  loadPasswordFile(fixture.shell);
  EXPECT_FALSE(state.hasPassword());
  EXPECT_EQ(state.protectionStatus, "OFF");
  savePasswordFile(fixture.shell);
  EXPECT_FALSE(fixture.exists(PW_ORB));
}

TEST_F(PasswordFileTest, ARootInstallationKeepsTheFileInTheRoot) {
  fixture.shell.settings.installDirectory = "C:";
  fixture.shell.settings.dataDirectory = "C:";
  state.knownPassword = "ROOT1";
  state.flagLetter = "Y";
  // The current directory is still C:\ORB here, so a file in the root shows that saving goes by
  // the settings. The change to the root comes before the load.
  savePasswordFile(fixture.shell);
  EXPECT_TRUE(fixture.exists("C:\\pw.orb"));
  fixture.machine.files->changeDirectory("C:\\");
  loadPasswordFile(fixture.shell);
  EXPECT_EQ(state.protectionStatus, "OFF");
  EXPECT_TRUE(passwordMatches(state, "ROOT1"));
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

// Records written before the hash grew heavier still open, also the one in
// 36 whose salt happens to carry the mark of the current settings.
TEST(PasswordRecord, EarlierRecordsStillOpen) {
  const std::string marked = saltWithCurrentMark("EARLY00A");
  std::string unmarked = marked;
  // The last salt character holds the mark. Choosing Y when it is already Z makes sure the two
  // salts differ; both must open, so the mark alone cannot rule out the earlier settings.
  unmarked[7] = marked[7] == 'Z' ? 'Y' : 'Z';
  for (const std::string& salt : {marked, unmarked}) {
    PasswordState state;
    state.verifier = decodePasswordRecord(makeEarlierPasswordRecord("OLD99", salt, 'X')).verifier;
    ASSERT_FALSE(state.verifier.empty()) << salt;
    EXPECT_TRUE(passwordMatches(state, "OLD99")) << salt;
    EXPECT_FALSE(passwordMatches(state, "OLD98")) << salt;
  }
}

TEST_F(PasswordFileTest, ANewRecordIsWrittenWithTheHeavierHashPrivately) {
  state.knownPassword = "NEW42";
  savePasswordFile(fixture.shell);
  const std::string record = fixture.file(PW_ORB).substr(0, PASSWORD_RECORD_LENGTH);
  const std::string salt = record.substr(0, 8);
  // Putting the mark on a salt that has it changes nothing, so equality means the saved salt was
  // already marked.
  EXPECT_EQ(saltWithCurrentMark(salt), salt);
  // The same salt under the earlier settings gives another hash.
  EXPECT_NE(makeEarlierPasswordRecord("NEW42", salt, record[8]), record);
  // Salt and flag are taken from the saved record, which leaves the hash as the only part that can
  // differ.
  EXPECT_EQ(makePasswordRecord("NEW42", salt, record[8]), record);

  struct stat st {};
  ASSERT_EQ(::stat(fixture.machine.files->hostPath(PW_ORB).c_str(), &st), 0);
  // The mask covers the group and other permission bits of the host file; none may be set.
  EXPECT_EQ(st.st_mode & 0077, 0u);
}

}  // namespace
}  // namespace orb
