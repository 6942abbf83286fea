#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "support/Runtime.h"
#include "support/Values.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Run/Run_State.h"

namespace {

class BufferTest : public RuntimeTest {
 protected:
  static RValue Int(int64_t i) {
    RValue v;
    v.flags = 0;
    RValue_InitInt64(&v, i);
    return v;
  }
};

TEST_F(BufferTest, AlignmentIsNormalised) {
  const struct {
    int32_t given, expected;
  } cases[] = {{0, 1}, {1, 1}, {3, 4}, {4, 4}, {511, 512}, {512, 1}, {600, 128}, {1024, 1}};
  for (const auto& c : cases) {
    IBuffer b(8, eBuffer_Fixed, c.given);
    EXPECT_EQ(b.m_Alignment, c.expected) << c.given;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.m_pData) % static_cast<uintptr_t>(c.expected), 0u);
    EXPECT_EQ(b.m_AllocatedSize, 8 + c.expected);
  }
}

TEST_F(BufferTest, GrowBuffersDoubleFromFour) {
  IBuffer b(0, eBuffer_Grow, 1);
  RValue v = Int(-2);
  ASSERT_EQ(b.Write(eBuffer_S16, &v), BUFFER_OK);
  EXPECT_EQ(b.m_Size, 4);
  EXPECT_EQ(b.m_UsedSize, 2u);
  ASSERT_EQ(b.Write(eBuffer_U32, &v), BUFFER_OK);
  EXPECT_EQ(b.m_Size, 8);
  IBuffer c(0, eBuffer_Grow, 1);
  EXPECT_EQ(c.WriteString("abcdefgh"), BUFFER_OK);  // 9 bytes
  EXPECT_EQ(c.m_Size, 16);
  EXPECT_EQ(c.m_Position, 9u);

  b.Seek(eSeek_Start, 0);
  RValue out;
  out.flags = 0;
  RValue_InitUndefined(&out);
  ASSERT_EQ(b.Read(eBuffer_S16, &out), BUFFER_OK);
  EXPECT_EQ(RValue_Kind(&out), VALUE_INT32);
  EXPECT_EQ(out.v32, -2);
  ASSERT_EQ(b.Read(eBuffer_U32, &out), BUFFER_OK);
  EXPECT_EQ(RValue_Kind(&out), VALUE_INT64);
  EXPECT_EQ(out.v64, 4294967294LL);
}

TEST_F(BufferTest, FixedBufferEnds) {
  IBuffer b(4, eBuffer_Fixed, 1);
  RValue v = Int(1);
  ASSERT_EQ(b.Write(eBuffer_S32, &v), BUFFER_OK);
  EXPECT_EQ(b.Write(eBuffer_S32, &v), BUFFER_PAST_END);
  RValue out;
  out.flags = 0;
  RValue_InitUndefined(&out);
  EXPECT_EQ(b.Read(eBuffer_S16, &out), -1);
  EXPECT_EQ(RValue_Kind(&out), VALUE_REAL);
  EXPECT_EQ(out.val, -3.0);
  EXPECT_EQ(b.Seek(eSeek_Start, 100), 100);
  EXPECT_EQ(b.Seek(eSeek_End, 1), 3);
  EXPECT_EQ(b.Seek(eSeek_Relative, -10), 0);
  b.Seek(eSeek_End, 0);
  EXPECT_EQ(b.Write(eBuffer_String, &v), BUFFER_PAST_END);
}

TEST_F(BufferTest, TypedAccessIsAligned) {
  IBuffer b(16, eBuffer_Fixed, 4);
  RValue v = Int(0x0102);
  ASSERT_EQ(b.Write(eBuffer_S16, &v), BUFFER_OK);
  ASSERT_EQ(b.Write(eBuffer_S16, &v), BUFFER_OK);
  EXPECT_EQ(b.m_Position, 6u);
  EXPECT_EQ(b.m_pData[4], 0x02);
  EXPECT_EQ(b.WriteBytes("x", 1, 1), 1u);  // raw bytes are not aligned
  EXPECT_EQ(b.m_pData[6], 'x');
}

