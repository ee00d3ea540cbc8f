/*
 * Feeds terminal bytes to a KeyDecoder and compares the keys and mouse events that come out,
 * written as short text. One table of sequences serves two tests: one feeds each entry whole, the
 * other cuts it at every possible place. The remaining tests pass in their own times to pin down
 * when a waiting Esc or lead byte is given up. Time is always an argument, so nothing here sleeps.
 */
#include "platform/host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::host {
namespace {

// Events as short text: "a" for a character, "#13" for a control character,
// "0;72" for an extended key, "press 0 @5,10" for the mouse.
std::string describe(const InputEvent& event) {
  if (const Key* key = std::get_if<Key>(&event)) {
    if (key->isExtended()) return "0;" + std::to_string(key->scan());
    // The range leaves out the space, which shows as "#32", because take puts spaces between
    // events.
    if (key->ch() >= 33 && key->ch() < 127) return std::string(1, static_cast<char>(key->ch()));
    return "#" + std::to_string(key->ch());
  }
  const auto& mouse = std::get<MouseEvent>(event);
  const char* action = mouse.action == MouseEvent::Action::PRESS     ? "press"
                       : mouse.action == MouseEvent::Action::RELEASE ? "release"
                                                                     : "motion";
  return std::string(action) + " " + std::to_string(mouse.button) + " @" +
         std::to_string(mouse.row) + "," + std::to_string(mouse.column);
}

// Empties the decoder, so a second call shows only what came in since the first.
std::string take(KeyDecoder& decoder) {
  std::string text;
  while (decoder.hasEvent()) {
    if (!text.empty()) text += ' ';
    text += describe(decoder.takeEvent());
  }
  return text;
}

// Decodes bytes that arrive together, then lets any Esc time out.
std::string decode(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes, 0);
  // At 1000 the deadline of anything fed at 0 has long passed, so a lone Esc becomes a key and an
  // unfinished sequence is dropped.
  decoder.flush(1000);
  return take(decoder);
}

// Builds the older mouse report, which sends each value as one byte raised by 32. Button 0 at
// column 10, row 5 gives the bytes 32, 42 and 37. A value above 223 would not fit in its byte.
std::string x10(int code, int column, int row) {
  return std::string("\x1b[M") + static_cast<char>(code + 32) + static_cast<char>(column + 32) +
         static_cast<char>(row + 32);
}

struct Case {
  const char* name;
  std::string bytes;
  // Events in the order they come out, with a space between them; empty when the bytes must yield
  // nothing.
  std::string expected;
};

