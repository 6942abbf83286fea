// Plain values for table-driven tests (no references taken).
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

namespace testvalues {

inline RValue Make(uint32_t kind, int64_t payload) {
  RValue v;
  v.flags = 0;
  v.kind = kind;
  v.v64 = payload;
  return v;
}
inline RValue Real(double d) {
  RValue v = Make(VALUE_REAL, 0);
  v.val = d;
  return v;
}
inline RValue Bool(bool b) {
  RValue v = Make(VALUE_BOOL, 0);
  v.val = b ? 1.0 : 0.0;
  return v;
}
inline RValue Int32(int32_t i) { return Make(VALUE_INT32, static_cast<uint32_t>(i)); }
inline RValue Int64(int64_t i) { return Make(VALUE_INT64, i); }
inline RValue Undef() { return Make(VALUE_UNDEFINED, 0); }
inline RValue Ref(uint32_t type, int32_t index) {
  return Make(VALUE_REF, static_cast<int64_t>((static_cast<uint64_t>(type) << 32) | static_cast<uint32_t>(index)));
}

}  // namespace testvalues
