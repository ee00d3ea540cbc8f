#include "platform/host/key_decoder.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/cp437.h"

namespace platform::host {
namespace {

constexpr std::uint8_t ESC = 27;
// Longer than any sequence a terminal sends for a key or a mouse report: an
// unfinished one this long is not waited for.
constexpr std::size_t MAX_SEQUENCE = 32;

// The scan codes of one key alone and with Shift, Ctrl or Alt, from the PC's
// table (enhanced keyboard where the plain one has none).
struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr ScanCodes UP{72, 72, 141, 152};
constexpr ScanCodes DOWN{80, 80, 145, 160};
constexpr ScanCodes LEFT{75, 75, 115, 155};
constexpr ScanCodes RIGHT{77, 77, 116, 157};
constexpr ScanCodes HOME{71, 71, 119, 151};
constexpr ScanCodes END{79, 79, 117, 159};
constexpr ScanCodes PGUP{73, 73, 132, 153};
constexpr ScanCodes PGDN{81, 81, 118, 161};
constexpr ScanCodes INS{82, 82, 146, 162};
constexpr ScanCodes DEL{83, 83, 147, 163};
constexpr ScanCodes F11{133, 135, 137, 139};
constexpr ScanCodes F12{134, 136, 138, 140};

constexpr ScanCodes functionKey(int n) {  // F1-F10
  return ScanCodes{static_cast<std::uint8_t>(58 + n), static_cast<std::uint8_t>(83 + n),
                   static_cast<std::uint8_t>(93 + n), static_cast<std::uint8_t>(103 + n)};
}

// Alt and a letter: the scan code of the letter's key.
constexpr std::uint8_t ALT_LETTER[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The modifier parameter of xterm's sequences: 1 + Shift 1 + Alt 2 + Ctrl 4
// (+ Meta 8, taken as Alt).
Modifiers modifiersOf(int parameter) {
  if (parameter < 2) return {};
  const int bits = parameter - 1;
  return Modifiers{(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

Key pick(const ScanCodes& codes, Modifiers m) {
  if (m.alt) return Key::extended(codes.alt);
  if (m.ctrl) return Key::extended(codes.ctrl);
  if (m.shift) return Key::extended(codes.shift);
  return Key::extended(codes.plain);
}

// Keys named by the last letter of CSI and SS3 sequences.
const ScanCodes* letterKey(char final) {
  static constexpr ScanCodes F1 = functionKey(1), F2 = functionKey(2), F3 = functionKey(3),
                             F4 = functionKey(4);
  switch (final) {
    case 'A': return &UP;
    case 'B': return &DOWN;
    case 'C': return &RIGHT;
    case 'D': return &LEFT;
    case 'H': return &HOME;
    case 'F': return &END;
    case 'P': return &F1;
    case 'Q': return &F2;
    case 'R': return &F3;
    case 'S': return &F4;
    default: return nullptr;
  }
}

// rxvt's a-d: the arrows with Shift (CSI) or Ctrl (SS3).
const ScanCodes* rxvtArrow(char final) {
  switch (final) {
    case 'a': return &UP;
    case 'b': return &DOWN;
    case 'c': return &RIGHT;
    case 'd': return &LEFT;
    default: return nullptr;
  }
}

// Keys of the form CSI number ~.
const ScanCodes* tildeKey(int code) {
  static constexpr ScanCodes F[11] = {functionKey(1), functionKey(1), functionKey(2),
                                      functionKey(3), functionKey(4), functionKey(5),
                                      functionKey(6), functionKey(7), functionKey(8),
                                      functionKey(9), functionKey(10)};
  switch (code) {
    case 1: case 7: return &HOME;
    case 2: return &INS;
    case 3: return &DEL;
    case 4: case 8: return &END;
    case 5: return &PGUP;
    case 6: return &PGDN;
    case 11: case 12: case 13: case 14: case 15: return &F[code - 10];
    case 17: case 18: case 19: case 20: case 21: return &F[code - 11];
    case 23: return &F11;
    case 24: return &F12;
    default: return nullptr;
  }
}

struct Parsed {
  bool needMore = false;
  std::size_t used = 0;
  std::optional<InputEvent> event;
};

Parsed needMore() { return Parsed{true, 0, std::nullopt}; }
Parsed done(std::size_t used, std::optional<InputEvent> event = std::nullopt) {
  return Parsed{false, used, std::move(event)};
}

std::uint8_t byteAt(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// The parameters of a CSI sequence; a missing one is -1.
std::vector<int> numbers(std::string_view text) {
  std::vector<int> out;
  int value = -1;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = std::min(value < 0 ? 0 : value, 100000) * 10 + (c - '0');
    } else {
      out.push_back(value);
      value = -1;
    }
  }
  out.push_back(value);
  return out;
}

int parameter(const std::vector<int>& p, std::size_t i, int fallback) {
  return i < p.size() && p[i] >= 0 ? p[i] : fallback;
}

// The terminal's buttons 0 left, 1 middle, 2 right as the driver's 0 left,
// 1 right, 2 middle.
int driverButton(int low) { return low == 0 ? 0 : low == 1 ? 2 : low == 2 ? 1 : -1; }

std::optional<InputEvent> mouseReport(int code, int x, int y, bool release) {
  if ((code & (64 | 128)) != 0) return std::nullopt;  // wheel and extra buttons
  MouseEvent event;
  event.row = std::clamp(y, 1, 25);
  event.column = std::clamp(x, 1, 80);
  const int low = code & 3;
  event.button = driverButton(low);
  if (release) {
    event.action = MouseEvent::Action::RELEASE;
  } else if ((code & 32) != 0) {
    event.action = MouseEvent::Action::MOTION;
  } else if (low == 3) {
    event.action = MouseEvent::Action::RELEASE;  // X10 does not say which button
  } else {
    event.action = MouseEvent::Action::PRESS;
  }
  return event;
}

std::optional<InputEvent> csiEvent(std::string_view params, char final) {
  char marker = 0;
  if (!params.empty() && (params[0] == '<' || params[0] == '=' || params[0] == '>' ||
                          params[0] == '?')) {
    marker = params[0];
    params.remove_prefix(1);
  }
  const auto p = numbers(params);
  if (marker == '<') {
    if ((final != 'M' && final != 'm') || p.size() != 3 || p[0] < 0) return std::nullopt;
    return mouseReport(p[0], parameter(p, 1, 1), parameter(p, 2, 1), final == 'm');
  }
  if (marker != 0) return std::nullopt;
  if (const ScanCodes* key = letterKey(final)) return pick(*key, modifiersOf(parameter(p, 1, 1)));
  if (const ScanCodes* key = rxvtArrow(final)) return Key::extended(key->plain);
  if (final == 'Z') return Key::extended(15);  // Shift-Tab
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    const ScanCodes* key = tildeKey(parameter(p, 0, -1));
    if (!key) return std::nullopt;
    Modifiers m = modifiersOf(parameter(p, 1, 1));
    if (final == '^' || final == '@') m.ctrl = true;  // rxvt
    if (final == '$' || final == '@') m.shift = true;
    return pick(*key, m);
  }
  return std::nullopt;
}

Parsed parseCsi(std::string_view s, bool final) {
  if (s.size() <= 2) return final ? done(s.size()) : needMore();
  if (s[2] == '[') {  // the Linux console's F1-F5
    if (s.size() < 4) return final ? done(s.size()) : needMore();
    const char c = s[3];
    if (c >= 'A' && c <= 'E') return done(4, pick(functionKey(c - 'A' + 1), {}));
    return done(c >= 0x20 && c < 0x7F ? 4 : 3);
  }
  if (s[2] == 'M') {  // X10 mouse: three bytes, each value + 32
    if (s.size() < 6) return final ? done(s.size()) : needMore();
    return done(6, mouseReport(byteAt(s, 3) - 32, byteAt(s, 4) - 32, byteAt(s, 5) - 32, false));
  }
  std::size_t i = 2;
  while (i < s.size() && byteAt(s, i) >= 0x30 && byteAt(s, i) <= 0x3F) ++i;
  // rxvt ends Shift keys with '$', which is otherwise an intermediate byte.
  while (i < s.size() && byteAt(s, i) >= 0x20 && byteAt(s, i) <= 0x2F && s[i] != '$') ++i;
  if (i >= s.size()) return final || i > MAX_SEQUENCE ? done(s.size()) : needMore();
  const std::uint8_t f = byteAt(s, i);
  if (f == '$' || (f >= 0x40 && f <= 0x7E))
    return done(i + 1, csiEvent(s.substr(2, i - 2), static_cast<char>(f)));
  return done(i);  // broken off by a byte that cannot end it
}

Parsed parseSs3(std::string_view s, bool final) {
  const Key altO = Key::extended(ALT_LETTER['o' - 'a']);
  if (s.size() <= 2) return final ? done(2, altO) : needMore();
  std::size_t i = 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  if (i >= s.size()) return final || i > MAX_SEQUENCE ? done(s.size()) : needMore();
  const std::uint8_t f = byteAt(s, i);
  if (f < 0x20 || f > 0x7E) return i == 2 ? done(2, altO) : done(i);
  const auto p = numbers(s.substr(2, i - 2));
  const Modifiers m = modifiersOf(p.back());
  const char c = static_cast<char>(f);
  std::optional<InputEvent> event;
  if (const ScanCodes* key = letterKey(c)) {
    event = pick(*key, m);
  } else if (const ScanCodes* arrow = rxvtArrow(c)) {
    event = Key::extended(arrow->ctrl);
  } else if (c == 'M') {
    event = Key::character(13);  // keypad Enter
  } else if (c >= 'j' && c <= 'y') {
    event = Key::character(static_cast<std::uint8_t>("*+,-./0123456789"[c - 'j']));
  } else if (c == 'X') {
    event = Key::character('=');
  }
  return done(i + 1, std::move(event));
}

Parsed parseEscape(std::string_view s, bool final) {
  const Key esc = Key::character(ESC);
  if (s.size() < 2) return final ? done(1, esc) : needMore();
  const std::uint8_t c = byteAt(s, 1);
  if (c == '[') return parseCsi(s, final);
  if (c == 'O') return parseSs3(s, final);
  if (c >= 'a' && c <= 'z') return done(2, Key::extended(ALT_LETTER[c - 'a']));
  if (c >= 'A' && c <= 'Z') return done(2, Key::extended(ALT_LETTER[c - 'A']));
  if (c >= '1' && c <= '9') return done(2, Key::extended(static_cast<std::uint8_t>(120 + c - '1')));
  if (c == '0') return done(2, Key::extended(129));
  if (c == '-') return done(2, Key::extended(130));
  if (c == '=') return done(2, Key::extended(131));
  if (c == 127 || c == 8) return done(2, Key::extended(14));  // Alt-Backspace
  // Esc, then a byte that starts no Alt combination: the Esc stood alone.
  if (c == ESC || c < 0x20 || c >= 0x80) return done(1, esc);
  return done(2);  // Alt with a character the PC has no scan code for
}

// A byte with the eighth bit set that starts no UTF-8 character: a key
// with Alt that the terminal sent as meta, decoded as Esc and the byte
// without that bit. Lone continuation bytes and C1 controls are dropped.
Parsed metaKey(std::uint8_t byte) {
  const auto plain = static_cast<char>(byte & 0x7F);
  if (static_cast<std::uint8_t>(plain) < 0x20) return done(1);
  const char escaped[2] = {static_cast<char>(ESC), plain};
  return done(1, parseEscape(std::string_view(escaped, 2), true).event);
}

Parsed parseUtf8(std::string_view s, bool final) {
  const std::uint8_t lead = byteAt(s, 0);
  std::size_t length = 0;
  char32_t ch = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
  } else {
    return metaKey(lead);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= s.size()) {
      if (!final) return needMore();
      return i == 1 ? metaKey(lead) : done(i);
    }
    const std::uint8_t b = byteAt(s, i);
    // Nothing of a character follows the lead: it stood alone, as meta.
    if ((b & 0xC0) != 0x80) return i == 1 ? metaKey(lead) : done(i);  // else broken: dropped
    ch = (ch << 6) | (b & 0x3F);
  }
  // Only what lies above ASCII: the glyphs of the control range are not keys.
  const auto byte = cp437::fromUnicode(ch);
  if (byte && *byte >= 0x80) return done(length, Key::character(*byte));
  return done(length);
}

Parsed parseOne(std::string_view s, bool final) {
  const std::uint8_t b = byteAt(s, 0);
  if (b == ESC) return parseEscape(s, final);
  if (b >= 0x80) return parseUtf8(s, final);
  if (b == 127) return done(1, Key::character(8));  // the Backspace key sends DEL
  if (b == 0) return done(1, Key::extended(3));     // Ctrl-@
  return done(1, Key::character(b));
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
  flush(nowMs);  // an Esc whose time is up stood alone
  const bool wasWaiting = !pending_.empty();
  pending_ += bytes;
  const bool consumed = decode(false) > 0;
  // A sequence that starts in these bytes waits from now; one that was
  // already waiting keeps its deadline.
  if (!pending_.empty() && (consumed || !wasWaiting)) escapeAtMs_ = nowMs;
}

void KeyDecoder::flush(std::int64_t nowMs) {
  if (escapePending() && nowMs >= escapeDeadlineMs()) decode(true);
}

bool KeyDecoder::escapePending() const {
  // Only an Esc or an eighth-bit byte is ever left waiting.
  return !pending_.empty();
}

InputEvent KeyDecoder::takeEvent() {
  InputEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

std::size_t KeyDecoder::decode(bool final) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    const Parsed p = parseOne(std::string_view(pending_).substr(pos), final);
    if (p.needMore) break;
    if (p.event) events_.push_back(*p.event);
    pos += p.used;
  }
  pending_.erase(0, pos);
  return pos;
}

}  // namespace platform::host
