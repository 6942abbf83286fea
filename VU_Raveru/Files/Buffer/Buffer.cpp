#include "VU_Raveru/Files/Buffer/Buffer.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Debug/Debug_Support.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Support/Base64.h"
#include "VU_Raveru/Files/Support/MD5.h"
#include "VU_Raveru/Files/Support/SHA1.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

#define BUFFER_TAG "VU_Raveru\\Files\\Buffer\\Buffer"

namespace {

constexpr int64_t kMaxSize = 0x7fffffff;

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

// offset reduced into 0 .. length - 1 from either side (length > 0).
int64_t Modulo(int64_t offset, int64_t length) {
  int64_t r = offset % length;
  return r < 0 ? r + length : r;
}

bool KnownType(int32_t dataType) { return dataType >= eBuffer_U8 && dataType <= eBuffer_Text; }

// A value encoded for a data type: up to 8 bytes in place, or a text.
struct Encoded {
  uint8_t scalar[8];
  const uint8_t* bytes = scalar;
  int64_t length = 0;
};

// The argument readers applied to one value (they report a wrong kind).
RValue* AsArgs(const RValue* value) { return const_cast<RValue*>(value); }

// Encodes value as dataType writes it; false for an unknown type. fill
// uses the 32-bit integer conversion for types 3 and 5.
bool Encode(int32_t dataType, const RValue* value, Encoded* out, bool fill) {
  RValue* a = AsArgs(value);
  switch (dataType) {
    case eBuffer_U8:
    case eBuffer_S8:
      StoreLE(out->scalar, static_cast<uint32_t>(BuiltinArg_GetInt32(a, 0)), 1);
      out->length = 1;
      return true;
    case eBuffer_U16:
      StoreLE(out->scalar,
              fill ? static_cast<uint32_t>(BuiltinArg_GetInt32(a, 0)) : BuiltinArg_GetUInt32(a, 0), 2);
      out->length = 2;
      return true;
    case eBuffer_S16:
      StoreLE(out->scalar, static_cast<uint32_t>(BuiltinArg_GetInt32(a, 0)), 2);
      out->length = 2;
      return true;
    case eBuffer_U32:
      StoreLE(out->scalar,
              fill ? static_cast<uint32_t>(BuiltinArg_GetInt32(a, 0)) : BuiltinArg_GetUInt32(a, 0), 4);
      out->length = 4;
      return true;
    case eBuffer_S32:
      StoreLE(out->scalar, static_cast<uint32_t>(BuiltinArg_GetInt32(a, 0)), 4);
      out->length = 4;
      return true;
    case eBuffer_F16:
      StoreLE(out->scalar, Half_FromFloat(static_cast<float>(BuiltinArg_GetReal(a, 0))), 2);
      out->length = 2;
      return true;
    case eBuffer_F32: {
      float f = BuiltinArg_GetFloat(a, 0);
      uint32_t bits;
      memcpy(&bits, &f, 4);
      StoreLE(out->scalar, bits, 4);
      out->length = 4;
      return true;
    }
    case eBuffer_F64: {
      double d = BuiltinArg_GetReal(a, 0);
      uint64_t bits;
      memcpy(&bits, &d, 8);
      StoreLE(out->scalar, bits, 8);
      out->length = 8;
      return true;
    }
    case eBuffer_Bool:
      out->scalar[0] = BuiltinArg_GetBool(a, 0) ? 1 : 0;
      out->length = 1;
      return true;
    case eBuffer_U64:
      StoreLE(out->scalar, static_cast<uint64_t>(RValue_ToInt64(value)), 8);
      out->length = 8;
      return true;
    case eBuffer_String:
    case eBuffer_Text: {
      const char* text = BuiltinArg_GetString(a, 0);
      if (text == nullptr) return false;
      out->bytes = reinterpret_cast<const uint8_t*>(text);
      out->length = static_cast<int64_t>(strlen(text)) + (dataType == eBuffer_String ? 1 : 0);
      return true;
    }
    default:
      return false;
  }
}

// The value read back from the raw bytes of a non-text data type.
void Decode(int32_t dataType, const uint8_t* raw, RValue* result, bool fastKind) {
  uint64_t bits = LoadLE(raw, Buffer_SizeOfType(dataType));
  auto asInt32 = [result](int32_t v) {
    result->kind = VALUE_INT32;
    result->v64 = 0;
    result->v32 = v;
  };
  switch (dataType) {
    case eBuffer_U8:
      if (fastKind)
        result->val = static_cast<double>(bits & 0xff);
      else
        asInt32(static_cast<int32_t>(bits & 0xff));
      break;
    case eBuffer_S8:
      asInt32(static_cast<int8_t>(static_cast<uint8_t>(bits)));
      break;
    case eBuffer_U16:
      asInt32(static_cast<int32_t>(bits & 0xffff));
      break;
    case eBuffer_S16:
      asInt32(static_cast<int16_t>(static_cast<uint16_t>(bits)));
      break;
    case eBuffer_U32:
      result->kind = VALUE_INT64;
      result->v64 = static_cast<int64_t>(bits & 0xffffffffu);
      break;
    case eBuffer_S32:
      asInt32(static_cast<int32_t>(static_cast<uint32_t>(bits)));
      break;
    case eBuffer_F16:
      result->val = Half_ToFloat(static_cast<uint16_t>(bits));
      break;
    case eBuffer_F32: {
      uint32_t b = static_cast<uint32_t>(bits);
      float f;
      memcpy(&f, &b, 4);
      result->val = f;
      break;
    }
    case eBuffer_F64:
      memcpy(&result->val, &bits, 8);
      break;
    case eBuffer_Bool:
      asInt32(static_cast<int32_t>(bits & 0xff));
      break;
    case eBuffer_U64:
      result->kind = VALUE_INT64;
      result->v64 = static_cast<int64_t>(bits);
      break;
    default:
      break;
  }
}

void SetRealResult(RValue* result, double d) {
  RValue_Destroy(result);
  RValue_InitReal(result, d);
}

void HexText(RValue* result, const uint8_t* bytes, int count) {
  char text[41];
  for (int i = 0; i < count; ++i) snprintf(text + 2 * i, 3, "%02x", bytes[i]);
  text[2 * count] = 0;
  RValue_Destroy(result);
  RValue_SetString(result, text);
}

}  // namespace

