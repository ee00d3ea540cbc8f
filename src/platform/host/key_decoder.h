// Turns the bytes a terminal sends (xterm, tmux, rxvt and the Linux console)
// into the keys of a PC keyboard and the mouse reports of the terminal. Alt
// keys come as Esc and the key, or as the key with the eighth bit set
// (meta); a byte that starts a UTF-8 character is one. Pure: time comes in
// with the bytes, so a lone Esc or meta byte can be told from the start of
// a sequence without reading a clock.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <variant>

#include "platform/key.h"

namespace platform::host {

struct MouseEvent {
  enum class Action { PRESS, RELEASE, MOTION };
  Action action = Action::MOTION;
  int button = -1;  // 0 left, 1 right, 2 middle; -1 when the terminal does not say
  int row = 1;      // 1-25
  int column = 1;   // 1-80
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

using InputEvent = std::variant<Key, MouseEvent>;

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence before it counts as the
  // Esc key.
  static constexpr std::int64_t ESCAPE_WAIT_MS = 50;

  // Bytes as they arrive, with the time of their arrival.
  void feed(std::string_view bytes, std::int64_t nowMs);
  // Settles a waiting Esc once its deadline has come: a lone Esc becomes the
  // Esc key, a lone eighth-bit byte a meta key, an unfinished sequence is
  // dropped.
  void flush(std::int64_t nowMs);

  // An Esc or an eighth-bit byte (alone or with an unfinished sequence) is
  // waiting for more bytes until escapeDeadlineMs().
  bool escapePending() const;
  std::int64_t escapeDeadlineMs() const { return escapeAtMs_ + ESCAPE_WAIT_MS; }

  bool hasEvent() const { return !events_.empty(); }
  InputEvent takeEvent();

 private:
  // Decodes what can be decoded and returns how many bytes it used; final
  // settles an unfinished Esc sequence.
  std::size_t decode(bool final);

  std::string pending_;  // bytes not yet decoded
  std::int64_t escapeAtMs_ = 0;
  std::deque<InputEvent> events_;
};

}  // namespace platform::host
