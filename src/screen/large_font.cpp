/*
 * Turns glyphs drawn as UTF-8 text into fixed cells of code page 437 bytes and hands them out by
 * character code. The drawings are decoded, checked and gathered into one table, all while
 * compiling. A throw reached on the way is no constant expression, so a faulty drawing stops the
 * build and never shows at run time. At run time only the lookup is left.
 */
#include "screen/large_font.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace orb {
namespace {

// The glyphs are drawn here as they look, in UTF-8, and turned into code
// page 437 when the program is compiled. Capitals and digits stand on rows
// 1 to 4; row 5 holds only descenders and the lower parts of "!", "," and ";".
struct GlyphArt {
  char ch;
  // Checked against the drawing by decode, so a changed glyph needs its width changed with it.
  int width;
  // Rows may be shorter than the width; decode fills them up with blanks.
  std::array<std::string_view, LARGE_GLYPH_ROWS> rows;
};

// The order is free, since buildFont files each entry under its character.
constexpr GlyphArt ART[] = {
    {' ', 2, {"", "", "", "", ""}},
    {'!', 1, {"█", "█", "█", "", "▀"}},
    {'"', 3, {"█ █", "▀ ▀", "", "", ""}},
    {'#', 5, {" █ █", "▀█▀█▀", "▀█▀█▀", " ▀ ▀", ""}},
    {'$', 3, {"▄█▄", "█▄▄", "  █", "▀█▀", ""}},
    {'%', 4, {"°  /", "  / ", " /  ", "/  °", ""}},
    {'&', 0, {"", "", "", "", ""}},
    {'\'', 1, {"█", "▀", "", "", ""}},
    {'(', 2, {"▄▀", "█", "█", "▀▄", ""}},
    {')', 2, {"▀▄", " █", " █", "▄▀", ""}},
    {'*', 3, {"\\ /", " * ", "/ \\", "", ""}},
    {'+', 3, {"", " ▄ ", "▀█▀", " ▀ ", ""}},
    {',', 2, {"", "", "", " ▄", "▄▀"}},
    {'-', 3, {"", "▄▄▄", "", "", ""}},
    {'.', 1, {"", "", "", "▄", ""}},
    {'/', 4, {"   /", "  /", " /", "/", ""}},
    {'0', 2, {"╔╗", "║║", "║║", "╚╝", ""}},
    {'1', 3, {"═╗", " ║", " ║", "═╩═", ""}},
    {'2', 3, {"══╗", "╔═╝", "║", "╚══", ""}},
    {'3', 3, {"══╗", " ═╣", "  ║", "══╝", ""}},
    {'4', 3, {"╦ ╦", "╚═╣", "  ║", "  ╩", ""}},
    {'5', 3, {"╦══", "╚═╗", "  ║", "╚═╝", ""}},
    {'6', 3, {"╔══", "╠═╗", "║ ║", "╚═╝", ""}},
    {'7', 3, {"══╗", "  ║", "  ║", "  ╩", ""}},
    {'8', 3, {"╔═╗", "╠═╣", "║ ║", "╚═╝", ""}},
    {'9', 3, {"╔═╗", "╚═╣", "  ║", "══╝", ""}},
    {':', 1, {"", "▄", "", "▄", ""}},
    {';', 2, {"", " ▄", "", " ▄", "▄▀"}},
    {'<', 2, {" /", "<", " \\", "", ""}},
    {'=', 3, {"", "▀▀▀", "▄▄▄", "", ""}},
    {'>', 2, {"\\", " >", "/", "", ""}},
    {'?', 3, {"▀▀█", " ▄▀", " ▀", " ▄", ""}},
    {'@', 5, {"▄▀▀▀▄", "█ O █", "█ ▀▀▀", " ▀▀▀▀", ""}},
    {'A', 3, {"╔═╗", "╠═╣", "║ ║", "╩ ╩", ""}},
    {'B', 3, {"╦═╗", "╠═╣", "║ ║", "╩═╝", ""}},
    {'C', 3, {"╔══", "║", "║", "╚══", ""}},
    {'D', 3, {"╦═╗", "║ ║", "║ ║", "╩═╝", ""}},
    {'E', 3, {"╔══", "╠═", "║", "╚══", ""}},
    {'F', 3, {"╔══", "╠═", "║", "╩", ""}},
    {'G', 4, {"╔═══", "║", "║ ═╗", "╚══╝", ""}},
    {'H', 3, {"╦ ╦", "╠═╣", "║ ║", "╩ ╩", ""}},
    {'I', 1, {"╦", "║", "║", "╩", ""}},
    {'J', 3, {"  ╦", "  ║", "╦ ║", "╚═╝", ""}},
    {'K', 3, {"╦ ╔", "╠═╝", "║╚╗", "╩ ╩", ""}},
    {'L', 3, {"╦", "║", "║", "╚══", ""}},
    {'M', 4, {"╔╗╔╗", "║╚╝║", "║  ║", "╩  ╩", ""}},
    {'N', 4, {"╔╗ ╦", "║╚╗║", "║ ╚╣", "╩  ╩", ""}},
    {'O', 3, {"╔═╗", "║ ║", "║ ║", "╚═╝", ""}},
    {'P', 3, {"╔═╗", "╠═╝", "║", "╩", ""}},
    {'Q', 3, {"╔═╗", "║ ║", "║ ║", "╚═╬", ""}},
    {'R', 3, {"╔═╗", "╠╦╝", "║╚╗", "╩ ╩", ""}},
    {'S', 3, {"╔══", "╚═╗", "  ║", "══╝", ""}},
    {'T', 3, {"═╦═", " ║", " ║", " ╩", ""}},
    {'U', 3, {"╦ ╦", "║ ║", "║ ║", "╚═╝", ""}},
    {'V', 4, {"╦  ╦", "║  ║", "╚╗╔╝", " ╚╝", ""}},
    {'W', 4, {"╦  ╦", "║  ║", "║╔╗║", "╚╝╚╝", ""}},
    {'X', 3, {"╦ ╦", "╚╦╝", "╔╩╗", "╩ ╩", ""}},
    {'Y', 3, {"╦ ╦", "╚╦╝", " ║", " ╩", ""}},
    {'Z', 3, {"══╗", " ╔╝", "╔╝", "╚══", ""}},
    {'a', 3, {"", "══╗", "╔═╣", "╚═╩", ""}},
    {'b', 3, {"╦", "╠═╗", "║ ║", "╩═╝", ""}},
    {'c', 3, {"", "╔══", "║", "╚══", ""}},
    {'d', 3, {"  ╦", "╔═╣", "║ ║", "╚═╩", ""}},
    {'e', 3, {"", "╔═╗", "╠═╝", "╚══", ""}},
    {'f', 3, {" ╔═", "═╬═", " ║", " ╩", ""}},
    {'g', 3, {"", "╔═╗", "║ ║", "╚═╣", "══╝"}},
    {'h', 3, {"╦", "╠═╗", "║ ║", "╩ ╩", ""}},
    {'i', 1, {"═", "╦", "║", "╩", ""}},
    {'j', 2, {" ═", " ╦", " ║", " ║", "═╝"}},
    {'k', 3, {"╦", "║╔╝", "╠╩╗", "╩ ╩", ""}},
    {'l', 2, {"╦", "║", "║", "╚═", ""}},
    {'m', 3, {"", "╔╦╗", "║║║", "╩╩╩", ""}},
    {'n', 3, {"", "╔═╗", "║ ║", "╩ ╩", ""}},
    {'o', 3, {"", "╔═╗", "║ ║", "╚═╝", ""}},
    {'p', 3, {"", "╔═╗", "║ ║", "╠═╝", "╩"}},
    {'q', 3, {"", "╔═╗", "║ ║", "╚═╣", "  ╩"}},
    {'r', 2, {"", "╔═", "║", "╩", ""}},
    {'s', 3, {"", "╔══", "╚═╗", "══╝", ""}},
    {'t', 3, {" ╦", "═╬═", " ║", " ╚═", ""}},
    {'u', 3, {"", "╦ ╦", "║ ║", "╚═╩", ""}},
    {'v', 4, {"", "╦  ╦", "╚╗╔╝", " ╚╝", ""}},
    {'w', 3, {"", "╦╦╦", "║║║", "╚╩╝", ""}},
    {'x', 3, {"", "╚╦╝", "╔╩╗", "╩ ╩", ""}},
    {'y', 3, {"", "╦ ╦", "╚╦╝", " ╩", ""}},
    {'z', 3, {"", "══╗", "╔═╝", "╚══", ""}},
};

// The code page 437 byte of each character the font may use. A character
// outside this list stops the compilation.
constexpr std::uint8_t cp437Of(char32_t ch) {
  // A new drawing character needs an entry here, and its byte must also pass allowedIn for the
  // glyphs that use it.
  constexpr std::pair<char32_t, std::uint8_t> DRAWING[] = {
      {U'╡', 181}, {U'╢', 182}, {U'╖', 183}, {U'╕', 184}, {U'╣', 185}, {U'║', 186},
      {U'╗', 187}, {U'╝', 188}, {U'╜', 189}, {U'╛', 190}, {U'╚', 200}, {U'╔', 201},
      {U'╩', 202}, {U'╦', 203}, {U'╠', 204}, {U'═', 205}, {U'╬', 206}, {U'╧', 207},
      {U'╨', 208}, {U'╤', 209}, {U'╥', 210}, {U'╙', 211}, {U'╘', 212}, {U'╒', 213},
      {U'╓', 214}, {U'█', 219}, {U'▄', 220}, {U'▌', 221}, {U'▐', 222}, {U'▀', 223},
      {U'°', 248}, {U'²', 253}};
  // ASCII has the same codes in both sets and needs no entry.
  if (ch < 128) return static_cast<std::uint8_t>(ch);
  for (const auto& [unicode, byte] : DRAWING)
    if (unicode == ch) return byte;
  throw "a character the large font cannot use";
}

constexpr bool isLetterOrDigit(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// Letters and digits are drawn with the double-line box characters,
// punctuation with blocks and a few plain characters.
constexpr bool allowedIn(char ch, std::uint8_t cell) {
  if (cell == ' ') return true;
  // Bytes 191 to 199 lie between the two ranges and are refused.
  if (isLetterOrDigit(ch)) return (cell >= 181 && cell <= 190) || (cell >= 200 && cell <= 214);
  if (cell >= 219 && cell <= 223) return true;
  for (std::uint8_t other : {42, 47, 60, 62, 79, 92, 248, 253})
    if (cell == other) return true;
  return false;
}

// Lower-case "y" is absent because this font ends it on row 4.
constexpr bool usesRowFive(char ch) {
  return std::string_view("gjpq!,;").find(ch) != std::string_view::npos;
}

// Walks each row one UTF-8 sequence at a time and stores one byte per character, so columns count
// characters and not UTF-8 bytes.
constexpr LargeGlyph decode(const GlyphArt& art) {
  LargeGlyph glyph;
  // The cells start as zero, and writeCells stops at a zero byte. Blanks make short and empty rows
  // overwrite what was on the screen before.
  for (auto& row : glyph.rows) row.fill(' ');
  int used = 0;
  for (std::size_t r = 0; r < art.rows.size(); ++r) {
    std::string_view text = art.rows[r];
    std::size_t column = 0;
    while (!text.empty()) {
      // One UTF-8 sequence.
      const auto lead = static_cast<unsigned char>(text[0]);
      // The lead byte gives the length of the sequence: below 0x80 one byte, below 0xE0 two, below
      // 0xF0 three, else four.
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      // The mask keeps the lead's payload bits, and each following byte adds six. For █, stored as
      // E2 96 88, the length is 3 and the mask 0x0F: 2, then 0x96, then 0x2588.
      char32_t ch = length == 1 ? lead : lead & (0x3F >> (length - 1));
      for (std::size_t i = 1; i < length; ++i)
        ch = (ch << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
      text.remove_prefix(length);
      // Tested before the cell is stored, as a sixth column would lie outside the row.
      if (column >= LARGE_GLYPH_COLUMNS) throw "a glyph row wider than five";
      const std::uint8_t cell = cp437Of(ch);
      if (!allowedIn(art.ch, cell)) throw "a character outside the glyph's style";
      // Blanks do not count towards the width. In "%" the row "  / " reaches column 3 and "/  °"
      // column 4, so the width is 4.
      if (cell != ' ') {
        // Rows count from 0 here, so 4 is row 5.
        if (r == 4 && !usesRowFive(art.ch)) throw "row 5 is only for descenders";
        used = std::max(used, static_cast<int>(column) + 1);
      }
      glyph.rows[r][column++] = cell;
    }
  }
  // The width is the columns the glyph uses; only the blank and "&" draw
  // nothing and keep a width of their own.
  if (used != 0 && used != art.width) throw "a width that differs from the drawing";
  if (art.width < 0 || art.width > LARGE_GLYPH_COLUMNS) throw "a width outside 0 to 5";
  // writeLargeText moves on by the width plus 1: a blank takes 3 columns, "&" only 1.
  glyph.width = art.width;
  return glyph;
}

// The six codes between "Z" and "a" have no glyph. buildFont holds the table to exactly this set,
// so widening it calls for new drawings.
constexpr bool hasGlyph(int ch) { return (ch >= ' ' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// Both arrays are indexed by the character code; present tells an undrawn code from a glyph that
// is merely blank.
struct Font {
  std::array<LargeGlyph, 128> glyphs{};
  std::array<bool, 128> present{};
};

// Fills the font and then checks it as a whole. The comparison of pairs looks at the width as well
// as the rows, because the blank and "&" both draw nothing and differ only in their widths, 2 and
// 0. "C" and "c" have the same shape but pass, as "c" stands one row lower.
constexpr Font buildFont() {
  Font font;
  for (const GlyphArt& art : ART) {
    const auto index = static_cast<std::size_t>(art.ch);
    // hasGlyph is asked first, so a code outside the table never reaches the index.
    if (!hasGlyph(art.ch) || font.present[index]) throw "a glyph out of range or twice";
    font.glyphs[index] = decode(art);
    font.present[index] = true;
  }
  // Catches a character that hasGlyph promises but the drawings leave out.
  for (int ch = 0; ch < 128; ++ch)
    if (hasGlyph(ch) != font.present[static_cast<std::size_t>(ch)]) throw "a missing glyph";
  // No two characters may look alike.
  for (std::size_t a = 0; a < 128; ++a)
    for (std::size_t b = a + 1; b < 128; ++b)
      if (font.present[a] && font.present[b] && font.glyphs[a].rows == font.glyphs[b].rows &&
          font.glyphs[a].width == font.glyphs[b].width)
        throw "two glyphs drawn alike";
  return font;
}

// Being constexpr, this forces the whole build and its checks into compilation; nothing is
// computed at program start.
constexpr Font FONT = buildFont();

}  // namespace

const LargeGlyph* largeGlyph(std::uint8_t ch) {
  // The size test must come first, because codes from 128 up would read beyond the array. For a
  // null result writeLargeText draws nothing and moves on one column.
  if (ch >= FONT.present.size() || !FONT.present[ch]) return nullptr;
  return &FONT.glyphs[ch];
}

}  // namespace orb