// ---------------------------------------------------------------------------
// Sizes and half floats

int32_t Buffer_SizeOfType(int32_t dataType) {
  switch (dataType) {
    case eBuffer_U8:
    case eBuffer_S8:
    case eBuffer_Bool:
      return 1;
    case eBuffer_U16:
    case eBuffer_S16:
    case eBuffer_F16:
      return 2;
    case eBuffer_U32:
    case eBuffer_S32:
    case eBuffer_F32:
      return 4;
    case eBuffer_F64:
    case eBuffer_U64:
      return 8;
    default:
      return 0;
  }
}

uint16_t Half_FromFloat(float value) {
  uint32_t bits;
  memcpy(&bits, &value, 4);
  uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
  uint32_t exponent = (bits >> 23) & 0xffu;
  uint32_t mantissa = bits & 0x7fffffu;
  if (exponent == 0xff) return static_cast<uint16_t>(sign | (mantissa != 0 ? 0x7e00u : 0x7c00u));
  if (std::fabs(value) >= 65520.0f) return static_cast<uint16_t>(sign | 0x7c00u);
  int32_t e = static_cast<int32_t>(exponent) - 127 + 15;
  if (e >= 1) {
    uint32_t half = (static_cast<uint32_t>(e) << 10) | (mantissa >> 13);
    if (mantissa & 0x1000u) ++half;  // first dropped bit: ties away from zero
    return static_cast<uint16_t>(sign | half);
  }
  if (exponent == 0) return sign;  // float zero or subnormal: below the half range
  int32_t shift = 14 - e;
  if (shift >= 24) return sign;
  return static_cast<uint16_t>(sign | ((mantissa | 0x800000u) >> shift));
}

float Half_ToFloat(uint16_t half) {
  uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
  uint32_t exponent = (half >> 10) & 0x1fu;
  uint32_t mantissa = half & 0x3ffu;
  uint32_t bits;
  if (exponent == 0) {
    if (mantissa == 0) {
      bits = sign;
    } else {
      int32_t e = -1;
      do {
        ++e;
        mantissa <<= 1;
      } while ((mantissa & 0x400u) == 0);
      bits = sign | (static_cast<uint32_t>(112 - e) << 23) | ((mantissa & 0x3ffu) << 13);
    }
  } else if (exponent == 31) {
    bits = sign | 0x7f800000u | (mantissa << 13);
  } else {
    bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
  }
  float f;
  memcpy(&f, &bits, 4);
  return f;
}

int32_t SurfaceFormat_BytesPerPixel(int32_t format) {
  switch (format) {
    case 6:
    case 8:
    case 10:
      return 4;
    case 9:
    case 11:
    case 13:
      return 2;
    case 14:
      return 8;
    case 15:
      return 16;
    default:
      return 1;
  }
}