TEST_F(BufferTest, WrapBufferCarriesTheAlignmentOffset) {
  IBuffer b(10, eBuffer_Wrap, 4);
  b.Seek(eSeek_Start, 8);
  RValue v = Int(0x44332211);
  ASSERT_EQ(b.Write(eBuffer_S32, &v), BUFFER_OK);
  EXPECT_EQ(b.m_pData[8], 0x11);
  EXPECT_EQ(b.m_pData[9], 0x22);
  EXPECT_EQ(b.m_pData[0], 0x33);
  EXPECT_EQ(b.m_pData[1], 0x44);
  EXPECT_EQ(b.m_Position, 2u);
  EXPECT_EQ(b.m_AlignmentOffset, 2u);
  EXPECT_EQ(b.m_UsedSize, 10u);
  ASSERT_EQ(b.Write(eBuffer_S32, &v), BUFFER_OK);
  EXPECT_EQ(b.m_pData[2], 0x11);
  EXPECT_EQ(b.m_Position, 6u);
}

TEST_F(BufferTest, StringsRoundTrip) {
  IBuffer b(0, eBuffer_Grow, 1);
  b.WriteString("hello");
  b.WriteString(nullptr);
  b.Seek(eSeek_Start, 0);
  char* first = b.ReadString();
  char* second = b.ReadString();
  EXPECT_STREQ(first, "hello");
  EXPECT_STREQ(second, "\x04");
  MemoryManager::Free(first);
  MemoryManager::Free(second);
  EXPECT_EQ(RValue_Kind(&b.m_Scratch), VALUE_UNDEFINED);

  // No NUL before the end: the rest of the buffer, position one past it.
  IBuffer raw(3, eBuffer_Fixed, 1);
  raw.WriteBytes("xyz", 1, 3);
  raw.Seek(eSeek_Start, 1);
  char* tail = raw.ReadString();
  EXPECT_STREQ(tail, "yz");
  EXPECT_EQ(raw.m_Position, 4u);
  MemoryManager::Free(tail);
}


using testvalues::Real;

// A value read back: kind and number (or text).
struct Out {
  RValue v = testvalues::Undef();
  ~Out() { RValue_Destroy(&v); }
  uint32_t Kind() const { return RValue_Kind(&v); }
  double Number() const {
    switch (Kind()) {
      case VALUE_INT32:
        return v.v32;
      case VALUE_INT64:
        return static_cast<double>(v.v64);
      default:
        return v.val;
    }
  }
  std::string Text() const { return Kind() == VALUE_STRING ? RValue_GetStringOrEmpty(&v) : "<not a string>"; }
};

RValue Text(const char* s) {
  RValue v = testvalues::Undef();
  RValue_SetString(&v, s);
  return v;
}

// Every data type written at the last place it fits in each standard
// kind, read back with its kind; one byte further it fails (or grows, or
// wraps).
TEST_F(BufferTest, EveryDataTypeAtTheEndOfEveryKind) {
  const struct {
    int32_t type;
    double value;
    uint32_t kind;
    double back;
  } cases[] = {
      {eBuffer_U8, 300, VALUE_INT32, 44},          {eBuffer_S8, -2, VALUE_INT32, -2},
      {eBuffer_U16, 65537, VALUE_INT32, 1},        {eBuffer_S16, -32769, VALUE_INT32, 32767},
      {eBuffer_U32, -1, VALUE_INT64, 4294967295.0}, {eBuffer_S32, -7, VALUE_INT32, -7},
      {eBuffer_F16, 0.5, VALUE_REAL, 0.5},         {eBuffer_F32, 0.1, VALUE_REAL, static_cast<float>(0.1)},
      {eBuffer_F64, 0.1, VALUE_REAL, 0.1},         {eBuffer_Bool, 7, VALUE_INT32, 1},
      {eBuffer_U64, -1, VALUE_INT64, -1},
  };
  for (int32_t kind : {eBuffer_Fixed, eBuffer_Grow, eBuffer_Wrap, eBuffer_VBuffer}) {
    for (const auto& c : cases) {
      const int32_t n = Buffer_SizeOfType(c.type);
      IBuffer b(16, kind, 1);
      RValue v = Real(c.value);
      b.Seek(eSeek_Start, 16 - n);
      ASSERT_EQ(b.Write(c.type, &v), BUFFER_OK) << kind << "/" << c.type;
      EXPECT_EQ(b.m_UsedSize, 16u);
      b.Seek(eSeek_Start, 16 - n);
      Out out;
      ASSERT_EQ(b.Read(c.type, &out.v), BUFFER_OK) << kind << "/" << c.type;
      EXPECT_EQ(out.Kind(), c.kind) << kind << "/" << c.type;
      EXPECT_EQ(out.Number(), c.back) << kind << "/" << c.type;

      // One byte further.
      b.Seek(eSeek_Start, 17 - n);
      int32_t status = b.Write(c.type, &v);
      if (kind == eBuffer_Grow) {
        EXPECT_EQ(status, BUFFER_OK);
        EXPECT_EQ(b.m_Size, 32);
      } else if (kind == eBuffer_Wrap) {
        EXPECT_EQ(status, BUFFER_OK);
        EXPECT_EQ(b.m_Position, 1u);
        b.Seek(eSeek_Start, 17 - n);
        ASSERT_EQ(b.Read(c.type, &out.v), BUFFER_OK);
        EXPECT_EQ(out.Number(), c.back) << "wrapped " << c.type;
      } else {
        EXPECT_EQ(status, BUFFER_PAST_END) << kind << "/" << c.type;
        b.Seek(eSeek_Start, 17 - n);
        EXPECT_EQ(b.Read(c.type, &out.v), BUFFER_BAD_TYPE);
        EXPECT_EQ(out.Number(), -3.0);
      }
    }
  }
}

