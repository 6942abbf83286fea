// Buffer objects: raw bytes with a seek position, read and written as typed
// little-endian values.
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
  eBuffer_S16 = 4,
  eBuffer_U32 = 5,
  eBuffer_S32 = 6,
  eBuffer_F64 = 9,
  eBuffer_String = 11,
  eBuffer_U64 = 12,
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

// Size in bytes of a data type (0 for strings and unknown types).
int32_t Buffer_SizeOfType(int32_t dataType);

class IBuffer {
 public:
  // size bytes, zero-filled; the alignment is taken modulo 512 and rounded
  // up to a power of two (0 becomes 1).
  IBuffer(int32_t size, int32_t type, int32_t alignment);
  IBuffer();
  virtual ~IBuffer();
  IBuffer(const IBuffer&) = delete;
  IBuffer& operator=(const IBuffer&) = delete;

  // Typed write at the (aligned) position; status code.
  virtual int32_t Write(int32_t dataType, const RValue* value);
  // Typed read at the (aligned) position into result; status code.
  virtual int32_t Read(int32_t dataType, RValue* result);
  // base 0 start, 1 relative, 2 end; returns the new position.
  virtual int32_t Seek(int32_t base, int32_t offset);
  // New data size, contents kept, growth zero-filled.
  virtual void Resize(int32_t newSize);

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

 private:
  bool AlignForTypedAccess();
  void RaiseUsedSize(uint64_t end);
  void AdvanceWrapped();
};

// Typed numbers at the buffer's position (saved games and their sections);
// a read past the data gives false.
void Buffer_WriteS32(IBuffer* buffer, int32_t number);
void Buffer_WriteF64(IBuffer* buffer, double number);
bool Buffer_ReadS32(IBuffer* buffer, int32_t* number);
bool Buffer_ReadF64(IBuffer* buffer, double* number);
// Bytes between the position and the end of the buffer (0 past it).
int64_t Buffer_BytesLeft(const IBuffer* buffer);