// ---------------------------------------------------------------------------
// Construction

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

IBuffer::IBuffer(void* block, int32_t size, int32_t type, int32_t alignment, bool owns) {
  RValue_InitUndefined(&m_Scratch);
  m_Scratch.flags = 0;
  m_Type = type;
  m_Alignment = NormaliseAlignment(alignment);
  if (size < 0) size = 0;
  m_pBase = static_cast<uint8_t*>(block);
  m_pData = m_pBase;
  m_Size = block != nullptr ? size : 0;
  m_AllocatedSize = m_Size + m_Alignment;
  m_OwnsMemory = owns;
}

IBuffer::IBuffer() {
  RValue_InitUndefined(&m_Scratch);
  m_Scratch.flags = 0;
}

IBuffer::~IBuffer() {
  if (m_OwnsMemory && m_pBase != nullptr) {
    // A live wallpaper leaves nothing of the game's data behind.
    if (g_fWallpaper && m_AllocatedSize > 0) memset(m_pBase, 0, static_cast<size_t>(m_AllocatedSize));
    MemoryManager::Free(m_pBase);
  }
  RValue_Destroy(&m_Scratch);
  m_pBase = nullptr;
  m_pData = nullptr;
  m_AllocatedSize = 0;
  m_Size = 0;
  m_UsedSize = 0;
}

