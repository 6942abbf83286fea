// Buffer objects: raw bytes with a seek position, read and written as typed
// little-endian values. IBuffer carries the behaviour of the standard kinds
// (fixed, grow, wrap, vbuffer); Buffer_Fast is the byte-only kind.
#pragma once
#include <cstddef>
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

// Buffer kinds.
enum eBuffer_Type : int32_t {
  eBuffer_Fixed = 0,
  eBuffer_Grow = 1,
  eBuffer_Wrap = 2,
  eBuffer_Fast = 3,
  eBuffer_VBuffer = 4,
};

// Data types of typed reads and writes.
enum eBuffer_Format : int32_t {
  eBuffer_U8 = 1,
  eBuffer_S8 = 2,
  eBuffer_U16 = 3,
  eBuffer_S16 = 4,
  eBuffer_U32 = 5,
  eBuffer_S32 = 6,
  eBuffer_F16 = 7,
  eBuffer_F32 = 8,
  eBuffer_F64 = 9,
  eBuffer_Bool = 10,
  eBuffer_String = 11,
  eBuffer_U64 = 12,
  eBuffer_Text = 13,
};

// Seek bases.
enum eBuffer_Seek : int32_t {
  eSeek_Start = 0,
  eSeek_Relative = 1,
  eSeek_End = 2,
};

// Status codes of typed writes and reads.
constexpr int32_t BUFFER_OK = 0;
constexpr int32_t BUFFER_BAD_TYPE = -1;
constexpr int32_t BUFFER_PAST_END = -2;
constexpr int32_t BUFFER_FAST_TYPE = -4;

// Size in bytes of a data type (0 for strings and unknown types).
int32_t Buffer_SizeOfType(int32_t dataType);
// IEEE 754 binary16 of a single-precision value, and back.
uint16_t Half_FromFloat(float value);
float Half_ToFloat(uint16_t half);
// Bytes per pixel of a surface format.
int32_t SurfaceFormat_BytesPerPixel(int32_t format);

class IBuffer {
 public:
  // size bytes, zero-filled; the alignment is taken modulo 512 and rounded
  // up to a power of two (0 becomes 1).
  IBuffer(int32_t size, int32_t type, int32_t alignment);
  // Over a block supplied by the creator (data = block); owns says whether
  // the buffer frees it.
  IBuffer(void* block, int32_t size, int32_t type, int32_t alignment, bool owns);
  // Size 0, no block, grow, alignment 1.
  IBuffer();
  virtual ~IBuffer();
  IBuffer(const IBuffer&) = delete;
  IBuffer& operator=(const IBuffer&) = delete;

  // Typed write at the (aligned) position; status code.
  virtual int32_t Write(int32_t dataType, const RValue* value);
  // count raw bytes at the position (data type 1 only); status code.
  virtual int32_t WriteArray(int32_t dataType, const uint8_t* bytes, int32_t count);
  // Typed read at the (aligned) position into result; status code.
  virtual int32_t Read(int32_t dataType, RValue* result);
  // base 0 start, 1 relative, 2 end; returns the new position.
  virtual int32_t Seek(int32_t base, int32_t offset);
  // Typed read and write at an offset; position unchanged.
  virtual void Peek(int32_t offset, int32_t dataType, RValue* result);
  virtual void Poke(int32_t offset, int32_t dataType, const RValue* value);
  // Whole file of the used part (save area); true when written.
  virtual bool Save(const char* name, int32_t offset, int32_t size);
  // 1 when the file was read (save area, else game folder), else 0.
  virtual int32_t Load(const char* name, int32_t sourceOffset, int32_t size, int32_t destinationOffset);
  virtual void Base64Encode(RValue* result, int32_t offset, int32_t size);
  virtual bool Base64Decode(const char* text, int32_t destinationOffset, int32_t size);
  virtual void MD5(RValue* result, int32_t offset, int32_t size);
  virtual void SHA1(RValue* result, int32_t offset, int32_t size);
  virtual void CRC32(RValue* result, int32_t offset, int32_t size);
  // New data size, contents kept, growth zero-filled.
  virtual void Resize(int32_t newSize);
  virtual void Copy(int32_t sourceOffset, int32_t size, IBuffer* destination, int32_t destinationOffset,
                    bool clip);
  virtual void Fill(int32_t offset, int32_t size, int32_t dataType, const RValue* value, int32_t stride,
                    bool zeroGaps);
  // Pixel exchange with surfaces. There are no surfaces on the null
  // device: every call finds none and does nothing.
  virtual void GetSurface(int32_t surface);
  virtual bool GetSurfaceDepth(int32_t surface);
  virtual void SetSurface(int32_t surface, int32_t offset);
  virtual bool SetSurfaceDepth(int32_t surface, int32_t offset);
  // zlib stream of the used part from offset; a new block the caller owns
  // (MemoryManager::Free), or null.
  virtual uint8_t* Compress(int32_t offset, int32_t size, int32_t* outCount);
  // Inflates the used part as a zlib stream; a new block or null.
  virtual uint8_t* Decompress(int32_t* outCount);

