/*
 * Turns DOS paths into host paths and carries out the file services on them. absolute splits a
 * path into drive and components, findExisting walks these from the drive's folder by way of
 * findEntry and look, and the service then makes its host call and turns a failure into DosError.
 * look and findEntry share memory_, which is filled only while a Remembering lives and no
 * replacement has been handed out under it. Services that change the disk declare a Forgetting
 * first, so the memory is cleared whether they return or throw.
 */
#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/dos_error.h"
#include "platform/dos_name.h"
#include "platform/full_reads.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* HIDDEN_XATTR = "user.dos.hidden";

std::string upper(std::string_view text) {
  std::string out(text);
  // toupper takes only EOF and values an unsigned char can hold, so a char with its high bit set
  // must not reach it as a negative number.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool validComponent(std::string_view name) {
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // strchr also finds the closing zero of its list, but a zero byte is already refused by u <
    // 32. Slashes are not listed because absolute has split the path at them before.
    if (u < 32 || std::strchr("\"*?<>|+=;,[]:", c) != nullptr) return false;
  }
  return true;
}

bool isProgramName(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string ext = upper(name.substr(name.size() - 4));
  return ext == ".EXE" || ext == ".COM";
}

// Closes the descriptor on each way out of the scope, which lets readBytes throw after it has
// opened the file. A failed open leaves a negative number, and nothing is closed.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool isDirectory(unsigned mode) { return S_ISDIR(mode); }

// Whether the folder, written without "." or "..", is where the resolved
// path lies or one of the folders above it.
bool beginsResolvedPath(const fs::path& folder, const fs::path& resolved) {
  if (!folder.is_absolute()) return false;
  auto at = resolved.begin();
  for (const fs::path& part : folder) {
    if (part.empty() || part == "." || part == "..") return false;
    // Whole parts are compared, not characters, so /srv/mach does not begin /srv/machine/C.
    if (at == resolved.end() || *at != part) return false;
    ++at;
  }
  return true;
}

// Where a link to a folder leads, resolved: the system names the folder it
// opened in one answer, where resolving the path asks about each of its
// parts.
fs::path resolvedFolder(const fs::path& link, std::error_code& ec) {
  // O_PATH asks for no read permission on the folder itself, and O_DIRECTORY makes the open fail
  // when the link leads to something else.
  if (const int fd = ::open(link.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    std::array<char, PATH_MAX> target{};
    const std::string opened = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(opened.c_str(), target.data(), target.size());
    ::close(fd);
    // readlink adds no zero byte and cuts a long answer without an error. An answer that fills the
    // buffer may therefore be cut, and goes the long way below.
    if (n > 0 && static_cast<std::size_t>(n) < target.size() && target[0] == '/')
      return fs::path(std::string(target.data(), static_cast<std::size_t>(n)));
  }
  // No such view of the open files here, or no folder there: resolved the
  // long way, which also tells what is wrong.
  return fs::canonical(link, ec);
}

// A regular file without the owner's write permission.
bool isReadOnlyFile(unsigned mode) { return S_ISREG(mode) && (mode & S_IWUSR) == 0; }

}  // namespace

// The separator goes before each component but the first, so a path without components gives
// "C:\", and A and B give "C:\A\B".
std::string DosFiles::DosPath::text() const {
  std::string out{drive, ':', '\\'};
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i) out += '\\';
    out += components[i];
  }
  return out;
}

DosFiles::Remembering::Remembering(DosFiles& files) : files_(&files) { ++files.remembering_; }

// The count stays as it is: the new object takes over the share of the old one, whose destructor
// then finds null and does nothing.
DosFiles::Remembering::Remembering(Remembering&& other) noexcept : files_(other.files_) {
  other.files_ = nullptr;
}

DosFiles::Remembering::~Remembering() {
  // With two alive, the first to end takes the count from 2 to 1 and leaves here; the second takes
  // it to 0 and clears the memory.
  if (!files_ || --files_->remembering_ > 0) return;
  files_->heldOff_ = false;
  files_->forget();
}

