/*
 * Puts bytes on the disk and undoes a failed write before the error is thrown. replaceFile runs
 * one FileReplacement: its constructor makes a temporary beside the target, append fills it and
 * commit moves it into place, while fail or the destructor drops it otherwise. appendWholly writes
 * to the target itself and shrinks or removes it on failure. Both send their bytes through
 * writeChecked and ask FileFaults along the way, so an armed fault takes the same cleanup path as
 * a real error.
 */
#include "platform/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/dos_error.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::string_view TEMP_PREFIX = ".~";
constexpr std::string_view NAME_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t RANDOM_PLACES = 10;

// Ten picks from 36 characters; a clash with an existing name is left to the constructor's O_EXCL
// loop.
std::string randomPart() {
  std::random_device source;
  std::uniform_int_distribution<std::size_t> pick(0, NAME_CHARACTERS.size() - 1);
  std::string out(RANDOM_PLACES, 'A');
  for (char& c : out) c = NAME_CHARACTERS[pick(source)];
  return out;
}

// ".~ORB.DAT." followed by anything: what a replacement of ORB.DAT writes.
std::string temporaryPrefix(const fs::path& target) {
  // The closing dot keeps targets apart: ".~ORB.DAT." does not match a temporary of ORB.DAT2.
  return std::string(TEMP_PREFIX) + target.filename().string() + ".";
}

