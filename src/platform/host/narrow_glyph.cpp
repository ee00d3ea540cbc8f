#include "platform/host/narrow_glyph.h"

#include <array>

namespace platform::host {
namespace {

// ASCII stand-ins for the glyphs of the control range, 0-31, and 127.
constexpr char LOW[] = " oo*+**o#oomfdd*><|!PS_|^v><L-^v^";

// ASCII stand-ins for 128-255: accented letters without their accents,
// lines and blocks by their shape, Greek letters by their Latin look.
constexpr char HIGH[] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"  // 128-159
    "aiounNao?--24!<>:%#|++++++|+++++"  // 160-191
    "++++-++++++++=+++++++++++++#####"  // 192-223
    "aBGpSsutFOOd8fen=+><||/~o..vn2# ";  // 224-255

// The line-drawing letter of each byte that has a look-alike in the set.
constexpr std::array<char, 256> lineDrawingTable() {
  std::array<char, 256> t{};
  t[4] = '`';                                             // diamond
  t[7] = t[249] = t[250] = '~';                           // bullet
  t[16] = t[26] = '+';                                    // right arrow
  t[17] = t[27] = ',';                                    // left arrow
  t[24] = t[30] = '-';                                    // up arrow
  t[25] = t[31] = '.';                                    // down arrow
  t[176] = 'h';                                           // light shade
  t[177] = t[178] = 'a';                                  // checker board
  t[219] = t[254] = '0';                                  // block
  t[156] = '}';                                           // pound sign
  t[227] = '{';                                           // pi
  t[241] = 'g';                                           // plus or minus
  t[242] = 'z';                                           // greater or equal
  t[243] = 'y';                                           // less or equal
  t[248] = 'f';                                           // degree
  for (int b : {179, 186}) t[b] = 'x';                    // vertical lines
  for (int b : {196, 205}) t[b] = 'q';                    // horizontal lines
  for (int b : {218, 201, 213, 214}) t[b] = 'l';          // upper left corners
  for (int b : {191, 187, 184, 183}) t[b] = 'k';          // upper right corners
  for (int b : {192, 200, 212, 211}) t[b] = 'm';          // lower left corners
  for (int b : {217, 188, 190, 189}) t[b] = 'j';          // lower right corners
  for (int b : {195, 204, 198, 199}) t[b] = 't';          // tees pointing right
  for (int b : {180, 185, 181, 182}) t[b] = 'u';          // tees pointing left
  for (int b : {193, 202, 207, 208}) t[b] = 'v';          // tees pointing up
  for (int b : {194, 203, 209, 210}) t[b] = 'w';          // tees pointing down
  for (int b : {197, 206, 215, 216}) t[b] = 'n';          // crossings
  return t;
}

constexpr std::array<char, 256> LINE_DRAWING = lineDrawingTable();

}  // namespace

NarrowGlyph narrowGlyph(std::uint8_t byte) {
  char ascii = ' ';
  if (byte < 32) {
    ascii = LOW[byte];
  } else if (byte == 127) {
    ascii = LOW[32];
  } else if (byte < 127) {
    ascii = static_cast<char>(byte);
  } else {
    ascii = HIGH[byte - 128];
  }
  return NarrowGlyph{LINE_DRAWING[byte], ascii};
}

}  // namespace platform::host
