// AUTOEXEC.BAT as lines: reading them, finding and extending PATH lines, and
// the texts step [5] writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orbinst {

// Lines ended by CR LF (a lone CR or LF ends one too); a last line without
// an end counts; an end-of-file character (26) ends the text.
std::vector<std::string> splitLines(std::string_view text);

// After blanks and an optional "@", the word PATH (in any case) followed by
// a blank, "=", ";" or the line's end. PATHFIND.EXE is a command, not a PATH.
bool isPathLine(std::string_view line);
// After blanks and an optional "@", SET, blanks and PATH= (in any case): the
// other way a boot file sets its path. It is examined and extended as a PATH
// line, but does not stand for one, so "PATH dir" still goes on top.
bool isSetPathLine(std::string_view line);
// Whether a whole entry of the path starts at character p (1-based) and is
// the directory: in any case, with or without a final backslash, so that
// C:\ORBIT is not taken for C:\ORB nor C:\DOS for the root C:.
bool namesDirectoryAt(std::string_view line, std::size_t p, std::string_view directory);
// The line with the directory added as its last entry: alone after a final
// ";" or "=", after a blank on the bare word PATH, else after a ";".
std::string extendedPathLine(std::string_view line, std::string_view directory);
// Whether the last line is the command OM (in any case); false without lines.
bool endsWithOm(const std::vector<std::string>& lines);

// The saved file: "PATH dir" on top when no PATH line was found, the lines
// each ended by CR LF, then "OM" without a line end unless the last line was
// OM already.
std::string savedAutoexecText(const std::vector<std::string>& lines, bool hadPath,
                              std::string_view directory);
// A new AUTOEXEC.BAT that starts the shell.
std::string newAutoexecText(std::string_view directory);

}  // namespace orbinst
