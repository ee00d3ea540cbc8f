#include "platform/interpreter/interpreter.h"

#include <unistd.h>

#include <cctype>

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/host/environment_file.h"
#include "platform/host/host_command_shell.h"
#include "platform/host/host_devices.h"
#include "platform/host/host_executable.h"
#include "platform/interpreter/command_table.h"
#include "platform/interpreter/dos_device.h"
#include "platform/interpreter/host_streams.h"
#include "platform/interpreter/redirection.h"

namespace fs = std::filesystem;

namespace platform::interpreter {
namespace {

constexpr const char* AUTOEXEC = "C:\\AUTOEXEC.BAT";
constexpr const char* DEFAULT_PROMPT = "$P$G";
constexpr char END_OF_FILE = 0x1A;
constexpr const char* HOST_SHELL = "/bin/sh";
constexpr std::size_t LABEL_LENGTH = 8;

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

// A label as DOS compares it: upper case, its first word, eight characters.
std::string labelName(std::string_view text) {
  std::string name = trim(text);
  while (!name.empty() && name.front() == ':') name.erase(0, 1);
  const auto end = name.find_first_of(" \t");
  if (end != std::string::npos) name.erase(end);
  if (name.size() > LABEL_LENGTH) name.erase(LABEL_LENGTH);
  return upper(name);
}

// Bytes of code page 437 as the terminal shows them; control characters
// (line ends, tabs, escape sequences) pass as they are.
std::string shownOnTerminal(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 128) {
      out += c;
    } else {
      cp437::appendUtf8(out, cp437::toUnicode(byte));
    }
  }
  return out;
}

char driveOf(const std::string& name, char current) {
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    return static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return current;
}

// Points the interpreter's standard streams at a stage's buffers for as
// long as it runs.
template <typename T>
class Restored {
 public:
  Restored(T& place, T value) : place_(place), saved_(place) { place_ = value; }
  ~Restored() { place_ = saved_; }
  Restored(const Restored&) = delete;
  Restored& operator=(const Restored&) = delete;

 private:
  T& place_;
  T saved_;
};

std::string describe(const DosError& error) {
  switch (error.code()) {
    case err::FILE_NOT_FOUND: return "File not found";
    case err::PATH_NOT_FOUND: return "Path not found";
    case err::PERMISSION_DENIED: return "Access denied";
    case err::PATH_FILE_ACCESS_ERROR: return "Access denied";
    case err::DISK_NOT_READY: return "Drive not ready";
    case err::BAD_FILE_NAME: return "Invalid file name";
    case err::PRINTER_NOT_READY: return "Printer not ready";
    default: return "Error " + std::to_string(error.code());
  }
}

}  // namespace

Interpreter::Interpreter(const Machine& machine, DosFiles& files, DosEnvironment& environment,
                         const KeyboardBufferFile& keyboardBuffer, InterpreterIo& io,
                         InterpreterOptions options)
    : machine_(machine),
      files_(files),
      environment_(environment),
      typeAhead_(keyboardBuffer),
      io_(io),
      options_(std::move(options)) {
  if (!environment_.get("COMSPEC")) environment_.set("COMSPEC", DEFAULT_COMSPEC);
  clock_ = options_.clock;
  if (!clock_) {
    ownClock_ = std::make_unique<host::HostClock>();
    clock_ = ownClock_.get();
  }
  printer_ = options_.printer;
  if (!printer_) {
    ownPrinter_ = std::make_unique<host::HostPrinter>(machine_);
    printer_ = ownPrinter_.get();
  }
}

void Interpreter::boot() {
  if (!files_.fileExists(AUTOEXEC)) return;
  CommandLine line;
  line.word = AUTOEXEC;
  startBatch({AUTOEXEC, ProgramKind::BAT}, line, true);
  runBatchFiles();
}

void Interpreter::runLine(std::string_view text) {
  if (exited_) return;
  const CommandLine line = parseCommandLine(text);
  if (line.word.empty() && trim(line.tail).empty()) return;
  lineGap_ = true;
  aborted_ = false;
  runPipeline(text);
  runBatchFiles();
}

void Interpreter::showPrompt() {
  if (!echo_) return;
  startPromptLine();
  io_.write(prompt());
}

