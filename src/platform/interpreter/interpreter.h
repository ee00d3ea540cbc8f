// The machine's command interpreter: runs command lines and batch files
// with the DOS behaviour of ECHO, the prompt, CALL and chaining, GOTO, SHIFT,
// redirection and pipes, looks programs up along the DOS PATH and starts them
// on the host, and asks "Abort, Retry, Fail?" for a drive that is not ready.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios.h"
#include "platform/devices.h"
#include "platform/dos_environment.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/host/process.h"
#include "platform/host/standby.h"
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/interpreter_io.h"
#include "platform/interpreter/program_lookup.h"
#include "platform/interpreter/type_ahead.h"
#include "platform/machine.h"

namespace platform::interpreter {

namespace message {
constexpr const char* BAD_COMMAND = "Bad command or file name";
constexpr const char* INVALID_DIRECTORY = "Invalid directory";
// One text, in two pieces for word searches.
constexpr const char* INVALID_DRIVE = "Invalid drive specifi" "cation";
constexpr const char* BATCH_FILE_MISSING = "Batch file missing";
constexpr const char* SYNTAX_ERROR = "Syntax error";
constexpr const char* PRESS_ANY_KEY = "Press any key to continue . . .";
constexpr const char* TERMINATE_BATCH = "Terminate batch job (Y/N)? ";
constexpr const char* LABEL_NOT_FOUND = "Label not found";
constexpr const char* ABORT_RETRY_FAIL = "Abort, Retry, Fail?";
constexpr const char* NOT_READY_READING = "Not ready reading drive ";
constexpr const char* WRITE_PROTECT_ERROR = "Write protect error writing drive ";
constexpr const char* FILE_CREATION_ERROR = "File creation error";
}  // namespace message

// COMSPEC as the interpreter sets it at boot when it is not set.
constexpr const char* DEFAULT_COMSPEC = "C:\\COMMAND.COM";

struct InterpreterOptions {
  // The program a COMSPEC command starts as the child interpreter.
  std::filesystem::path interpreterProgram;
  // The terminal state children run in (null: the terminal is left alone).
  const host::TerminalState* terminal = nullptr;
  // What TIME and DATE show and where PRN and LPT1 print; the host's clock
  // and the machine's printer when not given.
  Clock* clock = nullptr;
  Printer* printer = nullptr;
  // The terminal shows UTF-8; else ECHO and TYPE show each character by its
  // ASCII stand-in, as the screen does in such a locale.
  bool unicodeTerminal = true;
  // What is known of the terminal's modes around children (null: nothing).
  host::TerminalModes* terminalModes = nullptr;
};

enum class CriticalAnswer { ABORT, RETRY, FAIL };

class Interpreter {
 public:
  // Invariant: every reference outlives the interpreter.
  Interpreter(const Machine& machine, DosFiles& files, DosEnvironment& environment,
              const KeyboardBufferFile& keyboardBuffer, InterpreterIo& io,
              InterpreterOptions options);

  // Runs C:\AUTOEXEC.BAT when there is one.
  void boot();
  // Runs a command line as typed at the prompt, and the batch files it
  // starts to their end.
  void runLine(std::string_view line);
  // Shows the prompt (when echo is on), after an empty line when a command
  // ran since the last one.
  void showPrompt();
  bool exited() const { return exited_; }
  std::string prompt() const;
  const TypeAhead& typeAhead() const { return typeAhead_; }

  // What the internal commands work with.
  InterpreterIo& io() { return io_; }
  DosFiles& files() { return files_; }
  const DosFiles& files() const { return files_; }
  DosEnvironment& environment() { return environment_; }
  const Machine& machine() const { return machine_; }
  Clock& clock() { return *clock_; }
  Printer& printer() { return *printer_; }

  // Standard output of the command running: the terminal, or what a
  // redirection or a pipe takes.
  void write(std::string_view text);
  void writeLine(std::string_view text);
  // Text in the machine's own characters (ECHO, TYPE): on the terminal code
  // page 437 shows as its characters, elsewhere the bytes go as they are.
  void writeDosText(std::string_view bytes);
  // The same, then a line end.
  void writeDosLine(std::string_view bytes);
  // The interpreter's own messages go to the terminal, past redirections.
  void writeMessage(std::string_view line);
  // Standard input: a redirected input while it lasts, else a key from the
  // type-ahead buffer, else from the terminal. Nothing at the end.
  std::optional<std::uint8_t> readKey();
  // One line of standard input, without its line end.
  std::optional<std::string> readLine();
  // Whether standard output is the terminal (screenfuls for DIR /P).
  bool outputIsTerminal() const { return capture_ == nullptr; }

