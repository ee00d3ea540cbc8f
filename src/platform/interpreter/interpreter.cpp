#include "platform/interpreter/interpreter.h"

#include <unistd.h>

#include <cctype>

#include "platform/dos_error.h"
#include "platform/host/environment_file.h"
#include "platform/host/host_command_shell.h"
#include "platform/interpreter/command_table.h"

namespace fs = std::filesystem;

namespace platform::interpreter {
namespace {

constexpr const char* AUTOEXEC = "C:\\AUTOEXEC.BAT";
constexpr const char* DEFAULT_PROMPT = "$P$G";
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

// What the host shell looks up first: a plain command word, not an
// assignment, a redirection or a shell keyword with punctuation.
bool isPlainHostWord(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '.' && c != '_' && c != '-' && c != '/' && c != '+') return false;
  }
  return true;
}

std::string describe(const DosError& error) {
  switch (error.code()) {
    case err::FILE_NOT_FOUND: return "File not found";
    case err::PATH_NOT_FOUND: return "Path not found";
    case err::PERMISSION_DENIED: return "Access denied";
    case err::PATH_FILE_ACCESS_ERROR: return "Access denied";
    case err::DISK_NOT_READY: return "Drive not ready";
    case err::BAD_FILE_NAME: return "Invalid file name";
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
  execute(line, false);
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

void Interpreter::writeLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  io_.write(line);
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
  if (auto key = typeAhead_.takeKey()) return key;
  return io_.readKey();
}

void Interpreter::call(std::string_view text) {
  const CommandLine line = parseCommandLine(text);
  if (line.word.empty()) return;
  execute(line, true);
}

void Interpreter::endBatchFiles() {
  batchFiles_.clear();
  echo_ = echoAtPrompt_;
}

void Interpreter::exitInterpreter() {
  endBatchFiles();
  exited_ = true;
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
  if (echo_ && !line.silent) {
    startPromptLine();
    io_.write(prompt() + line.text() + "\n");
  }
  lineGap_ = true;
  if (line.word.empty() && trim(line.tail).empty()) return;
  execute(line, false);
}

void Interpreter::execute(const CommandLine& line, bool calling) {
  try {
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
  } catch (const DosError& error) {
    writeLine(describe(error));
  }
}

void Interpreter::changeDrive(char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (!files_.driveExists(letter)) {
    writeLine(message::INVALID_DRIVE);
    return;
  }
  try {
    files_.setCurrentDrive(letter);
  } catch (const DosError&) {
    writeLine(std::string("Not ready reading drive ") + letter);
  }
}

void Interpreter::startBatch(const FoundProgram& program, const CommandLine& line, bool calling) {
  BatchFile file;
  file.dosPath = program.dosPath;
  try {
    file.lines = splitLines(files_.readFile(program.dosPath));
  } catch (const DosError& error) {
    if (error.code() == err::FILE_NOT_FOUND) {
      writeLine(message::BATCH_FILE_MISSING);
    } else {
      writeLine("Cannot read batch file " + program.dosPath + ": " + describe(error));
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

void Interpreter::runHostProgram(const FoundProgram& program, const CommandLine& line) {
  const fs::path host = files_.hostPath(program.dosPath);
  const std::string name = upper(program.dosPath.substr(program.dosPath.rfind('\\') + 1));
  if (::access(host.c_str(), X_OK) != 0) {
    writeLine("Cannot execute " + name);
    return;
  }
  host::writeEnvironmentFile(machine_.folder(), environment_);
  try {
    host::runProcess({host, splitArguments(line.tail), currentHostDirectory(),
                      programEnvironment(), options_.terminal, false});
  } catch (const DosError&) {
    writeLine("Cannot execute " + name);
  }
}

void Interpreter::runChildInterpreter(const CommandLine& line) {
  if (options_.interpreterProgram.empty()) {
    writeLine(message::BAD_COMMAND);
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
    host::runProcess({options_.interpreterProgram, std::move(arguments), currentHostDirectory(),
                      programEnvironment(), options_.terminal, false});
  } catch (const DosError&) {
    writeLine(message::BAD_COMMAND);
  }
}

// A word the machine does not know goes to the host shell, whole line, so a
// menu entry can start any host program; one the host shell does not know
// either is a bad command here too.
void Interpreter::runHostShell(const std::string& text) {
  const fs::path directory = currentHostDirectory();
  const auto environment = host::hostEnvironment();
  const auto words = splitArguments(text);
  if (words.empty()) return;
  if (isPlainHostWord(words.front()) &&
      !host::hostCommandExists(words.front(), directory, environment)) {
    writeLine(message::BAD_COMMAND);
    return;
  }
  try {
    host::runShellLine(text, directory, environment, options_.terminal);
  } catch (const DosError&) {
    writeLine(message::BAD_COMMAND);
  }
}

}  // namespace platform::interpreter
