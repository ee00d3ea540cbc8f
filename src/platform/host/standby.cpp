/*
 * Serves both sides of starting a program early. The program itself waits on a descriptor named in
 * its environment until a directory arrives, while the interpreter looks into an executable's ELF
 * notes to learn whether it would wait like that. Both rest on agreements made elsewhere: the
 * descriptor number in the variable, and the note's bytes.
 */
#include "platform/host/standby.h"

#include "platform/full_reads.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace platform::host {
namespace {

// The mark: a note of this name and type among the program's notes.
constexpr std::string_view MARK_NAME{"DOSRUN.", 8};  // with its terminating zero
// Name and type must match the note assembled in standby_mark.h: size 8, type 1.
constexpr std::uint32_t MARK_TYPE = 1;

bool readAt(int fd, void* into, std::size_t size, off_t at) {
  return preadFull(fd, into, size, at) == static_cast<ssize_t>(size);
}

bool notesHoldMark(const char* notes, std::size_t size) {
  std::size_t at = 0;
  while (at + sizeof(Elf64_Nhdr) <= size) {
    // Copied out, since the bytes need not be aligned for the header.
    Elf64_Nhdr header;
    std::memcpy(&header, notes + at, sizeof header);
    at += sizeof header;
    // Name and description are each padded to four bytes: a size of 5 takes 8, while 8 stays 8.
    const std::size_t name = (header.n_namesz + 3u) & ~std::size_t{3};
    const std::size_t description = (header.n_descsz + 3u) & ~std::size_t{3};
    // The name is tested first, so that the second subtraction cannot go below zero.
    if (name > size - at || description > size - at - name) return false;
    if (header.n_type == MARK_TYPE && header.n_namesz == MARK_NAME.size() &&
        std::string_view(notes + at, header.n_namesz) == MARK_NAME)
      return true;
    at += name + description;
  }
  return false;
}

}  // namespace

void waitForTurn(const std::function<void()>& meanwhile) {
  const char* value = std::getenv(STANDBY_VARIABLE);
  if (!value) return;
  const int fd = std::atoi(value);
  ::unsetenv(STANDBY_VARIABLE);
  if (meanwhile) meanwhile();
  // The directory, ended by a zero byte; the end of the stream without one
  // means the turn is not coming.
  std::string directory;
  for (;;) {
    char bytes[512];
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    // _exit skips exit handlers and stream flushing, so the program leaves no output behind.
    if (n <= 0) ::_exit(0);
    directory.append(bytes, static_cast<std::size_t>(n));
    // The directory may arrive over several reads, so the whole text is searched each time.
    if (const auto end = directory.find('\0'); end != std::string::npos) {
      directory.resize(end);
      break;
    }
  }
  ::close(fd);
  if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(127);
}

bool carriesStandbyMark(const std::filesystem::path& program) {
  const int fd = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool marked = false;
  Elf64_Ehdr header{};
  if (readAt(fd, &header, sizeof header, 0) && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
      header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_phentsize == sizeof(Elf64_Phdr) &&
      header.e_phnum < 64) {
    for (int i = 0; i < header.e_phnum && !marked; ++i) {
      Elf64_Phdr segment{};
      if (!readAt(fd, &segment, sizeof segment,
                  static_cast<off_t>(header.e_phoff + static_cast<std::uint64_t>(i) * sizeof segment)))
        break;
      // Notes larger than the buffer are passed over, not read in part.
      if (segment.p_type != PT_NOTE || segment.p_filesz == 0 || segment.p_filesz > 4096) continue;
      char notes[4096];
      if (readAt(fd, notes, segment.p_filesz, static_cast<off_t>(segment.p_offset)))
        marked = notesHoldMark(notes, segment.p_filesz);
    }
  }
  ::close(fd);
  return marked;
}

}  // namespace platform::host