void DosFiles::forget() const {
  memory_.entries.clear();
  memory_.listings.clear();
  memory_.seen.clear();
}

// Answers from memory when it may, else asks the disk. Failures are kept like successes, so a
// missing file stays missing for look until forget is called, and code that changes the disk must
// see to that call.
DosFiles::Look DosFiles::look(const fs::path& host, bool followLinks) const {
  const bool keep = remembering_ > 0 && !heldOff_;
  if (keep) {
    for (const Memory::Seen& seen : memory_.seen)
      if (seen.followed == followLinks && seen.path == host.native()) return seen.look;
  }
  struct stat st {};
  const int result = followLinks ? ::stat(host.c_str(), &st) : ::lstat(host.c_str(), &st);
  Look found;
  if (result != 0) {
    found.error = errno;
  } else {
    found.mode = static_cast<unsigned>(st.st_mode);
    found.size = static_cast<std::uintmax_t>(st.st_size);
  }
  if (keep) {
    memory_.seen.push_back({host.native(), followLinks, found});
    // What is no link is the same seen through links.
    if (!followLinks && found.error == 0 && !S_ISLNK(found.mode))
      memory_.seen.push_back({host.native(), true, found});
  }
  return found;
}

// Tries the cheap ways first: for "orb.dat" it looks for ORB.DAT, then orb.dat, and only then
// reads the folder for a name that sameDosName accepts. The looks do not follow links, so a link
// whose target is gone still counts as an entry.
std::string DosFiles::findEntry(const fs::path& folder, const std::string& part) const {
  const bool keep = remembering_ > 0 && !heldOff_;
  const std::string upperPart = upper(part);
  if (keep) {
    for (const Memory::Entry& entry : memory_.entries)
      if (entry.name == upperPart && entry.folder == folder.native()) return entry.found;
    // A folder read through once answers for every name in it.
    for (const Memory::Listing& listing : memory_.listings) {
      if (listing.folder != folder.native()) continue;
      for (const std::string& name : listing.names)
        if (sameDosName(name, part)) return name;
      // A kept listing is complete, so a name not in it is known to be missing without asking the
      // disk.
      return {};
    }
  }
  std::string found;
  // DOS names are upper case on the disk too, as DOS creates them: that
  // name first, then the name as asked, and only then the folder read
  // through.
  if (look(folder / upperPart, false).error == 0) {
    found = upperPart;
  } else if (upperPart != part && look(folder / part, false).error == 0) {
    found = part;
  } else if (DIR* entries = ::opendir(folder.c_str())) {
    Memory::Listing listing{folder.native(), {}};
    while (const dirent* entry = ::readdir(entries)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (found.empty() && sameDosName(name, part)) {
        found = name;
        // When nothing is kept, the first match ends the reading. Otherwise the loop must run to
        // the end, because a later search takes a name absent from the listing as missing.
        if (!keep) break;
      }
      if (keep) listing.names.emplace_back(name);
    }
    ::closedir(entries);
    if (keep) {
      memory_.listings.push_back(std::move(listing));
      return found;
    }
  }
  // Reached when a direct look found the name or the folder could not be opened; the second case
  // is kept as "". A folder that was read through has returned above, as its listing answers for
  // this name too.
  if (keep) memory_.entries.push_back({folder.native(), upperPart, found});
  return found;
}

DosFiles::DosFiles(const Machine& machine)
    : machineFolder_(machine.folder()), writeProtected_(machine.hardware().writeProtected) {
  std::error_code ec;
  // The working directory comes resolved from the system.
  const std::string here = dosPathOfCanonical(fs::current_path(ec));
  // When the working directory is on no drive, or could not be read, the members keep their
  // defaults: drive C: and the root on each drive.
  if (here.empty()) return;
  currentDrive_ = here[0];
  // "C:\ORB" keeps "\ORB"; the root "C:\" keeps "".
  currentDirs_[static_cast<std::size_t>(currentDrive_ - 'A')] = here.size() > 3 ? here.substr(2) : "";
}