TEST_F(BufferTest, TextsReadUpToTheirNul) {
  IBuffer b(0, eBuffer_Grow, 1);
  RValue hello = Text("hello");
  ASSERT_EQ(b.Write(eBuffer_Text, &hello), BUFFER_OK);  // no NUL
  ASSERT_EQ(b.Write(eBuffer_String, &hello), BUFFER_OK);
  EXPECT_EQ(b.m_Position, 11u);
  b.Seek(eSeek_Start, 0);
  Out out;
  ASSERT_EQ(b.Read(eBuffer_Text, &out.v), BUFFER_OK);
  EXPECT_EQ(out.Text(), "hellohello");
  EXPECT_EQ(b.m_Position, 11u);
  RValue_Destroy(&hello);
  EXPECT_EQ(b.Write(99, &hello), BUFFER_BAD_TYPE);
  EXPECT_EQ(b.Read(99, &out.v), BUFFER_BAD_TYPE);
  EXPECT_EQ(out.Kind(), VALUE_REAL);
  EXPECT_EQ(out.Number(), 0.0);
}

TEST_F(BufferTest, BooleansAndWideIntegersReadAsIntegers) {
  IBuffer b(8, eBuffer_Fixed, 1);
  RValue byte = Real(255), yes = testvalues::Bool(true);
  b.Poke(0, eBuffer_U8, &byte);
  b.Poke(1, eBuffer_Bool, &yes);
  Out out;
  b.Peek(0, eBuffer_Bool, &out.v);
  EXPECT_EQ(out.Kind(), VALUE_INT32);
  EXPECT_EQ(out.Number(), 255);
  EXPECT_EQ(b.m_pData[1], 1);
  b.Peek(0, eBuffer_U32, &out.v);
  EXPECT_EQ(out.Kind(), VALUE_INT64);
  EXPECT_EQ(out.Number(), 255 + 256);
}

TEST_F(BufferTest, HalfFloatsRoundAtTheFirstDroppedBit) {
  const struct {
    double value;
    uint16_t half;
  } cases[] = {
      {1.0, 0x3C00},      {1.00048828125, 0x3C01}, {70000, 0x7C00},   {-70000, 0xFC00},
      {std::ldexp(1.0, -50), 0}, {65504, 0x7BFF},  {65519, 0x7BFF},   {65520, 0x7C00},
      {std::ldexp(1.0, -24), 0x0001}, {std::ldexp(1.0, -14), 0x0400}, {-2.0, 0xC000}, {NAN, 0x7E00},
  };
  for (const auto& c : cases) EXPECT_EQ(Half_FromFloat(static_cast<float>(c.value)), c.half) << c.value;
  const struct {
    uint16_t half;
    float value;
  } back[] = {{0x3C00, 1.0f}, {0x3C01, 1.0009765625f}, {0x0001, std::ldexp(1.0f, -24)}, {0x03FF, 0x3FF * std::ldexp(1.0f, -24)},
              {0x7BFF, 65504.0f}, {0xFC00, -INFINITY}, {0x8000, -0.0f}};
  for (const auto& c : back) EXPECT_EQ(Half_ToFloat(c.half), c.value) << c.half;
  EXPECT_TRUE(std::isnan(Half_ToFloat(0x7E00)));
  IBuffer b(2, eBuffer_Fixed, 1);
  RValue one = Real(1.0);
  ASSERT_EQ(b.Write(eBuffer_F16, &one), BUFFER_OK);
  EXPECT_EQ(b.m_pData[0], 0x00);
  EXPECT_EQ(b.m_pData[1], 0x3C);
}