// ---------------------------------------------------------------------------
// Positions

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
// the end of a buffer that does not wrap. A wrap buffer without bytes has
// nothing to wrap into and fails like a full fixed one.
bool IBuffer::AlignForTypedAccess() {
  uint32_t a = static_cast<uint32_t>(m_Alignment);
  m_Position = ((m_Position + m_AlignmentOffset + a - 1) & ~(a - 1)) - m_AlignmentOffset;
  uint32_t size = static_cast<uint32_t>(m_Size);
  if (m_Position < size) return true;
  if (m_Type == eBuffer_Wrap && size > 0) {
    m_AlignmentOffset = static_cast<uint32_t>((m_AlignmentOffset + static_cast<uint64_t>(m_Position / size) * size) % a);
    m_Position %= size;
    return true;
  }
  return false;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset) {
  uint32_t a = static_cast<uint32_t>(m_Alignment);
  switch (base) {
    case eSeek_Start:
      m_AlignmentOffset = 0;
      m_Position = offset > 0 ? static_cast<uint32_t>(offset) : 0;
      break;
    case eSeek_Relative: {
      int64_t pos = static_cast<int64_t>(m_Position) + offset;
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

// ---------------------------------------------------------------------------
// Typed access

int32_t IBuffer::Write(int32_t dataType, const RValue* value) {
  if (!AlignForTypedAccess() && m_Type != eBuffer_Grow) return BUFFER_PAST_END;
  if (!KnownType(dataType)) return BUFFER_BAD_TYPE;
  Encoded enc;
  if (!Encode(dataType, value, &enc, false)) return BUFFER_BAD_TYPE;

  uint64_t end = static_cast<uint64_t>(m_Position) + static_cast<uint64_t>(enc.length);
  if (end > static_cast<uint64_t>(m_Size)) {
    if (m_Type == eBuffer_Grow) {
      uint64_t newSize = m_Size > 0 ? static_cast<uint64_t>(m_Size) : 4;
      while (newSize < end) newSize *= 2;
      if (newSize > static_cast<uint64_t>(kMaxSize)) newSize = end <= static_cast<uint64_t>(kMaxSize) ? end : 0;
      if (newSize != 0) Resize(static_cast<int32_t>(newSize));
      if (end > static_cast<uint64_t>(m_Size)) return BUFFER_PAST_END;
    } else if (m_Type != eBuffer_Wrap) {
      return BUFFER_PAST_END;
    }
  }
  if (m_Type == eBuffer_Wrap) {
    for (int64_t i = 0; i < enc.length; ++i) {
      m_pData[m_Position] = enc.bytes[i];
      RaiseUsedSize(static_cast<uint64_t>(m_Position) + 1);
      AdvanceWrapped();
      if (m_Position == 0) m_UsedSize = static_cast<uint32_t>(m_Size);
    }
  } else {
    memcpy(m_pData + m_Position, enc.bytes, static_cast<size_t>(enc.length));
    m_Position += static_cast<uint32_t>(enc.length);
    RaiseUsedSize(m_Position);
  }
  return BUFFER_OK;
}

int32_t IBuffer::WriteArray(int32_t dataType, const uint8_t* bytes, int32_t count) {
  if (dataType != eBuffer_U8) return BUFFER_FAST_TYPE;
  if (count < 0) return BUFFER_PAST_END;
  uint64_t end = static_cast<uint64_t>(m_Position) + static_cast<uint64_t>(count);
  if (end > static_cast<uint64_t>(m_Size)) {
    if (m_Type != eBuffer_Grow) return BUFFER_PAST_END;
    uint64_t newSize = 2 * static_cast<uint64_t>(m_Size);
    if (newSize < end) newSize = end;
    if (newSize > static_cast<uint64_t>(kMaxSize)) newSize = end;
    if (newSize > static_cast<uint64_t>(kMaxSize)) return BUFFER_PAST_END;
    Resize(static_cast<int32_t>(newSize));
    if (end > static_cast<uint64_t>(m_Size)) return BUFFER_PAST_END;
  }
  if (count > 0) memcpy(m_pData + m_Position, bytes, static_cast<size_t>(count));
  m_Position = static_cast<uint32_t>(end);
  RaiseUsedSize(m_Position);
  return BUFFER_OK;
}

int32_t IBuffer::Read(int32_t dataType, RValue* result) {
  SetRealResult(result, 0.0);
  if (!AlignForTypedAccess()) {
    result->val = -3.0;
    return BUFFER_BAD_TYPE;
  }
  uint32_t size = static_cast<uint32_t>(m_Size);
  if (dataType == eBuffer_String || dataType == eBuffer_Text) {
    uint32_t len = 0;
    while (m_Position + len < size && m_pData[m_Position + len] != 0) ++len;
    RValue_SetStringN(result, reinterpret_cast<const char*>(m_pData + m_Position), static_cast<int32_t>(len));
    m_Position += len + 1;
    return BUFFER_OK;
  }
  int32_t n = Buffer_SizeOfType(dataType);
  if (static_cast<uint64_t>(m_Position) + static_cast<uint64_t>(n) > size && m_Type != eBuffer_Wrap) {
    result->val = -3.0;
    return BUFFER_BAD_TYPE;
  }
  if (n == 0) return BUFFER_BAD_TYPE;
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
  Decode(dataType, raw, result, false);
  return BUFFER_OK;
}

void IBuffer::Peek(int32_t offset, int32_t dataType, RValue* result) {
  if (offset < 0) return;
  int64_t size = m_Size;
  if (dataType == eBuffer_String || dataType == eBuffer_Text) {
    int64_t at = offset;
    if (m_Type == eBuffer_Wrap) {
      if (size == 0) return;
      at = Modulo(at, size);
    } else if (at > size) {
      return;
    }
    int64_t len = 0;
    while (at + len < size && m_pData[at + len] != 0) ++len;
    RValue_Destroy(result);
    RValue_SetStringN(result, reinterpret_cast<const char*>(m_pData + at), static_cast<int32_t>(len));
    return;
  }
  if (!KnownType(dataType)) {
    SetRealResult(result, 0.0);
    return;
  }
  int32_t n = Buffer_SizeOfType(dataType);
  uint8_t raw[8];
  if (m_Type == eBuffer_Wrap) {
    if (size == 0) return;
    int64_t at = Modulo(offset, size);
    for (int32_t i = 0; i < n; ++i) raw[i] = m_pData[(at + i) % size];
  } else {
    if (static_cast<int64_t>(offset) + n > size) return;
    memcpy(raw, m_pData + offset, static_cast<size_t>(n));
  }
  SetRealResult(result, 0.0);
  Decode(dataType, raw, result, false);
}

void IBuffer::Poke(int32_t offset, int32_t dataType, const RValue* value) {
  if (offset < 0 || !KnownType(dataType)) return;
  Encoded enc;
  if (!Encode(dataType, value, &enc, false)) return;
  int64_t size = m_Size;
  if (m_Type == eBuffer_Wrap) {
    if (size == 0) return;
    int64_t at = Modulo(offset, size);
    for (int64_t i = 0; i < enc.length; ++i) m_pData[(at + i) % size] = enc.bytes[i];
    RaiseUsedSize(static_cast<uint64_t>(at + enc.length));
    return;
  }
  if (static_cast<int64_t>(offset) + enc.length > size) return;
  memcpy(m_pData + offset, enc.bytes, static_cast<size_t>(enc.length));
  RaiseUsedSize(static_cast<uint64_t>(offset) + static_cast<uint64_t>(enc.length));
}

// ---------------------------------------------------------------------------
// Raw bytes and strings

size_t IBuffer::WriteBytes(const void* source, size_t elementSize, size_t count) {
  const uint8_t* src = static_cast<const uint8_t*>(source);
  size_t total = elementSize * count;
  if (total == 0) {
    RaiseUsedSize(m_Position);
    return 0;
  }
  uint64_t end = static_cast<uint64_t>(m_Position) + total;
  if (m_Type == eBuffer_Grow && end > static_cast<uint64_t>(m_Size) && end <= static_cast<uint64_t>(kMaxSize))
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

// ---------------------------------------------------------------------------
// Copies and fills

int32_t Buffer_CopyMemory(IBuffer* destination, const uint8_t* source, int32_t sourceLength, int32_t sourceOffset,
                          int32_t size, int32_t destinationOffset, bool grow, bool wrapDestination,
                          bool wrapSource) {
  if (destination == nullptr || source == nullptr || sourceLength <= 0 || sourceOffset >= sourceLength) return -1;
  int64_t length = sourceLength;
  int64_t s = size < 0 ? length : size;
  int64_t from = sourceOffset;
  bool piecewise = false;
  if (wrapSource) {
    from = Modulo(from, length);
    if (from + s > length) piecewise = true;
  } else {
    if (from < 0) from = 0;
    if (s > length - from) s = length - from;
  }

  int64_t to = destinationOffset > 0 ? destinationOffset : 0;
  if (grow && destination->m_Type == eBuffer_Grow) {
    if (to + s > destination->m_Size) {
      if (to + s > kMaxSize) return -1;
      destination->Resize(static_cast<int32_t>(to + s));
      if (to + s > destination->m_Size) return -1;
    }
  } else if (destination->m_Size == 0) {
    return -1;
  }
  int64_t dsize = destination->m_Size;
  if (dsize == 0) return s == 0 ? static_cast<int32_t>(to) : -1;
  if (wrapDestination) {
    to = Modulo(destinationOffset, dsize);
    if (to + s > dsize) piecewise = true;
  } else {
    if (to >= dsize) return -1;
    if (s > dsize - to) s = dsize - to;
  }

  uint8_t* out = destination->m_pData;
  if (!piecewise) {
    if (s > 0) memmove(out + to, source + from, static_cast<size_t>(s));
    uint64_t end = static_cast<uint64_t>(to + s);
    if (end > static_cast<uint64_t>(dsize)) end = static_cast<uint64_t>(dsize);
    if (end > destination->m_UsedSize) destination->m_UsedSize = static_cast<uint32_t>(end);
    return static_cast<int32_t>(to + s);
  }
  while (s > 0) {
    int64_t piece = s;
    if (piece > length - from) piece = length - from;
    if (piece > dsize - to) piece = dsize - to;
    memmove(out + to, source + from, static_cast<size_t>(piece));
    uint64_t end = static_cast<uint64_t>(to + piece);
    if (end > destination->m_UsedSize) destination->m_UsedSize = static_cast<uint32_t>(end);
    s -= piece;
    to = (to + piece) % dsize;
    from = (from + piece) % length;
  }
  return static_cast<int32_t>(to);
}

int32_t Buffer_CopyWrapped(uint8_t* destination, int32_t destinationLength, const uint8_t* source,
                           int32_t sourceLength, int32_t sourceOffset, int32_t size, int32_t destinationOffset,
                           bool wrapDestination, bool wrapSource) {
  if (destination == nullptr || source == nullptr || destinationLength <= 0 || sourceLength <= 0) return -1;
  int64_t sl = sourceLength, dl = destinationLength;
  int64_t s = size < 0 ? sl : size;
  int64_t from = sourceOffset, to = destinationOffset;
  bool piecewise = false;
  if (wrapSource) {
    from = Modulo(from, sl);
    if (from + s > sl) piecewise = true;
  } else {
    if (from < 0) from = 0;
    if (from > sl - 1) from = sl - 1;
    if (s > sl - from) s = sl - from;
  }
  if (wrapDestination) {
    to = Modulo(to, dl);
    if (to + s > dl) piecewise = true;
  } else {
    if (to < 0) to = 0;
    if (to >= dl) return -1;
    if (s > dl - to) s = dl - to;
  }
  if (!piecewise) {
    if (s > 0) memmove(destination + to, source + from, static_cast<size_t>(s));
    return static_cast<int32_t>(to + s);
  }
  while (s > 0) {
    int64_t piece = s;
    if (piece > sl - from) piece = sl - from;
    if (piece > dl - to) piece = dl - to;
    memmove(destination + to, source + from, static_cast<size_t>(piece));
    s -= piece;
    to = (to + piece) % dl;
    from = (from + piece) % sl;
  }
  return static_cast<int32_t>(to);
}

void IBuffer::Copy(int32_t sourceOffset, int32_t size, IBuffer* destination, int32_t destinationOffset,
                   bool clip) {
  if (clip && (sourceOffset < 0 || static_cast<uint32_t>(sourceOffset) >= m_UsedSize || size == 0)) return;
  Buffer_CopyMemory(destination, m_pData, m_Size, sourceOffset, size, destinationOffset, true,
                    destination != nullptr && destination->m_Type == eBuffer_Wrap, m_Type == eBuffer_Wrap);
}

void IBuffer::Fill(int32_t offset, int32_t size, int32_t dataType, const RValue* value, int32_t stride,
                   bool zeroGaps) {
  if (m_Size == 0 || !KnownType(dataType)) return;
  Encoded enc;
  if (!Encode(dataType, value, &enc, true)) return;
  int64_t bsize = m_Size;
  int64_t count = size < 0 ? bsize : size;
  int64_t start = offset;
  bool wrap = m_Type == eBuffer_Wrap;
  if (wrap) {
    start = Modulo(start, bsize);
  } else {
    if (start < 0 || start >= bsize) return;
    if (count > bsize - start) count = bsize - start;
  }
  int64_t length = enc.length;
  if (stride > 0 && length > stride) length = stride;
  if (length <= 0) return;  // an empty text covers nothing

  // Positions run from start to end in stream terms; a wrap buffer maps
  // them round its end.
  auto at = [&](int64_t p) { return wrap ? p % bsize : p; };
  auto span = [&](int64_t from, int64_t to, const uint8_t* bytes) {
    for (int64_t p = from; p < to; ++p) {
      int64_t q = at(p);
      if (bytes != nullptr)
        m_pData[q] = bytes[p - from];
      else if (zeroGaps)
        m_pData[q] = 0;
      RaiseUsedSize(static_cast<uint64_t>(q) + 1);
    }
  };
  int64_t align = m_Alignment;
  int64_t cursor = start;
  int64_t end = start + count;
  if (stride <= 0 && cursor % align != 0) {
    int64_t next = (cursor + align - 1) / align * align;
    if (next > end) next = end;
    span(cursor, next, nullptr);
    cursor = next;
  }
  while (end - cursor >= length) {
    int64_t valueStart = cursor;
    span(cursor, cursor + length, enc.bytes);
    cursor += length;
    int64_t gapEnd = stride <= 0 ? (cursor + align - 1) / align * align : valueStart + stride;
    if (gapEnd > end) gapEnd = end;
    span(cursor, gapEnd, nullptr);
    cursor = gapEnd;
  }
}

// ---------------------------------------------------------------------------
// Files, Base64 and digests

bool IBuffer::UsedRange(int32_t offset, int32_t size, int32_t* start, int32_t* count) const {
  int64_t used = m_UsedSize;
  int64_t from = offset;
  if (from > used - 1) from = used - 1;
  if (from < 0) from = 0;
  int64_t n = size < 0 ? used : size;
  if (n > used - from) n = used - from;
  if (n < 0) n = 0;
  *start = static_cast<int32_t>(from);
  *count = static_cast<int32_t>(n);
  return n > 0;
}

bool IBuffer::Save(const char* name, int32_t offset, int32_t size) {
  int32_t start, count;
  UsedRange(offset, size, &start, &count);
  return LoadSave_WriteSaveFile(name, count > 0 ? m_pData + start : m_pData, count);
}

int32_t IBuffer::Load(const char* name, int32_t sourceOffset, int32_t size, int32_t destinationOffset) {
  if (name == nullptr) return 0;
  if (strncmp(name, "http://", 7) == 0 || strncmp(name, "https://", 8) == 0) return 0;
  char* bytes = nullptr;
  int32_t length = 0;
  if (LoadSave_SaveFileExists(name))
    bytes = LoadSave_ReadSaveFile(name, &length);
  else if (LoadSave_BundleFileExists(name))
    bytes = LoadSave_ReadBundleFile(name, &length);
  if (bytes == nullptr) return 0;
  if (length > 0 && sourceOffset < length) {
    int32_t to = destinationOffset > 0 ? destinationOffset : 0;
    Buffer_CopyMemory(this, reinterpret_cast<uint8_t*>(bytes), length, sourceOffset, size, to, true,
                      m_Type == eBuffer_Wrap, false);
  }
  MemoryManager::Free(bytes);
  return 1;
}

void IBuffer::Base64Encode(RValue* result, int32_t offset, int32_t size) {
  int32_t start, count;
  RValue_Destroy(result);
  if (!UsedRange(offset, size, &start, &count)) {
    RValue_SetString(result, "");
    return;
  }
  int64_t textSize = static_cast<int64_t>(count) * 4 / 3 + 4;
  char* text = static_cast<char*>(MemoryManager::Alloc(static_cast<size_t>(textSize), BUFFER_TAG, 1100, false));
  if (text == nullptr) {
    RValue_SetString(result, "");
    return;
  }
  Base64_EncodeToBuffer(m_pData + start, count, text, static_cast<int32_t>(textSize));
  RValue_SetString(result, text);
  MemoryManager::Free(text);
}

bool IBuffer::Base64Decode(const char* text, int32_t destinationOffset, int32_t size) {
  if (text == nullptr) return false;
  int32_t length = Base64_DecodedSize(text);
  if (length <= 0) return false;
  uint8_t* bytes = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(length), BUFFER_TAG, 1140, true));
  if (bytes == nullptr) return false;
  Base64_DecodeToBuffer(text, length, bytes, false);
  Buffer_CopyMemory(this, bytes, length, 0, size, destinationOffset, true, m_Type == eBuffer_Wrap, false);
  MemoryManager::Free(bytes);
  return true;
}

template <typename F>
void IBuffer::ForDigestRange(int32_t offset, int32_t size, F fn) const {
  int64_t bsize = m_Size;
  if (bsize == 0) return;
  int64_t n = size < 0 ? bsize : size;
  if (m_Type == eBuffer_Wrap) {
    int64_t at = Modulo(offset, bsize);
    while (n > 0) {
      int64_t piece = n < bsize - at ? n : bsize - at;
      fn(m_pData + at, static_cast<uint32_t>(piece));
      n -= piece;
      at = 0;
    }
    return;
  }
  int64_t at = offset;
  if (at > bsize - 1) at = bsize - 1;
  if (at < 0) at = 0;
  if (n > bsize - at) n = bsize - at;
  if (n > 0) fn(m_pData + at, static_cast<uint32_t>(n));
}

void IBuffer::MD5(RValue* result, int32_t offset, int32_t size) {
  if (m_Size == 0) return;
  MD5Context context;
  MD5_Init(&context);
  ForDigestRange(offset, size, [&](const uint8_t* bytes, uint32_t n) { MD5_Update(&context, bytes, n); });
  MD5_Final(&context);
  HexText(result, context.m_digest, 16);
}

void IBuffer::SHA1(RValue* result, int32_t offset, int32_t size) {
  SHA1Context context;
  SHA1_Init(&context);
  ForDigestRange(offset, size, [&](const uint8_t* bytes, uint32_t n) { SHA1_Update(&context, bytes, n); });
  SHA1_Final(&context);
  char text[41];
  for (int i = 0; i < 5; ++i) snprintf(text + 8 * i, 9, "%08x", context.m_hash[i]);
  RValue_Destroy(result);
  RValue_SetString(result, text);
}

void IBuffer::CRC32(RValue* result, int32_t offset, int32_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  ForDigestRange(offset, size, [&](const uint8_t* bytes, uint32_t n) { crc = CRC32_Calc(bytes, n, crc); });
  SetRealResult(result, static_cast<double>(crc));
}

// ---------------------------------------------------------------------------
// zlib

uint8_t* IBuffer::Compress(int32_t offset, int32_t size, int32_t* outCount) {
  int32_t start, count;
  if (!UsedRange(offset, size, &start, &count)) return nullptr;
  uLongf capacity = static_cast<uLongf>(count) + static_cast<uLongf>(count) / 100 + 12;
  if (capacity < compressBound(static_cast<uLong>(count))) capacity = compressBound(static_cast<uLong>(count));
  uint8_t* out = static_cast<uint8_t*>(MemoryManager::Alloc(capacity, BUFFER_TAG, 1300, false));
  if (out == nullptr) return nullptr;
  uLongf produced = capacity;
  if (compress2(out, &produced, m_pData + start, static_cast<uLong>(count), Z_DEFAULT_COMPRESSION) != Z_OK) {
    MemoryManager::Free(out);
    return nullptr;
  }
  uint8_t* shrunk = static_cast<uint8_t*>(MemoryManager::ReAlloc(out, produced, BUFFER_TAG, 1310, false));
  if (shrunk != nullptr) out = shrunk;
  if (outCount != nullptr) *outCount = static_cast<int32_t>(produced);
  return out;
}

uint8_t* IBuffer::Decompress(int32_t* outCount) {
  if (m_UsedSize == 0) return nullptr;
  z_stream stream;
  memset(&stream, 0, sizeof stream);
  int status = inflateInit(&stream);
  if (status != Z_OK) {
    g_pDebugConsole->Output("inflateInit failed with error:%d\n", status);
    return nullptr;
  }
  int64_t step = 2 * static_cast<int64_t>(m_UsedSize);
  if (step < 8192) step = 8192;
  int64_t capacity = step;
  uint8_t* out = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(capacity), BUFFER_TAG, 1340, false));
  if (out == nullptr) {
    inflateEnd(&stream);
    return nullptr;
  }
  stream.next_in = m_pData;
  stream.avail_in = m_UsedSize;
  stream.next_out = out;
  stream.avail_out = static_cast<uInt>(capacity);
  for (;;) {
    status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) break;
    if (status == Z_OK && stream.avail_out == 0) {
      // The result must still fit a buffer.
      if (capacity + step > kMaxSize) {
        status = Z_BUF_ERROR;
        break;
      }
      uint8_t* grown = static_cast<uint8_t*>(
          MemoryManager::ReAlloc(out, static_cast<size_t>(capacity + step), BUFFER_TAG, 1360, false));
      if (grown == nullptr) {
        status = Z_MEM_ERROR;
        break;
      }
      out = grown;
      stream.next_out = out + capacity;
      stream.avail_out = static_cast<uInt>(step);
      capacity += step;
      continue;
    }
    if (status != Z_OK) break;
  }
  if (status != Z_STREAM_END) {
    g_pDebugConsole->Output("inflate failed with error:%d %s\n", status, stream.msg != nullptr ? stream.msg : "");
    inflateEnd(&stream);
    MemoryManager::Free(out);
    return nullptr;
  }
  if (outCount != nullptr) *outCount = static_cast<int32_t>(stream.total_out);
  inflateEnd(&stream);
  return out;
}

