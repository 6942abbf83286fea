// Byte streams: a growable block with one read and write position, little-
// endian primitives, a hexadecimal text form and zlib inflation.
#pragma once
#include <cstdint>

// The value of a hexadecimal digit (either case), or -1.
int32_t HexValue(char c);

class ByteStream {
 public:
  // Not borrowed, position 0, a zero-filled block of size bytes (none for 0).
  explicit ByteStream(int64_t size = 0);
  ~ByteStream();
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  uint32_t GetSize() const { return static_cast<uint32_t>(m_size); }
  // origin 0 start, 1 current position, 2 end; returns the new position.
  int64_t Seek(int64_t offset, int32_t origin);

  // Returns n, or 0 when nothing was written (no bytes, n <= 0, no room).
  int32_t Write(const void* bytes, int32_t n);
  void WriteInteger(int32_t value);
  void WriteInt64(int64_t value);
  void WriteReal(double value);
  // A 32-bit length (0 for a null text), then the bytes without terminator.
  void WriteString(const char* text);

  // Copies up to n bytes; returns the count copied.
  int32_t Read(void* buffer, int32_t n);
  // 0 at or past the end; bytes beyond the end read as 0. The position
  // always advances by 4 or 8.
  int32_t ReadInteger();
  int64_t ReadInt64();
  double ReadReal();
  // A new text (engine allocator) or null for length 0; the caller owns it.
  char* ReadString();

  // The bytes before the position as upper-case hex digits (new text, the
  // caller owns it); null when the position is 0 or less.
  char* ToHex() const;
  // Replaces the data with the bytes of the leading run of hex pairs of
  // text; position 0.
  void FromHex(const char* text);

  // Makes room for needed bytes at the position; false when growth fails.
  bool Reserve(int64_t needed);

  bool m_fBorrowed;
  int64_t m_size;
  int64_t m_position;
  uint8_t* m_pData;
};

// Reads a 32-bit length L and inflates the L zlib bytes that follow (the
// whole stream for L = 0) into a new stream at position 0 whose size is the
// inflated length; null when the inflation fails. The caller owns the
// result.
ByteStream* ZDecompressStream(ByteStream* input);