bool DosFiles::driveExists(char letter) const {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (letter < 'A' || letter > 'Z') return false;
  // Links are not followed, so a drive whose target is gone still exists here. findDriveRoot
  // relies on this to choose 71 over 76.
  return look(machineFolder_ / std::string(1, letter), false).error == 0;
}

void DosFiles::checkWritable(char drive, const std::string& name) const {
  // The letter is compared as it stands, so callers pass the drive from absolute, which is in
  // upper case when the path names one.
  if (writeProtected_.find(drive) != std::string::npos) throw DosError(err::PERMISSION_DENIED, name);
}

int DosFiles::findDriveRoot(char letter, fs::path& root) const {
  root = machineFolder_ / std::string(1, letter);
  // One look for a drive that is there; only a missing one needs the second,
  // which tells a missing drive from a link whose target is gone.
  if (const Look found = look(root, true); found.error == 0 && S_ISDIR(found.mode)) return 0;
  return driveExists(letter) ? err::DISK_NOT_READY : err::PATH_NOT_FOUND;
}

fs::path DosFiles::driveRoot(char letter) const {
  fs::path root;
  if (const int error = findDriveRoot(letter, root))
    throw DosError(error, std::string(1, letter) + ":");
  return root;
}

// Works on the text alone, without asking the disk. With C: current and "\ORB" as its directory,
// "..\X" first pushes ORB, then ".." takes it off and X is added, which gives C:\X.
DosFiles::DosPath DosFiles::absolute(std::string_view dosPath) const {
  DosPath out;
  out.drive = currentDrive_;
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':') {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    if (letter < 'A' || letter > 'Z') throw DosError(err::BAD_FILE_NAME, std::string(dosPath));
    out.drive = letter;
    rest.remove_prefix(2);
  }
  auto push = [&](std::string_view part) {
    // Leading, doubled and trailing separators yield empty parts, which are dropped here.
    if (part.empty() || part == ".") return;
    if (part == "..") {
      // At the root there is nothing to take off, so ".." stays there and cannot climb out of the
      // drive.
      if (!out.components.empty()) out.components.pop_back();
      return;
    }
    if (!validComponent(part)) throw DosError(err::BAD_FILE_NAME, std::string(dosPath));
    out.components.emplace_back(part);
  };
  auto split = [&](std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find_first_of("\\/", start);
      if (end == std::string_view::npos) end = text.size();
      push(text.substr(start, end - start));
      start = end + 1;
    }
  };
  // A path without a leading slash starts from the directory of its own drive, not of the current
  // one: "D:F.TXT" uses what D: has. That directory must be split first, so that a ".." in the
  // rest can take its parts off.
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/'))
    split(currentDirs_[static_cast<std::size_t>(out.drive - 'A')]);
  split(rest);
  return out;
}

DosFiles::Lookup DosFiles::findExisting(const DosPath& path, bool lastMayBeMissing,
                                        fs::path& host) const {
  // The flag marks the error as the drive's, and mapExisting then names "D:" in the exception
  // instead of the whole path.
  if (const int error = findDriveRoot(path.drive, host)) return {error, true};
  for (std::size_t i = 0; i < path.components.size(); ++i) {
    const std::string& part = path.components[i];
    const bool last = i + 1 == path.components.size();
    if (std::string entry = findEntry(host, part); !entry.empty()) {
      host /= entry;
      continue;
    }
    if (last && lastMayBeMissing) {
      // The name a new file will get: nothing in the folder matched, so it is made in upper case.
      host /= upper(part);
      return {};
    }
    // For C:\A\F.TXT a missing F.TXT gives 53, a missing A gives 76.
    return {last ? err::FILE_NOT_FOUND : err::PATH_NOT_FOUND, false};
  }
  return {};
}

fs::path DosFiles::mapExisting(const DosPath& path, bool lastMayBeMissing,
                               const std::string& name) const {
  fs::path host;
  const Lookup lookup = findExisting(path, lastMayBeMissing, host);
  if (lookup.error == 0) return host;
  throw DosError(lookup.error, lookup.ofDrive ? std::string(1, path.drive) + ":" : name);
}