// A save that was killed leaves its temporary; the next one takes it away.
void removeStaleTemporaries(const fs::path& target) {
  // Replacements of one target must not overlap: the second would unlink the first's temporary
  // here.
  const std::string prefix = temporaryPrefix(target);
  std::error_code ec;
  // A folder that cannot be read sets ec, which ends the loop without an error.
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    struct stat st {};
    // lstat judges a link itself, not what it points to; a folder with such a name stays.
    if (::lstat(it->path().c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
      ::unlink(it->path().c_str());
  }
}

const FileFault* faultAt(const FileFaults* faults, FileFault::Step step, const fs::path& target) {
  return faults ? faults->at(step, target.filename().string()) : nullptr;
}

// Writes bytes to fd; the disk may be armed to take only some of them.
// Returns 0, or the host error that stopped it.
int writeChecked(int fd, std::string_view bytes, std::size_t& written, const FileFault* full) {
  // written runs on across calls, so bytesTaken limits the whole file: with a limit of 10 and 8
  // written, 5 more bytes give a write of 2, then hostError.
  while (!bytes.empty()) {
    std::size_t chunk = bytes.size();
    if (full) {
      if (written >= full->bytesTaken) return full->hostError;
      chunk = std::min(chunk, full->bytesTaken - written);
    }
    const ssize_t n = ::write(fd, bytes.data(), chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing would be repeated forever.
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// 0644 becomes 0600; set-id and sticky bits go too.
mode_t privateMode(mode_t mode) { return mode & S_IRWXU; }

}  // namespace

bool isReplacementTemporary(std::string_view fileName) { return fileName.starts_with(TEMP_PREFIX); }

FileReplacement::FileReplacement(fs::path target, std::string dosName, FileAccess access,
                                 const FileFaults* faults, Durability durability)
    : target_(std::move(target)),
      dosName_(std::move(dosName)),
      faults_(faults),
      durability_(durability) {
  removeStaleTemporaries(target_);
  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  mode_t mode = access == FileAccess::PROGRAM ? 0777 : 0666;
  if (exists) mode = st.st_mode & 07777;
  // The owner's write bit is added back: an existing 0444 becomes 0400, then 0600.
  if (access == FileAccess::PRIVATE) mode = exists ? privateMode(mode) | S_IWUSR : 0600;

  if (const FileFault* f = fault(FileFault::Step::CREATE)) throwHostError(dosName_, f->hostError);
  for (int attempt = 0; fd_ < 0; ++attempt) {
    temp_ = target_.parent_path() / (temporaryPrefix(target_) + randomPart());
    // A new file's mode passes the umask; an old one's is copied exactly below.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 exists ? 0600 : mode);
    // Only a name already taken is tried again, up to 101 tries in all.
    if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
      const int error = errno;
      temp_.clear();
      throwHostError(dosName_, error);
    }
  }
  if (exists && ::fchmod(fd_, mode) != 0) fail(errno);
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

const FileFault* FileReplacement::fault(FileFault::Step step) const {
  return faultAt(faults_, step, target_);
}

// A constructor that throws runs no destructor, so this must remove the temporary itself. The
// error comes by value, as close and unlink may change errno.
void FileReplacement::fail(int hostError) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  throwHostError(dosName_, hostError);
}

void FileReplacement::append(std::string_view bytes) {
  if (fd_ < 0) throw DosError(err::BAD_FILE_NAME_OR_NUMBER, dosName_);
  if (const int error = writeChecked(fd_, bytes, written_, fault(FileFault::Step::WRITE)))
    fail(error);
}

void FileReplacement::commit() {
  if (fd_ < 0) throw DosError(err::BAD_FILE_NAME_OR_NUMBER, dosName_);
  if (durability_ == Durability::FLUSHED) {
    if (const FileFault* f = fault(FileFault::Step::FLUSH)) fail(f->hostError);
    if (::fsync(fd_) != 0) fail(errno);
  }
  const int closed = ::close(fd_);
  // Given up even when close failed: a second close could hit a number reused since.
  fd_ = -1;
  if (const FileFault* f = fault(FileFault::Step::CLOSE)) fail(f->hostError);
  if (closed != 0) fail(errno);
  if (const FileFault* f = fault(FileFault::Step::RENAME)) fail(f->hostError);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
  // The temporary's name is gone after the rename; an empty temp_ keeps the destructor from
  // unlinking it.
  temp_.clear();
}

void replaceFile(const fs::path& target, const std::string& dosName, std::string_view bytes,
                 FileAccess access, const FileFaults* faults, Durability durability) {
  FileReplacement replacement(target, dosName, access, faults, durability);
  replacement.append(bytes);
  replacement.commit();
}

void appendWholly(const fs::path& target, const std::string& dosName, std::string_view bytes,
                  FileAccess access, const FileFaults* faults) {
  struct stat st {};
  // Asked before open, because O_CREAT makes the file exist either way.
  const bool existed = ::stat(target.c_str(), &st) == 0;
  if (const FileFault* f = faultAt(faults, FileFault::Step::CREATE, target))
    throwHostError(dosName, f->hostError);
  const int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                        access == FileAccess::PRIVATE ? 0600 : 0666);
  if (fd < 0) throwHostError(dosName, errno);
  // What a failed append must leave: the file as it was, or no file.
  auto cutBack = [&](off_t size) {
    if (existed) {
      if (::truncate(target.c_str(), size) != 0) return;
    } else {
      ::unlink(target.c_str());
    }
  };
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    throwHostError(dosName, error);
  }
  const off_t before = st.st_size;
  // Narrowed before the write, so the new bytes go into a file already in the owner's mode.
  if (access == FileAccess::PRIVATE && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0 &&
      ::fchmod(fd, privateMode(st.st_mode)) != 0) {
    const int error = errno;
    ::close(fd);
    throwHostError(dosName, error);
  }
  // Starts at 0 however long the file is: here bytesTaken counts appended bytes only.
  std::size_t written = 0;
  if (const int error = writeChecked(fd, bytes, written, faultAt(faults, FileFault::Step::WRITE, target))) {
    ::close(fd);
    cutBack(before);
    throwHostError(dosName, error);
  }
  const int closed = ::close(fd);
  const FileFault* closeFault = faultAt(faults, FileFault::Step::CLOSE, target);
  if (closed != 0 || closeFault) {
    // Taken before cutBack, whose calls may change errno; a real close error wins over an armed
    // one.
    const int error = closed != 0 ? errno : closeFault->hostError;
    cutBack(before);
    throwHostError(dosName, error);
  }
}

}  // namespace platform
