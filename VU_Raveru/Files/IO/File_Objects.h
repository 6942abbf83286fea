// Files held wholly in memory: opening reads the whole file into a grow
// buffer, reads and writes work on that buffer, and closing a writable file
// writes the buffer back to the save area.
#pragma once
#include <cstddef>
#include <cstdint>

class IBuffer;

class BufferedFile {
 public:
  // Writes back a writable file (the write's result; false for read-only
  // files) and frees the object.
  bool Close();

  uint8_t ReadByte();
  size_t ReadBytes(void* destination, size_t elementSize, size_t count);
  size_t WriteBytes(const void* source, size_t elementSize, size_t count);
  // Lone line feeds become CR LF; bytes written.
  size_t WriteText(const char* text);
  // Skips white space and reads a number; characters consumed.
  int32_t ReadReal(double* value);
  // whence 0 start, 1 position, 2 end; the new position.
  int32_t Seek(int32_t offset, int32_t whence);
  int32_t GetPosition() const;
  bool IsEOF() const;
  bool IsEOLN() const;

  IBuffer* m_pBuffer = nullptr;
  uint8_t m_fText = 0;
  char* m_pName = nullptr;
  int32_t m_fWritable = 0;

 private:
  friend BufferedFile* BufferedFile_Open(const char* name, const char* mode);
  friend BufferedFile* BufferedFile_FromBytes(const void* data, int32_t size, bool text);
  BufferedFile() = default;
  ~BufferedFile();
};

// mode: only 't', 'r', 'w', 'a' and '+' matter. Null when nothing was
// loaded and the mode is not writable.
BufferedFile* BufferedFile_Open(const char* name, const char* mode);
// A read-only file over a copy of size bytes (nothing is ever written).
BufferedFile* BufferedFile_FromBytes(const void* data, int32_t size, bool text);