fs::path DosFiles::hostPath(std::string_view dosPath) const {
  const std::string name(dosPath);
  const DosPath path = absolute(dosPath);
  fs::path host = mapExisting(path, true, name);
  // A missing directory before the last component is a missing path.
  if (!path.components.empty()) {
    // The walk alone lets a new name pass below a plain file, since no entry is found there
    // either. For C:\F.TXT\NEW, where F.TXT is a file, this look is what gives 76.
    const Look folder = look(host.parent_path(), true);
    if (folder.error != 0 || !isDirectory(folder.mode)) throw DosError(err::PATH_NOT_FOUND, name);
  }
  return host;
}

std::string DosFiles::dosPathOf(const fs::path& hostPath) const {
  std::error_code ec;
  // weakly_canonical resolves the part that exists and keeps the rest as text, so a file not yet
  // created has a DOS path too.
  return dosPathOfCanonical(fs::weakly_canonical(hostPath, ec));
}

// Among the drives that hold the target, the one with the deepest root wins. If C: is /m/C and D:
// links to /m/C/GAMES, then /m/C/GAMES/X gives D:\X, as D:'s root has four parts against three.
std::string DosFiles::dosPathOfCanonical(const fs::path& target) const {
  // The drives are the one-letter entries of the machine folder: read once
  // rather than asked for letter by letter. A drive that is a folder there
  // lies where the machine folder does; only a link needs resolving.
  struct Drive {
    char letter;
    bool link;
  };
  std::vector<Drive> drives;
  if (DIR* folder = ::opendir(machineFolder_.c_str())) {
    while (const dirent* entry = ::readdir(folder)) {
      const char letter = entry->d_name[0];
      if (letter < 'A' || letter > 'Z' || entry->d_name[1] != '\0') continue;
      bool link = entry->d_type == DT_LNK;
      // Some file systems do not tell the type in the listing, so it is asked for here. An entry
      // that cannot be looked at is treated as a link and resolved in full.
      if (entry->d_type == DT_UNKNOWN) {
        struct stat st {};
        link = ::lstat((machineFolder_ / entry->d_name).c_str(), &st) != 0 || S_ISLNK(st.st_mode);
      }
      drives.push_back({letter, link});
    }
    ::closedir(folder);
  }
  std::sort(drives.begin(), drives.end(), [](Drive a, Drive b) { return a.letter < b.letter; });
  // A machine folder that begins the resolved path is resolved itself: no
  // part of it can be a link.
  std::optional<fs::path> machine;
  if (beginsResolvedPath(machineFolder_, target)) machine = machineFolder_;
  std::string best;
  std::size_t bestDepth = 0;
  for (const Drive& drive : drives) {
    std::error_code rootError;
    fs::path root;
    if (drive.link) {
      root = resolvedFolder(machineFolder_ / std::string(1, drive.letter), rootError);
    } else {
      // Resolved at most once, and only when a drive that is no link needs it.
      if (!machine) machine = resolvedFolder(machineFolder_, rootError);
      root = *machine / std::string(1, drive.letter);
    }
    if (rootError) continue;
    auto rel = target.lexically_relative(root);
    // The relation is worked out from the text: it is empty when there is none, and begins with
    // ".." when the target lies outside this root.
    if (rel.empty() || *rel.begin() == "..") continue;
    const auto depth = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
    // On equal depth the earlier drive stays, and the sorting above makes that the lower letter
    // whatever order the folder was read in.
    if (depth <= bestDepth) continue;
    bestDepth = depth;
    DosPath path;
    path.drive = drive.letter;
    for (const auto& part : rel)
      if (part != ".") path.components.push_back(upper(part.string()));
    best = path.text();
  }
  return best;
}

void DosFiles::setCurrentDrive(char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // Called only for its exception: a drive that is missing or not ready leaves the current drive
  // unchanged.
  driveRoot(letter);
  currentDrive_ = letter;
}

