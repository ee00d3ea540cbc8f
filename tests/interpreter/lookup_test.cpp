// Command lines, program lookup and the type-ahead buffer, each as a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/interpreter/command_line.h"
#include "platform/interpreter/command_table.h"
#include "platform/interpreter/program_lookup.h"
#include "platform/interpreter/type_ahead.h"
#include "test_machine.h"

namespace interpreter_test {
namespace {

using namespace platform::interpreter;
namespace fs = std::filesystem;

// The word ends at a blank, / or =, and the tail keeps that character, so "dir/w" gives dir and
// /w. A backslash does not end it, or C:\ORB\ORB would be cut at its folder. Blanks around a
// leading @ and a carriage return at the end are dropped.
TEST(CommandLine, SplitsAsCommandComDoes) {
  struct Case {
    const char* line;
    bool silent;
    const char* word;
    const char* tail;
  };
  const Case cases[] = {
      {"@echo off", true, "echo", " off"},
      {"  @  cd..", true, "cd..", ""},
      {"dir/w", false, "dir", "/w"},
      {"C:\\ORB\\ORB arg", false, "C:\\ORB\\ORB", " arg"},
      {"path=C:\\DOS", false, "path", "=C:\\DOS"},
      {"orb\r", false, "orb", ""},
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandLine(c.line);
    EXPECT_EQ(line.silent, c.silent) << c.line;
    EXPECT_EQ(line.word, c.word) << c.line;
    EXPECT_EQ(line.tail, c.tail) << c.line;
  }
}

// A dot or backslash may follow an internal name directly and then belongs to the tail, so cd\orb
// is cd with \orb. A letter may not, which leaves cdrom and echoes to the program lookup.
TEST(CommandLine, InternalCommandsRunOnByDotOrBackslash) {
  struct Case {
    const char* line;
    bool internal;
    const char* tail;
  };
  const Case cases[] = {
      {"echo.", true, "."},        {"ECHO.hi there", true, ".hi there"},
      {"cd\\orb", true, "\\orb"},  {"cd..", true, ".."},
      {"cls", true, ""},           {"cdrom", false, ""},
      {"echoes", false, ""},       {"setup.exe", false, ""},
  };
  for (const auto& c : cases) {
    const auto match = findInternalCommand(parseCommandLine(c.line));
    // ASSERT stops here on a mismatch. The tail is compared only for a match, so in the other rows
    // it is just a filler.
    ASSERT_EQ(match.has_value(), c.internal) << c.line;
    if (match) {
      EXPECT_EQ(match->tail, c.tail) << c.line;
    }
  }
}

// Names are looked up in any case, so %path% finds PATH. Unset variables and missing parameters
// become empty, %% becomes one percent sign, and a single % with no partner stays as it is.
TEST(CommandLine, ExpandsVariablesAndParameters) {
  platform::DosEnvironment environment;
  environment.set("PATH", "C:\\DOS");
  // The first entry is the batch file's own name, %0, so %1 is "one".
  const std::vector<std::string> parameters{"T", "one", "two"};
  struct Case {
    const char* line;
    const char* expanded;
  };
  const Case cases[] = {
      {"%1-%2-%3", "one-two-"}, {"%path%;C:\\X", "C:\\DOS;C:\\X"},
      {"[%UNSET%]", "[]"},      {"100%% sure", "100% sure"},
      {"50%", "50%"},           {"%0 %9", "T "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(expandVariables(c.line, environment, parameters), c.expanded) << c.line;
}

TEST(CommandLine, SplitsParametersAndArguments) {
  // A run of separators counts as one: the blank, tab and blank between d and e give no empty
  // parameters.
  EXPECT_EQ(splitParameters(" a,b;c=d \t e"), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Quotes may open in the middle of a word. They are removed, and what they hold is joined to the
  // text around them, so th"re"e is the one word three.
  EXPECT_EQ(splitArguments(R"( one "two words"  th"re"e )"),
            (std::vector<std::string>{"one", "two words", "three"}));
}

// Within a folder .COM comes before .EXE and .EXE before .BAT, but the order of folders counts
// first: with C:\BIN;C:\DOS, y is BIN\Y.EXE although DOS has a Y.COM. A word with a folder in it
// ignores the path. Empty entries and those naming no existing place are passed over, and z.txt is
// not found because its extension is not a program's.
TEST(ProgramLookup, FollowsTheDosOrder) {
  TestMachine machine;
  for (const char* path : {"C:\\X.COM", "C:\\X.EXE", "C:\\X.BAT", "C:\\BIN\\Y.EXE", "C:\\BIN\\Y.BAT",
                           "C:\\DOS\\Y.COM", "C:\\BIN\\Z.BAT", "C:\\Z.TXT"})
    machine.file(path, "");
  struct Case {
    const char* word;
    const char* path;
    const char* found;  // "" for none
    // Means nothing in rows where found is "", since the loop leaves those before it is compared.
    ProgramKind kind;
  };
  const Case cases[] = {
      {"x", "", "C:\\X.COM", ProgramKind::COM},
      {"x.exe", "", "C:\\X.EXE", ProgramKind::EXE},
      {"X.BAT", "C:\\BIN", "C:\\X.BAT", ProgramKind::BAT},
      {"y", "C:\\BIN;C:\\DOS", "C:\\BIN\\Y.EXE", ProgramKind::EXE},
      {"y", "C:\\DOS;C:\\BIN", "C:\\DOS\\Y.COM", ProgramKind::COM},
      {"y", "", "", ProgramKind::COM},
      {"z", "Q:\\;;C:\\NONE;C:\\BIN", "C:\\BIN\\Z.BAT", ProgramKind::BAT},
      {"z.txt", "C:\\BIN", "", ProgramKind::COM},
      {"bin\\y", "C:\\DOS", "C:\\BIN\\Y.EXE", ProgramKind::EXE},
      {"C:\\BIN\\Z", "", "C:\\BIN\\Z.BAT", ProgramKind::BAT},
      {"nothing", "C:\\BIN", "", ProgramKind::COM},
  };
  for (const auto& c : cases) {
    const auto found = findProgram(*machine.pc.files, c.word, c.path);
    if (std::string(c.found).empty()) {
      // The message is evaluated only when the check fails, that is when found holds a value, so
      // reading through it is sound.
      EXPECT_FALSE(found) << c.word << " found " << found->dosPath;
      continue;
    }
    ASSERT_TRUE(found) << c.word;
    EXPECT_EQ(found->dosPath, c.found) << c.word;
    EXPECT_EQ(found->kind, c.kind) << c.word;
  }
}

// Names on the host in any case, folders and links that look like programs:
// one read of a folder must choose as a look at each name would.
TEST(ProgramLookup, TakesHostNamesInAnyCaseAndPassesOverFolders) {
  TestMachine machine;
  // This file is here to make the folder, so that hostFolder() has a real one to name.
  machine.file("C:\\MIX\\KEEP.TXT", "");
  const fs::path mix = machine.hostFolder("C:\\MIX");
  // Written straight to the host folder because the exact spelling matters. The three forms of
  // both.exe are separate files, which needs a host file system that tells case apart.
  for (const char* name : {"lower.com", "LOWER.EXE", "Both.exe", "BOTH.EXE", "both.exe", "GONE.EXE",
                           "REAL.BAT"})
    std::ofstream(mix / name) << "";
  for (const char* name : {"FOLDER.COM", "linkdir.exe"}) fs::create_directory(mix / name);
  std::ofstream(mix / "FOLDER.EXE") << "";
  // A link counts as what it leads to. This one reaches a file and is taken under its own name as
  // a COM program, although its target is a BAT; the next leads to a folder and the last to
  // nothing, so both are passed over.
  fs::create_symlink(mix / "REAL.BAT", mix / "link.com");
  fs::create_symlink(mix / "linkdir.exe", mix / "LINKDIR.COM");
  fs::create_symlink(mix / "NOWHERE", mix / "DANGLING.COM");
  // Created and then removed, so that a name which was once in the folder is not found from
  // memory.
  fs::remove(mix / "GONE.EXE");
  struct Case {
    const char* word;
    const char* found;    // "" for none
    const char* hostName;  // the entry taken
    ProgramKind kind;
  };
  // When several host names fit, the choice depends on the word typed: "both" takes BOTH.EXE,
  // while "both.exe" takes the file spelled just so. The DOS path is in upper case either way.
  const Case cases[] = {
      {"lower", "C:\\MIX\\LOWER.COM", "lower.com", ProgramKind::COM},
      {"LOWER.exe", "C:\\MIX\\LOWER.EXE", "LOWER.EXE", ProgramKind::EXE},
      {"both", "C:\\MIX\\BOTH.EXE", "BOTH.EXE", ProgramKind::EXE},
      {"both.exe", "C:\\MIX\\BOTH.EXE", "both.exe", ProgramKind::EXE},
      {"folder", "C:\\MIX\\FOLDER.EXE", "FOLDER.EXE", ProgramKind::EXE},
      {"link", "C:\\MIX\\LINK.COM", "link.com", ProgramKind::COM},
      {"linkdir", "", "", ProgramKind::COM},
      {"dangling", "", "", ProgramKind::COM},
      {"gone", "", "", ProgramKind::COM},
      {"real", "C:\\MIX\\REAL.BAT", "REAL.BAT", ProgramKind::BAT},
  };
  for (const auto& c : cases) {
    // The same word is looked up by full path, along the path and from the current directory, and
    // all three must choose the same host file.
    const auto found = findProgram(*machine.pc.files, std::string("C:\\MIX\\") + c.word, "");
    const auto onPath = findProgram(*machine.pc.files, c.word, "C:\\NONE;c:\\mix");
    machine.pc.files->changeDirectory("C:\\MIX");
    const auto here = findProgram(*machine.pc.files, c.word, "");
    // Back to the root before the next row. Otherwise its search along the path would find the
    // program in the current directory first, and inCurrentDirectory would be true.
    machine.pc.files->changeDirectory("C:\\");
    if (std::string(c.found).empty()) {
      EXPECT_FALSE(found) << c.word << " found " << found->dosPath;
      EXPECT_FALSE(onPath) << c.word << " found on the path " << onPath->dosPath;
      EXPECT_FALSE(here) << c.word << " found here " << here->dosPath;
      continue;
    }
    ASSERT_TRUE(here) << c.word;
    EXPECT_EQ(here->dosPath, c.found) << c.word;
    EXPECT_EQ(here->hostFile, mix / c.hostName) << c.word;
    // True only for the lookup made from inside the folder; a full path or a hit on the path
    // reports false for the same file.
    EXPECT_TRUE(here->inCurrentDirectory) << c.word;
    ASSERT_TRUE(found) << c.word;
    EXPECT_EQ(found->dosPath, c.found) << c.word;
    EXPECT_EQ(found->kind, c.kind) << c.word;
    EXPECT_EQ(found->hostFile, mix / c.hostName) << c.word;
    EXPECT_FALSE(found->inCurrentDirectory) << c.word;
    ASSERT_TRUE(onPath) << c.word;
    EXPECT_EQ(onPath->dosPath, c.found) << c.word;
    EXPECT_EQ(onPath->hostFile, mix / c.hostName) << c.word;
    EXPECT_FALSE(onPath->inCurrentDirectory) << c.word;
  }
}

// The extension may be left out but not changed, so command.exe does not match. The folder need
// not agree with COMSPEC either: C:\DOS\COMMAND still names the interpreter.
TEST(ProgramLookup, KnowsTheInterpreterComspecNames) {
  struct Case {
    const char* word;
    bool names;
  };
  const Case cases[] = {{"command", true},         {"COMMAND.COM", true}, {"c:\\command.com", true},
                        {"C:\\DOS\\COMMAND", true}, {"command.exe", false}, {"commander", false},
                        {"cmd", false}};
  for (const auto& c : cases)
    EXPECT_EQ(namesCommandInterpreter(c.word, "C:\\COMMAND.COM"), c.names) << c.word;
}

TEST(TypeAhead, GivesALineUpToEnterAndLeavesTheRest) {
  TestMachine machine;
  // The backspace takes back the b before the line is handed out, so the text is "ac". The x after
  // Enter must stay in the buffer for whoever reads the next key.
  machine.typeAhead("ab\bc\rx");
  const TypeAhead typeAhead(*machine.pc.keyboardBuffer);
  const auto line = typeAhead.takeLine();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "ac");
  EXPECT_TRUE(line->complete);
  EXPECT_EQ(typeAhead.takeKey(), 'x');
  // With the x taken the buffer is empty, and that gives no line at all rather than an empty one.
  EXPECT_FALSE(typeAhead.takeLine());
}

TEST(TypeAhead, DropsExtendedKeysAndReportsAnUnfinishedLine) {
  TestMachine machine;
  platform::KeyboardBufferImage image;
  // Each key takes two bytes, the character and then the scan code. A zero character marks an
  // extended key such as Up, which has no place in a line and is dropped.
  const std::uint8_t keys[] = {'d', 0, 0, 72, 'i', 0, 'r', 0};  // d, Up, i, r
  std::copy(std::begin(keys), std::end(keys), image.slots.begin());
  // The tail is one past the last byte: eight bytes for the four keys.
  image.tail = static_cast<std::uint16_t>(image.head + sizeof keys);
  machine.pc.keyboardBuffer->write(image);
  const auto line = TypeAhead(*machine.pc.keyboardBuffer).takeLine();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "dir");
  EXPECT_FALSE(line->complete);
  // The keys are used up although no Enter came. The caller gets the text with complete false and
  // has to keep it, since it cannot be read again.
  EXPECT_TRUE(machine.pc.keyboardBuffer->read().empty());
}

}  // namespace
}  // namespace interpreter_test