// Many entries end in an x that must come out as a plain letter, which shows that the sequence
// before it was consumed to its last byte and no further. Some literals are split, as in "\x1b"
// "f", because a hex escape would otherwise swallow the next hex digit. Mouse reports give the
// column first, the expected text the row first.
const std::vector<Case>& cases() {
  // A byte above 127 can begin a UTF-8 character or be a key with the eighth bit set. \xc3\xa9 is
  // a whole character and gives 130, but in \xc3x no continuation byte follows, so \xc3 is C plus
  // 128 and gives Alt-C, scan code 46, before the x.
  static const std::vector<Case> table = {
      // Cursor keys, normal and application mode.
      {"up", "\x1b[A", "0;72"},
      {"down", "\x1b[B", "0;80"},
      {"right", "\x1b[C", "0;77"},
      {"left", "\x1b[D", "0;75"},
      {"up ss3", "\x1bOA", "0;72"},
      {"down ss3", "\x1bOB", "0;80"},
      {"right ss3", "\x1bOC", "0;77"},
      {"left ss3", "\x1bOD", "0;75"},
      // Home and End in xterm, application mode, tmux/screen and rxvt forms.
      {"home csi", "\x1b[H", "0;71"},
      {"home ss3", "\x1bOH", "0;71"},
      {"home tmux", "\x1b[1~", "0;71"},
      {"home rxvt", "\x1b[7~", "0;71"},
      {"end csi", "\x1b[F", "0;79"},
      {"end ss3", "\x1bOF", "0;79"},
      {"end tmux", "\x1b[4~", "0;79"},
      {"end rxvt", "\x1b[8~", "0;79"},
      {"insert", "\x1b[2~", "0;82"},
      {"delete", "\x1b[3~", "0;83"},
      {"page up", "\x1b[5~", "0;73"},
      {"page down", "\x1b[6~", "0;81"},
      // Function keys.
      {"F1-F4 ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", "0;59 0;60 0;61 0;62"},
      {"F1-F5 csi", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", "0;59 0;60 0;61 0;62 0;63"},
      {"F6-F10 csi", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "0;64 0;65 0;66 0;67 0;68"},
      {"F1-F5 linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "0;59 0;60 0;61 0;62 0;63"},
      // Modifiers: the PC's own codes where it has them, else the plain key.
      {"ctrl left", "\x1b[1;5D", "0;115"},
      {"ctrl right", "\x1b[1;5C", "0;116"},
      {"ctrl shift left", "\x1b[1;6D", "0;115"},
      {"ctrl left rxvt", "\x1bOd", "0;115"},
      {"shift left", "\x1b[1;2D", "0;75"},
      {"shift up", "\x1b[1;2A", "0;72"},
      {"shift up rxvt", "\x1b[a", "0;72"},
      {"ctrl home", "\x1b[1;5H", "0;119"},
      {"ctrl end", "\x1b[1;5F", "0;117"},
      {"ctrl page down", "\x1b[6;5~", "0;118"},
      {"ctrl home rxvt", "\x1b[7^", "0;119"},
      {"shift insert rxvt", "\x1b[2$", "0;82"},
      {"shift F1", "\x1b[1;2P", "0;84"},
      {"shift F5", "\x1b[15;2~", "0;88"},
      {"ctrl F10", "\x1b[21;5~", "0;103"},
      {"alt F4", "\x1b[1;3S", "0;107"},
      {"shift tab", "\x1b[Z", "0;15"},
      // Alt and a letter, either case, by the PC's scan codes.
      {"alt s", "\x1bs", "0;31"},
      {"alt S", "\x1bS", "0;31"},
      {"alt m", "\x1bm", "0;50"},
      {"alt r", "\x1br", "0;19"},
      {"alt f", "\x1b" "f", "0;33"},
      {"alt v", "\x1bv", "0;47"},
      {"alt q a z p l", "\x1bq\x1b" "a\x1bz\x1bp\x1bl", "0;16 0;30 0;44 0;25 0;38"},
      {"alt o alone", "\x1bO", "0;24"},
      {"alt 1 and 0", "\x1b" "1\x1b" "0", "0;120 0;129"},
      // Control keys.
      {"enter", "\r", "#13"},
      {"tab", "\t", "#9"},
      {"backspace as DEL", "\x7f", "#8"},
      {"backspace as BS", "\b", "#8"},
      {"keypad enter", "\x1bOM", "#13"},
      {"ctrl @", std::string(1, '\0'), "0;3"},
      {"esc esc", "\x1b\x1b", "#27 #27"},
      {"esc then enter", "\x1b\r", "#27 #13"},
      // Text.
      {"letters", "aZ", "a Z"},
      {"keys among text", "a\x1b[Cb", "a 0;77 b"},
      {"utf-8 e acute", "\xc3\xa9", "#130"},
      {"utf-8 box line", "\xe2\x94\x82", "#179"},
      {"utf-8 outside the code page", "\xe2\x82\xac" "x", "x"},
      {"utf-8 glyph of a control", "\xe2\x98\xba" "x", "x"},
      {"broken utf-8", "\xe2\x94x", "x"},
      {"lone continuation byte", "\x94x", "x"},
      // Alt keys sent as meta: the key with the eighth bit set.
      {"meta s", "\xf3", "0;31"},
      {"meta S", "\xd3", "0;31"},
      {"meta m r f v", "\xed\xf2\xe6\xf6", "0;50 0;19 0;33 0;47"},
      {"meta a then text", "\xe1x", "0;30 x"},
      {"meta c before an ascii letter", "\xc3x", "0;46 x"},
      {"meta 1", "\xb1", "0;120"},
      {"meta backspace", "\xff", "0;14"},
      {"meta with punctuation", "\xaex", "x"},
      // Sequences nobody asked for go whole.
      {"unknown tilde key", "\x1b[99~x", "x"},
      {"terminal answer", "\x1b[?1;2cx", "x"},
      {"focus report", "\x1b[Ix", "x"},
      {"other keys report", "\x1b[27;5;13~x", "x"},
      {"paste start", "\x1b[200~x", "x"},
      {"alt with punctuation", "\x1b.x", "x"},
      {"unknown ss3", "\x1bOZx", "x"},
      {"linux console unknown", "\x1b[[Zx", "x"},
      {"unfinished csi", "\x1b[1;5", ""},
      // SGR mouse.
      {"sgr left press", "\x1b[<0;10;5M", "press 0 @5,10"},
      {"sgr left release", "\x1b[<0;10;5m", "release 0 @5,10"},
      {"sgr right press", "\x1b[<2;1;1M", "press 1 @1,1"},
      {"sgr middle press", "\x1b[<1;80;25M", "press 2 @25,80"},
      {"sgr motion", "\x1b[<35;20;3M", "motion -1 @3,20"},
      {"sgr drag", "\x1b[<32;21;3M", "motion 0 @3,21"},
      {"sgr with ctrl", "\x1b[<16;2;2M", "press 0 @2,2"},
      {"sgr wheel", "\x1b[<64;5;5M\x1b[<65;5;5Mx", "x"},
      {"sgr outside the screen", "\x1b[<0;200;60M", "press 0 @25,80"},
      // X10 mouse.
      {"x10 left press", x10(0, 10, 5), "press 0 @5,10"},
      {"x10 right press", x10(2, 1, 1), "press 1 @1,1"},
      {"x10 release", x10(3, 10, 5), "release -1 @5,10"},
      {"x10 motion", x10(35, 30, 12), "motion -1 @12,30"},
      {"x10 wheel", x10(64, 3, 3) + "x", "x"},
  };
  return table;
}

TEST(KeyDecoder, DecodesTheSequencesOfRealTerminals) {
  for (const Case& c : cases()) EXPECT_EQ(decode(c.bytes), c.expected) << c.name;
}

TEST(KeyDecoder, SequencesSplitAcrossReadsDecodeTheSame) {
  for (const Case& c : cases()) {
    // Tries every split into two non-empty parts: a three-byte sequence is cut after 1 and after
    // 2, and a single byte is skipped because it can't be cut.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      decoder.feed(c.bytes.substr(0, cut), 0);
      // Arrives 10 ms later, well within the 50 ms a started sequence is kept open.
      decoder.feed(c.bytes.substr(cut), 10);
      decoder.flush(1000);
      EXPECT_EQ(take(decoder), c.expected) << c.name << ", cut after " << cut;
    }
  }
}

TEST(KeyDecoder, LoneEscWaitsFiftyMilliseconds) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 100);
  ASSERT_TRUE(decoder.escapePending());
  // The 50 ms count from the time given to feed: 100 + 50 = 150. The deadline itself is already
  // too late, so a flush at 149 changes nothing and one at 150 releases the key.
  EXPECT_EQ(decoder.escapeDeadlineMs(), 150);
  decoder.flush(149);
  EXPECT_FALSE(decoder.hasEvent());
  EXPECT_TRUE(decoder.escapePending());
  decoder.flush(150);
  EXPECT_EQ(take(decoder), "#27");
  EXPECT_FALSE(decoder.escapePending());
}

