// What the interpreter runs for a command: an internal command, a drive
// change, a batch file, a program, or a host line, asking Abort, Retry,
// Fail when a drive is not ready.

#include <cctype>

#include "platform/host/environment_file.h"
#include "platform/host/host_command_shell.h"
#include "platform/host/host_executable.h"
#include "platform/interpreter/command_table.h"
#include "platform/interpreter/error_text.h"
#include "platform/interpreter/host_streams.h"
#include "platform/interpreter/interpreter.h"

namespace fs = std::filesystem;

namespace platform::interpreter {
namespace {

constexpr const char* HOST_SHELL = "/bin/sh";
constexpr char END_OF_FILE = 0x1A;

std::vector<std::string> splitLines(std::string text) {
  if (const auto end = text.find(END_OF_FILE); end != std::string::npos) text.erase(end);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool isDriveWord(const CommandLine& line) {
  return line.word.size() == 2 && line.word[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(line.word[0])) && trim(line.tail).empty();
}

}  // namespace

// A drive that is not ready asks Abort, Retry, Fail: Retry runs the
// command again, Abort also ends the batch files, Fail goes on.
void Interpreter::execute(const CommandLine& line, bool calling) {
  for (;;) {
    try {
      executeOnce(line, calling);
      return;
    } catch (const DosError& error) {
      if (!isCriticalError(error)) {
        writeLine(describeError(error));
        return;
      }
      const CriticalAnswer answer = askCriticalError(error);
      if (answer == CriticalAnswer::RETRY) continue;
      if (answer == CriticalAnswer::ABORT) {
        endBatchFiles();
        aborted_ = true;
      }
      return;
    }
  }
}

// What a quick command, a lookup or a batch file's start shows waits for
// what follows; an internal command that may take time or wait, and any
// program, first sends what is waiting.
void Interpreter::executeOnce(const CommandLine& line, bool calling) {
  io_.holdOutput();
  if (isDriveWord(line)) {
    changeDrive(line.word[0]);
    return;
  }
  if (auto internal = findInternalCommand(line)) {
    if (!internal->quick) io_.flush();
    internal->run(*this, internal->tail);
    return;
  }
  if (namesCommandInterpreter(line.word, environment_.get("COMSPEC").value_or(""))) {
    runChildInterpreter(line);
    return;
  }
  if (auto program = findProgram(files_, line.word, environment_.get("PATH").value_or(""))) {
    if (program->kind == ProgramKind::BAT) {
      startBatch(*program, line, calling);
    } else {
      runHostProgram(*program, line);
    }
    return;
  }
  runHostShell(line.text());
}

bool Interpreter::goesToHostShell(const CommandLine& line) const {
  if (isDriveWord(line) || findInternalCommand(line) ||
      namesCommandInterpreter(line.word, environment_.get("COMSPEC").value_or("")) ||
      findProgram(files_, line.word, environment_.get("PATH").value_or("")))
    return false;
  const auto words = splitArguments(line.text());
  return !words.empty() &&
         host::findHostExecutable(words.front(), currentHostDirectory(), host::hostEnvironment());
}

// One look at the drive when it is there; a drive that is not ready is the
// critical error.
void Interpreter::changeDrive(char letter) {
  try {
    files_.setCurrentDrive(letter);
  } catch (const DosError& error) {
    if (error.code() != err::PATH_NOT_FOUND) throw;
    writeMessage(message::INVALID_DRIVE);
  }
}

void Interpreter::startBatch(const FoundProgram& program, const CommandLine& line, bool calling) {
  BatchFile file;
  file.dosPath = program.dosPath;
  try {
    file.lines = splitLines(files_.readFile(program.dosPath));
  } catch (const DosError& error) {
    if (error.code() == err::FILE_NOT_FOUND) {
      writeMessage(message::BATCH_FILE_MISSING);
    } else {
      writeMessage("Cannot read batch file " + program.dosPath + ": " + describeError(error));
    }
    return;
  }
  file.parameters.push_back(line.word);
  for (auto& parameter : splitParameters(line.tail)) file.parameters.push_back(std::move(parameter));
  // Without CALL a batch file started from a batch file takes its place.
  if (!calling && !batchFiles_.empty()) batchFiles_.pop_back();
  batchFiles_.push_back(std::move(file));
}

fs::path Interpreter::currentHostDirectory() const {
  try {
    return files_.hostPath(files_.currentDirectory());
  } catch (const DosError&) {
    std::error_code ec;
    return fs::current_path(ec);
  }
}

// Built once: the host environment stays as we found it.
const std::vector<std::string>& Interpreter::programEnvironment() const {
  if (programEnvironment_.empty()) {
    auto environment = host::withVariable(host::hostEnvironment(), Machine::FOLDER_VARIABLE,
                                          machine_.folder().string());
    if (!options_.interpreterProgram.empty())
      environment = host::withVariable(std::move(environment),
                                       host::HostCommandShell::INTERPRETER_VARIABLE,
                                       options_.interpreterProgram.string());
    programEnvironment_ = std::move(environment);
  }
  return programEnvironment_;
}

// A program's standard streams follow the redirection it runs in; its exit
// status is the errorlevel.
int Interpreter::runProcess(host::ProcessRequest request) {
  std::optional<std::string_view> input;
  if (input_) input = std::string_view(*input_).substr(std::min(inputRead_, input_->size()));
  const HostStreams streams(input, capture_ != nullptr);
  request.inputFd = streams.inputFd();
  request.outputFd = streams.outputFd();
  request.terminalModes = options_.terminalModes;
  io_.flush();
  int status = 0;
  if (standby_ && standby_->serves(request)) {
    status = standby_->run(request);
    standby_.reset();
  } else {
    // The program waiting for this line cannot serve it: it goes.
    if (standby_ && standby_->program() == request.program) standby_.reset();
    request.started = [this, &request] { startStandbyAhead(request); };
    status = host::runProcess(request);
  }
  if (input_) inputRead_ = input_->size();
  if (capture_) capture_->append(streams.output());
  errorLevel_ = status & 0xFF;
  return status;
}

namespace {

// The name a program goes by in batch lines: its file name without the
// extension, in capitals.
std::string wordOf(std::string_view name) {
  if (const auto slash = name.find_last_of("\\/:"); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return upper(name);
}

}  // namespace

void Interpreter::startStandbyAhead(const host::ProcessRequest& running) {
  if (standbyCandidate_ && standbyCandidate_->program == running.program) return;
  if (host::carriesStandbyMark(running.program)) {
    standbyCandidate_ = StandbyCandidate{wordOf(running.program.filename().string()), running.program};
    return;
  }
  if (standby_ || !standbyCandidate_ || batchFiles_.empty() || running.terminal != options_.terminal ||
      running.inputFd >= 0 || running.outputFd >= 0)
    return;
  const BatchFile& file = batchFiles_.back();
  for (std::size_t i = file.next; i < file.lines.size(); ++i) {
    const CommandLine later = parseCommandLine(file.lines[i]);
    if (later.word.empty() || wordOf(later.word) != standbyCandidate_->word) continue;
    if (later.tail.find('%') != std::string::npos) return;  // its arguments are not known yet
    if (auto standby = host::StandbyProgram::start({standbyCandidate_->program, splitArguments(later.tail),
                                                    {}, programEnvironment(), options_.terminal, false}))
      standby_.emplace(std::move(*standby));
    return;
  }
}

void Interpreter::runHostProgram(const FoundProgram& program, const CommandLine& line) {
  const fs::path host =
      program.hostFile.empty() ? files_.hostPath(program.dosPath) : program.hostFile;
  const std::string name = upper(program.dosPath.substr(program.dosPath.rfind('\\') + 1));
  // A file that is no executable fails to start, with the same message.
  host::writeEnvironmentFile(machine_.folder(), environment_);
  try {
    // Found in the current directory, it lies in the folder the child starts in.
    runProcess({host, splitArguments(line.tail),
                program.inCurrentDirectory ? host.parent_path() : currentHostDirectory(),
                programEnvironment(), options_.terminal, false});
  } catch (const DosError&) {
    writeMessage("Cannot execute " + name);
  }
}

void Interpreter::runChildInterpreter(const CommandLine& line) {
  if (options_.interpreterProgram.empty()) {
    writeMessage(message::BAD_COMMAND);
    return;
  }
  std::vector<std::string> arguments{"--child"};
  const std::string tail = trim(line.tail);
  if (tail.size() >= 2 && tail[0] == '/' && std::toupper(static_cast<unsigned char>(tail[1])) == 'C') {
    arguments.emplace_back("/C");
    arguments.push_back(trim(tail.substr(2)));
  }
  host::writeEnvironmentFile(machine_.folder(), environment_);
  try {
    runProcess({options_.interpreterProgram, std::move(arguments), currentHostDirectory(),
                programEnvironment(), options_.terminal, false});
  } catch (const DosError&) {
    writeMessage(message::BAD_COMMAND);
  }
}

// A line whose first word names a host executable goes to the host shell,
// whole, so a menu entry can start any host program; anything else DOS did
// not find is a bad command, as on DOS: no shell builtin, no line the host
// shell would take apart.
void Interpreter::runHostShell(const std::string& text) {
  const fs::path directory = currentHostDirectory();
  const auto environment = host::hostEnvironment();
  const auto words = splitArguments(text);
  if (words.empty()) return;
  if (!host::findHostExecutable(words.front(), directory, environment)) {
    writeMessage(message::BAD_COMMAND);
    return;
  }
  try {
    runProcess({HOST_SHELL, {"-c", text}, directory, environment, options_.terminal, false});
  } catch (const DosError&) {
    writeMessage(message::BAD_COMMAND);
  }
}

}  // namespace platform::interpreter
