// A terminal's description as the renderer reads it from the entry's file,
// against what the terminfo library makes of the same entry; files that are
// no entry; and the strings it puts together itself for the common forms.
#include "platform/host/terminal_description.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/host/terminfo_file.h"

namespace platform::host {
namespace {

// Loads each type by both ways and requires the same description or the same refusal.
TEST(TerminalDescription, TheEntrysFileGivesWhatTheLibraryGives) {
  int compared = 0;
  for (const char* type : {"xterm-256color", "xterm", "xterm-16color", "vt100", "vt220", "linux",
                           "screen", "screen-256color", "tmux-256color", "sun", "rxvt", "putty",
                           "ansi", "konsole", "st-256color", "cons25", "wy50", "dumb"}) {
    SCOPED_TRACE(type);
    const TerminalDescription::Loaded library = TerminalDescription::loadFromLibrary(type);
    // Skips only types this machine has no entry for. A type refused for another reason is still
    // compared, so both ways must give the same message.
    if (!library.description && library.problem.find("has no description") != std::string::npos) continue;
    const TerminalDescription::Loaded file = TerminalDescription::load(type);
    ASSERT_EQ(file.description.has_value(), library.description.has_value()) << file.problem;
    EXPECT_EQ(file.problem, library.problem);
    if (file.description) {
      EXPECT_TRUE(*file.description == *library.description);
    }
    ++compared;
  }
  // Without a minimum the test would pass on a machine where every type was skipped.
  EXPECT_GE(compared, 4) << "the terminal descriptions of the test machine are missing";
}

// A compiled legacy entry with one string, the cursor address, at its number.
std::string entryPlacingTheCursorWith(const std::string& cup) {
  std::string bytes;
  // Numbers in the entry are 16 bits, low byte first: the magic 0432 is 0x011A and becomes 1A 01,
  // and -1 becomes FF FF.
  auto put = [&bytes](int value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
  };
  // The length 24 takes in the closing NUL after 23 characters. It is even, so the format needs no
  // padding byte before the string offsets.
  const std::string names("made|a made-up terminal", 24);
  const int strings = TerminfoEntry::CURSOR_ADDRESS + 1;
  for (int value : {0432, static_cast<int>(names.size()), 0, 0, strings, static_cast<int>(cup.size() + 1)}) put(value);
  bytes += names;
  // An offset of -1 marks a string as absent. Only the cursor address has one, 0, the start of the
  // string table.
  for (int i = 0; i < strings; ++i) put(i == TerminfoEntry::CURSOR_ADDRESS ? 0 : -1);
  bytes += cup;
  bytes += '\0';
  return bytes;
}

// Sets a variable for one test and takes it away again.
struct Variable {
  // Keeps the pointer, not a copy, so the name must outlive the object. The destructor unsets the
  // variable and does not bring back an earlier value.
  Variable(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
  ~Variable() { ::unsetenv(name_); }
  const char* name_;
};

TEST(TerminfoEntry, FoundWhereTheLibraryLooksFirst) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("terminfo-" + std::to_string(::getpid()));
  // The same type is written to three folders with a different cursor string in each, so the
  // string loaded tells which file was read.
  for (const auto& [folder, cup] : {std::pair{"own/m", "\x1b[own%p1%dH"}, std::pair{"list/m", "\x1b[list%p1%dH"},
                                    std::pair{"hex/6d", "\x1b[hex%p1%dH"}}) {
    std::filesystem::create_directories(root / folder);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(root / folder / "made-up", std::ios::binary) << entryPlacingTheCursorWith(cup);
  }
  {
    // The inner scope adds TERMINFO, which must win over the list. Once it ends, the first folder
    // of TERMINFO_DIRS holding the entry must win, so "list" comes before "hex".
    const Variable list("TERMINFO_DIRS", (root / "list").string() + ":" + (root / "hex").string());
    {
      const Variable own("TERMINFO", (root / "own").string());
      const auto loaded = TerminalDescription::load("made-up");
      ASSERT_TRUE(loaded.description) << loaded.problem;
      EXPECT_EQ(loaded.description->cursorAddress, "\x1b[own%p1%dH");
    }
    EXPECT_EQ(TerminalDescription::load("made-up").description->cursorAddress, "\x1b[list%p1%dH");
  }
  {
    // This root has no folder "m", only "6d", the hexadecimal code of 'm', so the lookup must try
    // that form too.
    const Variable hex("TERMINFO", (root / "hex").string());
    EXPECT_EQ(TerminalDescription::load("made-up").description->cursorAddress, "\x1b[hex%p1%dH")
        << "entries under the number of their first letter";
  }
  std::filesystem::remove_all(root);
}

TEST(TerminfoEntry, FilesThatAreNoEntryAreRefused) {
  // A legacy entry's header: magic, names size, counts, table size.
  auto header = [](int names, int booleans, int numbers, int strings, int table) {
    std::string bytes;
    for (int value : {0432, names, booleans, numbers, strings, table}) {
      bytes += static_cast<char>(value & 0xFF);
      bytes += static_cast<char>((value >> 8) & 0xFF);
    }
    return bytes;
  };
  // The lengths are given because a string made from the bare literal would end at its first NUL.
  const std::string name("x\0", 2), firstString("\0\0", 2), table("A\0", 2);
  // The smallest entry here that parses: 12 bytes of header, then name, one offset and table with
  // 2 each, 18 in all. It must be accepted first, or the refusals below would prove nothing.
  const std::string good = header(2, 0, 0, 1, 2) + name + firstString + table;
  ASSERT_TRUE(TerminfoEntry::parse(good).has_value());
  EXPECT_STREQ(TerminfoEntry::parse(good)->string(0), "A");
  // Most cases spoil one thing in the good entry: the offset 5 points past a table of 2 bytes, and
  // a table of size 1 holds "A" with no NUL after it.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"a header cut short", good.substr(0, 7)},
      {"another magic", std::string("\x1a\x02", 2) + good.substr(2)},
      {"the table cut short", good.substr(0, good.size() - 1)},
      {"a string beyond the table", header(2, 0, 0, 1, 2) + name + std::string("\x05\0", 2) + table},
      {"a string without its end", header(2, 0, 0, 1, 1) + name + firstString + "A"},
      {"a negative count", header(2, -3, 0, 1, 2) + name + firstString + table},
  };
  for (const auto& c : cases) EXPECT_FALSE(TerminfoEntry::parse(c.bytes).has_value()) << c.name;
}

TEST(TerminalDescription, MovesAndColoursMadeDirectlyAreTheLibrarysOwn) {
  int compared = 0;
  for (const char* type : {"xterm-256color", "linux", "vt100", "screen"}) {
    SCOPED_TRACE(type);
    const auto loaded = TerminalDescription::load(type);
    if (!loaded.description) continue;
    ++compared;
    const TerminalDescription& direct = *loaded.description;
    // The copy differs only in its cleared ansi flags, so its sequences come from expanding the
    // entry's strings, while direct may build the common forms itself.
    TerminalDescription library = direct;
    library.ansi = {};
    // Only colours the direct form claims are compared; without either flag the loop does not run.
    for (int color = 0; color < (direct.ansi.colors16 ? 16 : direct.ansi.colors8 ? 8 : 0); ++color) {
      EXPECT_EQ(direct.foregroundOf(color), library.foregroundOf(color)) << color;
      EXPECT_EQ(direct.backgroundOf(color), library.backgroundOf(color)) << color;
    }
    // The corners and a middle position. The column also serves as the distance for rightBy and
    // leftBy, which covers moves by 1, 12 and 80.
    for (const auto& [row, column] : {std::pair{1, 1}, std::pair{5, 12}, std::pair{25, 80}}) {
      EXPECT_EQ(direct.moveTo(row, column), library.moveTo(row, column));
      EXPECT_EQ(direct.toColumn(column), library.toColumn(column));
      EXPECT_EQ(direct.toRow(row), library.toRow(row));
      EXPECT_EQ(direct.rightBy(column), library.rightBy(column));
      EXPECT_EQ(direct.leftBy(column), library.leftBy(column));
    }
  }
  EXPECT_GE(compared, 2) << "the terminal descriptions of the test machine are missing";
}

}  // namespace
}  // namespace platform::host
