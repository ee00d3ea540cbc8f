/*
 * Command lines enter through runLine(), which hands them to runPipeline() and then lets
 * runBatchFiles() work through the stack in batchFiles_ until it is empty or the interpreter
 * exits. Batch lines take the same path after their variables are expanded. Commands call back
 * into this class while they run: their output goes to capture_ or the terminal, their input comes
 * from input_ or the keyboard, and they may change the stack, the echo state and the exit flag
 * under the running loop. The loop therefore looks at that state afresh for each line.
 */
#include "platform/interpreter/interpreter.h"

#include <cctype>

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/host/host_devices.h"
#include "platform/host/narrow_glyph.h"
#include "platform/interpreter/command_table.h"

namespace platform::interpreter {
namespace {

constexpr const char* AUTOEXEC = "C:\\AUTOEXEC.BAT";
constexpr const char* DEFAULT_PROMPT = "$P$G";
constexpr std::size_t LABEL_LENGTH = 8;

// A label as DOS compares it: upper case, its first word, eight characters.
std::string labelName(std::string_view text) {
  std::string name = trim(text);
  while (!name.empty() && name.front() == ':') name.erase(0, 1);
  // A space right after the colon leaves an empty name here, which goTo() does not accept as a
  // match.
  const auto end = name.find_first_of(" \t");
  if (end != std::string::npos) name.erase(end);
  // LONGLABEL1 and LONGLABEL2 both become LONGLABE, so goTo() takes whichever stands first in the
  // file.
  if (name.size() > LABEL_LENGTH) name.erase(LABEL_LENGTH);
  return upper(name);
}

// Bytes of code page 437 as the terminal shows them; control characters
// (line ends, tabs, escape sequences) pass as they are.
std::string shownOnTerminal(std::string_view bytes, bool unicodeTerminal) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 128) {
      out += c;
    } else if (unicodeTerminal) {
      cp437::appendUtf8(out, cp437::toUnicode(byte));
    } else {
      out += host::narrowGlyph(byte).ascii;
    }
  }
  return out;
}

char driveOf(const std::string& name, char current) {
  // A drive letter in the name wins and is put in upper case, so b:\x.txt gives B; a name without
  // one belongs to the current drive.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    return static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return current;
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
  // From here on clock_ and printer_ are not null, which clock() and printer() rely on. The own
  // objects exist only to back these defaults.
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
  startBatch({AUTOEXEC, ProgramKind::BAT, {}, false}, line, true);
  runBatchFiles();
}

void Interpreter::runLine(std::string_view text) {
  if (exited_) return;
  const CommandLine line = parseCommandLine(text);
  // A blank line stops before lineGap_ is set, so the next prompt follows without an empty line
  // between.
  if (line.word.empty() && trim(line.tail).empty()) return;
  lineGap_ = true;
  // An Abort left over from an earlier line would keep runPipeline() from running its first stage.
  aborted_ = false;
  runPipeline(text);
  // Batch files still in progress run after the pipeline has put the standard streams back.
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
    // A $ at the very end has no code after it and is shown as itself. With drive C, $n$g gives
    // C>, and an unknown code vanishes together with its $.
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
      // The last captured character is checked even when an earlier call wrote it, so a CR and LF
      // sent apart stay one line end: A LF becomes A CR LF, and A CR LF stays as it is.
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
    // These bytes go out unchanged, without the CR that write() puts before a lone LF.
    capture_->append(bytes);
  } else {
    io_.write(shownOnTerminal(bytes, options_.unicodeTerminal));
  }
}

void Interpreter::writeDosLine(std::string_view bytes) {
  if (capture_) {
    writeDosText(bytes);
    writeLine("");
    return;
  }
  // One write for the line and its end.
  std::string shown = shownOnTerminal(bytes, options_.unicodeTerminal);
  shown += '\n';
  io_.write(shown);
}

void Interpreter::writeMessage(std::string_view line) {
  std::string text(line);
  text += '\n';
  io_.write(text);
}

void Interpreter::setEcho(bool on) {
  echo_ = on;
  // Only a change made outside batch files lasts; one made inside is undone when the outermost
  // file ends.
  if (batchFiles_.empty()) echoAtPrompt_ = on;
}

void Interpreter::clearScreen() {
  io_.clearScreen();
  lineGap_ = false;
}

