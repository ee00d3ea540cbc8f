/*
 * Cuts a command line into stages in one pass from left to right, moving redirection names out of
 * the command text. It handles text only and opens no file; an unclosed quote protects the rest of
 * the line.
 */
#include "platform/interpreter/redirection.h"

#include "platform/interpreter/command_line.h"

namespace platform::interpreter {
namespace {

// An operator ends a name as a blank does, so "SORT <A>B" reads from A and writes to B.
bool endsName(char c) { return isBlank(c) || c == '<' || c == '>' || c == '|'; }

}  // namespace

bool hasRedirection(std::string_view line) {
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '<' || c == '>' || c == '|')) return true;
  }
  return false;
}

std::optional<std::vector<PipelineStage>> parsePipeline(std::string_view line) {
  std::vector<PipelineStage> stages(1);
  bool quoted = false;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '<' && c != '>' && c != '|')) {
      stages.back().command += c;
      ++i;
      continue;
    }
    if (c == '|') {
      // A redirection alone does not count as a command before a pipe; the last stage is checked
      // after the loop.
      if (trim(stages.back().command).empty()) return std::nullopt;
      stages.emplace_back();
      ++i;
      continue;
    }
    const bool output = c == '>';
    // In "DIR >>LOG" the first ">" sees the second and both are skipped together.
    const bool append = output && i + 1 < line.size() && line[i + 1] == '>';
    i += append ? 2 : 1;
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !endsName(line[i])) ++i;
    if (i == start) return std::nullopt;
    const std::string name(line.substr(start, i - start));
    // A later redirection in the same direction replaces the earlier one: "DIR >A >>B" leaves B,
    // appending.
    if (output) {
      stages.back().output = name;
      stages.back().append = append;
    } else {
      stages.back().input = name;
    }
  }
  // A single stage may be empty, so ">X" alone is accepted with an empty command.
  if (stages.size() > 1 && trim(stages.back().command).empty()) return std::nullopt;
  return stages;
}

}  // namespace platform::interpreter
