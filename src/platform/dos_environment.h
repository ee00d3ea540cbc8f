// The DOS environment of a program (PATH, COMSPEC and what SET sets), kept
// apart from the host environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DosEnvironment {
 public:
  DosEnvironment() = default;

  // Names are kept in upper case, as COMMAND.COM does; an empty value
  // removes the variable, and one set again moves to the end.
  void set(std::string_view name, std::string_view value);
  std::optional<std::string> get(std::string_view name) const;
  const std::vector<std::string>& entries() const { return entries_; }

  // The block a DOS program sees: "NAME=value" strings each ended by a zero
  // byte, the whole ended by one more zero byte.
  std::string block() const;
  static DosEnvironment fromBlock(std::string_view block);

 private:
  std::vector<std::string> entries_;  // "NAME=value"
};

}  // namespace platform