// ---------------------------------------------------------------------------
// Surfaces: none exist on the null device, so every transfer stops at the
// existence test. The pixel read-back and upload come with the device
// textures.

void IBuffer::GetSurface(int32_t surface) { (void)GR_Surface_Exists(surface); }

bool IBuffer::GetSurfaceDepth(int32_t surface) {
  (void)GR_Surface_Exists(surface);
  return false;
}

void IBuffer::SetSurface(int32_t surface, int32_t offset) {
  (void)offset;
  (void)GR_Surface_Exists(surface);
}

bool IBuffer::SetSurfaceDepth(int32_t surface, int32_t offset) {
  (void)offset;
  (void)GR_Surface_Exists(surface);
  return false;
}

// ---------------------------------------------------------------------------
// Buffer_Fast

int32_t Buffer_Fast::Write(int32_t dataType, const RValue* value) {
  if (dataType != eBuffer_U8) return BUFFER_FAST_TYPE;
  if (m_Position >= static_cast<uint32_t>(m_Size)) return BUFFER_PAST_END;
  m_pData[m_Position] = static_cast<uint8_t>(BuiltinArg_GetInt32(AsArgs(value), 0));
  RaiseUsedSize(static_cast<uint64_t>(m_Position) + 1);
  ++m_Position;
  return BUFFER_OK;
}

int32_t Buffer_Fast::Read(int32_t dataType, RValue* result) {
  SetRealResult(result, 0.0);
  if (dataType != eBuffer_U8) return BUFFER_FAST_TYPE;
  if (m_Position >= static_cast<uint32_t>(m_Size)) return BUFFER_PAST_END;
  result->val = m_pData[m_Position];
  ++m_Position;
  return BUFFER_OK;
}

void Buffer_Fast::Peek(int32_t offset, int32_t dataType, RValue* result) {
  SetRealResult(result, 0.0);
  if (dataType == eBuffer_U8 && offset >= 0 && offset < m_Size) result->val = m_pData[offset];
}

void Buffer_Fast::Poke(int32_t offset, int32_t dataType, const RValue* value) {
  if (dataType != eBuffer_U8 || offset < 0 || offset >= m_Size) return;
  m_pData[offset] = static_cast<uint8_t>(BuiltinArg_GetInt32(AsArgs(value), 0));
  RaiseUsedSize(static_cast<uint64_t>(offset) + 1);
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
