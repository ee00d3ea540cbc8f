/*
 * Turns the text of a boot file into lines, recognises and extends those that set a path, and
 * builds the text to be written back. It works on strings alone and touches neither files nor the
 * screen. Comparisons ignore case, while the lines keep their own spelling. A line is to be
 * searched with namesDirectoryAt before extendedPathLine changes it, since the extended line names
 * the directory itself.
 */
#include "installer/autoexec_lines.h"

#include "installer/installer_screen.h"

namespace orbinst {
namespace {

constexpr const char* CRLF = "\r\n";

bool entryStart(char before) { return before == ' ' || before == '=' || before == ';'; }

// What follows blanks and an optional "@" at the start of a line.
std::string_view afterLead(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return {};
  if (line[i] == '@') ++i;
  return line.substr(i);
}

// The word has to be given in capitals, because only text is raised before the comparison.
bool startsWithWord(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && upper(text.substr(0, word.size())) == word;
}

}  // namespace

std::vector<std::string> splitLines(std::string_view text) {
  if (const auto end = text.find('\x1A'); end != std::string_view::npos) text = text.substr(0, end);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // In "A\r\nB" the end is found at 1 and the next line starts at 3, so the pair makes no empty
    // line between. A text that closes with a line end adds no empty last line, because start then
    // equals its size.
    start = end + (text.compare(end, 2, CRLF) == 0 ? 2 : 1);
  }
  return lines;
}

bool isPathLine(std::string_view line) {
  const std::string_view rest = afterLead(line);
  if (!startsWithWord(rest, "PATH")) return false;
  // The size test comes first: it accepts the bare word and keeps rest[4] within the text.
  return rest.size() == 4 || rest[4] == ' ' || rest[4] == '=' || rest[4] == ';';
}

bool isSetPathLine(std::string_view line) {
  std::string_view rest = afterLead(line);
  if (!startsWithWord(rest, "SET ")) return false;
  rest.remove_prefix(3);
  const std::size_t word = rest.find_first_not_of(' ');
  return word != std::string_view::npos && startsWithWord(rest.substr(word), "PATH=");
}

bool namesDirectoryAt(std::string_view line, std::size_t p, std::string_view directory) {
  // In "PATH C:\ORB" the entry starts at p = 6, index 5, and line[4] is the blank before it. Below
  // 2 there is no character before the entry, and p - 2 would wrap round.
  if (p < 2 || p > line.size() || !entryStart(line[p - 2])) return false;
  const std::string_view part = line.substr(p - 1, directory.size());
  if (upper(part) != upper(directory)) return false;
  std::string_view rest = line.substr(p - 1 + part.size());
  if (!rest.empty() && rest[0] == '\\') rest.remove_prefix(1);
  // For the directory C: and the entry C:\DOS, dropping the backslash leaves "DOS", which ends no
  // entry, so the answer is false.
  return rest.empty() || rest[0] == ';' || rest[0] == ' ';
}

std::string extendedPathLine(std::string_view line, std::string_view directory) {
  std::string out(line);
  const std::string_view word = afterLead(line);
  // isPathLine is tested first, as it guarantees the four characters that the search from index 4
  // skips.
  const bool bare = isPathLine(line) && word.find_first_not_of(' ', 4) == std::string_view::npos;
  if (!out.empty() && (out.back() == ';' || out.back() == '=')) {
    out += directory;
  } else if (bare) {
    if (out.back() != ' ') out += ' ';
    out += directory;
  } else {
    out += ';';
    out += directory;
  }
  return out;
}

bool endsWithOm(const std::vector<std::string>& lines) {
  return !lines.empty() && upper(lines.back()) == "OM";
}

std::string savedAutoexecText(const std::vector<std::string>& lines, bool hadPath,
                              std::string_view directory) {
  std::string text;
  if (!hadPath) text += "PATH " + std::string(directory) + CRLF;
  for (const std::string& line : lines) text += line + CRLF;
  if (!endsWithOm(lines)) text += "OM";
  return text;
}

std::string newAutoexecText(std::string_view directory) {
  const std::string dir(directory);
  return std::string("cls") + CRLF + "path " + dir + CRLF + "cd " + dir + CRLF + "om" + CRLF;
}

}  // namespace orbinst
