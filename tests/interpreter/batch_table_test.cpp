// Batch files and typed commands against what the interpreter shows and
// where it leaves the current directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "test_machine.h"

namespace interpreter_test {
namespace {

// The rows fill these members by position, so a member put in the middle would shift the values of
// the rows already there. New ones belong at the end with a default, as keys and interrupts have,
// and rows that need neither leave them out.
struct BatchCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // DOS path, lines
  std::vector<std::string> typed;
  // A \r in here is Enter. With "t\rx" the interpreter reads t as its command line, and the x
  // stays behind to answer the pause in the batch file.
  std::string typeAhead;  // keys waiting in the buffer at the start
  std::string shown;      // everything the interpreter showed
  std::string directory;  // the current directory afterwards
  // Queued apart from typeAhead and taken in order. With "xy" the x is no answer, so the question
  // is shown a second time, and the y then ends the batch job.
  std::string keys = "";  // keys typed at the questions
  // With 1 the press is noticed before the first batch line shows anything, which is why answering
  // n still gives both "one" and "two", and answering y gives neither.
  int interrupts = 0;     // Ctrl-C presses noticed between batch lines
};

// Failure output and test lists name the case, not its bytes.
[[maybe_unused]] void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

// Built on the first call and kept until the process ends, so the reference stays good. The shown
// text is compared whole, down to the last newline. With echo on, a batch line comes after an
// empty line and the prompt: echo hi in T.BAT gives "\nC:\>echo hi\nhi\n". A leading @ or an
// earlier echo off leaves only "hi\n".
const std::vector<BatchCase>& batchCases() {
  // Several rows rest on state carried from line to line. In the drive row, cd sub on C: is still
  // in force after the change to D:, so cd C: prints C:\SUB from there. In the shift row, NINE.BAT
  // gets ten parameters; after one shift %0 is 1 and %9 is the tenth, so it shows "1 ten". With
  // exit status 3, errorlevel 4 is false and errorlevel 3 is true, because the test is for that
  // number or more.
  static const std::vector<BatchCase> cases = {
      {"echo on shows each line after the prompt",
       {{"C:\\T.BAT", "echo hi\nrem a note\n"}},
       {"t"}, "",
       "C:\\>t\n\nC:\\>echo hi\nhi\n\nC:\\>rem a note\n\nC:\\>", "C:\\"},
      {"@ hides its own line only",
       {{"C:\\T.BAT", "@echo hi\necho there\n"}},
       {"t"}, "",
       "C:\\>t\nhi\n\nC:\\>echo there\nthere\n\nC:\\>", "C:\\"},
      {"echo off as first line hides the rest",
       {{"C:\\T.BAT", "echo off\necho a\necho b\n"}},
       {"t"}, "",
       "C:\\>t\n\nC:\\>echo off\na\nb\n\nC:\\>", "C:\\"},
      {"echo alone tells the state, echo. an empty line",
       {{"C:\\T.BAT", "@echo off\necho\necho.\necho on\necho"}},
       {"t"}, "",
       "C:\\>t\nECHO is off\n\n\nC:\\>echo\nECHO is on\n\nC:\\>", "C:\\"},
      {"echo off at the prompt hides the prompt until echo on",
       {},
       {"echo off", "echo hi", "echo on", "echo x"}, "",
       "C:\\>echo off\necho hi\nhi\necho on\n\nC:\\>echo x\nx\n\nC:\\>", "C:\\"},
      {"an empty line gives the prompt again without a gap",
       {},
       {"", "echo x"}, "",
       "C:\\>\nC:\\>echo x\nx\n\nC:\\>", "C:\\"},
      {"set, path and %VAR%",
       {{"C:\\T.BAT",
         "@echo off\nset GREETING=hello\necho %GREETING% world, 100%%\nset GREETING=\n"
         "echo [%GREETING%]\npath c:\\bin;C:\\DOS\npath\npath ;\npath\n"}},
       {"t"}, "",
       "C:\\>t\nhello world, 100%\n[]\nPATH=C:\\BIN;C:\\DOS\nNo Path\n\nC:\\>", "C:\\"},
      {"set alone lists the environment, set without = is refused",
       {},
       {"set x=1", "set", "set y"}, "",
       "C:\\>set x=1\n\nC:\\>set\nCOMSPEC=C:\\COMMAND.COM\nX=1\n\nC:\\>set y\nSyntax error\n\nC:\\>",
       "C:\\"},
      {"typed lines are not expanded, batch lines are",
       {{"C:\\T.BAT", "@echo %COMSPEC%"}},
       {"echo %COMSPEC%", "t"}, "",
       "C:\\>echo %COMSPEC%\n%COMSPEC%\n\nC:\\>t\nC:\\COMMAND.COM\n\nC:\\>", "C:\\"},
      {"batch parameters",
       {{"C:\\T.BAT", "@echo %0 got %1 and %2 [%3]"}},
       {"t one,two"}, "",
       "C:\\>t one,two\nt got one and two []\n\nC:\\>", "C:\\"},
      {"cd and drive changes, per drive as on DOS",
       {{"C:\\SUB\\KEEP.TXT", ""}, {"D:\\X\\KEEP.TXT", ""},
        {"C:\\T.BAT",
         "@echo off\ncd sub\ncd\nD:\ncd x\ncd\ncd C:\ncd ..\\nosuch\nC:\ncd\nQ:\ncd Q:\\\n"}},
       {"t"}, "",
       "C:\\>t\nC:\\SUB\nD:\\X\nC:\\SUB\nInvalid directory\nC:\\SUB\n"
       "Invalid drive specifi" "cation\nInvalid drive specifi" "cation\n\nC:\\SUB>",
       "C:\\SUB"},
      {"cd.. and cd-backslash forms",
       {{"C:\\SUB\\DEEP\\KEEP.TXT", ""}},
       {"cd sub\\deep", "cd..", "cd\\", "chdir sub"}, "",
       "C:\\>cd sub\\deep\n\nC:\\SUB\\DEEP>cd..\n\nC:\\SUB>cd\\\n\nC:\\>chdir sub\n\nC:\\SUB>",
       "C:\\SUB"},
      {"call returns, a batch file started without call does not",
       {{"C:\\A.BAT", "@echo off\necho a1\ncall b\necho a2\nc\necho a3\n"},
        {"C:\\B.BAT", "echo b\n"},
        {"C:\\C.BAT", "echo c\n"}},
       {"a"}, "",
       "C:\\>a\na1\nb\na2\nc\n\nC:\\>", "C:\\"},
      {"a chain inside a called file comes back to the caller",
       {{"C:\\A.BAT", "@echo off\ncall b\necho back in a\n"},
        {"C:\\B.BAT", "c\necho not reached\n"},
        {"C:\\C.BAT", "echo in c\n"}},
       {"a"}, "",
       "C:\\>a\nin c\nback in a\n\nC:\\>", "C:\\"},
      {"pause takes its key from the type-ahead buffer",
       {{"C:\\T.BAT", "@echo off\npause\necho after\n"}},
       {}, "t\rx",
       "C:\\>t\nPress any key to continue . . .\nafter\n\nC:\\>", "C:\\"},
      {"Ctrl-C at pause offers to end the batch job",
       {{"C:\\T.BAT", "@echo off\npause\necho after\n"}},
       {}, "t\r\x03y",
       "C:\\>t\nPress any key to continue . . .\n^C\nTerminate batch job (Y/N)? Y\n\nC:\\>",
       "C:\\"},
      {"exit in a batch file ends the interpreter",
       {{"C:\\T.BAT", "@echo off\necho before\nexit\necho after\n"}},
       {"t", "echo never read"}, "",
       "C:\\>t\nbefore\n", "C:\\"},
      {"exit at the prompt ends the interpreter",
       {},
       {"exit", "echo never read"}, "",
       "C:\\>exit\n", "C:\\"},
      {"a command found nowhere is a bad command",
       {{"C:\\T.BAT", "@nosuchcommand_q7 with arguments\n@echo next"}},
       {"nosuchcommand_q7", "t"}, "",
       "C:\\>nosuchcommand_q7\nBad command or file name\n\nC:\\>t\nBad command or file name\n"
       "next\n\nC:\\>",
       "C:\\"},
      {"a label line never reaches the host shell, nor the screen",
       {{"C:\\T.BAT", ":start\necho done\n  :indented\n:end of file\n"}},
       {"t"}, "",
       "C:\\>t\n\nC:\\>echo done\ndone\n\nC:\\>", "C:\\"},
      {"mode is accepted, labels are passed over",
       {{"C:\\T.BAT", "@echo off\n:start\nmode mono\necho done\n"}},
       {"t"}, "",
       "C:\\>t\ndone\n\nC:\\>", "C:\\"},
      {"the prompt follows PROMPT",
       {},
       {"prompt $n$g", "prompt"}, "",
       "C:\\>prompt $n$g\n\nC>prompt\n\nC:\\>", "C:\\"},
      {"cd into a lower-case host folder names it in upper case",
       {{"C:\\sub\\KEEP.TXT", ""}, {"C:\\T.BAT", "@cd sub\n@cd\n"}},
       {"t"}, "",
       "C:\\>t\nC:\\SUB\n\nC:\\SUB>", "C:\\SUB"},
      {"if exist and if not exist, a directory through NUL, a pattern",
       {{"C:\\A.TXT", ""}, {"C:\\SUB\\KEEP.DAT", ""},
        {"C:\\T.BAT",
         "@echo off\nif exist a.txt echo yes\nif not exist b.txt echo no b\nif exist b.txt echo wrong\n"
         "if exist sub\\nul echo sub is there\nif exist nosub\\nul echo wrong\n"
         "if exist *.txt echo some txt\nif exist echo\n"}},
       {"t"}, "",
       "C:\\>t\nyes\nno b\nsub is there\nsome txt\nSyntax error\n\nC:\\>", "C:\\"},
      {"if compares texts, with or without blanks around ==",
       {{"C:\\T.BAT",
         "@echo off\nif \"%1\"==\"\" echo no parameter\nif not a==b echo differ\nif a == a echo blanks\n"
         "if A==a echo case matters\nif a==a\n"}},
       {"t"}, "",
       "C:\\>t\nno parameter\ndiffer\nblanks\nSyntax error\n\nC:\\>", "C:\\"},
      {"if errorlevel is the last program's exit status or more",
       {{"C:\\T.BAT",
         "@echo off\nsh -c 'exit 3'\nif errorlevel 4 echo four\nif errorlevel 3 echo three\n"
         "if not errorlevel 3 echo wrong\nif errorlevel x echo wrong\n"}},
       {"t"}, "",
       "C:\\>t\nthree\nSyntax error\n\nC:\\>", "C:\\"},
      {"goto jumps to its label in any case, missing labels end the file",
       {{"C:\\T.BAT",
         "@echo off\ngoto skip\necho skipped\n:SKIP trailing words\necho after skip\ncall u\necho back\n"},
        {"C:\\U.BAT", "@goto nowhere\n@echo not reached\n"}},
       {"t"}, "",
       "C:\\>t\nafter skip\nLabel not found\nback\n\nC:\\>", "C:\\"},
      {"shift walks the parameters, past the ninth",
       {{"C:\\T.BAT",
         "@echo off\n:again\nif \"%1\"==\"\" goto done\necho %1\nshift\ngoto again\n:done\necho end\n"},
        {"C:\\NINE.BAT", "@echo off\nshift\necho %0 %9\n"}},
       {"t a b c", "nine 1 2 3 4 5 6 7 8 9 ten"}, "",
       "C:\\>t a b c\na\nb\nc\nend\n\nC:\\>nine 1 2 3 4 5 6 7 8 9 ten\n1 ten\n\nC:\\>", "C:\\"},
      {"for takes the files of a pattern and the items of a list",
       {{"C:\\A.TXT", ""}, {"C:\\B.TXT", ""}, {"C:\\SUB\\C.TXT", ""},
        {"C:\\T.BAT",
         "@echo off\nfor %%f in (*.txt sub\\*.txt) do echo found %%f\nfor %%x in (1,2;3) do echo %%x\n"
         "for %%x in (*.none) do echo never\nfor x in (1) do echo x\n"}},
       {"t"}, "",
       "C:\\>t\nfound A.TXT\nfound B.TXT\nfound sub\\C.TXT\n1\n2\n3\nSyntax error\n\nC:\\>", "C:\\"},
      {"echo writes code page 437 as its characters",
       {{"C:\\T.BAT", "@echo caf\x82 \xB0\xB1\xB2\n"}},
       {"t"}, "",
       "C:\\>t\ncaf\u00e9 \u2591\u2592\u2593\n\nC:\\>", "C:\\"},
      {"a real boot file naming drivers that are not there",
       {{"C:\\DOS\\KEEP.TXT", ""},
        {"C:\\AUTOEXEC.BAT",
         "@ECHO OFF\nC:\\DOS\\SMARTDRV.EXE /X\nLH /L:0;1,45456 C:\\DOS\\MOUSE.COM\n"
         "MIXERSET /LI:200;200;50\nSET BLASTER=A220 I5 D1 T4\nalias ll=ls\nPROMPT $p$g\n"
         "echo It's ready\nif exist C:\\DOS\\NUL goto dos\necho no DOS folder\n:dos\n"
         "if not exist C:\\WINDOWS\\NUL goto end\necho windows\n:end\n"}},
       {"autoexec"}, "",
       "C:\\>autoexec\nBad command or file name\nBad command or file name\nBad command or file name\n"
       "Bad command or file name\nIt's ready\n\nC:\\>", "C:\\"},
      {"Ctrl-C between batch lines offers to end the batch job",
       {{"C:\\T.BAT", "@echo one\n@echo two\n"}},
       {"t", "echo typed"}, "",
       "C:\\>t\n^C\nTerminate batch job (Y/N)? \nTerminate batch job (Y/N)? Y\n\nC:\\>echo typed\ntyped\n\nC:\\>",
       "C:\\", "xy", 1},
      {"no to Terminate batch job goes on",
       {{"C:\\T.BAT", "@echo one\n@echo two\n"}},
       {"t"}, "",
       "C:\\>t\n^C\nTerminate batch job (Y/N)? N\none\ntwo\n\nC:\\>", "C:\\", "n", 1},
      {"cls clears, and the next prompt needs no gap",
       {},
       {"cls", "echo x"}, "",
       "C:\\>cls\n<CLS>C:\\>echo x\nx\n\nC:\\>", "C:\\"},
  };
  // Row names must stay distinct even after caseName has replaced their punctuation, because the
  // test names are made from them.
  return cases;
}

// Empty because a row is all the state a test needs: each test builds its own machine, so no
// files, keys or current directory carry over from one row to the next. The name ties TEST_P to
// the instantiation below.
class BatchTable : public testing::TestWithParam<BatchCase> {};

// What host programs write to the terminal while it lives: they inherit this
// process's standard output and error, which it sends to a file.
class TerminalCapture {
 public:
  // The redirection is done on the descriptors, not on the stdio streams, because a child process
  // inherits descriptors. Both streams are flushed first; text still in their buffers would
  // otherwise be written later, into the capture file, and count as output of the host shell.
  TerminalCapture() : file_(std::tmpfile()) {
    std::fflush(stdout);
    std::fflush(stderr);
    // Without a file nothing is redirected and the saved descriptors stay at -1, so restore() does
    // nothing. The test does not pass by accident, since text() then returns a marker that differs
    // from the expected empty string.
    if (!file_) return;
    // These duplicates keep the real output and error open while dup2 points descriptors 1 and 2
    // at the file. Without them there would be no way back.
    savedOut_ = ::dup(STDOUT_FILENO);
    savedErr_ = ::dup(STDERR_FILENO);
    ::dup2(::fileno(file_), STDOUT_FILENO);
    ::dup2(::fileno(file_), STDERR_FILENO);
  }
  // The streams go back before the file is closed. This matters when a test leaves early, by an
  // exception for instance, without having called text(); after text() the restore has nothing
  // left to do.
  ~TerminalCapture() {
    restore();
    if (file_) std::fclose(file_);
  }
  // The object owns a FILE and two descriptors. A copy would restore and close them a second time,
  // by when the numbers could belong to something else.
  TerminalCapture(const TerminalCapture&) = delete;
  TerminalCapture& operator=(const TerminalCapture&) = delete;

