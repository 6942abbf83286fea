#include "VU_Raveru/Files/Support/Support_Utils.h"

#include <strings.h>

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SUPPORT_UTILS_X86 1
#endif

#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

inline int32_t CompareUnits(const uint16_t* a, const uint16_t* b, int32_t length) {
  for (int32_t i = 0; i < length; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

#ifdef SUPPORT_UTILS_X86
// Skips whole 16-unit blocks that are equal; returns the units consumed.
__attribute__((target("avx2"))) int32_t SkipEqualAvx2(const uint16_t* a, const uint16_t* b, int32_t length) {
  int32_t i = 0;
  for (; i + 16 <= length; i += 16) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    if (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(x, y))) != 0xFFFFFFFFu) break;
  }
  return i;
}

int32_t SkipEqualSse2(const uint16_t* a, const uint16_t* b, int32_t length) {
  int32_t i = 0;
  for (; i + 8 <= length; i += 8) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(x, y)) != 0xFFFF) break;
  }
  return i;
}
#endif

}  // namespace

char* Filename_GetDirectory(const char* path, bool keepSeparator) {
  size_t end = 0;
  if (path != nullptr) {
    const char* slash = strrchr(path, '/');
    const char* back = strrchr(path, '\\');
    const char* last = slash > back ? slash : back;
    if (last != nullptr && last != path) end = static_cast<size_t>(last - path) + (keepSeparator ? 1 : 0);
  }
  char* out = static_cast<char*>(
      MemoryManager::Alloc(end + 1, "VU_Raveru\\Files\\Support\\Support_Utils", 0, true));
  if (end > 0) memcpy(out, path, end);
  out[end] = '\0';
  return out;
}

uint32_t NextPowerOfTwo(uint32_t value) {
  if (value == 0) return 0;
  --value;
  value |= value >> 1;
  value |= value >> 2;
  value |= value >> 4;
  value |= value >> 8;
  value |= value >> 16;
  return value + 1;  // wraps to 0 above 2^31, where no 32-bit power of two is large enough
}

int32_t WideStringCompare(const uint16_t* a, const uint16_t* b, int32_t length) {
  int32_t done = 0;
#ifdef SUPPORT_UTILS_X86
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  if (hasAvx2) done = SkipEqualAvx2(a, b, length);
  done += SkipEqualSse2(a + done, b + done, length - done);
#endif
  return CompareUnits(a + done, b + done, length - done);
}

bool VertexBuffer_UpdateFromBufferUnsupported() { return false; }

int32_t Text_CompareNoCase(const char* a, const char* b, int32_t n) {
  if (n <= 0) return 0;
  return strncasecmp(a, b, static_cast<size_t>(n));
}