std::optional<std::uint8_t> Interpreter::readKey() {
  if (input_) {
    // A used-up redirected input means the end, not a turn to the keyboard. readLine() shares this
    // position, so keys and lines can be read in turn.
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
    // With A CR LF B the first call returns A and moves to 3; the second finds no LF, returns B
    // and stops at 4, the size, where the next call reports the end.
    inputRead_ = std::min(end + 1, input_->size());
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  std::string typed;
  if (auto waiting = typeAhead_.takeLine()) {
    if (waiting->complete) {
      // The terminal has not seen these keys typed, so the line is shown here.
      io_.write(waiting->text + "\n");
      return waiting->text;
    }
    typed = waiting->text;  // the rest comes from the terminal
  }
  const LineInput input = io_.readLine(typed);
  if (input.kind == LineInput::Kind::END) return typed.empty() ? std::nullopt : std::optional(typed);
  return input.text;
}

void Interpreter::call(std::string_view text) {
  const CommandLine line = parseCommandLine(text);
  if (line.word.empty()) return;
  // This bypasses runPipeline(), so the command keeps the standard streams of the one that called
  // it.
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
  // Echo returns to its setting at the prompt, since the loop in runBatchFiles() will find the
  // stack empty and not restore it.
  echo_ = echoAtPrompt_;
  standby_.reset();
}

void Interpreter::exitInterpreter() {
  endBatchFiles();
  exited_ = true;
}

bool Interpreter::goTo(std::string_view label) {
  if (batchFiles_.empty()) return true;
  const std::string wanted = labelName(label);
  BatchFile& file = batchFiles_.back();
  // The search starts at the top of the file, so a jump can go backwards and the first of two
  // equal labels wins.
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const std::string line = trim(file.lines[i]);
    if (line.empty() || line.front() != ':') continue;
    if (labelName(line) == wanted && !wanted.empty()) {
      // runBatchFiles() has already moved past the GOTO line before running it, so this position
      // stands.
      file.next = i + 1;
      return true;
    }
  }
  writeMessage(message::LABEL_NOT_FOUND);
  // Only the innermost file ends; a file that called it goes on with its next line.
  batchFiles_.pop_back();
  if (batchFiles_.empty()) echo_ = echoAtPrompt_;
  return false;
}

void Interpreter::shiftParameters() {
  if (batchFiles_.empty()) return;
  auto& parameters = batchFiles_.back().parameters;
  // With parameters X, A, B the list becomes A, B, so %0 is now A and %1 is B. The line being run
  // was expanded earlier and does not change.
  if (!parameters.empty()) parameters.erase(parameters.begin());
}

void Interpreter::askTerminateBatch(bool showInterrupt) {
  write(showInterrupt ? "^C\n" : "\n");
  for (;;) {
    write(message::TERMINATE_BATCH);
    const auto answer = readKey();
    // The end of input counts as No, since asking again could get no answer.
    if (!answer) {
      write("\n");
      return;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*answer)));
    if (letter == 'Y' || letter == 'N') {
      write(std::string(1, letter) + "\n");
      // Yes ends the whole stack, callers included.
      if (letter == 'Y') endBatchFiles();
      return;
    }
    write("\n");
  }
}

bool Interpreter::isCriticalError(const DosError& error) const {
  if (error.code() == err::DISK_NOT_READY) return true;
  if (error.code() != err::PERMISSION_DENIED) return false;
  const char drive = driveOf(error.fileName(), files_.currentDrive());
  // A denied write on a drive not listed here is an ordinary failure, left to the command to
  // report.
  return machine_.hardware().writeProtected.find(drive) != std::string::npos;
}

CriticalAnswer Interpreter::askCriticalError(const DosError& error) {
  // Callers check isCriticalError() first: a code other than DISK_NOT_READY is reported as write
  // protection.
  const char* what = error.code() == err::DISK_NOT_READY ? message::NOT_READY_READING
                                                         : message::WRITE_PROTECT_ERROR;
  io_.write(what + std::string(1, driveOf(error.fileName(), files_.currentDrive())) + "\n");
  for (;;) {
    io_.write(message::ABORT_RETRY_FAIL);
    // The answer comes from the keyboard, never from a redirected input.
    auto key = typeAhead_.takeKey();
    if (!key) key = io_.readKey();
    // Without a keyboard the question would repeat for ever, so the operation fails.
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
      askTerminateBatch(true);  // the terminal does not echo it
      // The line has not been taken yet, so after a No it runs next and none is skipped.
      continue;
    }
    // Line and parameters are copied because the command may end, replace or add batch files,
    // which would leave the reference to this file dangling.
    const std::string line = file.lines[file.next++];
    const std::vector<std::string> parameters = file.parameters;
    runBatchLine(line, parameters);
  }
  // A program started ahead for a line that never came ends here.
  standby_.reset();
}

void Interpreter::runBatchLine(const std::string& text,
                               const std::vector<std::string>& parameters) {
  // The line as echoed waits for what the command does.
  io_.holdOutput();
  const std::string expanded = expandVariables(text, environment_, parameters);
  const std::string shown = trim(expanded);
  // Labels and blank lines are dropped after expansion, so a line whose variables are all empty is
  // neither echoed nor run.
  if (shown.empty() || shown.front() == ':') return;
  const CommandLine line = parseCommandLine(expanded);
  if (!line.silent) echoCommand(line.text());
  // Set before the command runs, so that clearScreen() can take it back and the next prompt starts
  // at the top.
  lineGap_ = true;
  if (line.word.empty() && trim(line.tail).empty()) return;
  aborted_ = false;
  runPipeline(expanded);
}

}  // namespace platform::interpreter