void Interpreter::startPromptLine() {
  if (lineGap_) io_.write("\n");
  lineGap_ = false;
}

std::string Interpreter::prompt() const {
  const std::string form = environment_.get("PROMPT").value_or(DEFAULT_PROMPT);
  std::string out;
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (form[i] != '$' || i + 1 >= form.size()) {
      out += form[i];
      continue;
    }
    switch (std::toupper(static_cast<unsigned char>(form[++i]))) {
      case 'P': out += files_.currentDirectory(); break;
      case 'N': out += files_.currentDrive(); break;
      case 'G': out += '>'; break;
      case 'L': out += '<'; break;
      case 'B': out += '|'; break;
      case 'Q': out += '='; break;
      case '$': out += '$'; break;
      case '_': out += '\n'; break;
      case 'E': out += '\x1b'; break;
      default: break;
    }
  }
  return out;
}

void Interpreter::write(std::string_view text) {
  if (capture_) {
    // Lines that leave the terminal end in CR LF, as DOS writes them.
    for (char c : text) {
      if (c == '\n' && (capture_->empty() || capture_->back() != '\r')) *capture_ += '\r';
      *capture_ += c;
    }
  } else {
    io_.write(text);
  }
}

void Interpreter::writeLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  write(line);
}

void Interpreter::writeDosText(std::string_view bytes) {
  if (capture_) {
    capture_->append(bytes);
  } else {
    io_.write(shownOnTerminal(bytes));
  }
}

void Interpreter::writeMessage(std::string_view line) {
  std::string text(line);
  text += '\n';
  io_.write(text);
}

void Interpreter::setEcho(bool on) {
  echo_ = on;
  if (batchFiles_.empty()) echoAtPrompt_ = on;
}

void Interpreter::clearScreen() {
  io_.clearScreen();
  lineGap_ = false;
}

std::optional<std::uint8_t> Interpreter::readKey() {
  if (input_) {
    if (inputRead_ >= input_->size()) return std::nullopt;
    return static_cast<std::uint8_t>((*input_)[inputRead_++]);
  }
  if (auto key = typeAhead_.takeKey()) return key;
  return io_.readKey();
}

std::optional<std::string> Interpreter::readLine() {
  if (input_) {
    if (inputRead_ >= input_->size()) return std::nullopt;
    auto end = input_->find('\n', inputRead_);
    if (end == std::string::npos) end = input_->size();
    std::string line = input_->substr(inputRead_, end - inputRead_);
    inputRead_ = std::min(end + 1, input_->size());
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  std::string typed;
  if (auto waiting = typeAhead_.takeLine()) {
    io_.write(waiting->text + (waiting->complete ? "\n" : ""));
    if (waiting->complete) return waiting->text;
    typed = waiting->text;  // the rest comes from the terminal
  }
  const LineInput input = io_.readLine();
  if (input.kind == LineInput::Kind::END) return typed.empty() ? std::nullopt : std::optional(typed);
  return typed + input.text;
}

void Interpreter::call(std::string_view text) {
  const CommandLine line = parseCommandLine(text);
  if (line.word.empty()) return;
  execute(line, true);
}

void Interpreter::runCommand(std::string_view text) {
  const CommandLine line = parseCommandLine(text);
  if (line.word.empty() && trim(line.tail).empty()) return;
  execute(line, false);
}

void Interpreter::echoCommand(std::string_view line) {
  if (!echo_) return;
  startPromptLine();
  io_.write(prompt() + std::string(line) + "\n");
  lineGap_ = true;
}

void Interpreter::endBatchFiles() {
  batchFiles_.clear();
  echo_ = echoAtPrompt_;
}

void Interpreter::exitInterpreter() {
  endBatchFiles();
  exited_ = true;
}

bool Interpreter::goTo(std::string_view label) {
  if (batchFiles_.empty()) return true;
  const std::string wanted = labelName(label);
  BatchFile& file = batchFiles_.back();
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const std::string line = trim(file.lines[i]);
    if (line.empty() || line.front() != ':') continue;
    if (labelName(line) == wanted && !wanted.empty()) {
      file.next = i + 1;
      return true;
    }
  }
  writeMessage(message::LABEL_NOT_FOUND);
  batchFiles_.pop_back();
  if (batchFiles_.empty()) echo_ = echoAtPrompt_;
  return false;
}

