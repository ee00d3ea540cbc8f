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

// The first four characters, in any case, are PATH.
bool isPathLine(std::string_view line);
// Whether the part of the line from character p (1-based) names the
// directory, in any case. For a drive's root ("C:") only a whole entry of the
// path counts ("C:" or "C:\"), so that C:\DOS is not taken for it.
bool namesDirectoryAt(std::string_view line, std::size_t p, std::string_view directory);
// The line with the directory added as its last entry.
std::string extendedPathLine(std::string_view line, std::string_view directory);
// Whether the last line is the command OM (in any case); false without lines.
bool endsWithOm(const std::vector<std::string>& lines);

// The saved file: "PATH dir" on top when no PATH line was found, the lines
// each ended by CR LF, then "OM" without a line end unless the last line was
// OM already.
std::string savedAutoexecText(const std::vector<std::string>& lines, bool hadPath,
                              std::string_view directory);
// The lines unchanged, each ended by CR LF.
std::string backupText(const std::vector<std::string>& lines);
// A new AUTOEXEC.BAT that starts the shell.
std::string newAutoexecText(std::string_view directory);

}  // namespace orbinst
