// Redirections, devices, wildcards and DOS names, each as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/interpreter/dos_device.h"
#include "platform/interpreter/file_search.h"
#include "platform/interpreter/redirection.h"

namespace interpreter_test {
namespace {

using namespace platform::interpreter;

// Runs the interpreter's pure text functions over tables of cases: splitting a line into pipeline
// stages, spotting device names, matching wildcards, building new names from patterns and choosing
// the spelling to show. Each test walks its own table and adds the failing input to the message,
// so a new rule is covered by adding a row. No state is shared between the tests.
TEST(Redirection, TakesTheRedirectionsOutOfEachStage) {
  struct Case {
    const char* line;
    std::vector<PipelineStage> stages;  // empty: a syntax error
  };
  // Blanks around a removed redirection stay in the command: "sort < in.txt > out.txt" leaves
  // "sort" with two blanks, one from before each sign. Signs inside double quotes are plain text.
  const std::vector<Case> cases = {
      {"echo hi> A.TXT", {{"echo hi", "", "A.TXT", false}}},
      {"echo hi >>log.txt", {{"echo hi ", "", "log.txt", true}}},
      {"sort < in.txt > out.txt", {{"sort  ", "in.txt", "out.txt", false}}},
      {"dir | sort | more", {{"dir ", "", "", false}, {" sort ", "", "", false}, {" more", "", "", false}}},
      {"type a|find \"x\" >nul", {{"type a", "", "", false}, {"find \"x\" ", "", "nul", false}}},
      {"echo \"a > b | c\"", {{"echo \"a > b | c\"", "", "", false}}},
      {"echo a >", {}},
      {"| sort", {}},
      {"dir |", {}},
      {"echo < ", {}},
  };
  for (const auto& c : cases) {
    const auto stages = parsePipeline(c.line);
    if (c.stages.empty()) {
      EXPECT_FALSE(stages) << c.line;
      continue;
    }
    ASSERT_TRUE(stages) << c.line;
    // The loop below indexes both lists with one counter, so a different count has to end the test
    // here.
    ASSERT_EQ(stages->size(), c.stages.size()) << c.line;
    for (std::size_t i = 0; i < c.stages.size(); ++i) {
      EXPECT_EQ((*stages)[i].command, c.stages[i].command) << c.line;
      EXPECT_EQ((*stages)[i].input, c.stages[i].input) << c.line;
      EXPECT_EQ((*stages)[i].output, c.stages[i].output) << c.line;
      EXPECT_EQ((*stages)[i].append, c.stages[i].append) << c.line;
    }
  }
}

TEST(DosDevice, IsFoundUnderAnyDirectoryAndExtension) {
  struct Case {
    const char* path;
    std::optional<DosDevice> device;
  };
  // Directory, extension and a closing colon are ignored, but the base name must match whole: NULL
  // and CONFIG.SYS are ordinary names.
  const Case cases[] = {
      {"NUL", DosDevice::NUL},          {"c:\\sub\\nul", DosDevice::NUL},
      {"nul.txt", DosDevice::NUL},      {"CON", DosDevice::CON},
      {"prn", DosDevice::PRN},          {"LPT1:", DosDevice::PRN},
      {"D:\\X\\lpt1.doc", DosDevice::PRN}, {"NULL", std::nullopt},
      {"CONFIG.SYS", std::nullopt},     {"LPT2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(deviceNamed(c.path), c.device) << c.path;
}

TEST(FileSearch, MatchesNameAndExtensionApart) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"A.TXT", "*.*", true},         {"readme", "*.*", true},
      {"a.txt", "*.TXT", true},       {"A.TXTX", "*.TXT", false},
      {"AB.TXT", "?.TXT", false},     {"A.TXT", "??.TXT", true},
      {"README", "*", true},          {"A.TXT", "*", false},
      {"A.TXT", "A*.T?", false},      {"ABC.TX", "A*.T?", true},
      {"Long Name.text", "*.text", true}, {"Long Name.text", "LONG*.*", true},
      {"X.BAK", "*.TXT", false},      {"archive.tar.gz", "*.GZ", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(FileSearch, MakesNewNamesFromPatterns) {
  struct Case {
    const char* old;
    const char* pattern;
    const char* made;
  };
  const Case cases[] = {
      {"a.txt", "*.bak", "A.BAK"},       {"REPORT.DOC", "?????1.*", "REPOR1.DOC"},
      {"A.TXT", "B.TXT", "B.TXT"},       {"NOTE", "*.OLD", "NOTE.OLD"},
      {"LETTER.TXT", "*.", "LETTER"},    {"data.csv", "new-long-name.*", "new-long-name.csv"},
  };
  for (const auto& c : cases) EXPECT_EQ(appliedPattern(c.old, c.pattern), c.made) << c.old;
}

TEST(FileSearch, ShowsNamesThatFitInUpperCaseAndOthersAsTheyAre) {
  struct Case {
    const char* host;
    const char* shown;
  };
  // Only names of at most eight plus three characters with a single inner dot or none turn to
  // upper case here; a blank or a plus sign also keeps the host spelling.
  const Case cases[] = {
      {"readme.txt", "README.TXT"},   {"Makefile", "MAKEFILE"},      {"a", "A"},
      {"notes.markdown", "notes.markdown"}, {"My Documents", "My Documents"},
      {"longername.c", "longername.c"},     {"a.b.c", "a.b.c"},    {".profile", ".profile"},
      {"x+y.txt", "x+y.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(dosName(c.host), c.shown) << c.host;
}

}  // namespace
}  // namespace interpreter_test
