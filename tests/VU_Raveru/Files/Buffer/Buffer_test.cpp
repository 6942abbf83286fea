#include <cstring>
#include <string>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "support/Runtime.h"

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

}  // namespace