TEST_F(BufferTest, FastBuffersTakeSingleBytes) {
  Buffer_Fast b(2, eBuffer_Fast, 4);
  RValue v = Real(513);
  EXPECT_EQ(b.Write(eBuffer_S16, &v), BUFFER_FAST_TYPE);
  ASSERT_EQ(b.Write(eBuffer_U8, &v), BUFFER_OK);
  ASSERT_EQ(b.Write(eBuffer_U8, &v), BUFFER_OK);  // no alignment
  EXPECT_EQ(b.Write(eBuffer_U8, &v), BUFFER_PAST_END);
  EXPECT_EQ(b.m_UsedSize, 2u);
  b.Seek(eSeek_Start, 1);
  Out out;
  ASSERT_EQ(b.Read(eBuffer_U8, &out.v), BUFFER_OK);
  EXPECT_EQ(out.Kind(), VALUE_REAL);
  EXPECT_EQ(out.Number(), 1);
  EXPECT_EQ(b.Read(eBuffer_U8, &out.v), BUFFER_PAST_END);
  EXPECT_EQ(out.Kind(), VALUE_REAL);
  EXPECT_EQ(out.Number(), 0);
  EXPECT_EQ(b.Read(eBuffer_S32, &out.v), BUFFER_FAST_TYPE);
  b.Peek(1, eBuffer_S16, &out.v);
  EXPECT_EQ(out.Number(), 0);
  b.Peek(1, eBuffer_U8, &out.v);
  EXPECT_EQ(out.Number(), 1);
  b.Poke(2, eBuffer_U8, &v);  // out of range: nothing
  EXPECT_EQ(b.m_UsedSize, 2u);
}

TEST_F(BufferTest, PeekAndPokeLeaveThePositionAndWrapAcrossTheEnd) {
  IBuffer wrap(6, eBuffer_Wrap, 4);
  RValue v = Real(0x11223344);
  wrap.Poke(10, eBuffer_S32, &v);  // 10 mod 6 = 4: bytes 4, 5, 0, 1
  EXPECT_EQ(wrap.m_Position, 0u);
  EXPECT_EQ(wrap.m_pData[4], 0x44);
  EXPECT_EQ(wrap.m_pData[1], 0x11);
  EXPECT_EQ(wrap.m_UsedSize, 6u);
  Out out;
  wrap.Peek(4, eBuffer_S32, &out.v);
  EXPECT_EQ(out.Number(), 0x11223344);

  IBuffer fixed(6, eBuffer_Fixed, 1);
  fixed.Poke(3, eBuffer_S32, &v);  // does not fit: nothing
  fixed.Poke(-1, eBuffer_U8, &v);
  EXPECT_EQ(fixed.m_UsedSize, 0u);
  RValue untouched = Real(42);
  RValue_Destroy(&out.v);
  out.v = untouched;
  fixed.Peek(3, eBuffer_S32, &out.v);
  fixed.Peek(-1, eBuffer_U8, &out.v);
  EXPECT_EQ(out.Number(), 42);  // left as the caller set it
  fixed.Peek(6, eBuffer_String, &out.v);
  EXPECT_EQ(out.Text(), "");
  fixed.Peek(0, 99, &out.v);
  EXPECT_EQ(out.Number(), 0);
}

TEST_F(BufferTest, RelativeSeeksInAWrapBufferKeepTheStreamAlignment) {
  IBuffer b(10, eBuffer_Wrap, 4);
  EXPECT_EQ(b.Seek(eSeek_Relative, -3), 7);
  EXPECT_EQ(b.m_AlignmentOffset, 2u);  // (4 + 0 - 10 mod 4) mod 4
  EXPECT_EQ(b.Seek(eSeek_Relative, 25), 2);
  EXPECT_EQ(b.Seek(9, 5), 2);  // unknown base
  EXPECT_EQ(b.Seek(eSeek_End, 3), 7);
  EXPECT_EQ(b.m_AlignmentOffset, 0u);
}

