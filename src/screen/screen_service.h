// The shell's own low-level services: claiming and releasing the screen
// (the terminal), direct writes into video memory, the large-letter writer,
// the file search along the PATH, file attributes and the DOS version.
#pragma once

#include <string>
#include <string_view>

#include "core/shell_state.h"
#include "platform/pc.h"

namespace orb {

// Claimed at start, released before every end of the program and around the
// exit to DOS; the two pair up exactly (a second install or remove is a
// no-op).
void installScreenService(Shell& shell);
void removeScreenService(Shell& shell);
// The removal around the exit to DOS: the terminal goes on showing the screen
// as the shell left it, and the command interpreter writes below.
void removeScreenServiceShowingScreen(Shell& shell);

// Sends what the shell shows while it works ("Saving New Setup...") to the
// terminal at once and leaves it a moment, so that it is seen before the
// work is done and the next screen covers it.
void showWorkingText(Shell& shell);

// Stores the characters from (row, column) in one attribute on a display
// page, until the length is reached or a zero character comes. Edges are not
// tested; the cursor does not move.
void writeCells(platform::Pc& pc, int row, int column, platform::Colors colors, int page,
                std::string_view cp437);

// Draws the text five rows high from the built-in font, one blank column
// between glyphs; returns the column reached minus 1. A glyph is drawn only
// from rows 1-21 and columns 1-77 (elsewhere the text just advances); past
// column 77 the text goes on at column 1, five rows lower.
int writeLargeText(platform::Pc& pc, int page, int row, int column, platform::Colors colors,
                   std::string_view text);

constexpr int FOUND = 0;
constexpr int NOT_FOUND = 2;
// 0 found, 2 not found: the current directory, then every PATH directory
// up to the first empty entry.
int findFileOnPath(platform::Pc& pc, std::string_view name);

// Sets the DOS attributes (0, 1 or 3) of a file; 0 or an error code, which
// no caller looks at.
int fileAttributes(platform::Pc& pc, std::string_view name, int attribute);

platform::DosVersion dosVersion(platform::Pc& pc);

}  // namespace orb