std::string DosFiles::currentDirectory() const { return currentDirectory(currentDrive_); }

// The drive must be a letter, since it indexes the array. The root is stored as "", so only then
// is the backslash added: "\ORB" gives "C:\ORB" and "" gives "C:\".
std::string DosFiles::currentDirectory(char drive) const {
  drive = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  return std::string{drive, ':'} + currentDirs_[static_cast<std::size_t>(drive - 'A')] +
         (currentDirs_[static_cast<std::size_t>(drive - 'A')].empty() ? "\\" : "");
}

void DosFiles::changeDirectory(std::string_view dosPath) {
  const std::string name(dosPath);
  const DosPath path = absolute(dosPath);
  fs::path host;
  try {
    host = mapExisting(path, false, name);
  } catch (const DosError& e) {
    // The walk reports a missing last component as 53, as for a file; for a directory that has to
    // become 76. Other errors pass unchanged.
    if (e.code() != err::FILE_NOT_FOUND) throw;
    throw DosError(err::PATH_NOT_FOUND, name);
  }
  if (const Look found = look(host, true); found.error != 0 || !isDirectory(found.mode))
    throw DosError(err::PATH_NOT_FOUND, name);
  // DOS names its directories in upper case, whatever case the host has.
  std::string dir;
  fs::path root = driveRoot(path.drive);
  // A path that is the drive's root is "." relative to it, which leaves dir empty, the stored form
  // of the root.
  for (const auto& part : host.lexically_relative(root)) {
    if (part == ".") continue;
    dir += '\\';
    dir += upper(part.string());
  }
  // Only the directory of the path's own drive changes; the current drive stays.
  currentDirs_[static_cast<std::size_t>(path.drive - 'A')] = dir;
}

void DosFiles::makeDirectory(std::string_view dosPath) {
  const Forgetting forgetting{*this};
  const std::string name(dosPath);
  const DosPath path = absolute(dosPath);
  checkWritable(path.drive, name);
  if (path.components.empty()) throw DosError(err::PATH_FILE_ACCESS_ERROR, name);
  const fs::path host = hostPath(dosPath);
  if (::mkdir(host.c_str(), 0777) != 0) {
    // Caught before the common table, which would turn EEXIST into 58.
    if (errno == EEXIST) throw DosError(err::PATH_FILE_ACCESS_ERROR, name);
    throwHostError(name, errno);
  }
}

void DosFiles::removeDirectory(std::string_view dosPath) {
  const Forgetting forgetting{*this};
  const std::string name(dosPath);
  checkWritable(absolute(dosPath).drive, name);
  const fs::path host = mapExisting(absolute(dosPath), false, name);
  if (::rmdir(host.c_str()) != 0) {
    if (errno == ENOENT) throw DosError(err::PATH_NOT_FOUND, name);
    throwHostError(name, errno);
  }
}

// Searches find missing files often (every place on a path, every program
// name extension): a missing one is told without an exception.
bool DosFiles::fileExists(std::string_view dosPath) const {
  fs::path host;
  try {
    if (findExisting(absolute(dosPath), false, host).error != 0) return false;
  } catch (const DosError&) {
    return false;
  }
  // This look follows links, so a link whose target is gone is no file, although the walk found
  // its entry.
  const Look found = look(host, true);
  return found.error == 0 && !isDirectory(found.mode);
}

bool DosFiles::directoryExists(std::string_view dosPath) const {
  fs::path host;
  try {
    if (findExisting(absolute(dosPath), false, host).error != 0) return false;
  } catch (const DosError&) {
    return false;
  }
  const Look found = look(host, true);
  return found.error == 0 && isDirectory(found.mode);
}

std::uintmax_t DosFiles::fileSize(std::string_view dosPath) const {
  const std::string name(dosPath);
  const fs::path host = mapExisting(absolute(dosPath), false, name);
  const Look found = look(host, true);
  if (found.error != 0) throwHostError(name, found.error);
  if (isDirectory(found.mode)) throw DosError(err::PATH_FILE_ACCESS_ERROR, name);
  return found.size;
}

