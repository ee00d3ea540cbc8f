// Whatever bytes a terminal sends, in pieces at chosen times.
#include "fuzz_support.h"
#include "platform/host/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A new decoder for each input, so no half-read sequence carries over and a failing input can be
  // repeated alone.
  platform::host::KeyDecoder decoder;
  std::int64_t now = 0;
  std::size_t i = 0;
  // Each piece: a length byte, a time step byte, then the bytes.
  while (i + 2 <= size) {
    // Cuts the stated length to what is left: with the bytes 3, 10, 'a', 'b' the piece is min(3,
    // 2) = 2 bytes. A length of 0 just moves the clock.
    const std::size_t length = std::min<std::size_t>(data[i], size - i - 2);
    now += data[i + 1];
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i + 2), length), now);
    decoder.flush(now);
    i += 2 + length;
  }
  // Moves the clock on by the full wait, so an Esc from the last piece has no reason to stay
  // pending.
  decoder.flush(now + platform::host::KeyDecoder::ESCAPE_WAIT_MS);
  fuzz::require(!decoder.escapePending(), "a lone Esc settles after its wait");
  while (decoder.hasEvent()) {
    const platform::host::InputEvent event = decoder.takeEvent();
    if (const auto* mouse = std::get_if<platform::host::MouseEvent>(&event)) {
      fuzz::require(mouse->row >= 1 && mouse->row <= 25, "mouse row on the screen");
      fuzz::require(mouse->column >= 1 && mouse->column <= 80, "mouse column on the screen");
    } else {
      // std::get throws if the event is neither a mouse event nor a key, and that ends the run as
      // well.
      const auto& key = std::get<platform::Key>(event);
      fuzz::require(key.text().size() == 1 || key.text().size() == 2, "a key is one or two characters");
    }
  }
  return 0;
}
