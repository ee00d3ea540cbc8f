// DOS file services over the machine's drives. Every path here is a DOS path
// ("C:\ORB\ORB.DAT", "orbrun.bat", "..\X"); each component is looked up
// case-insensitively among the names that exist, a new name is created in
// upper case, and ".." at a drive's root stays there, so no DOS path reaches
// a host file outside its drive. Every failure throws DosError.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_writer.h"
#include "platform/machine.h"

namespace platform {

namespace attr {
constexpr int NORMAL = 0;
constexpr int READ_ONLY = 1;
constexpr int HIDDEN = 2;
constexpr int SYSTEM = 4;
constexpr int DIRECTORY = 16;
constexpr int ARCHIVE = 32;
}  // namespace attr

class DosFiles {
 public:
  // The current drive and directories start from the host working directory
  // mapped back through the drives (drive C:, root, when it lies on none).
  explicit DosFiles(const Machine& machine);

  // Path mapping. hostPath resolves every component that exists; a missing
  // last component is returned in upper case, a missing directory before it
  // throws 76. A missing drive throws 76, a drive whose target is missing 71,
  // characters DOS refuses in names 64.
  std::filesystem::path hostPath(std::string_view dosPath) const;
  // The DOS form of a host path lying on one of the drives ("C:\ORB", in
  // upper case as DOS names it), or "" when it lies on none.
  std::string dosPathOf(const std::filesystem::path& hostPath) const;
  bool driveExists(char letter) const;

  // Current drive and directory, per drive as on DOS.
  char currentDrive() const { return currentDrive_; }
  void setCurrentDrive(char letter);  // throws 76 / 71
  // "C:\ORB" form, with drive and leading backslash, in upper case.
  std::string currentDirectory() const;
  std::string currentDirectory(char drive) const;
  void changeDirectory(std::string_view dosPath);  // 76 when missing
  void makeDirectory(std::string_view dosPath);    // 75 when it exists
  void removeDirectory(std::string_view dosPath);

  // A directory search admitting every attribute: false, never an error,
  // when the file, its directory or its drive is missing or not ready.
  bool fileExists(std::string_view dosPath) const;
  bool directoryExists(std::string_view dosPath) const;
  std::uintmax_t fileSize(std::string_view dosPath) const;

  std::string readFile(std::string_view dosPath) const;
  // count bytes from offset (fewer at the end of the file).
  std::string readBytes(std::string_view dosPath, std::uintmax_t offset,
                        std::size_t count) const;
  // Replaces the file whole: written to a temporary file in the same folder,
  // flushed (unless it is a working file) and renamed over the old one, so a
  // failed write leaves the old file as it was. A read-only file refuses
  // with 75, as DOS does, also when the host would let us write.
  void writeFile(std::string_view dosPath, std::string_view bytes,
                 FileAccess access = FileAccess::KEEP,
                 Durability durability = Durability::FLUSHED);
  // The same, written in parts: nothing replaces the file until commit.
  std::unique_ptr<FileReplacement> startReplacement(std::string_view dosPath,
                                                    FileAccess access = FileAccess::KEEP,
                                                    Durability durability = Durability::FLUSHED);
  // Appends all the bytes or none; the file is created when missing.
  void appendFile(std::string_view dosPath, std::string_view bytes,
                  FileAccess access = FileAccess::KEEP);
  void deleteFile(std::string_view dosPath);  // 53 missing, 75 read-only
  void renameFile(std::string_view from, std::string_view to);  // 58 exists

  // DOS attributes: read-only is the host write permission, hidden lives in
  // an extended attribute where the file system keeps one.
  int attributes(std::string_view dosPath) const;
  void setAttributes(std::string_view dosPath, int attributes);

  // Directory listing of one folder (names as they are on the host).
  struct Entry {
    std::string name;
    int attributes = 0;
  };
  std::vector<Entry> listDirectory(std::string_view dosPath) const;

  // Splits "C:\A\B" into drive and components, after applying the current
  // drive and directory; ".." and "." are resolved. Throws 64 for invalid
  // names, 76 for a missing drive letter.
  struct DosPath {
    char drive = 'C';
    std::vector<std::string> components;
    std::string text() const;  // "C:\A\B"
  };
  DosPath absolute(std::string_view dosPath) const;

  // Faults a test machine arms against the writes; null on a real machine.
  void setFaults(const FileFaults* faults) { faults_ = faults; }

  // While one lives, what a lookup learns of the disk (a drive's root, a
  // folder's entry for a name, a file's type and size) is kept, so that a
  // start asks the disk once for each. Anything written through these
  // services forgets it all; the last one to end forgets it too, so the
  // next start looks again.
  class Remembering {
   public:
    explicit Remembering(DosFiles& files);
    ~Remembering();
    Remembering(Remembering&& other) noexcept;
    Remembering(const Remembering&) = delete;
    Remembering& operator=(const Remembering&) = delete;
    Remembering& operator=(Remembering&&) = delete;

   private:
    DosFiles* files_;  // Invariant: borrowed, null once moved from
  };
  [[nodiscard]] Remembering rememberLookups() { return Remembering(*this); }

 private:
  // What stat() or lstat() said of a host path: 0 or the host's error.
  struct Look {
    int error = 0;
    unsigned mode = 0;
    std::uintmax_t size = 0;
  };
  Look look(const std::filesystem::path& host, bool followLinks) const;
  // Whether an entry of that name exists in the folder, links included; the
  // entry's name as the host has it, or "" when the folder has none.
  std::string findEntry(const std::filesystem::path& folder, const std::string& part) const;
  // Forgets what was learnt when a writing service ends, however it ends.
  struct Forgetting {
    const DosFiles& files;
    ~Forgetting() { files.forget(); }
  };
  void forget() const;
  std::unique_ptr<FileReplacement> makeReplacement(std::string_view dosPath, FileAccess access,
                                                   Durability durability) const;

  std::filesystem::path driveRoot(char letter) const;  // throws 76 / 71
  // The same as error numbers, 0 when found.
  int findDriveRoot(char letter, std::filesystem::path& root) const;
  struct Lookup {
    int error = 0;
    bool ofDrive = false;  // the error names the drive, not the path
  };
  Lookup findExisting(const DosPath& path, bool lastMayBeMissing, std::filesystem::path& host) const;
  // dosPathOf for a path without links, "." or "..".
  std::string dosPathOfCanonical(const std::filesystem::path& target) const;
  std::filesystem::path mapExisting(const DosPath& path, bool lastMayBeMissing,
                                    const std::string& name) const;

  // A write on a write-protected disk fails with 70, as the drive reports.
  void checkWritable(char drive, const std::string& name) const;

  std::filesystem::path machineFolder_;
  std::string writeProtected_;
  const FileFaults* faults_ = nullptr;  // Invariant: borrowed, outlives this
  char currentDrive_ = 'C';
  std::array<std::string, 26> currentDirs_{};  // "\ORB" or "" for the root

  struct Memory {
    struct Entry {
      std::string folder;
      std::string name;   // as asked, in upper case
      std::string found;  // as on the host, "" for none
    };
    struct Listing {
      std::string folder;
      std::vector<std::string> names;  // as on the host
    };
    struct Seen {
      std::string path;
      bool followed = false;
      Look look;
    };
    std::vector<Entry> entries;
    std::vector<Listing> listings;
    std::vector<Seen> seen;
  };
  int remembering_ = 0;
  // A replacement handed out is committed later, out of sight: nothing is
  // kept until the last Remembering ends.
  bool heldOff_ = false;
  mutable Memory memory_;
};

}  // namespace platform
