// Code page 437: every byte has its Unicode counterpart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp437 {

// The character a byte shows on screen (0 shows as a blank, the control
// range as the PC's glyphs: 1 is a smiling face, 30 a triangle, ...).
char32_t toUnicode(std::uint8_t byte);
// The byte of a Unicode character, when code page 437 has it.
std::optional<std::uint8_t> fromUnicode(char32_t ch);

// Whole texts, for messages and tests.
std::string toUtf8(std::string_view cp437);
void appendUtf8(std::string& out, char32_t ch);

}  // namespace platform::cp437