void Interpreter::shiftParameters() {
  if (batchFiles_.empty()) return;
  auto& parameters = batchFiles_.back().parameters;
  if (!parameters.empty()) parameters.erase(parameters.begin());
}

void Interpreter::askTerminateBatch(bool showInterrupt) {
  write(showInterrupt ? "^C\n" : "\n");
  for (;;) {
    write(message::TERMINATE_BATCH);
    const auto answer = readKey();
    if (!answer) {
      write("\n");
      return;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*answer)));
    if (letter == 'Y' || letter == 'N') {
      write(std::string(1, letter) + "\n");
      if (letter == 'Y') endBatchFiles();
      return;
    }
    write("\n");
  }
}

CriticalAnswer Interpreter::askCriticalError(const DosError& error) {
  io_.write(std::string(message::NOT_READY_READING) +
            driveOf(error.fileName(), files_.currentDrive()) + "\n");
  for (;;) {
    io_.write(message::ABORT_RETRY_FAIL);
    // The answer comes from the keyboard, never from a redirected input.
    auto key = typeAhead_.takeKey();
    if (!key) key = io_.readKey();
    if (!key) {
      io_.write("\n");
      return CriticalAnswer::FAIL;
    }
    const char typed = static_cast<char>(*key);
    switch (std::toupper(static_cast<unsigned char>(typed))) {
      case 'A': io_.write(std::string(1, typed) + "\n"); return CriticalAnswer::ABORT;
      case 'R': io_.write(std::string(1, typed) + "\n"); return CriticalAnswer::RETRY;
      case 'F': io_.write(std::string(1, typed) + "\n"); return CriticalAnswer::FAIL;
      default: io_.write("\n"); break;
    }
  }
}

// One batch line at a time from the innermost file; a file that chains to
// another is replaced by it, so the files in progress never pile up.
void Interpreter::runBatchFiles() {
  while (!batchFiles_.empty() && !exited_) {
    BatchFile& file = batchFiles_.back();
    if (file.next >= file.lines.size()) {
      batchFiles_.pop_back();
      if (batchFiles_.empty()) echo_ = echoAtPrompt_;
      continue;
    }
    // Ctrl-C between lines asks, as DOS does; programs take their own.
    if (io_.takeInterrupt()) {
      askTerminateBatch(false);  // the terminal showed the ^C itself
      continue;
    }
    const std::string line = file.lines[file.next++];
    const std::vector<std::string> parameters = file.parameters;
    runBatchLine(line, parameters);
  }
}

void Interpreter::runBatchLine(const std::string& text,
                               const std::vector<std::string>& parameters) {
  const std::string expanded = expandVariables(text, environment_, parameters);
  const std::string shown = trim(expanded);
  if (shown.empty() || shown.front() == ':') return;
  const CommandLine line = parseCommandLine(expanded);
  if (!line.silent) echoCommand(line.text());
  lineGap_ = true;
  if (line.word.empty() && trim(line.tail).empty()) return;
  aborted_ = false;
  runPipeline(expanded);
}