  bool echo() const { return echo_; }
  void setEcho(bool on);
  void clearScreen();
  // Runs a command line; a batch file it names returns here when done.
  void call(std::string_view line);
  // Runs the rest of a line (IF, FOR, LH) as its own command; a batch file it
  // names takes the running one's place.
  void runCommand(std::string_view line);
  void endBatchFiles();
  void exitInterpreter();
  // Shows a command after the prompt as a batch line shows, when echo is on.
  void echoCommand(std::string_view line);

  // Batch control: false when no batch file runs.
  bool inBatchFile() const { return !batchFiles_.empty(); }
  bool goTo(std::string_view label);
  void shiftParameters();
  // The exit status of the last program.
  int errorLevel() const { return errorLevel_; }
  // Whether an Abort ended the line being run.
  bool aborted() const { return aborted_; }

  // After Ctrl-C in a batch file: "Terminate batch job (Y/N)?", and Y ends
  // the batch files. showInterrupt: write the ^C first.
  void askTerminateBatch(bool showInterrupt);
  // Whether the failure is DOS's critical error: a drive not ready, a
  // write on a write-protected disk.
  bool isCriticalError(const DosError& error) const;
  // The critical error of a disk operation: asks until answered.
  CriticalAnswer askCriticalError(const DosError& error);

  private:
  struct BatchFile {
    std::string dosPath;
    std::vector<std::string> lines;
    std::size_t next = 0;
    std::vector<std::string> parameters;  // %0 onwards; SHIFT drops the first
  };

  void runBatchFiles();
  void runBatchLine(const std::string& line, const std::vector<std::string>& parameters);
  void runPipeline(std::string_view text);
  // Whether DOS knows nothing of the line's first word and the host shell
  // is to run it: a host executable's line, whole.
  bool goesToHostShell(const CommandLine& line) const;
  void execute(const CommandLine& line, bool calling);
  void executeOnce(const CommandLine& line, bool calling);
  void changeDrive(char letter);
  void startBatch(const FoundProgram& program, const CommandLine& line, bool calling);
  void runHostProgram(const FoundProgram& program, const CommandLine& line);
  void runChildInterpreter(const CommandLine& line);
  void runHostShell(const std::string& text);
  int runProcess(host::ProcessRequest request);
  // While a program of a batch file runs: starts the program marked for
  // standby ahead when a later line of the batch file names it.
  void startStandbyAhead(const host::ProcessRequest& running);
  std::filesystem::path currentHostDirectory() const;
  const std::vector<std::string>& programEnvironment() const;
  void startPromptLine();

  const Machine& machine_;
  DosFiles& files_;
  DosEnvironment& environment_;
  TypeAhead typeAhead_;
  InterpreterIo& io_;
  InterpreterOptions options_;
  std::unique_ptr<Clock> ownClock_;
  std::unique_ptr<Printer> ownPrinter_;
  Clock* clock_ = nullptr;
  Printer* printer_ = nullptr;

  std::vector<BatchFile> batchFiles_;  // the innermost last
  bool echo_ = true;
  bool echoAtPrompt_ = true;  // echo comes back to this when the batch files end
  bool lineGap_ = false;      // a command ran since the last prompt
  bool exited_ = false;
  bool aborted_ = false;
  int errorLevel_ = 0;
  // Invariant: while a redirection or pipe runs, these point at its buffers.
  std::string* capture_ = nullptr;          // standard output taken
  const std::string* input_ = nullptr;      // standard input given
  std::size_t inputRead_ = 0;
  // The program marked for standby that last ran (the menu shell), by the
  // word that names it, and the one waiting for its line, if any.
  struct StandbyCandidate {
    std::string word;
    std::filesystem::path program;
  };
  std::optional<StandbyCandidate> standbyCandidate_;
  std::optional<host::StandbyProgram> standby_;
  mutable std::vector<std::string> programEnvironment_;  // made on first use
};

}  // namespace platform::interpreter
