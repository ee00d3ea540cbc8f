/*
 * Moves the entries of one submenu between its text file and the shell's submenu table. The file
 * is looked for by its bare name before an edit or a deletion, but opened under the path the
 * settings give. Outcomes of reading are passed to noteUnreadable and noteRead, and a deletion
 * also ends in noteRead.
 */
#include "submenu/submenu_file.h"

#include "core/data_file_keeping.h"
#include "core/main_data_file.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "screen/screen_service.h"

namespace orb {
namespace {

std::string pathOf(const Shell& shell, int position) {
  return dataFile(shell.settings, submenuFileName(position));
}

}  // namespace

std::string submenuFileName(int position) { return std::to_string(position) + "submnu.dat"; }

void parseSubmenuFile(const std::string& content, const std::string& fileName, SubmenuTable& table) {
  CommaReader reader(content, fileName);
  while (!reader.atEnd()) {
    const long long item = reader.readNumber();
    SubmenuItem entry;
    entry.name = cutTo(reader.readText(), TITLE_LENGTH);
    entry.directory = cutTo(reader.readText(), DIRECTORY_LENGTH);
    entry.execution = cutTo(reader.readText(), EXECUTION_LENGTH);
    // The whole line is read before the number is tested, so an ignored item still moves the
    // reader on. Of two lines with the same number the later one wins, and items the file lacks
    // stay as they were.
    if (item >= 1 && item <= SUBMENU_SIZE) table[static_cast<std::size_t>(item)] = entry;
  }
}

void readSubmenuFile(Shell& shell, int position) {
  const std::string name = pathOf(shell, position);
  try {
    parseSubmenuFile(shell.pc.files.readFile(name), name, shell.submenu);
  } catch (const platform::DosError& error) {
    // A missing file holds nothing to keep, so it is not noted; the error reaches the caller
    // either way.
    if (error.code() != platform::err::FILE_NOT_FOUND) noteUnreadable(shell, name);
    throw;
  }
  noteRead(shell, name);
}

void loadSubmenuForEditing(Shell& shell, int position) {
  if (findFileOnPath(shell.pc, submenuFileName(position)) != FOUND) return;
  const std::string name = pathOf(shell, position);
  fileAttributes(shell.pc, name, platform::attr::NORMAL);
  readSubmenuFile(shell, position);
  fileAttributes(shell.pc, name, platform::attr::READ_ONLY);
}

void writeSubmenuFile(Shell& shell, int position) {
  const std::string name = pathOf(shell, position);
  std::string content;
  // Empty entries are written too, so reading the file back sets each slot.
  for (int i = 1; i <= SUBMENU_SIZE; ++i) {
    const SubmenuItem& item = shell.submenu[static_cast<std::size_t>(i)];
    content += commaLine({std::to_string(i), orb::quoted(item.name), orb::quoted(item.directory),
                          orb::quoted(item.execution)});
  }
  replaceDataFile(shell, name, content, platform::attr::READ_ONLY);
}

void deleteSubmenuFile(Shell& shell, int position) {
  if (findFileOnPath(shell.pc, submenuFileName(position)) != FOUND) return;
  const std::string name = pathOf(shell, position);
  // Its entries were never shown when it could not be read: kept all the same.
  keepUnreadableCopy(shell, name);
  // DOS refuses to delete a read-only file.
  fileAttributes(shell.pc, name, platform::attr::NORMAL);
  shell.pc.files.deleteFile(name);
  noteRead(shell, name);
}

}  // namespace orb
