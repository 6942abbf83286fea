// Values builtin tests hand over and read back: ref payloads and arrays.
#pragma once
#include <vector>

#include "VU_Raveru/Files/Code/RefArray.h"

namespace refvalues {

// The ref payload of a ref result, or -1 for any other kind.
inline int64_t RefOf(const RValue& v) { return (v.kind & KIND_MASK) == VALUE_REF ? v.v64 : -1; }
inline int64_t RefPayload(uint32_t type, int32_t index) {
  return static_cast<int64_t>((static_cast<uint64_t>(type) << 32) | static_cast<uint32_t>(index));
}

// An array value of the given plain values (the caller releases it).
inline RValue Array(std::vector<RValue> items) {
  RValue v;
  v.kind = VALUE_UNDEFINED;
  v.flags = 0;
  v.v64 = 0;
  RValue_MakeArray(&v, static_cast<int32_t>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) v.pArr->m_pItems[i] = items[i];
  return v;
}

}  // namespace refvalues
