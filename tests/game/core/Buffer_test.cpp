// The game's buffer routines: the weighted checksum, guarded reads of
// received messages, fixed-width byte strings, length-prefixed UTF-8
// strings and the guarded signed byte.
#include <string>
#include <vector>

#include "game/core/Objects.h"
#include "support/GameFolders.h"

namespace {

class GameBufferTest : public GameFoldersTest {
 protected:
  void SetUp() override {
    GameFoldersTest::SetUp();
    SetGlobal("cropped_message", V(false));
    SetGlobal("online_debugging", V(false));
    qtx::SetStubStandIn("net_chat_add_debug", [] {
      ChatLines().push_back(Text(qtx::arg(0)));
      return V();
    });
  }
  static std::vector<std::string>& ChatLines() {
    static std::vector<std::string> lines;
    return lines;
  }
  // The online session object with its 2048-byte scratch buffer.
  void OnlineSession() {
    V session = NewInstance(obj_online);
    SetField(session, "string_buffer", NewBuffer(2048));
  }
  static V SafeRead(const V& buffer, int type) { return Script("buffer_read_safe", {buffer, V(type)}); }
  static bool Cropped() { return static_cast<bool>(Global("cropped_message")); }
};

TEST_F(GameBufferTest, ChecksumWeightsTheBytesOneToTenModuloAMillion) {
  V five = NewBuffer(8, {1, 2, 3, 4, 5});
  V ones = NewBuffer(11, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  V big = NewBuffer(1000);
  for (int i = 0; i < 1000; ++i) Builtin("buffer_write", {big, V(1), V(255)});
  Builtin("buffer_seek", {five, V(0), V(3)});
  EXPECT_EQ(Script("buffer_get_checksum", {five, V(0), V(5)}).Num(), 55);
  EXPECT_EQ(Tell(five), 3);  // the position is given back
  EXPECT_EQ(Script("buffer_get_checksum", {five, V(1), V(3)}).Num(), 2 + 2 * 3);
  EXPECT_EQ(Script("buffer_get_checksum", {ones, V(0), V(11)}).Num(), 56);
  EXPECT_EQ(Script("buffer_get_checksum", {big, V(0), V(1000)}).Num(), 402500);
  EXPECT_EQ(Tell(big), 1000);
  EXPECT_EQ(Script("buffer_get_checksum", {five, V(4), V(4)}).Num(), 0);
  EXPECT_EQ(Script("buffer_get_checksum", {five, V(4), V(2)}).Num(), 0);
  EXPECT_EQ(Tell(five), 3);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GameBufferTest, SafeReadsStopAtTheEndAndMarkTheMessageOnce) {
  V b = NewBuffer(6, {1, 0, 2, 0, 0x34, 0x12});
  EXPECT_EQ(SafeRead(b, 3).Num(), 1);
  EXPECT_EQ(SafeRead(b, 2).Num(), 2);
  Builtin("buffer_seek", {b, V(0), V(4)});  // two bytes before the end
  EXPECT_EQ(SafeRead(b, 5).Num(), 0);
  EXPECT_EQ(Tell(b), 4);
  EXPECT_TRUE(Cropped());
  EXPECT_EQ(SafeRead(b, 3).Num(), 0x1234);
  EXPECT_EQ(SafeRead(b, 1).Num(), 0);
  EXPECT_TRUE(Reports().empty());  // never a read outside the buffer
  EXPECT_TRUE(ChatLines().empty());

  // With online debugging the first cropped read of a message leaves a dump
  // and one chat line; the handler's reset starts the next message.
  SetGlobal("cropped_message", V(false));
  SetGlobal("online_debugging", V(1.0));
  SafeRead(b, 1);
  SafeRead(b, 2);
  EXPECT_EQ(ChatLines(), std::vector<std::string>{" Warning! Cropped message"});
  EXPECT_EQ(Read(Save() + "dump"), std::string("\x01\x00\x02\x00\x34\x12", 6));
  remove((Save() + "dump").c_str());
  SetGlobal("cropped_message", V(false));
  SafeRead(b, 6);
  EXPECT_EQ(ChatLines().size(), 2u);
  EXPECT_FALSE(Read(Save() + "dump").empty());
}

TEST_F(GameBufferTest, GuardedSignedBytesReadAsTheirValueOrUndefined) {
  struct Case {
    std::vector<int> bytes;
    double value;  // 1000: undefined
  } const cases[] = {
      {{5, 6, 5, 7, 5}, 5},
      {{5, 6, 5, 8, 5}, 1000},
      {{-128, -127, -128, -126, -128}, -128},
      {{126, 127, 126, 128, 126}, 1000},  // v + 2 wraps to -128
      {{127, 128, 127, 129, 127}, 1000},
      {{0, 1, 0, 2}, 0},  // the fifth byte cut off reads 0
      {{7, 8, 7, 9}, 1000},
      {{}, 1000},
  };
  for (const Case& c : cases) {
    V b = NewBuffer(static_cast<int32_t>(c.bytes.size()) + (c.bytes.size() == 5 ? 1 : 0));
    for (int byte : c.bytes) Builtin("buffer_write", {b, V(2), V(byte)});
    Builtin("buffer_seek", {b, V(0), V(0)});
    SetGlobal("cropped_message", V(false));
    const V v = Script("buffer_read_safe_s8_plussafety", {b});
    if (c.value == 1000)
      EXPECT_TRUE(v.IsUndefined()) << c.bytes.size() << " bytes from " << (c.bytes.empty() ? 0 : c.bytes[0]);
    else
      EXPECT_EQ(v.Num(), c.value);
    EXPECT_EQ(Tell(b), static_cast<double>(c.bytes.size()));  // all five read, as far as there are bytes
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GameBufferTest, FixedWidthStringsHoldLowBytesAndSkipZeros) {
  V b = NewBuffer(64);
  Script("buffer_write_string", {b, V(32), V("abc")});
  EXPECT_EQ(Tell(b), 32);
  std::vector<int> expected(32, 0);
  expected[0] = 97, expected[1] = 98, expected[2] = 99;
  EXPECT_EQ(Bytes(b, 0, 32), expected);
  Builtin("buffer_seek", {b, V(0), V(0)});
  EXPECT_EQ(Text(Script("buffer_read_string", {b, V(32)})), "abc");
  EXPECT_EQ(Tell(b), 32);

  // Zero bytes are skipped wherever they stand; codes above 127 become
  // their own characters; a character above 255 keeps its low byte.
  V c = NewBuffer(4, {97, 0, 98, 0xE9});
  EXPECT_EQ(Text(Script("buffer_read_string", {c, V(4)})), "ab\xC3\xA9");
  V d = NewBuffer(2);
  Script("buffer_write_string", {d, V(2), V("\xC5\x91" "a")});  // U+0151
  EXPECT_EQ(Bytes(d, 0, 2), (std::vector<int>{0x51, 97}));

  // A 40-character text keeps its first 32.
  const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  V e = NewBuffer(32);
  Script("buffer_write_string", {e, V(32), V(forty.c_str())});
  Builtin("buffer_seek", {e, V(0), V(0)});
  EXPECT_EQ(Text(Script("buffer_read_string_safe", {e, V(32)})), forty.substr(0, 32));
  EXPECT_FALSE(Cropped());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GameBufferTest, AShortMessageEndsAFixedWidthStringWithoutAReadError) {
  V b = NewBuffer(3, {97, 98, 99});
  EXPECT_EQ(Text(Script("buffer_read_string", {b, V(32)})), "abc");
  EXPECT_EQ(Tell(b), 3);
  EXPECT_TRUE(Reports().empty());
  EXPECT_FALSE(Cropped());
  Builtin("buffer_seek", {b, V(0), V(1)});
  EXPECT_EQ(Text(Script("buffer_read_string_safe", {b, V(32)})), "bc");
  EXPECT_TRUE(Cropped());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GameBufferTest, Utf8StringsCarryTheirByteCount) {
  OnlineSession();
  V b = NewBuffer(64);
  Script("buffer_write_utf8string", {b, V("")});
  Script("buffer_write_utf8string", {b, V("\xC3\xA9")});
  Script("buffer_write_utf8string", {b, V("h\xC3\xA9llo w\xC3\xB6rld")});
  EXPECT_EQ(Bytes(b, 0, 6), (std::vector<int>{0, 0, 2, 0, 0xC3, 0xA9}));
  EXPECT_EQ(Tell(b), 2 + 4 + 15);
  Builtin("buffer_seek", {b, V(0), V(0)});
  EXPECT_EQ(Text(Script("buffer_read_utf8string", {b})), "");
  EXPECT_EQ(Text(Script("buffer_read_utf8string", {b})), "\xC3\xA9");
  EXPECT_EQ(Text(Script("buffer_read_utf8string", {b})), "h\xC3\xA9llo w\xC3\xB6rld");
  EXPECT_EQ(Tell(b), 21);
  EXPECT_FALSE(Cropped());

  // A count past the end of the message: the bytes that are there.
  V cut = NewBuffer(5, {10, 0, 'a', 'b', 'c'});
  EXPECT_EQ(Text(Script("buffer_read_utf8string", {cut})), "abc");
  EXPECT_TRUE(Cropped());
  // A zero byte ends the text early; every counted byte is consumed.
  V zero = NewBuffer(6, {3, 0, 'a', 0, 'b', 'z'});
  EXPECT_EQ(Text(Script("buffer_read_utf8string", {zero})), "a");
  EXPECT_EQ(Tell(zero), 5);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GameBufferTest, Utf8TextsLongerThanTheScratchBufferKeepTheCountTrue) {
  OnlineSession();
  const std::string text(3000, 'x');
  V b = NewBuffer(4000);
  Script("buffer_write_utf8string", {b, V(text.c_str())});
  Script("buffer_write_utf8string", {b, V("ok")});
  // Too long to measure: sent as the empty text, the next field in place.
  Builtin("buffer_seek", {b, V(0), V(0)});
  EXPECT_EQ(Text(Script("buffer_read_utf8string", {b})), "");
  EXPECT_EQ(Text(Script("buffer_read_utf8string", {b})), "ok");

  // Received: all counted bytes consumed, as many kept as fit.
  V in = NewBuffer(3010);
  Builtin("buffer_write", {in, V(3), V(3000)});
  for (int i = 0; i < 3000; ++i) Builtin("buffer_write", {in, V(1), V('y')});
  Builtin("buffer_write", {in, V(1), V(42)});
  Builtin("buffer_seek", {in, V(0), V(0)});
  EXPECT_EQ(Text(Script("buffer_read_utf8string", {in})), std::string(2044, 'y'));
  EXPECT_EQ(Tell(in), 3002);
  EXPECT_EQ(SafeRead(in, 1).Num(), 42);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GameBufferTest, PreadDoesNothing) { EXPECT_TRUE(Script("buffer_pread").IsUndefined()); }

}  // namespace
