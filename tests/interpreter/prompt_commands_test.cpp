// Lines typed at the prompt against what the screen shows and the files
// left on the drives: each internal command with its main options and its
// errors, redirection, devices and what goes to the host.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "test_machine.h"

namespace interpreter_test {
namespace {

// Types the lines of each table row into a fresh test machine, compares the complete screen and
// then looks at the files on the drives. A row goes from promptCases through the PromptTable
// fixture into the one parameterised test, and caseName turns its title into the test's name.
// Files, the helper program and their dates are set up first and the keys are queued next, because
// the run then plays all lines without a stop. The tests after the table cover paging, a terminal
// without Unicode and the printer, which need a setup of their own.
constexpr const char* DIRECTORY = "<DIR>";

// Rows fill these members by position, so a new member belongs at the end, or every row has to
// change.
struct PromptCase {
  const char* name;
  // Each "\n" given here is stored as CR LF: "alpha\n" reads back as "alpha\r\n", seven bytes.
  // Sizes in the dir rows count both characters.
  std::vector<std::pair<std::string, std::string>> files;  // DOS path, lines (CR LF)
  // Besides commands this holds the answers to questions that read a whole line: the empty string
  // after "time" answers "Enter new time", and "end\x1A" finishes the text for "copy con".
  std::vector<std::string> typed;
  // Used by questions that take one key. A key that is no valid answer is passed over without
  // being shown: with "xn" the screen of "del *.*" shows only the n.
  std::string keys;    // single keys for the questions
  // The whole screen from the first prompt to the last, typed lines included. Lines shown from a
  // file keep their "\r\n", while the interpreter's own messages end in "\n" alone.
  std::string shown;   // the screen, serial number and bytes free masked
  // Afterwards: a file's bytes, DIRECTORY for a folder, nothing for absent.
  std::vector<std::pair<std::string, std::optional<std::string>>> after;
};

// GoogleTest finds this function through the argument's type and uses it to describe the
// parameter, so a failure names the row instead of dumping its bytes.
[[maybe_unused]] void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.name; }

// What changes from disk to disk: the serial number and the bytes free.
std::string masked(const std::string& screen) {
  // Static, so that the expressions are compiled once and not for every row.
  static const std::regex serial("Serial Number is [0-9A-F]{4}-[0-9A-F]{4}");
  // The blanks in front belong to the match, because the padding changes with the length of the
  // number.
  static const std::regex free(" *[0-9,]+ bytes free");
  // The serial number is replaced first and the result goes into the second replacement. The two
  // patterns do not overlap, so a screen without either comes back unchanged.
  return std::regex_replace(std::regex_replace(screen, serial, "Serial Number is ####-####"), free,
                            "<free> bytes free");
}

// Objects in one file are initialised from top to bottom, so this text is ready before the
// instantiation further down can ask for the table that uses it.
const std::string HEADER_C =
    "\n Volume in drive C has no label\n Volume Serial Number is ####-####\n";

// Built at the first call and kept until the program ends, so the returned reference stays good.
// The titles must stay different even after caseName has replaced their punctuation.
const std::vector<PromptCase>& promptCases() {
  // Some literals are split after a hexadecimal escape, as in "\x1A" "dropped": the escape takes
  // every hexadecimal digit that follows, so the d would become part of it. Blanks count too:
  // "echo more >>a.txt" writes "more " with the blank from before the signs, while "echo hi>
  // A.TXT" writes "hi" without one. In the first dir row "ab\n" takes 4 bytes and "1234567890\n"
  // takes 12, which gives the total of 16. Output of host programs is not converted, so HOST.TXT
  // ends in a bare "\n".
  static const std::vector<PromptCase> cases = {
      {"md and cd give upper-case names",
       {},
       {"md new", "cd new", "cd", "md new", "md"}, "",
       "C:\\>md new\n\nC:\\>cd new\n\nC:\\NEW>cd\nC:\\NEW\n\nC:\\NEW>md new\n\nC:\\NEW>md\n"
       "Required parameter missing\n\nC:\\NEW>",
       {{"C:\\NEW", DIRECTORY}, {"C:\\NEW\\NEW", DIRECTORY}}},
      {"md of an existing directory is refused",
       {{"C:\\SUB\\KEEP.TXT", ""}},
       {"md sub"}, "",
       "C:\\>md sub\nUnable to create directory\n\nC:\\>", {}},
      {"cd into a lower-case host folder shows it in upper case",
       {{"C:\\sub\\KEEP.TXT", ""}},
       {"cd sub", "cd"}, "",
       "C:\\>cd sub\n\nC:\\SUB>cd\nC:\\SUB\n\nC:\\SUB>", {}},
      {"echo into a file, append, and type",
       {},
       {"echo hi> A.TXT", "echo more >>a.txt", "type a.txt", "type", "type nosuch.txt"}, "",
       "C:\\>echo hi> A.TXT\n\nC:\\>echo more >>a.txt\n\nC:\\>type a.txt\nhi\r\nmore \r\n\n"
       "C:\\>type\nRequired parameter missing\n\nC:\\>type nosuch.txt\nFile not found - NOSUCH.TXT\n\nC:\\>",
       {{"C:\\A.TXT", "hi\r\nmore \r\n"}}},
      {"type stops at the end-of-file mark",
       {{"C:\\A.TXT", "kept\n\x1A" "dropped\n"}},
       {"type a.txt"}, "",
       "C:\\>type a.txt\nkept\r\n\nC:\\>", {}},
      {"copy one file, onto itself, a missing one",
       {{"C:\\A.TXT", "alpha\n"}},
       {"copy a.txt b.txt", "copy a.txt a.txt", "copy nosuch.txt c.txt"}, "",
       "C:\\>copy a.txt b.txt\n        1 file(s) copied\n\nC:\\>copy a.txt a.txt\n"
       "File cannot be copied onto itself\n        0 file(s) copied\n\nC:\\>copy nosuch.txt c.txt\n"
       "File not found - NOSUCH.TXT\n        0 file(s) copied\n\nC:\\>",
       {{"C:\\B.TXT", "alpha\r\n"}, {"C:\\C.TXT", std::nullopt}}},
      {"copy with wildcards into a directory names each file",
       {{"C:\\A.TXT", "a\n"}, {"C:\\B.TXT", "b\n"}, {"C:\\C.DOC", "c\n"}, {"C:\\SUB\\KEEP.DAT", ""}},
       {"copy *.txt sub"}, "",
       "C:\\>copy *.txt sub\nA.TXT\nB.TXT\n        2 file(s) copied\n\nC:\\>",
       {{"C:\\SUB\\A.TXT", "a\r\n"}, {"C:\\SUB\\B.TXT", "b\r\n"}, {"C:\\SUB\\C.DOC", std::nullopt}}},
      {"copy joins files with +",
       {{"C:\\A.TXT", "a\n"}, {"C:\\B.TXT", "b\n"}},
       {"copy a.txt+b.txt c.txt"}, "",
       "C:\\>copy a.txt+b.txt c.txt\n        1 file(s) copied\n\nC:\\>",
       {{"C:\\C.TXT", "a\r\nb\r\n"}}},
      {"copy onto a file asks at the prompt, /Y does not",
       {{"C:\\A.TXT", "new\n"}, {"C:\\B.TXT", "old\n"}},
       {"copy a.txt b.txt", "copy /y a.txt b.txt"}, "n",
       "C:\\>copy a.txt b.txt\nOverwrite C:\\B.TXT (Yes/No/All)?n\n        0 file(s) copied\n\n"
       "C:\\>copy /y a.txt b.txt\n        1 file(s) copied\n\nC:\\>",
       {{"C:\\B.TXT", "new\r\n"}}},
      {"copy to and from the devices",
       {{"C:\\A.TXT", "shown\n"}},
       {"copy a.txt con", "copy a.txt nul", "copy con b.txt", "typed line", "end\x1A"}, "",
       "C:\\>copy a.txt con\nshown\r\n        1 file(s) copied\n\nC:\\>copy a.txt nul\n"
       "        1 file(s) copied\n\nC:\\>copy con b.txt\ntyped line\nend\x1A\n        1 file(s) copied\n\nC:\\>",
       {{"C:\\B.TXT", "typed line\r\nend"}, {"C:\\NUL", std::nullopt}}},
      {"del a file, a missing one, a read-only one",
       {{"C:\\A.TXT", ""}},
       {"del a.txt", "erase a.txt", "del"}, "",
       "C:\\>del a.txt\n\nC:\\>erase a.txt\nFile not found\n\nC:\\>del\nRequired parameter missing\n\nC:\\>",
       {{"C:\\A.TXT", std::nullopt}}},
      {"del *.* asks first and keeps the files on no",
       {{"C:\\A.TXT", ""}, {"C:\\B.DOC", ""}},
       {"del *.*"}, "xn",
       "C:\\>del *.*\nAll files in directory will be deleted! Are you sure (Y/N)?n\n\nC:\\>",
       {{"C:\\A.TXT", ""}, {"C:\\B.DOC", ""}}},
      {"del of a directory deletes its files after yes",
       {{"C:\\SUB\\A.TXT", ""}, {"C:\\SUB\\B.DOC", ""}, {"C:\\KEEP.TXT", ""}},
       {"del sub"}, "y",
       "C:\\>del sub\nAll files in directory will be deleted! Are you sure (Y/N)?y\n\nC:\\>",
       {{"C:\\SUB\\A.TXT", std::nullopt}, {"C:\\SUB\\B.DOC", std::nullopt}, {"C:\\KEEP.TXT", ""},
        {"C:\\SUB", DIRECTORY}}},
      {"del with a pattern takes only what matches",
       {{"C:\\A.TXT", ""}, {"C:\\B.TXT", ""}, {"C:\\C.DOC", ""}},
       {"del ?.txt"}, "",
       "C:\\>del ?.txt\n\nC:\\>",
       {{"C:\\A.TXT", std::nullopt}, {"C:\\B.TXT", std::nullopt}, {"C:\\C.DOC", ""}}},
      {"ren one file, by pattern, and a clash",
       {{"C:\\A.TXT", "a\n"}, {"C:\\B.TXT", "b\n"}, {"C:\\X.DOC", "x\n"}},
       {"ren a.txt first.txt", "rename *.txt *.bak", "ren x.doc first.bak", "ren nosuch.txt y.txt",
        "ren x.doc"},
       "",
       "C:\\>ren a.txt first.txt\n\nC:\\>rename *.txt *.bak\n\nC:\\>ren x.doc first.bak\n"
       "Duplicate file name or file not found\n\nC:\\>ren nosuch.txt y.txt\n"
       "Duplicate file name or file not found\n\nC:\\>ren x.doc\nRequired parameter missing\n\nC:\\>",
       {{"C:\\FIRST.BAK", "a\r\n"}, {"C:\\B.BAK", "b\r\n"}, {"C:\\A.TXT", std::nullopt},
        {"C:\\X.DOC", "x\r\n"}}},
      {"rd refuses a folder that is not empty and the current one",
       {{"C:\\FULL\\A.TXT", ""}, {"C:\\EMPTY\\A.TXT", ""}, {"C:\\HERE\\A.TXT", ""}},
       {"del empty\\a.txt", "rd empty", "rd full", "rd nosuch", "cd here", "rd \\here"}, "",
       "C:\\>del empty\\a.txt\n\nC:\\>rd empty\n\nC:\\>rd full\nInvalid path, not directory,\n"
       "or directory not empty\n\nC:\\>rd nosuch\nInvalid path, not directory,\nor directory not empty\n\n"
       "C:\\>cd here\n\nC:\\HERE>rd \\here\nAttempt to remove current directory - C:\\HERE\n\nC:\\HERE>",
       {{"C:\\EMPTY", std::nullopt}, {"C:\\FULL", DIRECTORY}}},
      {"ver and vol",
       {},
       {"ver", "vol", "vol q:"}, "",
       "C:\\>ver\n\nDOS Version 6.22\n\nC:\\>vol\n" + HEADER_C +
           "\nC:\\>vol q:\nInvalid drive specifi" "cation\n\nC:\\>",
       {}},
      {"time and date show the clock and refuse to be set",
       {},
       {"time", "", "date", "03-16-88", "time 12:00"}, "",
       "C:\\>time\nCurrent time is  2:02:09.00p\nEnter new time: \n\nC:\\>date\n"
       "Current date is Tue 03-15-1988\nEnter new date (mm-dd-yy): 03-16-88\n"
       "The date of this machine cannot be set\n\nC:\\>time 12:00\n"
       "The time of this machine cannot be set\n\nC:\\>",
       {}},
      {"a variable set again moves to the end",
       {},
       {"set A=1", "set B=2", "set A=3", "set"}, "",
       "C:\\>set A=1\n\nC:\\>set B=2\n\nC:\\>set A=3\n\nC:\\>set\nPATH=D:\\\nCOMSPEC=C:\\COMMAND.COM\n"
       "B=2\nA=3\n\nC:\\>",
       {}},
      {"dir lists names in their columns, folders and long names",
       {{"C:\\A.TXT", "ab\n"}, {"C:\\SUB\\KEEP.TXT", ""}, {"C:\\Long Name.text", "1234567890\n"}},
       {"dir"}, "",
       "C:\\>dir\n" + HEADER_C + " Directory of C:\\\n\n"
       "A        TXT             4 03-15-88   2:02p\n"
       "Long Name.text            12 03-15-88   2:02p\n"
       "SUB          <DIR>         03-15-88   2:02p\n"
       "        2 file(s)             16 bytes\n<free> bytes free\n\nC:\\>",
       {}},
      {"a long host name is reached by its full name in any case",
       {{"C:\\My Documents\\notes.markdown", "long\n"}},
       {"cd \"my documents\"", "type NOTES.MARKDOWN", "dir *.markdown /w", "copy notes.markdown short.txt"},
       "",
       "C:\\>cd \"my documents\"\n\nC:\\MY DOCUMENTS>type NOTES.MARKDOWN\nlong\r\n\n"
       "C:\\MY DOCUMENTS>dir *.markdown /w\n" + HEADER_C + " Directory of C:\\MY DOCUMENTS\n\n"
       "notes.markdown\n        1 file(s)              6 bytes\n<free> bytes free\n\n"
       "C:\\MY DOCUMENTS>copy notes.markdown short.txt\n        1 file(s) copied\n\nC:\\MY DOCUMENTS>",
       {{"C:\\My Documents\\SHORT.TXT", "long\r\n"}}},
      {"dir of a folder shows its dots; dir /w in columns",
       {{"C:\\SUB\\A.TXT", ""}, {"C:\\SUB\\INNER\\B.TXT", ""}},
       {"dir sub /w"}, "",
       "C:\\>dir sub /w\n" + HEADER_C + " Directory of C:\\SUB\n\n"
       "[.]             [..]            A.TXT           [INNER]\n"
       "        1 file(s)              0 bytes\n<free> bytes free\n\nC:\\>",
       {}},
      {"dir with a pattern, nothing found, a bad switch",
       {{"C:\\A.TXT", ""}, {"C:\\B.DOC", ""}},
       {"dir *.doc", "dir b", "dir *.xyz", "dir /x"}, "",
       "C:\\>dir *.doc\n" + HEADER_C + " Directory of C:\\\n\n"
       "B        DOC             0 03-15-88   2:02p\n        1 file(s)              0 bytes\n"
       "<free> bytes free\n\nC:\\>dir b\n" + HEADER_C + " Directory of C:\\\n\n"
       "B        DOC             0 03-15-88   2:02p\n        1 file(s)              0 bytes\n"
       "<free> bytes free\n\nC:\\>dir *.xyz\n" + HEADER_C + " Directory of C:\\\n\nFile not found\n\n"
       "C:\\>dir /x\nInvalid switch - /X\n\nC:\\>",
       {}},
      {"dir into a file and to NUL shows nothing",
       {{"C:\\A.TXT", ""}},
       {"dir > nul", "dir a.txt >list.dat", "echo gone > c:\\sub\\nul.txt"}, "",
       "C:\\>dir > nul\n\nC:\\>dir a.txt >list.dat\n\nC:\\>echo gone > c:\\sub\\nul.txt\n\nC:\\>",
       {{"C:\\NUL", std::nullopt}, {"C:\\SUB\\NUL.TXT", std::nullopt}}},
      {"internal output piped through a host program into a file",
       {{"C:\\A.TXT", "hello\n"}},
       {"type a.txt | upper > b.txt", "upper < a.txt >> b.txt", "echo x | upper | upper > c.txt"}, "",
       "C:\\>type a.txt | upper > b.txt\n\nC:\\>upper < a.txt >> b.txt\n\n"
       "C:\\>echo x | upper | upper > c.txt\n\nC:\\>",
       {{"C:\\B.TXT", "HELLO\r\nHELLO\r\n"}, {"C:\\C.TXT", "X \r\n"}}},
      {"a redirection without a name is a syntax error",
       {},
       {"echo a >", "| echo b", "type < nosuch.txt"}, "",
       "C:\\>echo a >\nSyntax error\n\nC:\\>| echo b\nSyntax error\n\nC:\\>type < nosuch.txt\n"
       "File not found\n\nC:\\>",
       {}},
      {"only host executables reach the host shell",
       {},
       {"C:\\DOS\\SMARTDRV.EXE", "MIXERSET /LI:200;200;50", "alias ll=ls", "echo it's", "true"}, "",
       "C:\\>C:\\DOS\\SMARTDRV.EXE\nBad command or file name\n\nC:\\>MIXERSET /LI:200;200;50\n"
       "Bad command or file name\n\nC:\\>alias ll=ls\nBad command or file name\n\nC:\\>echo it's\n"
       "it's\n\nC:\\>true\n\nC:\\>",
       {}},
      {"a host line keeps its own redirections, pipes and quotes",
       {},
       {"ls /nonexistent-dosrun 2>/dev/null", "sh -c 'echo a | tr a b > host.txt'"}, "",
       "C:\\>ls /nonexistent-dosrun 2>/dev/null\n\nC:\\>sh -c 'echo a | tr a b > host.txt'\n\nC:\\>",
       {{"C:\\HOST.TXT", "b\n"}, {"C:\\DEV", std::nullopt}}},
      {"a program's exit status is the errorlevel",
       {},
       {"false", "if errorlevel 1 echo failed", "true", "if not errorlevel 1 echo fine"}, "",
       "C:\\>false\n\nC:\\>if errorlevel 1 echo failed\nfailed\n\nC:\\>true\n\n"
       "C:\\>if not errorlevel 1 echo fine\nfine\n\nC:\\>",
       {}},
      {"lh and loadhigh run the rest of the line",
       {},
       {"lh echo hi", "loadhigh /L:1,1234 /S echo there", "lh"}, "",
       "C:\\>lh echo hi\nhi\n\nC:\\>loadhigh /L:1,1234 /S echo there\nthere\n\nC:\\>lh\n"
       "Syntax error\n\nC:\\>",
       {}},
      {"for at the prompt shows each command it runs",
       {{"C:\\A.TXT", ""}, {"C:\\B.TXT", ""}},
       {"for %v in (*.txt) do echo %v", "for %v in (1) do @echo quiet %v", "for %v in (1) echo x"}, "",
       "C:\\>for %v in (*.txt) do echo %v\n\nC:\\>echo A.TXT\nA.TXT\n\nC:\\>echo B.TXT\nB.TXT\n\n"
       "C:\\>for %v in (1) do @echo quiet %v\nquiet 1\n\nC:\\>for %v in (1) echo x\nSyntax error\n\nC:\\>",
       {}},
      {"type shows code page 437 as its characters",
       {{"C:\\E.TXT", "caf\x82" " \xC9\xCD\xBB\n"}},
       {"type e.txt", "copy e.txt f.txt"}, "",
       "C:\\>type e.txt\ncaf\u00e9 \u2554\u2550\u2557\r\n\nC:\\>copy e.txt f.txt\n        1 file(s) copied\n\nC:\\>",
       {{"C:\\F.TXT", "caf\x82" " \xC9\xCD\xBB\r\n"}}},
  };
  return cases;
}

// Empty, since the test body makes its own machine; the class only ties the rows to the test.
class PromptTable : public testing::TestWithParam<PromptCase> {};

TEST_P(PromptTable, ShowsAndLeavesTheFilesAsDosWould) {
  const PromptCase& c = GetParam();
  // A new machine for each row, so no file, variable or current directory passes from one row to
  // the next.
  TestMachine machine;
  for (const auto& [path, lines] : c.files) machine.file(path, lines);
  // A host program on a drive of its own, out of the listings.
  machine.program("D:\\UPPER.COM", "tr a-z A-Z");
  // Lets rows call "upper" by name alone. The value is visible on the screen of the "set" row, so
  // a change here changes that row too.
  machine.pc.environment.set("PATH", "D:\\");
  // Comes after the files are made, because the dir rows expect one fixed time, 03-15-88 2:02p, on
  // every entry they list.
  machine.dateEverything();
  // The cast keeps a character above 127 from becoming a negative number on its way into the
  // queue.
  for (char key : c.keys) machine.io.keys.push_back(static_cast<std::uint8_t>(key));
  // Has to exist before the run to catch what child processes write to standard error. An unknown
  // command must end in the interpreter's own message, without a complaint from the host shell
  // beside it.
  StandardErrorCapture errors;
  EXPECT_EQ(masked(machine.run(c.typed)), c.shown);
  EXPECT_EQ(errors.finish(), "") << "the host shell spoke";
  for (const auto& [path, expected] : c.after) {
    // This compares the text and not the pointer, so a row cannot expect a file whose whole
    // contents are "<DIR>".
    if (expected && *expected == DIRECTORY) {
      EXPECT_TRUE(machine.pc.files->directoryExists(path)) << path;
      // A folder has no contents to compare, so the file checks below are skipped.
      continue;
    }
    // Holds for expected files and for absent names alike: a folder left under an absent name
    // would otherwise go unnoticed.
    EXPECT_FALSE(machine.pc.files->directoryExists(path)) << path;
    // An absent file and an empty one are different results: A.TXT kept after a "no" must read as
    // "", while a deleted A.TXT must give nothing.
    EXPECT_EQ(machine.read(path), expected) << path;
  }
}

// GoogleTest allows only letters, digits and underscores in these names and wants each one unique.
// "ver and vol" becomes "ver_and_vol"; two titles that differ in punctuation alone would collide.
std::string caseName(const testing::TestParamInfo<PromptCase>& param) {
  std::string name;
  // The loop runs to the closing zero. isalnum is undefined for negative values, which is why the
  // character is made unsigned first.
  for (const char* p = param.param.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// Makes one separate test of each row, so a single row can be picked by its name and one failure
// does not hide the others.
INSTANTIATE_TEST_SUITE_P(Interpreter, PromptTable, testing::ValuesIn(promptCases()), caseName);

TEST(PromptCommands, DirPausesAfterEachScreenfulUnderP) {
  TestMachine machine;
  // Thirty files fill more than one screen but not two, which makes exactly one pause the right
  // answer.
  for (int i = 0; i < 30; ++i) machine.file("C:\\F" + std::to_string(i) + ".TXT", "");
  // A single key is queued, enough for the one pause expected.
  machine.io.keys.push_back(' ');
  const std::string shown = machine.run({"dir /p"});
  const std::string pause = "Press any key to continue . . .\n(continuing C:\\)\n";
  const auto at = shown.find(pause);
  // Ends the test when there is no pause, because the next search starts from this position.
  ASSERT_NE(at, std::string::npos) << shown;
  // Searching from one place further on finds a second pause, if there is one, and not the first
  // again.
  EXPECT_EQ(shown.find(pause, at + 1), std::string::npos) << "one pause for 32 lines";
  EXPECT_TRUE(machine.io.keys.empty()) << "the pause took its key";
  // The text returned by run still contains the earlier screen with its pause. Remembering its
  // length lets the next search look only at what the second command adds.
  const std::size_t before = shown.size();
  EXPECT_EQ(machine.run({"dir"}).find("Press any key", before), std::string::npos);
}

TEST(PromptCommands, ShowsCodePage437InAsciiOnATerminalWithoutUnicode) {
  TestMachine machine;
  // Set before the run, so that all output of this machine is shown without Unicode.
  machine.unicodeTerminal = false;
  machine.file("C:\\E.TXT", "caf\x82" " \xC9\xCD\xBB\n");
  const std::string shown = machine.run({"type e.txt", "echo \xDA\xC4\xBF"});
  // Accented letters lose their accent and frame characters become +, = and -: \x82 shows as e,
  // \xC9\xCD\xBB as "+=+" and \xDA\xC4\xBF as "+-+". The typed line itself is expected with its
  // bytes unchanged.
  EXPECT_EQ(shown, "C:\\>type e.txt\ncafe +=+\r\n\nC:\\>echo \xDA\xC4\xBF\n+-+\n\nC:\\>");
}

TEST(PromptCommands, EchoToThePrinterReachesIt) {
  TestMachine machine;
  // prn and lpt1 name the same printer, so both lines gather in one output in the order they were
  // sent. The second keeps the blank from before its sign and arrives as "more ".
  machine.run({"echo printed> prn", "echo more >lpt1"});
  EXPECT_EQ(machine.pc.printer.output, "printed\r\nmore \r\n");
}

}  // namespace
}  // namespace interpreter_test
