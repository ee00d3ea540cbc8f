/*
 * Keeps a program's variables as "NAME=value" strings in the order they were set, and turns them
 * into the zero-separated block and back. set and get upper-case the name and match it together
 * with its "=", so PATH does not match an entry that begins "PATHS=".
 */
#include "platform/dos_environment.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void DosEnvironment::set(std::string_view name, std::string_view value) {
  const std::string key = upper(name) + "=";
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const std::string& e) { return e.starts_with(key); });
  // A variable set again moves to the end, as COMMAND.COM keeps them.
  if (it != entries_.end()) entries_.erase(it);
  if (!value.empty()) entries_.push_back(key + std::string(value));
}

std::optional<std::string> DosEnvironment::get(std::string_view name) const {
  const std::string key = upper(name) + "=";
  for (const auto& e : entries_)
    if (e.starts_with(key)) return e.substr(key.size());
  return std::nullopt;
}

std::string DosEnvironment::block() const {
  std::string out;
  for (const auto& e : entries_) {
    out += e;
    out += '\0';
  }
  // For the one variable A=1 the block is five bytes: three characters, the zero ending the string
  // and this one.
  out += '\0';
  return out;
}

DosEnvironment DosEnvironment::fromBlock(std::string_view block) {
  DosEnvironment env;
  std::size_t start = 0;
  while (start < block.size()) {
    std::size_t end = block.find('\0', start);
    // A last string without its zero byte still counts, up to the end of the block.
    if (end == std::string_view::npos) end = block.size();
    if (end == start) break;  // the empty string ends the block
    std::string entry(block.substr(start, end - start));
    if (entry.find('=') != std::string::npos) env.entries_.push_back(std::move(entry));
    start = end + 1;
  }
  return env;
}

}  // namespace platform
