// The submenu file of a position: its five entries, one comma-form line
// each, read-only between uses.
#pragma once

#include <string>

#include "core/shell_state.h"

namespace orb {

// "7submnu.dat" for position 7.
std::string submenuFileName(int position);

// The content of a submenu file into the table: items outside 1 to 5 are
// ignored, texts longer than their fields cut to them.
void parseSubmenuFile(const std::string& content, const std::string& fileName, SubmenuTable& table);

// Fills the items the file holds into the submenu table. A file that cannot
// be read is noted, so that the next save keeps it.
void readSubmenuFile(Shell& shell, int position);
void loadSubmenuForEditing(Shell& shell, int position);
void writeSubmenuFile(Shell& shell, int position);
void deleteSubmenuFile(Shell& shell, int position);

}  // namespace orb
