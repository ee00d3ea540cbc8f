/*
 * Finds or makes the host folder that stands for a machine and turns its description into
 * settings. The folder comes from the environment variable or else is the default one; open() then
 * reads the description once and keeps the result in the Machine. An unmade default folder goes
 * through create() first, which itself ends in open(). A bad description or a missing folder is
 * reported as std::runtime_error.
 */
#include "platform/machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace platform {
namespace {

std::string trim(const std::string& text) {
  // The carriage return goes too, so a file with CRLF line ends reads the same.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A number as the stream library reads one: blanks skipped, then a sign and
// digits; false when none come or it does not fit.
bool readNumber(std::string_view& text, int& number) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  // from_chars takes a minus sign but no plus, so the plus is stepped over here. A digit must
  // follow it, or "+-5" would be read as -5.
  if (at < text.size() && text[at] == '+') {
    ++at;
    if (at == text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
  }
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data() + at, end, number);
  if (error != std::errc{}) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
  return true;
}

// The next character that is not a blank.
bool readCharacter(std::string_view& text, char& c) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  if (at == text.size()) return false;
  c = text[at];
  text.remove_prefix(at + 1);
  return true;
}

[[noreturn]] void bad(const std::filesystem::path& file, int line, const std::string& what) {
  throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

HardwareDescription readHardwareDescription(const std::filesystem::path& file) {
  // Read at every start of every program, mostly to find it missing: plain
  // reads, which need none of the stream library's setting up.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal can interrupt the read before any byte comes; that is not the end of the file, so
    // it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return parseHardwareDescription(content, file);
}

HardwareDescription parseHardwareDescription(const std::string& content,
                                             const std::filesystem::path& file) {
  HardwareDescription hw;
  int lineNumber = 0;
  for (std::size_t start = 0; start < content.size();) {
    std::size_t end = content.find('\n', start);
    // The last line may lack its newline; start then becomes size + 1, which ends the loop.
    if (end == std::string::npos) end = content.size();
    std::string text = content.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines are skipped, so errors name the line as an editor shows it.
    ++lineNumber;
    // A '#' starts a comment wherever it stands, so no value can hold one, a printer command
    // included.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    text = trim(text);
    if (text.empty()) continue;
    // Only the first '=' divides: "printer = command:a=b" keeps "command:a=b" as its value.
    const auto eq = text.find('=');
    if (eq == std::string::npos) bad(file, lineNumber, "expected key = value");
    const std::string key = trim(text.substr(0, eq));
    const std::string value = trim(text.substr(eq + 1));
    if (key == "display") {
      if (value == "color") hw.display = DisplayAdapter::COLOR;
      else if (value == "mono") hw.display = DisplayAdapter::MONO;
      else if (value == "color40") hw.display = DisplayAdapter::COLOR_40;
      else bad(file, lineNumber, "display is color, mono or color40");
    } else if (key == "mouse") {
      if (value == "auto") hw.mouseButtons = -1;
      else if (value == "none") hw.mouseButtons = 0;
      else if (value.size() == 1 && value[0] >= '1' && value[0] <= '9') hw.mouseButtons = value[0] - '0';
      else bad(file, lineNumber, "mouse is auto, none or a number of buttons");
    } else if (key == "dos") {
      int major = 0, minor = 0;
      char dot = 0;
      // For "6.22" the readers take 6, '.' and 22 in turn from one view, each starting where the
      // last stopped. The minor part is a whole number, not a fraction: "6.2" gives 2, not 20.
      std::string_view v = value;
      if (!readNumber(v, major) || !readCharacter(v, dot) || !readNumber(v, minor) || dot != '.' ||
          major < 1 || minor < 0 || minor > 99)
        bad(file, lineNumber, "dos is a version such as 6.22");
      hw.dosMajor = major;
      hw.dosMinor = minor;
    } else if (key == "printer") {
      if (value != "none" && !value.starts_with("file:") && !value.starts_with("command:"))
        bad(file, lineNumber, "printer is file:NAME, command:CMD or none");
      hw.printer = value;
    } else if (key == "speaker") {
      if (value == "bell") hw.speaker = SpeakerKind::BELL;
      else if (value == "off") hw.speaker = SpeakerKind::OFF;
      else bad(file, lineNumber, "speaker is bell or off");
    } else if (key == "write_protected") {
      // A later line replaces an earlier one instead of adding to it. "a, b" becomes "AB".
      hw.writeProtected.clear();
      for (char c : value) {
        if (c == ' ' || c == ',') continue;
        if (!std::isalpha(static_cast<unsigned char>(c)))
          bad(file, lineNumber, "write_protected lists drive letters");
        hw.writeProtected += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
    } else {
      bad(file, lineNumber, "unknown key '" + key + "'");
    }
  }
  return hw;
}

std::filesystem::path findInstallDisk(const std::filesystem::path& program) {
  const auto bin = program.parent_path();
  std::error_code ec;
  // The folder beside the program wins. For /usr/bin/prog that is /usr/bin/disk, then
  // /usr/bin/../share/orbisel/disk, whose ".." weakly_canonical resolves.
  for (const auto& disk : {bin / "disk", bin / ".." / "share" / "orbisel" / "disk"}) {
    if (std::filesystem::is_directory(disk, ec)) return std::filesystem::weakly_canonical(disk, ec);
  }
  return {};
}

Machine Machine::open(const std::filesystem::path& folder) {
  std::error_code ec;
  // Checked before the description is read: a missing description just gives the defaults and
  // would hide a missing folder.
  if (!std::filesystem::is_directory(folder, ec))
    throw std::runtime_error("no machine folder at " + folder.string());
  // Made absolute so that a later change of working directory does not move the machine.
  return Machine(std::filesystem::absolute(folder), readHardwareDescription(folder / CONFIG_FILE));
}

std::filesystem::path Machine::defaultFolder() {
  std::filesystem::path data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    data = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    data = std::filesystem::path(home) / ".local" / "share";
  } else {
    data = std::filesystem::current_path();
  }
  return data / "orbisel" / "machine";
}

bool Machine::isUnmade(const std::filesystem::path& folder) {
  std::error_code ec;
  // The link itself is examined, so a link whose target is gone does not count as missing. A link
  // to an empty folder does count as unmade, since is_directory follows it.
  const auto status = std::filesystem::symlink_status(folder, ec);
  if (status.type() == std::filesystem::file_type::not_found) return true;
  return std::filesystem::is_directory(folder, ec) && std::filesystem::is_empty(folder, ec) && !ec;
}

Machine Machine::create(const std::filesystem::path& folder,
                        const std::filesystem::path& installDisk) {
  std::error_code ec;
  std::filesystem::create_directories(folder / "C", ec);
  if (ec) throw std::runtime_error("cannot make a machine in " + folder.string() + ": " + ec.message());
  if (!installDisk.empty() && std::filesystem::is_directory(installDisk, ec)) {
    // A relative link target is resolved from the folder holding the link, not from the working
    // directory, so the path is made absolute first. An existing A makes this fail.
    std::filesystem::create_directory_symlink(std::filesystem::absolute(installDisk).lexically_normal(),
                                              folder / "A", ec);
    if (ec)
      throw std::runtime_error("cannot link the install disk as drive A: in " + folder.string() +
                               ": " + ec.message());
  }
  return open(folder);
}

Machine Machine::openOrCreateDefault(const std::filesystem::path& installDisk) {
  const auto folder = defaultFolder();
  if (isUnmade(folder)) return create(folder, installDisk);
  return open(folder);
}

bool Machine::environmentNamesOne() {
  const char* folder = std::getenv(FOLDER_VARIABLE);
  return folder && *folder;
}

Machine Machine::fromEnvironment() {
  if (const char* folder = std::getenv(FOLDER_VARIABLE); folder && *folder) return open(folder);
  // No install disk is passed on, so a default machine first made here gets no drive A:.
  return openOrCreateDefault();
}

}  // namespace platform
