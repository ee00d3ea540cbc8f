/*
 * Finds a compiled terminfo entry on disk and answers lookups in it by index, without the terminfo
 * library. The search takes the first file that opens and hands its bytes to the parser, which
 * works out where each section starts and checks all bounds once. The lookups rely on those
 * checks: they test only the index and then read the kept bytes directly.
 */
#include "platform/host/terminfo_file.h"

#include "platform/full_reads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform::host {
namespace {

constexpr int LEGACY_MAGIC = 0432;     // numbers of two bytes
constexpr int EXTENDED_MAGIC = 01036;  // numbers of four bytes
constexpr std::size_t HEADER_SIZE = 12;
constexpr std::size_t MOST_BYTES = 32768;  // as much as the library reads
constexpr const char* SYSTEM_FOLDERS[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// Low byte first, with sign: 1A 01 gives 0x011A, which is 0432, and FF FF gives -1. The caller
// makes sure that both bytes exist.
int shortAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(
      static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Nothing only when the file cannot be opened. One that is not a regular file, or fails to read,
// comes back empty, which parse() refuses for want of a header.
std::optional<std::string> readWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat file {};
  std::string bytes;
  if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode))
    bytes.resize(std::min(static_cast<std::size_t>(file.st_size), MOST_BYTES));
  const ssize_t size = readFull(fd, bytes.data(), bytes.size());
  ::close(fd);
  // Cut to what was really read, so that parse() does not take the zero filling for part of the
  // entry.
  bytes.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
  return bytes;
}

// The folders the library looks in, in its order; an empty entry of
// TERMINFO_DIRS stands for the system's.
std::vector<std::string> folders() {
  // Earlier folders win. With TERMINFO_DIRS set to "/a::/b" the list part is /a, the three system
  // folders, /b; the system folders then follow once more, which costs only repeated misses.
  std::vector<std::string> out;
  if (const char* terminfo = std::getenv("TERMINFO"); terminfo && *terminfo) out.emplace_back(terminfo);
  if (const char* home = std::getenv("HOME"); home && *home) out.push_back(std::string(home) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS"); list && *list) {
    std::string_view rest = list;
    for (;;) {
      const auto colon = rest.find(':');
      const std::string_view folder = rest.substr(0, colon);
      if (folder.empty()) {
        out.insert(out.end(), std::begin(SYSTEM_FOLDERS), std::end(SYSTEM_FOLDERS));
      } else {
        out.emplace_back(folder);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  out.insert(out.end(), std::begin(SYSTEM_FOLDERS), std::end(SYSTEM_FOLDERS));
  return out;
}

}  // namespace

std::optional<TerminfoEntry> TerminfoEntry::find(std::string_view type) {
  // A name that is no file name in a folder is the library's to look up.
  if (type.empty() || type.find('/') != std::string_view::npos || type == "." || type == "..")
    return std::nullopt;
  const std::string name(type);
  char hex[4];
  // For xterm this tries x/xterm, then 78/xterm. The cast keeps a letter above 127 to two digits.
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  // Entries sit under their first letter, or its number on some systems.
  for (const std::string& folder : folders()) {
    for (const std::string& sub : {std::string(1, name[0]), std::string(hex)}) {
      // The first file that opens decides: if parse() refuses it, later folders are not tried.
      if (auto bytes = readWhole(folder + "/" + sub + "/" + name)) return parse(*bytes);
    }
  }
  return std::nullopt;
}

std::optional<TerminfoEntry> TerminfoEntry::parse(std::string_view bytes) {
  if (bytes.size() < HEADER_SIZE) return std::nullopt;
  const int magic = shortAt(bytes, 0);
  if (magic != LEGACY_MAGIC && magic != EXTENDED_MAGIC) return std::nullopt;
  const int namesSize = shortAt(bytes, 2);
  TerminfoEntry entry;
  entry.booleanCount_ = shortAt(bytes, 4);
  entry.numberCount_ = shortAt(bytes, 6);
  entry.stringCount_ = shortAt(bytes, 8);
  entry.tableSize_ = shortAt(bytes, 10);
  entry.numberSize_ = magic == EXTENDED_MAGIC ? 4 : 2;
  if (namesSize < 0 || entry.booleanCount_ < 0 || entry.numberCount_ < 0 || entry.stringCount_ < 0 ||
      entry.tableSize_ < 0)
    return std::nullopt;
  // Each section starts where the one before ends. With 9 bytes of names and 38 booleans, the
  // booleans start at 21 and end at 59, so the numbers start at 60; 15 two-byte numbers then put
  // the string offsets at 90.
  std::size_t at = HEADER_SIZE + static_cast<std::size_t>(namesSize);
  entry.booleansAt_ = at;
  at += static_cast<std::size_t>(entry.booleanCount_);
  if (at % 2 != 0) ++at;  // the numbers begin on an even byte
  entry.numbersAt_ = at;
  at += static_cast<std::size_t>(entry.numberCount_) * static_cast<std::size_t>(entry.numberSize_);
  entry.offsetsAt_ = at;
  at += static_cast<std::size_t>(entry.stringCount_) * 2;
  entry.tableAt_ = at;
  at += static_cast<std::size_t>(entry.tableSize_);
  if (at > bytes.size()) return std::nullopt;
  // Whatever follows the string table is dropped, so the end of bytes_ is the end of the table.
  entry.bytes_.assign(bytes.substr(0, at));
  // Every string ends inside the table.
  for (int i = 0; i < entry.stringCount_; ++i) {
    const int offset = shortAt(entry.bytes_, entry.offsetsAt_ + static_cast<std::size_t>(i) * 2);
    // A negative offset marks a string the terminal lacks, and string() gives null for it.
    if (offset < 0) continue;
    if (offset >= entry.tableSize_ ||
        entry.bytes_.find('\0', entry.tableAt_ + static_cast<std::size_t>(offset)) >= at)
      return std::nullopt;
  }
  return entry;
}

bool TerminfoEntry::flag(int index) const {
  return index >= 0 && index < booleanCount_ && bytes_[booleansAt_ + static_cast<std::size_t>(index)] == 1;
}

// An index past the table counts as absent, as an entry may hold fewer numbers than the caller
// knows of. Every negative value becomes -1.
int TerminfoEntry::number(int index) const {
  if (index < 0 || index >= numberCount_) return -1;
  const std::size_t at = numbersAt_ + static_cast<std::size_t>(index) * static_cast<std::size_t>(numberSize_);
  if (numberSize_ == 2) return std::max(shortAt(bytes_, at), -1);
  std::uint32_t value = 0;
  // From the highest byte down: 00 01 00 00 gives 256.
  for (std::size_t k = 4; k-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes_[at + k]);
  return std::max(static_cast<int>(static_cast<std::int32_t>(value)), -1);
}

// Points into the entry's own bytes, so it must not be kept longer than the entry. The ending zero
// was checked by parse().
const char* TerminfoEntry::string(int index) const {
  if (index < 0 || index >= stringCount_) return nullptr;
  const int offset = shortAt(bytes_, offsetsAt_ + static_cast<std::size_t>(index) * 2);
  if (offset < 0) return nullptr;
  return bytes_.data() + tableAt_ + static_cast<std::size_t>(offset);
}

}  // namespace platform::host
