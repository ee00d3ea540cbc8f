// The machine's command interpreter: runs command lines and batch files
// with the DOS behaviour of ECHO, the prompt, CALL and chaining, looks
// programs up along the DOS PATH and starts them on the host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios.h"
#include "platform/dos_environment.h"
#include "platform/dos_files.h"
#include "platform/host/process.h"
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
}  // namespace message

// COMSPEC as the interpreter sets it at boot when it is not set.
constexpr const char* DEFAULT_COMSPEC = "C:\\COMMAND.COM";

struct InterpreterOptions {
  // The program a COMSPEC command starts as the child interpreter.
  std::filesystem::path interpreterProgram;
  // The terminal state children run in (null: the terminal is left alone).
  const host::TerminalState* terminal = nullptr;
};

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
  DosEnvironment& environment() { return environment_; }
  void writeLine(std::string_view text);
  bool echo() const { return echo_; }
  void setEcho(bool on);
  void clearScreen();
  // A key from the type-ahead buffer, else from the terminal.
  std::optional<std::uint8_t> readKey();
  // Runs a command line; a batch file it names returns here when done.
  void call(std::string_view line);
  void endBatchFiles();
  void exitInterpreter();

 private:
  struct BatchFile {
    std::string dosPath;
    std::vector<std::string> lines;
    std::size_t next = 0;
    std::vector<std::string> parameters;  // %0 to %9
  };

  void runBatchFiles();
  void runBatchLine(const std::string& line, const std::vector<std::string>& parameters);
  void execute(const CommandLine& line, bool calling);
  void changeDrive(char letter);
  void startBatch(const FoundProgram& program, const CommandLine& line, bool calling);
  void runHostProgram(const FoundProgram& program, const CommandLine& line);
  void runChildInterpreter(const CommandLine& line);
  void runHostShell(const std::string& text);
  std::filesystem::path currentHostDirectory() const;
  std::vector<std::string> programEnvironment() const;
  void startPromptLine();

  const Machine& machine_;
  DosFiles& files_;
  DosEnvironment& environment_;
  TypeAhead typeAhead_;
  InterpreterIo& io_;
  InterpreterOptions options_;

  std::vector<BatchFile> batchFiles_;  // the innermost last
  bool echo_ = true;
  bool echoAtPrompt_ = true;  // echo comes back to this when the batch files end
  bool lineGap_ = false;      // a command ran since the last prompt
  bool exited_ = false;
};

}  // namespace platform::interpreter
