/*
 * Implements the clock, speaker and printer with host calls. The printer alone carries a job
 * across calls: job_ holds the command's pipe from the first write until a form feed, a failure or
 * the destructor closes it. Printer failures end in notReady, which throws, so open handles are
 * closed and job_ is cleared before it is called.
 */
#include "platform/host/host_devices.h"

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/dos_error.h"

namespace platform::host {
namespace {

// A command that ends before it has read everything must not end us too.
class NoBrokenPipeSignal {
 public:
  NoBrokenPipeSignal() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~NoBrokenPipeSignal() { ::sigaction(SIGPIPE, &saved_, nullptr); }
  NoBrokenPipeSignal(const NoBrokenPipeSignal&) = delete;
  NoBrokenPipeSignal& operator=(const NoBrokenPipeSignal&) = delete;

 private:
  struct sigaction saved_{};
};

[[noreturn]] void notReady() { throw DosError(err::PRINTER_NOT_READY); }

}  // namespace

DateTime HostClock::now() const {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const std::time_t t = ts.tv_sec;
  std::tm local{};
  ::localtime_r(&t, &local);
  // tm counts years from 1900 and months from 0. A leap second reported as 60 becomes 59.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1,     local.tm_mday,
                  local.tm_hour,        local.tm_min,         std::min(local.tm_sec, 59),
                  static_cast<int>(ts.tv_nsec / 1000000)};
}

void HostClock::sleepMs(int ms) {
  if (display_) display_->present();
  if (ms <= 0) return;
  timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // nanosleep leaves the unslept time in left, so a signal does not restart the whole pause. 1500
  // ms starts as 1 s and 500000000 ns.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void HostSpeaker::play(const std::vector<Tone>& tones) {
  if (kind_ != SpeakerKind::BELL) return;
  if (std::any_of(tones.begin(), tones.end(), [](const Tone& t) { return t.durationTicks > 0; }))
    display_.bell();
}

HostPrinter::HostPrinter(const Machine& machine)
    : target_(machine.hardware().printer), folder_(machine.folder()) {}

HostPrinter::~HostPrinter() {
  if (job_) ::pclose(job_);
}

void HostPrinter::write(std::string_view bytes) {
  if (target_.starts_with("file:")) {
    appendToFile(bytes);
  } else if (target_.starts_with("command:")) {
    pipeToCommand(bytes);
  } else {
    notReady();
  }
}

void HostPrinter::appendToFile(std::string_view bytes) const {
  const std::filesystem::path file = folder_ / target_.substr(5);  // an absolute name stays
  std::FILE* out = std::fopen(file.c_str(), "ab");
  if (!out) notReady();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose writes out what is still buffered, so a full disk may show only here. It is tested
  // first so that the file is closed even after a short write.
  if (std::fclose(out) != 0 || !written) notReady();
}

void HostPrinter::pipeToCommand(std::string_view bytes) {
  NoBrokenPipeSignal noSignal;
  if (!job_) {
    // The command's own messages would land on the program's screen.
    const std::string command = "exec >/dev/null 2>&1; " + target_.substr(8);
    job_ = ::popen(command.c_str(), "w");
    if (!job_) notReady();
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), job_) == bytes.size() &&
                       std::fflush(job_) == 0;
  if (!written) {
    ::pclose(job_);
    job_ = nullptr;
    notReady();
  }
  // Only a form feed as the last byte ends the job; one further inside does not.
  if (!bytes.empty() && bytes.back() == '\f') endJob();
}

void HostPrinter::endJob() {
  const int status = ::pclose(job_);
  // Cleared before the status check, since notReady throws and the destructor would otherwise
  // close the same pipe again.
  job_ = nullptr;
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) notReady();
}

}  // namespace platform::host