TEST_F(BufferTest, WriteArrayTakesBytesOnlyAndGrowsByDoubling) {
  IBuffer grow(4, eBuffer_Grow, 8);
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(grow.WriteArray(eBuffer_S16, bytes, 5), BUFFER_FAST_TYPE);
  grow.Seek(eSeek_Start, 1);
  ASSERT_EQ(grow.WriteArray(eBuffer_U8, bytes, 5), BUFFER_OK);
  EXPECT_EQ(grow.m_Size, 8);
  EXPECT_EQ(grow.m_Position, 6u);
  EXPECT_EQ(grow.m_pData[1], 1);
  IBuffer wrap(4, eBuffer_Wrap, 1);
  wrap.Seek(eSeek_Start, 2);
  EXPECT_EQ(wrap.WriteArray(eBuffer_U8, bytes, 3), BUFFER_PAST_END);
}

TEST_F(BufferTest, FillPlacesValuesAtAlignedPositions) {
  IBuffer b(10, eBuffer_Fixed, 4);
  memset(b.m_pData, 0xEE, 10);
  RValue seven = Real(7);
  b.Fill(0, -1, eBuffer_U8, &seven, -1, true);
  const uint8_t expect1[10] = {7, 0, 0, 0, 7, 0, 0, 0, 7, 0};
  EXPECT_EQ(memcmp(b.m_pData, expect1, 10), 0);
  EXPECT_EQ(b.m_UsedSize, 10u);
  EXPECT_EQ(b.m_Position, 0u);

  IBuffer c(10, eBuffer_Fixed, 8);
  memset(c.m_pData, 0xEE, 10);
  RValue word = Real(0x01020304);
  c.Fill(0, 10, eBuffer_S32, &word, -1, true);
  const uint8_t expect2[10] = {4, 3, 2, 1, 0, 0, 0, 0, 0xEE, 0xEE};
  EXPECT_EQ(memcmp(c.m_pData, expect2, 10), 0);
  EXPECT_EQ(c.m_UsedSize, 8u);

  // An unaligned start begins with a gap; a stride places values itself.
  IBuffer d(8, eBuffer_Fixed, 4);
  memset(d.m_pData, 0xEE, 8);
  d.Fill(1, -1, eBuffer_U8, &seven, -1, false);
  const uint8_t expect3[8] = {0xEE, 0xEE, 0xEE, 0xEE, 7, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(memcmp(d.m_pData, expect3, 8), 0);
  IBuffer e(8, eBuffer_Fixed, 4);
  e.Fill(0, -1, eBuffer_S16, &word, 3, true);
  const uint8_t expect4[8] = {4, 3, 0, 4, 3, 0, 4, 3};
  EXPECT_EQ(memcmp(e.m_pData, expect4, 8), 0);
  // An empty text covers nothing (and must end).
  RValue empty = Text("");
  e.Fill(0, -1, eBuffer_Text, &empty, -1, true);
  RValue_Destroy(&empty);
}

TEST_F(BufferTest, CopyMemoryWrapsGrowsAndClips) {
  const uint8_t src[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  IBuffer grow(2, eBuffer_Grow, 1);
  EXPECT_EQ(Buffer_CopyMemory(&grow, src, 6, 2, -1, 3, true, false, false), 7);
  EXPECT_EQ(grow.m_Size, 7);
  EXPECT_EQ(memcmp(grow.m_pData + 3, "cdef", 4), 0);
  EXPECT_EQ(grow.m_UsedSize, 7u);

  IBuffer wrap(4, eBuffer_Wrap, 1);
  EXPECT_EQ(Buffer_CopyMemory(&wrap, src, 6, 4, 4, 3, true, true, true), 3);  // e f a b from 3
  EXPECT_EQ(memcmp(wrap.m_pData, "fabe", 4), 0);
  EXPECT_EQ(wrap.m_UsedSize, 4u);

  IBuffer fixed(4, eBuffer_Fixed, 1);
  EXPECT_EQ(Buffer_CopyMemory(&fixed, src, 6, -5, -1, 1, true, false, false), 4);  // cut at the end
  EXPECT_EQ(memcmp(fixed.m_pData + 1, "abc", 3), 0);
  EXPECT_EQ(Buffer_CopyMemory(&fixed, src, 6, 6, -1, 0, true, false, false), -1);
  EXPECT_EQ(Buffer_CopyMemory(&fixed, src, 6, 0, -1, 4, true, false, false), -1);
  IBuffer none(0, eBuffer_Fixed, 1);
  EXPECT_EQ(Buffer_CopyMemory(&none, src, 6, 0, -1, 0, true, false, false), -1);

  uint8_t dst[4] = {0};
  EXPECT_EQ(Buffer_CopyWrapped(dst, 4, src, 6, -1, 3, -2, true, true), 1);  // f a b at 2, 3, 0
  EXPECT_EQ(memcmp(dst, "b\0fa", 4), 0);
  EXPECT_EQ(Buffer_CopyWrapped(dst, 0, src, 6, 0, 1, 0, false, false), -1);
}

TEST_F(BufferTest, CopyWithTheClipFlagNeedsUsedSourceBytes) {
  IBuffer src(8, eBuffer_Fixed, 1);
  src.WriteBytes("abc", 1, 3);
  IBuffer dst(8, eBuffer_Fixed, 1);
  src.Copy(3, 100, &dst, 0, true);  // offset at the used size
  EXPECT_EQ(dst.m_UsedSize, 0u);
  src.Copy(1, -1, &dst, 0, true);  // bytes past the used size come along
  EXPECT_EQ(dst.m_UsedSize, 7u);
  EXPECT_EQ(memcmp(dst.m_pData, "bc\0\0\0\0\0", 7), 0);
}

TEST_F(BufferTest, DigestsAgreeWithHashlib) {
  const std::string text = "The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog. "
                           "The quick brown fox jumps over the lazy dog. ";
  IBuffer b(static_cast<int32_t>(text.size()), eBuffer_Fixed, 1);
  memcpy(b.m_pData, text.data(), text.size());  // used size stays 0: digests take the whole size
  Out out;
  b.MD5(&out.v, 0, -1);
  EXPECT_EQ(out.Text(), "e6f263d514adf884ef6cc864d206d462");
  b.SHA1(&out.v, -5, -1);
  EXPECT_EQ(out.Text(), "cad36c9a7b06732521999993937a688dbb8f9b99");
  b.CRC32(&out.v, 0, 100000);
  EXPECT_EQ(out.Number(), 4293001127.0);

  IBuffer abc(3, eBuffer_Fixed, 1);
  memcpy(abc.m_pData, "abc", 3);
  abc.CRC32(&out.v, 0, -1);
  EXPECT_EQ(out.Number(), 3403398717.0);

  // A wrap buffer's range goes on at its start: "789012".
  IBuffer wrap(10, eBuffer_Wrap, 1);
  memcpy(wrap.m_pData, "0123456789", 10);
  wrap.MD5(&out.v, 17, 6);
  EXPECT_EQ(out.Text(), "351e07728ece5c08c65c057b5ceef049");
  wrap.SHA1(&out.v, -3, 6);
  EXPECT_EQ(out.Text(), "799978e7f2bc35cdc641d2d9ce89a59f5adaa047");
  wrap.CRC32(&out.v, 7, 6);
  EXPECT_EQ(out.Number(), 1641127559.0);

  IBuffer empty(0, eBuffer_Fixed, 1);
  RValue_Destroy(&out.v);
  out.v = testvalues::Undef();
  empty.MD5(&out.v, 0, -1);
  EXPECT_EQ(out.Kind(), VALUE_UNDEFINED);
  empty.SHA1(&out.v, 0, -1);
  EXPECT_EQ(out.Text(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  empty.CRC32(&out.v, 0, -1);
  EXPECT_EQ(out.Number(), 4294967295.0);
}

TEST_F(BufferTest, CompressAgreesWithZlib) {
  const std::string text = "The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog. "
                           "The quick brown fox jumps over the lazy dog. ";
  IBuffer b(0, eBuffer_Grow, 1);
  b.WriteBytes(text.data(), 1, text.size());
  int32_t count = 0;
  uint8_t* packed = b.Compress(0, -1, &count);
  ASSERT_NE(packed, nullptr);
  // zlib.compress(text) of Python's zlib 1.2.13.
  static const char kPython[] =
      "789c0bc94855282ccd4cce56482aca2fcf5348cbaf50c82acd2d2856c82f4b2d5228014ae72456552aa4e4a7eb2984d04c3100f93c"
      "3076";
  std::string hex;
  for (int32_t i = 0; i < count; ++i) {
    char two[3];
    snprintf(two, sizeof two, "%02x", packed[i]);
    hex += two;
  }
  EXPECT_EQ(hex, kPython);

  IBuffer round(0, eBuffer_Grow, 1);
  round.WriteBytes(packed, 1, static_cast<size_t>(count));
  MemoryManager::Free(packed);
  int32_t size = 0;
  uint8_t* back = round.Decompress(&size);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back), static_cast<size_t>(size)), text);
  MemoryManager::Free(back);

  IBuffer nothing(4, eBuffer_Fixed, 1);
  EXPECT_EQ(nothing.Compress(0, -1, &count), nullptr);  // no used bytes
}

TEST_F(BufferTest, DecompressReadsPythonStreamsAndRefusesOthers) {
  // zlib.compress(bytes(range(256)) * 4, 9): 1024 bytes from 286.
  static const char kPython[] =
      "78da6360646266616563e7e0e4e2e6e1e5e3171014121611151397909492969195935750545256515553d7d0d4d2d6d1d5d33730343236"
      "313533b7b0b4b2b6b1b5b37770747276717573f7f0f4f2f6f1f5f30f080c0a0e090d0b8f888c8a8e898d8b4f484c4a4e494d4bcfc8cc"
      "cacec9cdcb2f282c2a2e292d2bafa8acaaaea9adab6f686c6a6e696d6befe8eceaeee9edeb9f3071d2e42953a74d9f3173d6ec3973e7cd"
      "5fb070d1e2254b972d5fb172d5ea356bd7addfb071d3e62d5bb76ddfb173d7ee3d7bf7ed3f70f0d0e123478f1d3f71f2d4e93367cf9dbf"
      "70f1d2e52b57af5dbf71f3d6ed3b77efdd7ff0f0d1e3274f9f3d7ff1f2d5eb376fdfbdfff0f1d3e72f5fbf7dfff1f3d7ef3f7ffffd6718"
      "f5ffa8ff47b0ff01e4c9fe10";
  IBuffer b(0, eBuffer_Grow, 1);
  for (size_t i = 0; kPython[i] != 0; i += 2) {
    char two[3] = {kPython[i], kPython[i + 1], 0};
    uint8_t byte = static_cast<uint8_t>(strtoul(two, nullptr, 16));
    b.WriteBytes(&byte, 1, 1);
  }
  ASSERT_EQ(b.m_UsedSize, 286u);
  int32_t size = 0;
  uint8_t* back = b.Decompress(&size);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(size, 1024);
  for (int32_t i = 0; i < 1024; ++i) ASSERT_EQ(back[i], i % 256) << i;
  MemoryManager::Free(back);

  // Cut short, or not zlib at all: null and the console says why.
  std::string texts;
  static std::string* sink;
  sink = &texts;
  g_pConsoleTextCallback = [](const char* t) { *sink += t; };
  b.m_UsedSize = 100;
  EXPECT_EQ(b.Decompress(&size), nullptr);
  IBuffer junk(0, eBuffer_Grow, 1);
  junk.WriteBytes("not a zlib stream", 1, 17);
  EXPECT_EQ(junk.Decompress(&size), nullptr);
  g_pConsoleTextCallback = nullptr;
  EXPECT_NE(texts.find("inflate failed with error:-5 "), std::string::npos) << texts;
  EXPECT_NE(texts.find("inflate failed with error:-3 incorrect header check"), std::string::npos) << texts;
}

// A wrap buffer may be made with no bytes at all: nothing has a size to
// wrap by, and every operation must still return.
TEST_F(BufferTest, AnEmptyWrapBufferRefusesInsteadOfDividingByZero) {
  IBuffer b(0, eBuffer_Wrap, 4);
  RValue v = Real(1);
  Out out;
  EXPECT_EQ(b.Write(eBuffer_U8, &v), BUFFER_PAST_END);
  EXPECT_EQ(b.Read(eBuffer_S32, &out.v), BUFFER_BAD_TYPE);
  EXPECT_EQ(out.Number(), -3.0);
  b.Poke(3, eBuffer_U8, &v);
  b.Peek(3, eBuffer_U8, &out.v);
  b.Peek(3, eBuffer_String, &out.v);
  EXPECT_EQ(b.Seek(eSeek_Relative, -5), 0);
  EXPECT_EQ(b.Seek(eSeek_Relative, 5), 5);
  b.Fill(1, 10, eBuffer_U8, &v, -1, true);
  b.CRC32(&out.v, 3, 4);
  EXPECT_EQ(out.Number(), 4294967295.0);
  EXPECT_EQ(b.WriteBytes("ab", 1, 2), 0u);
  char two[2];
  EXPECT_EQ(b.ReadBytes(two, 2, 1), 0u);
  const uint8_t src[2] = {1, 2};
  EXPECT_EQ(Buffer_CopyMemory(&b, src, 2, 0, -1, 5, true, true, false), -1);
  EXPECT_EQ(b.m_Size, 0);
}

TEST_F(BufferTest, ResizeKeepsBytesAndResetsAPositionPastTheEnd) {
  IBuffer b(8, eBuffer_Fixed, 1);
  b.WriteBytes("abcdefgh", 1, 8);
  b.Resize(-1);
  EXPECT_EQ(b.m_Size, 8);
  b.Resize(4);
  EXPECT_EQ(b.m_Position, 0u);
  EXPECT_EQ(b.m_UsedSize, 4u);
  b.Resize(6);
  EXPECT_EQ(memcmp(b.m_pData, "abcd\0\0", 6), 0);

  // A buffer over a block it does not own leaves the block alone.
  uint8_t block[4] = {1, 2, 3, 4};
  {
    IBuffer over(block, 4, eBuffer_Fixed, 1, false);
    EXPECT_EQ(over.m_pData, block);
    EXPECT_EQ(over.m_AllocatedSize, 5);
    over.Resize(8);
    EXPECT_TRUE(over.m_OwnsMemory);
    EXPECT_EQ(over.m_pData[3], 4);
  }
  EXPECT_EQ(block[0], 1);
}

// Files of the save area and the game folder.
class BufferFileTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    Run_MarkMainThread();
  }
};