std::string DosFiles::readFile(std::string_view dosPath) const {
  // The largest size_t stands for "all"; readBytes cuts it down to the size of the file.
  return readBytes(dosPath, 0, static_cast<std::size_t>(-1));
}

std::string DosFiles::readBytes(std::string_view dosPath, std::uintmax_t offset,
                                std::size_t count) const {
  const std::string name(dosPath);
  const fs::path host = mapExisting(absolute(dosPath), false, name);
  Fd file{::open(host.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) throwHostError(name, errno);
  const Look found = look(host, true);
  if (found.error != 0) throwHostError(name, found.error);
  if (isDirectory(found.mode)) throw DosError(err::PATH_FILE_ACCESS_ERROR, name);
  std::string out;
  const std::uintmax_t size = found.size;
  if (offset >= size) return out;
  // With a size of 100, an offset of 90 and a count of 20, ten bytes are read. An offset at or
  // past the end has already returned an empty string.
  out.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(count, size - offset)));
  const ssize_t done = preadFull(file.fd, out.data(), out.size(), static_cast<off_t>(offset));
  if (done < 0) throwHostError(name, errno);
  out.resize(static_cast<std::size_t>(done));
  return out;
}

std::unique_ptr<FileReplacement> DosFiles::startReplacement(std::string_view dosPath,
                                                            FileAccess access,
                                                            Durability durability) {
  const Forgetting forgetting{*this};
  // The commit comes after this call's Forgetting has ended, so nothing learnt in between may be
  // kept. The flag is set only while a Remembering lives, because the end of the last one is what
  // resets it.
  if (remembering_ > 0) heldOff_ = true;
  return makeReplacement(dosPath, access, durability);
}

std::unique_ptr<FileReplacement> DosFiles::makeReplacement(std::string_view dosPath,
                                                           FileAccess access,
                                                           Durability durability) const {
  const std::string name(dosPath);
  const fs::path host = hostPath(dosPath);
  checkWritable(absolute(dosPath).drive, name);
  // A file that does not exist yet passes. A folder or a read-only file is refused before a
  // replacement is made.
  if (const Look found = look(host, true);
      found.error == 0 && (isDirectory(found.mode) || isReadOnlyFile(found.mode)))
    throw DosError(err::PATH_FILE_ACCESS_ERROR, name);
  // On this machine a .EXE or .COM is a program.
  if (access == FileAccess::KEEP && isProgramName(host.filename().string()))
    access = FileAccess::PROGRAM;
  return std::make_unique<FileReplacement>(host, name, access, faults_, durability);
}

void DosFiles::writeFile(std::string_view dosPath, std::string_view bytes, FileAccess access,
                         Durability durability) {
  const Forgetting forgetting{*this};
  // Committed before this call returns, so lookups need not be held off as in startReplacement.
  // forgetting is declared earlier and so destroyed later, which clears the memory once the
  // replacement is done with.
  const auto replacement = makeReplacement(dosPath, access, durability);
  replacement->append(bytes);
  replacement->commit();
}

void DosFiles::appendFile(std::string_view dosPath, std::string_view bytes, FileAccess access) {
  const Forgetting forgetting{*this};
  const std::string name(dosPath);
  const fs::path host = hostPath(dosPath);
  checkWritable(absolute(dosPath).drive, name);
  if (const Look found = look(host, true); found.error == 0 && isReadOnlyFile(found.mode))
    throw DosError(err::PATH_FILE_ACCESS_ERROR, name);
  appendWholly(host, name, bytes, access, faults_);
}

void DosFiles::deleteFile(std::string_view dosPath) {
  const Forgetting forgetting{*this};
  const std::string name(dosPath);
  const fs::path host = mapExisting(absolute(dosPath), false, name);
  checkWritable(absolute(dosPath).drive, name);
  // The host asks for write permission on the folder, not on the file, when it unlinks, so a
  // read-only file has to be refused here.
  if (const Look found = look(host, true);
      found.error == 0 && (isDirectory(found.mode) || isReadOnlyFile(found.mode)))
    throw DosError(err::PATH_FILE_ACCESS_ERROR, name);
  if (::unlink(host.c_str()) != 0) throwHostError(name, errno);
}

