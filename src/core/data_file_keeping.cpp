/*
 * Replaces data files in such a way that content the shell could not read survives. A set of names
 * in the shell records the files that failed: loading code notes or clears a name, and a save
 * copies a noted file aside before overwriting it. The note is cleared as the last step of a save,
 * so a save that throws leaves it in place for the next one.
 */
#include "core/data_file_keeping.h"

#include <algorithm>
#include <cctype>

#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "screen/screen_service.h"

namespace orb {
namespace {

// DOS names ignore case, so orb.dat and ORB.DAT have to share one entry in the set.
std::string keyOf(const std::string& dosName) {
  std::string key = dosName;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return key;
}

}  // namespace

std::string unreadableCopyName(const std::string& dosName) { return dosName + ".UNREADABLE"; }

void noteUnreadable(Shell& shell, const std::string& dosName) {
  shell.unreadableFiles.insert(keyOf(dosName));
}

void noteRead(Shell& shell, const std::string& dosName) { shell.unreadableFiles.erase(keyOf(dosName)); }

bool isNotedUnreadable(const Shell& shell, const std::string& dosName) {
  return shell.unreadableFiles.contains(keyOf(dosName));
}

void keepUnreadableCopy(Shell& shell, const std::string& dosName) {
  if (!isNotedUnreadable(shell, dosName)) return;
  platform::DosFiles& files = shell.pc.files;
  if (!files.fileExists(dosName)) return;
  const std::string copy = unreadableCopyName(dosName);
  // An older copy may be read-only, so its attributes are lifted before it is overwritten.
  if (files.fileExists(copy)) fileAttributes(shell.pc, copy, platform::attr::NORMAL);
  files.writeFile(copy, files.readFile(dosName));
}

void replaceDataFile(Shell& shell, const std::string& dosName, std::string_view content,
                     int attributeAfter, platform::FileAccess access) {
  keepUnreadableCopy(shell, dosName);
  // Stays -1 when no attributes could be read, which the restore below tests for.
  int before = -1;
  try {
    before = shell.pc.files.attributes(dosName);
  } catch (const platform::DosError&) {
    // No file yet: nothing to put back.
  }
  fileAttributes(shell.pc, dosName, platform::attr::NORMAL);
  try {
    shell.pc.files.writeFile(dosName, content, access);
  } catch (const platform::DosError&) {
    // The directory bit is not one a program can set through a DOS attribute change, so it is
    // masked out.
    if (before >= 0) fileAttributes(shell.pc, dosName, before & ~platform::attr::DIRECTORY);
    throw;
  }
  fileAttributes(shell.pc, dosName, attributeAfter);
  // What is on the disk now is what the shell wrote.
  noteRead(shell, dosName);
}

}  // namespace orb
