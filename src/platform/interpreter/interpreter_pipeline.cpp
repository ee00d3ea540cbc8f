// The interpreter's redirections and pipes.
#include "platform/interpreter/dos_device.h"
#include "platform/interpreter/error_text.h"
#include "platform/interpreter/interpreter.h"
#include "platform/interpreter/redirection.h"

namespace platform::interpreter {
namespace {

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

}  // namespace

// Each stage runs with its input from a file, a device or the stage
// before, and its output taken for the next stage or the file it names.
void Interpreter::runPipeline(std::string_view text) {
  // A host line keeps its redirections, pipes and quotes for the host shell.
  if (!hasRedirection(text) || goesToHostShell(parseCommandLine(text))) {
    execute(parseCommandLine(text), false);
    return;
  }
  // Files and devices are read and written here, outside any command.
  io_.flush();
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
          writeMessage(describeError(DosError(err::FILE_NOT_FOUND)));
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
            if (!isCriticalError(error)) throw;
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
      writeMessage(error.code() == err::PRINTER_NOT_READY ? describeError(error)
                                                          : message::FILE_CREATION_ERROR);
    }
  }
}

}  // namespace platform::interpreter