TEST_F(BufferFileTest, SaveWritesTheUsedPart) {
  IBuffer b(16, eBuffer_Fixed, 1);
  EXPECT_TRUE(b.Save("empty.bin", 0, -1));
  EXPECT_EQ(ReadText(Save() + "empty.bin"), "");
  b.WriteBytes("abcdef", 1, 6);
  EXPECT_TRUE(b.Save("all.bin", 0, -1));
  EXPECT_EQ(ReadText(Save() + "all.bin"), "abcdef");
  EXPECT_TRUE(b.Save("part.bin", 4, 100));
  EXPECT_EQ(ReadText(Save() + "part.bin"), "ef");
  EXPECT_TRUE(b.Save("clamped.bin", -3, 2));
  EXPECT_EQ(ReadText(Save() + "clamped.bin"), "ab");
}

TEST_F(BufferFileTest, LoadPrefersTheSaveAreaAndRefusesUrls) {
  WriteText(Game() + "/data.bin", "GAME");
  IBuffer b(0, eBuffer_Grow, 1);
  EXPECT_EQ(b.Load("data.bin", 1, -1, 2), 1);
  EXPECT_EQ(b.m_Size, 5);
  EXPECT_EQ(memcmp(b.m_pData, "\0\0AME", 5), 0);
  EXPECT_EQ(b.m_UsedSize, 5u);
  mkdir(Save().c_str(), 0755);
  WriteText(Save() + "data.bin", "SAVE");
  IBuffer w(3, eBuffer_Wrap, 1);
  EXPECT_EQ(w.Load("data.bin", 0, -1, 2), 1);
  EXPECT_EQ(memcmp(w.m_pData, "AVE", 3), 0);
  EXPECT_EQ(w.Load("missing.bin", 0, -1, 0), 0);
  EXPECT_EQ(w.Load("http://example.com/data.bin", 0, -1, 0), 0);
  WriteText(Save() + "empty.bin", "");
  EXPECT_EQ(w.Load("empty.bin", 0, -1, 0), 1);
  EXPECT_EQ(w.Load("data.bin", 9, -1, 0), 1);  // past the end: nothing, still read
}

TEST_F(BufferFileTest, Base64RoundTrip) {
  IBuffer b(8, eBuffer_Fixed, 1);
  Out out;
  b.Base64Encode(&out.v, 0, -1);
  EXPECT_EQ(out.Text(), "");
  b.WriteBytes("foobar", 1, 6);
  b.Base64Encode(&out.v, 0, -1);
  EXPECT_EQ(out.Text(), "Zm9vYmFy");
  b.Base64Encode(&out.v, 1, 2);
  EXPECT_EQ(out.Text(), "b28=");
  IBuffer d(0, eBuffer_Grow, 1);
  EXPECT_FALSE(d.Base64Decode("", 0, -1));
  EXPECT_FALSE(d.Base64Decode(nullptr, 0, -1));
  EXPECT_TRUE(d.Base64Decode("Zm9vYmFy", 2, -1));
  EXPECT_EQ(d.m_Size, 8);
  EXPECT_EQ(memcmp(d.m_pData + 2, "foobar", 6), 0);
}

}  // namespace