TEST(KeyDecoder, LoneLeadByteWaitsLikeEscThenIsAMetaKey) {
  KeyDecoder decoder;
  decoder.feed("\xe1", 100);  // the lead of a UTF-8 character, or meta a
  ASSERT_TRUE(decoder.escapePending());
  EXPECT_EQ(decoder.escapeDeadlineMs(), 150);
  decoder.flush(149);
  EXPECT_FALSE(decoder.hasEvent());
  decoder.flush(150);
  // \xe1 is the letter a plus 128, and Alt-A has scan code 30.
  EXPECT_EQ(take(decoder), "0;30");
  EXPECT_FALSE(decoder.escapePending());
}

TEST(KeyDecoder, RestOfSequenceJustBeforeTheDeadlineCompletesIt) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  // One millisecond before the deadline of 50, so the three bytes still make a single cursor key.
  decoder.feed("[A", 49);
  EXPECT_EQ(take(decoder), "0;72");
  EXPECT_FALSE(decoder.escapePending());
}

TEST(KeyDecoder, ByteAtTheDeadlineFollowsAnEscThatStoodAlone) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  // No flush comes in between, so feed itself has to expire the old Esc before it looks at the new
  // byte. Otherwise the two would join into Alt-S, "0;31".
  decoder.feed("s", 50);
  EXPECT_EQ(take(decoder), "#27 s");
}

TEST(KeyDecoder, UnfinishedSequenceKeepsTheDeadlineOfItsEsc) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  decoder.feed("[1;", 30);
  // Still 0 + 50: bytes that arrive later don't extend the wait, or a slow trickle could hold the
  // keyboard up for as long as it lasted.
  EXPECT_EQ(decoder.escapeDeadlineMs(), 50);
  decoder.flush(49);
  EXPECT_TRUE(decoder.escapePending());
  decoder.flush(50);
  EXPECT_EQ(take(decoder), "");  // dropped, not leaked as "[1;"
  EXPECT_FALSE(decoder.escapePending());
}

TEST(KeyDecoder, EscAfterAFinishedSequenceWaitsFromItsOwnArrival) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  // These bytes finish the first sequence and start another, so the new deadline is 40 + 50 = 90
  // and not the 50 of the first Esc.
  decoder.feed("[A\x1b", 40);
  EXPECT_EQ(take(decoder), "0;72");
  EXPECT_EQ(decoder.escapeDeadlineMs(), 90);
  decoder.flush(89);
  EXPECT_FALSE(decoder.hasEvent());
  decoder.flush(90);
  EXPECT_EQ(take(decoder), "#27");
}

TEST(KeyDecoder, OverlongSequenceIsDroppedWhole) {
  KeyDecoder decoder;
  // The decoder has to go on skipping up to the final ~ after it has given up on the sequence; if
  // it stopped sooner, the remaining digits would come out as typed text.
  decoder.feed("\x1b[" + std::string(100, '1') + "~x", 0);
  EXPECT_EQ(take(decoder), "x");
}

}  // namespace
}  // namespace platform::host
