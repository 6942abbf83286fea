#include "VU_Raveru/Files/IO/File_Objects.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#define FILEOBJ_TAG "VU_Raveru\\Files\\IO\\File_Objects"

BufferedFile* BufferedFile_Open(const char* name, const char* mode) {
  if (name == nullptr || mode == nullptr) return nullptr;
  const bool text = strchr(mode, 't') != nullptr;
  const bool read = strchr(mode, 'r') != nullptr;
  const bool append = strchr(mode, 'a') != nullptr;
  const bool writable = strchr(mode, 'w') != nullptr || append || strchr(mode, '+') != nullptr;

  IBuffer* buffer = nullptr;
  if (read || append) {
    int32_t size = 0;
    char* data = LoadSave_ReadBundleFile(name, &size);
    if (data == nullptr) data = LoadSave_ReadSaveFile(name, &size);
    if (data != nullptr) {
      if (size < 0) size = 0;
      buffer = new IBuffer(size, eBuffer_Grow, 1);
      if (size > 0 && buffer->m_pData != nullptr) memcpy(buffer->m_pData, data, static_cast<size_t>(size));
      buffer->m_UsedSize = static_cast<uint32_t>(size);
      if (text && size > 2 && static_cast<uint8_t>(data[0]) == 0xEF && static_cast<uint8_t>(data[1]) == 0xBB &&
          static_cast<uint8_t>(data[2]) == 0xBF)
        buffer->Seek(eSeek_Start, 3);
      MemFree(data);
    }
  }
  if (buffer == nullptr && !writable) return nullptr;

  BufferedFile* file = new BufferedFile();
  if (writable) {
    if (buffer != nullptr) {
      if (append) buffer->Seek(eSeek_End, 0);
    } else {
      buffer = new IBuffer(0, eBuffer_Grow, 1);
    }
    file->m_pName = String_Duplicate(name);
    file->m_fWritable = 1;
  }
  file->m_pBuffer = buffer;
  file->m_fText = text ? 1 : 0;
  return file;
}

BufferedFile* BufferedFile_FromBytes(const void* data, int32_t size, bool text) {
  if (size < 0) size = 0;
  BufferedFile* file = new BufferedFile();
  file->m_pBuffer = new IBuffer(size, eBuffer_Grow, 1);
  if (size > 0 && data != nullptr && file->m_pBuffer->m_pData != nullptr)
    memcpy(file->m_pBuffer->m_pData, data, static_cast<size_t>(size));
  file->m_pBuffer->m_UsedSize = static_cast<uint32_t>(size);
  file->m_fText = text ? 1 : 0;
  return file;
}

BufferedFile::~BufferedFile() {
  if (m_pName) MemFree(m_pName);
  delete m_pBuffer;
}

bool BufferedFile::Close() {
  bool ok = false;
  if (m_fWritable && m_pName != nullptr && m_pBuffer != nullptr)
    ok = LoadSave_WriteSaveFile(m_pName, m_pBuffer->m_pData, static_cast<int32_t>(m_pBuffer->m_UsedSize));
  delete this;
  return ok;
}

uint8_t BufferedFile::ReadByte() {
  if (m_pBuffer->m_Position >= static_cast<uint32_t>(m_pBuffer->m_Size)) {
    ++m_pBuffer->m_Position;
    return 0xFF;
  }
  return m_pBuffer->m_pData[m_pBuffer->m_Position++];
}

size_t BufferedFile::ReadBytes(void* destination, size_t elementSize, size_t count) {
  return m_pBuffer->ReadBytes(destination, count, elementSize);
}

size_t BufferedFile::WriteBytes(const void* source, size_t elementSize, size_t count) {
  return m_pBuffer->WriteBytes(source, elementSize, count);
}

size_t BufferedFile::WriteText(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  const size_t length = strlen(text);
  size_t lone = 0;
  for (size_t i = 0; i < length; ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++lone;
  if (lone == 0) return m_pBuffer->WriteBytes(text, 1, length);
  char* copy = static_cast<char*>(MemoryManager::Alloc(length + lone + 1, FILEOBJ_TAG, __LINE__, false));
  size_t n = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) copy[n++] = '\r';
    copy[n++] = text[i];
  }
  const size_t written = m_pBuffer->WriteBytes(copy, 1, n);
  MemFree(copy);
  return written;
}

int32_t BufferedFile::ReadReal(double* value) {
  const uint32_t size = static_cast<uint32_t>(m_pBuffer->m_Size);
  while (m_pBuffer->m_Position < size && isspace(m_pBuffer->m_pData[m_pBuffer->m_Position])) ++m_pBuffer->m_Position;
  *value = 0.0;
  if (m_pBuffer->m_Position >= size) return 0;
  // The buffer has no terminator of its own: convert from a terminated copy.
  const size_t rest = size - m_pBuffer->m_Position;
  char* copy = static_cast<char*>(MemoryManager::Alloc(rest + 1, FILEOBJ_TAG, __LINE__, false));
  memcpy(copy, m_pBuffer->m_pData + m_pBuffer->m_Position, rest);
  copy[rest] = '\0';
  char* end = copy;
  *value = strtod(copy, &end);
  const int32_t used = static_cast<int32_t>(end - copy);
  MemFree(copy);
  m_pBuffer->m_Position += static_cast<uint32_t>(used);
  return used;
}

int32_t BufferedFile::Seek(int32_t offset, int32_t whence) {
  if (whence >= eSeek_Start && whence <= eSeek_End) m_pBuffer->Seek(whence, offset);
  return static_cast<int32_t>(m_pBuffer->m_Position);
}

int32_t BufferedFile::GetPosition() const { return static_cast<int32_t>(m_pBuffer->m_Position); }

bool BufferedFile::IsEOF() const { return m_pBuffer->m_Position >= static_cast<uint32_t>(m_pBuffer->m_Size); }

bool BufferedFile::IsEOLN() const {
  if (IsEOF()) return true;
  const uint8_t c = m_pBuffer->m_pData[m_pBuffer->m_Position];
  return c == '\r' || c == '\n';
}