  // Raw bytes at the position, no alignment; bytes written / read.
  size_t WriteBytes(const void* source, size_t elementSize, size_t count);
  size_t ReadBytes(void* destination, size_t count, size_t elementSize);
  // Writes a text as data type 11 (a null text as the text "\x04").
  int32_t WriteString(const char* text);
  // The next data-type-11 text as a new engine string, or null.
  char* ReadString();

  uint8_t* m_pBase = nullptr;
  int32_t m_AllocatedSize = 0;
  uint8_t* m_pData = nullptr;
  int32_t m_Size = 0;
  int32_t m_Alignment = 1;
  int32_t m_Type = eBuffer_Grow;
  uint32_t m_Position = 0;
  uint32_t m_UsedSize = 0;
  uint32_t m_AlignmentOffset = 0;
  RValue m_Scratch;
  bool m_OwnsMemory = true;
  int32_t m_RefCount = 0;

 protected:
  void RaiseUsedSize(uint64_t end);
  // The used part from offset (clamped) for size (negative: all); false
  // when it is empty.
  bool UsedRange(int32_t offset, int32_t size, int32_t* start, int32_t* count) const;
  // Calls fn(bytes, count) for the digest range of the whole size, in
  // pieces round the end of a wrap buffer.
  template <typename F>
  void ForDigestRange(int32_t offset, int32_t size, F fn) const;

 private:
  bool AlignForTypedAccess();
  void AdvanceWrapped();
};

// Types 0, 1, 2 and 4.
class Buffer_Standard : public IBuffer {
 public:
  using IBuffer::IBuffer;
};

// Type 3: data type 1 only, single bytes, no alignment, wrap or growth.
class Buffer_Fast : public IBuffer {
 public:
  using IBuffer::IBuffer;
  int32_t Write(int32_t dataType, const RValue* value) override;
  int32_t Read(int32_t dataType, RValue* result) override;
  void Peek(int32_t offset, int32_t dataType, RValue* result) override;
  void Poke(int32_t offset, int32_t dataType, const RValue* value) override;
};

// The common copy into a buffer: end offset in the destination, or -1.
// size -1 (any negative) means the whole source.
int32_t Buffer_CopyMemory(IBuffer* destination, const uint8_t* source, int32_t sourceLength, int32_t sourceOffset,
                          int32_t size, int32_t destinationOffset, bool grow, bool wrapDestination,
                          bool wrapSource);
// A copy between two plain blocks: end offset or -1.
int32_t Buffer_CopyWrapped(uint8_t* destination, int32_t destinationLength, const uint8_t* source,
                           int32_t sourceLength, int32_t sourceOffset, int32_t size, int32_t destinationOffset,
                           bool wrapDestination, bool wrapSource);

// Typed numbers at the buffer's position (saved games and their sections);
// a read past the data gives false.
void Buffer_WriteS32(IBuffer* buffer, int32_t number);
void Buffer_WriteF64(IBuffer* buffer, double number);
bool Buffer_ReadS32(IBuffer* buffer, int32_t* number);
bool Buffer_ReadF64(IBuffer* buffer, double* number);
// Bytes between the position and the end of the buffer (0 past it).
int64_t Buffer_BytesLeft(const IBuffer* buffer);