void DosFiles::renameFile(std::string_view from, std::string_view to) {
  const Forgetting forgetting{*this};
  const std::string fromName(from);
  const DosPath source = absolute(from);
  const DosPath target = absolute(to);
  const fs::path fromHost = mapExisting(source, false, fromName);
  if (source.drive != target.drive) throw DosError(err::RENAME_ACROSS_DISKS, std::string(to));
  checkWritable(source.drive, fromName);
  const fs::path toHost = hostPath(to);
  std::error_code ec;
  // rename would replace an existing target silently, so it is refused with 58 first.
  // symlink_status also counts a link whose target is gone, and equivalent lets a new name pass
  // that leads to the same file.
  if (fs::exists(fs::symlink_status(toHost, ec)) && !fs::equivalent(fromHost, toHost, ec))
    throw DosError(err::FILE_ALREADY_EXISTS, std::string(to));
  if (::rename(fromHost.c_str(), toHost.c_str()) != 0) throwHostError(fromName, errno);
}

int DosFiles::attributes(std::string_view dosPath) const {
  const std::string name(dosPath);
  const fs::path host = mapExisting(absolute(dosPath), false, name);
  const Look found = look(host, true);
  if (found.error != 0) throwHostError(name, found.error);
  int attributes = 0;
  if (isDirectory(found.mode)) attributes |= attr::DIRECTORY;
  if (!isDirectory(found.mode) && (found.mode & S_IWUSR) == 0) attributes |= attr::READ_ONLY;
  // Only the presence of the attribute counts, not its value. A size of 0 asks for the length
  // alone, and the call returns -1 when there is none.
  if (::getxattr(host.c_str(), HIDDEN_XATTR, nullptr, 0) >= 0) attributes |= attr::HIDDEN;
  return attributes;
}

void DosFiles::setAttributes(std::string_view dosPath, int attributes) {
  const Forgetting forgetting{*this};
  const std::string name(dosPath);
  const fs::path host = mapExisting(absolute(dosPath), false, name);
  checkWritable(absolute(dosPath).drive, name);
  const Look found = look(host, true);
  if (found.error != 0) throwHostError(name, found.error);
  if (isDirectory(found.mode)) throw DosError(err::PATH_FILE_ACCESS_ERROR, name);
  auto mode = static_cast<mode_t>(found.mode & 07777);
  if (attributes & attr::READ_ONLY) {
    // Write permission goes for owner, group and others, but comes back below for the owner only:
    // 0664 becomes 0444, and then 0644.
    mode &= static_cast<mode_t>(~0222);
  } else {
    mode |= S_IWUSR;
  }
  if (::chmod(host.c_str(), mode) != 0) throwHostError(name, errno);
  // Hidden is kept where the file system takes extended attributes.
  if (attributes & attr::HIDDEN) {
    ::setxattr(host.c_str(), HIDDEN_XATTR, "1", 1, 0);
  } else {
    ::removexattr(host.c_str(), HIDDEN_XATTR);
  }
}

std::vector<DosFiles::Entry> DosFiles::listDirectory(std::string_view dosPath) const {
  const std::string name(dosPath);
  const fs::path host = mapExisting(absolute(dosPath), false, name);
  std::vector<Entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (isReplacementTemporary(entry)) continue;
    Entry e{entry, 0};
    try {
      // Looked up by its DOS path, so a name that absolute refuses, such as one with a "+", throws
      // here and is listed with attributes 0.
      e.attributes = attributes(std::string(dosPath) + "\\" + entry);
    } catch (const DosError&) {
    }
    entries.push_back(std::move(e));
  }
  // A failure while opening or stepping ends the loop, and the part of the list read so far is
  // dropped in favour of the error.
  if (ec) throwHostError(name, ec.value());
  return entries;
}

}  // namespace platform