  // Ends the capture and then reads it, so whatever is written after this call goes to the real
  // terminal, the test's own failure messages included. A second call gives the same text again.
  std::string text() {
    restore();
    // Not an empty string, which would read as "nothing was written".
    if (!file_) return "<no capture file>";
    std::string out;
    // The duplicated descriptors share one file position with file_, and the writes have moved it
    // to the end. Without going back to the start the read would find nothing.
    std::rewind(file_);
    // c is an int so that EOF stays apart from the byte 0xFF, which may well occur in output.
    for (int c; (c = std::fgetc(file_)) != EOF;) out += static_cast<char>(c);
    return out;
  }

 private:
  // May be called any number of times: text() and the destructor both do, and only the first call
  // after a redirection has an effect.
  void restore() {
    if (savedOut_ < 0) return;
    // Flushed while descriptors 1 and 2 still point at the file, so what this process printed
    // during the capture lands there too and does not turn up on the terminal afterwards.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut_, STDOUT_FILENO);
    ::dup2(savedErr_, STDERR_FILENO);
    ::close(savedOut_);
    ::close(savedErr_);
    // Marks the capture as ended. Otherwise the destructor would use the closed descriptor numbers
    // again.
    savedOut_ = savedErr_ = -1;
  }

  // Owned, and null if no temporary file could be made. tmpfile() removes the file itself once it
  // is closed.
  std::FILE* file_;
  // -1 means that no redirection is in force. restore() looks at this one alone, so the two are
  // set and reset together.
  int savedOut_ = -1;
  int savedErr_ = -1;
};

// Everything a row prepares has to be in place before run(), which plays the whole session and
// returns what was shown. The checks are EXPECT and not ASSERT, so one failing row reports the
// terminal, the screen text and the directory together.
TEST_P(BatchTable, ShowsAndEndsWhereDosWould) {
  const BatchCase& c = GetParam();
  TestMachine machine;
  // Paths such as C:\SUB\KEEP.TXT are there for their folder: the file is empty, but cd sub then
  // has somewhere to go.
  for (const auto& [path, lines] : c.files) machine.file(path, lines);
  if (!c.typeAhead.empty()) machine.typeAhead(c.typeAhead);
  // The cast goes through an unsigned byte, so a character above 0x7F keeps its value where char
  // is signed.
  for (char key : c.keys) machine.io.keys.push_back(static_cast<std::uint8_t>(key));
  machine.io.interrupts = c.interrupts;
  // Starts after the machine is set up, so only output written during the run counts against the
  // row.
  TerminalCapture terminal;
  const std::string shown = machine.run(c.typed);
  // No line of these files goes to a host program, so nothing else reaches
  // the terminal: a line misread as a command would show the host shell's
  // complaint there.
  EXPECT_EQ(terminal.text(), "") << "the host shell spoke";
  EXPECT_EQ(shown, c.shown);
  // Checked apart from the prompt in the shown text, which follows PROMPT and need not name the
  // directory: with $n$g it is just C>.
  EXPECT_EQ(machine.pc.files->currentDirectory(), c.directory);
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so every other
// character becomes an underscore: "cd.. and cd-backslash forms" gives
// cd___and_cd_backslash_forms. Names that differ only in punctuation would collide, and duplicates
// are refused.
std::string caseName(const testing::TestParamInfo<BatchCase>& param) {
  std::string name;
  for (const char* p = param.param.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// Without this line the TEST_P body above would have no rows to run on. A new row in the table
// becomes a test of its own with no change here.
INSTANTIATE_TEST_SUITE_P(Interpreter, BatchTable, testing::ValuesIn(batchCases()), caseName);

}  // namespace
}  // namespace interpreter_test
