#include "VU_Raveru/Files/Buffer/Buffer.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#define BUFFER_TAG "VU_Raveru\\Files\\Buffer\\Buffer"

namespace {

int32_t NormaliseAlignment(int32_t alignment) {
  uint32_t a = static_cast<uint32_t>(alignment) % 512u;
  if (a == 0) return 1;
  uint32_t p = 1;
  while (p < a) p <<= 1;
  return static_cast<int32_t>(p);
}

uint8_t* AlignPointer(uint8_t* base, int32_t alignment) {
  uintptr_t a = static_cast<uintptr_t>(alignment);
  uintptr_t p = reinterpret_cast<uintptr_t>(base);
  return reinterpret_cast<uint8_t*>((p + a - 1) & ~(a - 1));
}

void StoreLE(uint8_t* out, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t LoadLE(const uint8_t* in, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(in[i]) << (8 * i);
  return v;
}

}  // namespace

int32_t Buffer_SizeOfType(int32_t dataType) {
  switch (dataType) {
    case eBuffer_S16:
      return 2;
    case eBuffer_U32:
    case eBuffer_S32:
      return 4;
    case eBuffer_F64:
    case eBuffer_U64:
      return 8;
    default:
      return 0;
  }
}

IBuffer::IBuffer(int32_t size, int32_t type, int32_t alignment) {
  RValue_InitUndefined(&m_Scratch);
  m_Scratch.flags = 0;
  m_Type = type;
  m_Alignment = NormaliseAlignment(alignment);
  if (size < 0) size = 0;
  m_pBase = static_cast<uint8_t*>(
      MemoryManager::Alloc(static_cast<size_t>(size) + static_cast<size_t>(m_Alignment), BUFFER_TAG, 50, true));
  if (m_pBase != nullptr) {
    m_AllocatedSize = size + m_Alignment;
    m_pData = AlignPointer(m_pBase, m_Alignment);
    m_Size = size;
  }
  m_OwnsMemory = true;
}

IBuffer::IBuffer() {
  RValue_InitUndefined(&m_Scratch);
  m_Scratch.flags = 0;
}

IBuffer::~IBuffer() {
  if (m_OwnsMemory && m_pBase != nullptr) MemoryManager::Free(m_pBase);
  RValue_Destroy(&m_Scratch);
  m_pBase = nullptr;
  m_pData = nullptr;
  m_AllocatedSize = 0;
  m_Size = 0;
  m_UsedSize = 0;
}

void IBuffer::RaiseUsedSize(uint64_t end) {
  if (end > static_cast<uint64_t>(m_Size)) end = static_cast<uint64_t>(m_Size);
  if (end > m_UsedSize) m_UsedSize = static_cast<uint32_t>(end);
}

// One step of a wrap buffer's position past its end.
void IBuffer::AdvanceWrapped() {
  ++m_Position;
  if (m_Position >= static_cast<uint32_t>(m_Size)) {
    m_Position = 0;
    m_AlignmentOffset = (m_AlignmentOffset + static_cast<uint32_t>(m_Size)) % static_cast<uint32_t>(m_Alignment);
  }
}

// Rounds the position up to the alignment; false when it then lies past
// the end of a buffer that does not wrap.
bool IBuffer::AlignForTypedAccess() {
  uint32_t a = static_cast<uint32_t>(m_Alignment);
  m_Position = ((m_Position + m_AlignmentOffset + a - 1) & ~(a - 1)) - m_AlignmentOffset;
  uint32_t size = static_cast<uint32_t>(m_Size);
  if (m_Position < size) return true;
  if (m_Type == eBuffer_Wrap && size > 0) {
    do {
      m_AlignmentOffset = (m_AlignmentOffset + size) % a;
      m_Position -= size;
    } while (m_Position >= size);
    return true;
  }
  return false;
}

int32_t IBuffer::Write(int32_t dataType, const RValue* value) {
  if (!AlignForTypedAccess() && m_Type != eBuffer_Grow) return BUFFER_PAST_END;

  uint8_t scalar[8];
  const uint8_t* bytes = scalar;
  size_t length = 0;
  char* ownedText = nullptr;
  switch (dataType) {
    case eBuffer_S16:
      StoreLE(scalar, static_cast<uint32_t>(RValue_ToInt32(value)), 2);
      length = 2;
      break;
    case eBuffer_U32:
      StoreLE(scalar, static_cast<uint64_t>(RValue_ToInt64(value)), 4);
      length = 4;
      break;
    case eBuffer_S32:
      StoreLE(scalar, static_cast<uint32_t>(RValue_ToInt32(value)), 4);
      length = 4;
      break;
    case eBuffer_F64: {
      double d = RValue_ToReal(value);
      uint64_t bits;
      memcpy(&bits, &d, 8);
      StoreLE(scalar, bits, 8);
      length = 8;
      break;
    }
    case eBuffer_U64:
      StoreLE(scalar, static_cast<uint64_t>(RValue_ToInt64(value)), 8);
      length = 8;
      break;
    case eBuffer_String: {
      const char* text;
      if (RValue_Kind(value) == VALUE_STRING) {
        text = RValue_GetString(value);
      } else {
        ownedText = RValue_ToText(value);
        text = ownedText;
      }
      if (text == nullptr) return BUFFER_BAD_TYPE;
      bytes = reinterpret_cast<const uint8_t*>(text);
      length = strlen(text) + 1;
      break;
    }
    default:
      return BUFFER_BAD_TYPE;
  }

  int32_t status = BUFFER_OK;
  uint64_t end = static_cast<uint64_t>(m_Position) + length;
  if (end > static_cast<uint64_t>(m_Size)) {
    if (m_Type == eBuffer_Grow) {
      uint64_t newSize = m_Size > 0 ? static_cast<uint64_t>(m_Size) : 4;
      while (newSize < end) newSize *= 2;
      if (newSize > 0x7fffffffu) newSize = end <= 0x7fffffffu ? end : 0;
      if (newSize != 0) Resize(static_cast<int32_t>(newSize));
      if (end > static_cast<uint64_t>(m_Size)) status = BUFFER_PAST_END;
    } else if (m_Type != eBuffer_Wrap) {
      status = BUFFER_PAST_END;
    }
  }
  if (status == BUFFER_OK) {
    if (m_Type == eBuffer_Wrap) {
      bool wrapped = false;
      for (size_t i = 0; i < length; ++i) {
        m_pData[m_Position] = bytes[i];
        if (!wrapped) RaiseUsedSize(static_cast<uint64_t>(m_Position) + 1);
        AdvanceWrapped();
        if (m_Position == 0) {
          wrapped = true;
          m_UsedSize = static_cast<uint32_t>(m_Size);
        }
      }
    } else {
      memcpy(m_pData + m_Position, bytes, length);
      m_Position += static_cast<uint32_t>(length);
      RaiseUsedSize(m_Position);
    }
  }
  if (ownedText != nullptr) MemFree(ownedText);
  return status;
}

int32_t IBuffer::Read(int32_t dataType, RValue* result) {
  RValue_Destroy(result);
  RValue_InitReal(result, 0.0);
  if (!AlignForTypedAccess()) {
    result->val = -3.0;
    return BUFFER_BAD_TYPE;
  }
  uint32_t size = static_cast<uint32_t>(m_Size);
  if (dataType == eBuffer_String) {
    uint32_t len = 0;
    while (m_Position + len < size && m_pData[m_Position + len] != 0) ++len;
    RValue_SetStringN(result, reinterpret_cast<const char*>(m_pData + m_Position), static_cast<int32_t>(len));
    m_Position += len + 1;
    return BUFFER_OK;
  }
  int32_t n = Buffer_SizeOfType(dataType);
  if (n == 0) return BUFFER_BAD_TYPE;
  if (static_cast<uint64_t>(m_Position) + static_cast<uint64_t>(n) > size && m_Type != eBuffer_Wrap) {
    result->val = -3.0;
    return BUFFER_BAD_TYPE;
  }
  uint8_t raw[8];
  if (m_Type == eBuffer_Wrap) {
    for (int32_t i = 0; i < n; ++i) {
      raw[i] = m_pData[m_Position];
      AdvanceWrapped();
    }
  } else {
    memcpy(raw, m_pData + m_Position, static_cast<size_t>(n));
    m_Position += static_cast<uint32_t>(n);
  }
  uint64_t bits = LoadLE(raw, n);
  switch (dataType) {
    case eBuffer_S16:
      result->kind = VALUE_INT32;
      result->v64 = 0;
      result->v32 = static_cast<int16_t>(static_cast<uint16_t>(bits));
      break;
    case eBuffer_U32:
      result->kind = VALUE_INT64;
      result->v64 = static_cast<int64_t>(bits & 0xffffffffu);
      break;
    case eBuffer_S32:
      result->kind = VALUE_INT32;
      result->v64 = 0;
      result->v32 = static_cast<int32_t>(static_cast<uint32_t>(bits));
      break;
    case eBuffer_F64:
      memcpy(&result->val, &bits, 8);
      break;
    case eBuffer_U64:
      result->kind = VALUE_INT64;
      result->v64 = static_cast<int64_t>(bits);
      break;
    default:
      break;
  }
  return BUFFER_OK;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset) {
  uint32_t a = static_cast<uint32_t>(m_Alignment);
  switch (base) {
    case eSeek_Start:
      m_AlignmentOffset = 0;
      m_Position = offset > 0 ? static_cast<uint32_t>(offset) : 0;
      break;
    case eSeek_Relative: {
      int64_t pos = static_cast<int64_t>(static_cast<int32_t>(m_Position)) + offset;
      if (m_Type == eBuffer_Wrap && m_Size > 0) {
        uint32_t size = static_cast<uint32_t>(m_Size);
        while (pos < 0) {
          m_AlignmentOffset = (a + m_AlignmentOffset - size % a) % a;
          pos += m_Size;
        }
        while (pos >= m_Size) {
          m_AlignmentOffset = (m_AlignmentOffset + size) % a;
          pos -= m_Size;
        }
      } else if (pos < 0) {
        pos = 0;
      }
      m_Position = static_cast<uint32_t>(pos);
      break;
    }
    case eSeek_End: {
      m_AlignmentOffset = 0;
      int32_t back = offset > 0 ? offset : 0;
      if (back > m_Size) back = m_Size;
      m_Position = static_cast<uint32_t>(m_Size - back);
      break;
    }
    default:
      break;
  }
  return static_cast<int32_t>(m_Position);
}

void IBuffer::Resize(int32_t newSize) {
  if (newSize < 0) return;
  uint8_t* base = static_cast<uint8_t*>(MemoryManager::Alloc(
      static_cast<size_t>(newSize) + static_cast<size_t>(m_Alignment), BUFFER_TAG, 287, true));
  if (base == nullptr) return;
  uint8_t* data = AlignPointer(base, m_Alignment);
  int32_t keep = m_Size < newSize ? m_Size : newSize;
  if (keep > 0 && m_pData != nullptr) memcpy(data, m_pData, static_cast<size_t>(keep));
  if (newSize > keep) memset(data + keep, 0, static_cast<size_t>(newSize - keep));
  if (m_OwnsMemory && m_pBase != nullptr) MemoryManager::Free(m_pBase);
  m_pBase = base;
  m_pData = data;
  m_AllocatedSize = newSize + m_Alignment;
  m_Size = newSize;
  m_OwnsMemory = true;
  if (m_Position >= static_cast<uint32_t>(newSize)) {
    m_Position = 0;
    m_AlignmentOffset = 0;
  }
  uint32_t used = m_UsedSize > m_Position ? m_UsedSize : m_Position;
  m_UsedSize = used < static_cast<uint32_t>(newSize) ? used : static_cast<uint32_t>(newSize);
}

size_t IBuffer::WriteBytes(const void* source, size_t elementSize, size_t count) {
  const uint8_t* src = static_cast<const uint8_t*>(source);
  size_t total = elementSize * count;
  if (total == 0) {
    RaiseUsedSize(m_Position);
    return 0;
  }
  uint64_t end = static_cast<uint64_t>(m_Position) + total;
  if (m_Type == eBuffer_Grow && end > static_cast<uint64_t>(m_Size) && end <= 0x7fffffffu)
    Resize(static_cast<int32_t>(end));
  uint32_t size = static_cast<uint32_t>(m_Size);
  if (size == 0) return 0;
  if (m_Type == eBuffer_Wrap) {
    m_Position %= size;
    size_t done = 0;
    while (done < total) {
      size_t piece = size - m_Position;
      if (piece > total - done) piece = total - done;
      memcpy(m_pData + m_Position, src + done, piece);
      RaiseUsedSize(static_cast<uint64_t>(m_Position) + piece);
      done += piece;
      m_Position = static_cast<uint32_t>((m_Position + piece) % size);
    }
    return total;
  }
  if (m_Position >= size) return 0;
  size_t piece = size - m_Position;
  if (piece > total) piece = total;
  memcpy(m_pData + m_Position, src, piece);
  m_Position += static_cast<uint32_t>(piece);
  RaiseUsedSize(m_Position);
  return piece;
}

size_t IBuffer::ReadBytes(void* destination, size_t count, size_t elementSize) {
  uint8_t* dst = static_cast<uint8_t*>(destination);
  size_t total = elementSize * count;
  uint32_t size = static_cast<uint32_t>(m_Size);
  if (total == 0 || size == 0) return 0;
  if (m_Type == eBuffer_Wrap) {
    m_Position %= size;
    size_t done = 0;
    while (done < total) {
      size_t piece = size - m_Position;
      if (piece > total - done) piece = total - done;
      memcpy(dst + done, m_pData + m_Position, piece);
      done += piece;
      m_Position = static_cast<uint32_t>((m_Position + piece) % size);
    }
    return total;
  }
  if (static_cast<int32_t>(m_Position) < 0) m_Position = 0;
  if (m_Position >= size) return 0;
  size_t piece = size - m_Position;
  if (piece > total) piece = total;
  memcpy(dst, m_pData + m_Position, piece);
  m_Position += static_cast<uint32_t>(piece);
  return piece;
}

int32_t IBuffer::WriteString(const char* text) {
  RValue_SetString(&m_Scratch, text != nullptr ? text : "\x04");
  int32_t status = Write(eBuffer_String, &m_Scratch);
  RValue_Clear(&m_Scratch);
  return status;
}

char* IBuffer::ReadString() {
  Read(eBuffer_String, &m_Scratch);
  char* text = nullptr;
  if (RValue_Kind(&m_Scratch) == VALUE_STRING) text = String_Duplicate(RValue_GetStringOrEmpty(&m_Scratch));
  RValue_Clear(&m_Scratch);
  return text;
}

void Buffer_WriteS32(IBuffer* buffer, int32_t number) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, number);
  buffer->Write(eBuffer_S32, &v);
}

void Buffer_WriteF64(IBuffer* buffer, double number) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, number);
  buffer->Write(eBuffer_F64, &v);
}

bool Buffer_ReadS32(IBuffer* buffer, int32_t* number) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, 0.0);
  if (buffer->Read(eBuffer_S32, &v) != BUFFER_OK) return false;
  *number = RValue_ToInt32(&v);
  return true;
}

bool Buffer_ReadF64(IBuffer* buffer, double* number) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, 0.0);
  if (buffer->Read(eBuffer_F64, &v) != BUFFER_OK) return false;
  *number = v.val;
  return true;
}

int64_t Buffer_BytesLeft(const IBuffer* buffer) {
  const int64_t left = static_cast<int64_t>(buffer->m_Size) - static_cast<int64_t>(buffer->m_Position);
  return left > 0 ? left : 0;
}