// Each stage runs with its input from a file, a device or the stage
// before, and its output taken for the next stage or the file it names.
void Interpreter::runPipeline(std::string_view text) {
  // A host line keeps its redirections, pipes and quotes for the host shell.
  if (!hasRedirection(text) || goesToHostShell(parseCommandLine(text))) {
    execute(parseCommandLine(text), false);
    return;
  }
  const auto stages = parsePipeline(text);
  if (!stages) {
    writeMessage(message::SYNTAX_ERROR);
    return;
  }
  std::optional<std::string> carried;
  for (std::size_t i = 0; i < stages->size() && !aborted_ && !exited_; ++i) {
    const PipelineStage& stage = (*stages)[i];
    const bool last = i + 1 == stages->size();
    std::optional<std::string> input = std::move(carried);
    carried.reset();
    if (!stage.input.empty()) {
      const auto device = deviceNamed(stage.input);
      if (device == DosDevice::CON) {
        input.reset();
      } else if (device) {
        input = std::string();
      } else {
        try {
          input = files_.readFile(stage.input);
        } catch (const DosError&) {
          writeMessage(describe(DosError(err::FILE_NOT_FOUND)));
          return;
        }
      }
    }
    const auto outputDevice = stage.output.empty() ? std::nullopt : deviceNamed(stage.output);
    const bool capture = !last || (!stage.output.empty() && outputDevice != DosDevice::CON);
    std::string captured;
    {
      const Restored<std::string*> output(capture_, capture ? &captured : capture_);
      const Restored<const std::string*> in(input_, input ? &*input : input_);
      const Restored<std::size_t> read(inputRead_, input ? 0 : inputRead_);
      const CommandLine line = parseCommandLine(stage.command);
      if (!line.word.empty() || !trim(line.tail).empty()) execute(line, false);
    }
    if (!last) {
      carried = std::move(captured);
      continue;
    }
    if (!capture) continue;
    try {
      if (outputDevice == DosDevice::PRN) {
        printer_->write(captured);
      } else if (!outputDevice) {
        for (;;) {
          try {
            if (stage.append) {
              files_.appendFile(stage.output, captured);
            } else {
              files_.writeFile(stage.output, captured);
            }
            break;
          } catch (const DosError& error) {
            if (error.code() != err::DISK_NOT_READY) throw;
            const CriticalAnswer answer = askCriticalError(error);
            if (answer == CriticalAnswer::RETRY) continue;
            if (answer == CriticalAnswer::ABORT) {
              endBatchFiles();
              aborted_ = true;
            }
            break;
          }
        }
      }
    } catch (const DosError& error) {
      writeMessage(error.code() == err::PRINTER_NOT_READY ? describe(error)
                                                          : message::FILE_CREATION_ERROR);
    }
  }
}

// A drive that is not ready asks Abort, Retry, Fail: Retry runs the
// command again, Abort also ends the batch files, Fail goes on.
void Interpreter::execute(const CommandLine& line, bool calling) {
  for (;;) {
    try {
      executeOnce(line, calling);
      return;
    } catch (const DosError& error) {
      if (error.code() != err::DISK_NOT_READY) {
        writeLine(describe(error));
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

void Interpreter::executeOnce(const CommandLine& line, bool calling) {
  if (isDriveWord(line)) {
    changeDrive(line.word[0]);
    return;
  }
  if (auto internal = findInternalCommand(line)) {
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

void Interpreter::changeDrive(char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (!files_.driveExists(letter)) {
    writeMessage(message::INVALID_DRIVE);
    return;
  }
  files_.setCurrentDrive(letter);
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
      writeMessage("Cannot read batch file " + program.dosPath + ": " + describe(error));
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

std::vector<std::string> Interpreter::programEnvironment() const {
  auto environment = host::withVariable(host::hostEnvironment(), Machine::FOLDER_VARIABLE,
                                        machine_.folder().string());
  if (!options_.interpreterProgram.empty())
    environment = host::withVariable(std::move(environment),
                                     host::HostCommandShell::INTERPRETER_VARIABLE,
                                     options_.interpreterProgram.string());
  return environment;
}

// A program's standard streams follow the redirection it runs in; its exit
// status is the errorlevel.
int Interpreter::runProcess(host::ProcessRequest request) {
  std::optional<std::string_view> input;
  if (input_) input = std::string_view(*input_).substr(std::min(inputRead_, input_->size()));
  const HostStreams streams(input, capture_ != nullptr);
  request.inputFd = streams.inputFd();
  request.outputFd = streams.outputFd();
  const int status = host::runProcess(request);
  if (input_) inputRead_ = input_->size();
  if (capture_) capture_->append(streams.output());
  errorLevel_ = status & 0xFF;
  return status;
}

void Interpreter::runHostProgram(const FoundProgram& program, const CommandLine& line) {
  const fs::path host = files_.hostPath(program.dosPath);
  const std::string name = upper(program.dosPath.substr(program.dosPath.rfind('\\') + 1));
  if (::access(host.c_str(), X_OK) != 0) {
    writeMessage("Cannot execute " + name);
    return;
  }
  host::writeEnvironmentFile(machine_.folder(), environment_);
  try {
    runProcess({host, splitArguments(line.tail), currentHostDirectory(), programEnvironment(),
                options_.terminal, false});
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
