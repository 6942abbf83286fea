// Readers of builtin arguments: each reads argument index of a builtin's
// contiguous argument array as one C type, converts digit-led text, and
// otherwise reports a type error naming the builtin and gives a fallback.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

struct BuiltinFunctionEntry;

// The row of the builtin being called, or null.
extern const BuiltinFunctionEntry* g_pCurrentBuiltin;
// Its name, or "Unknown Function".
const char* Builtin_GetName();

// Saves the current builtin and makes row current until destruction.
class CurrentBuiltinScope {
 public:
  explicit CurrentBuiltinScope(const BuiltinFunctionEntry* row) : m_pSaved(g_pCurrentBuiltin) {
    g_pCurrentBuiltin = row;
  }
  ~CurrentBuiltinScope() { g_pCurrentBuiltin = m_pSaved; }
  CurrentBuiltinScope(const CurrentBuiltinScope&) = delete;
  CurrentBuiltinScope& operator=(const CurrentBuiltinScope&) = delete;

 private:
  const BuiltinFunctionEntry* m_pSaved;
};

// The first `need` (at most N) arguments of a builtin: the arguments
// themselves, or for a call with fewer a copy where the missing ones read as
// undefined instead of past the array.
template <int N>
struct FixedArgs {
  RValue pad[N];
  RValue* Get(RValue* args, int argc, int need) {
    if (argc >= need) return args;
    for (int i = 0; i < need; ++i) pad[i] = i < argc ? args[i] : RValue_Undefined();
    return pad;
  }
};

double BuiltinArg_GetReal(RValue* args, int index);
float BuiltinArg_GetFloat(RValue* args, int index);
int32_t BuiltinArg_GetInt32(RValue* args, int index);
uint32_t BuiltinArg_GetUInt32(RValue* args, int index);
int64_t BuiltinArg_GetInt64(RValue* args, int index);
// Numbers and pointers as a 64-bit integer; -1 for other kinds.
int64_t BuiltinArg_GetNumberOrPointer(RValue* args, int index);
bool BuiltinArg_GetBool(RValue* args, int index);
// The text of a string, or the text form of other kinds in per-frame
// scratch memory (valid until the end of the frame). Never null.
const char* BuiltinArg_GetString(RValue* args, int index);
void* BuiltinArg_GetPointer(RValue* args, int index);
RefArray* BuiltinArg_GetArray(RValue* args, int index, bool refuseImmutable = false);
// A struct (an object value that is not an instance), or null.
XevObjectBase* BuiltinArg_GetStruct(RValue* args, int index);
// A method value to call: the argument itself, or for a function index an
// unbound method made in per-frame scratch memory. Null when not callable.
RValue* BuiltinArg_GetFunction(RValue* args, int index, CInstance* self, CInstance* other);

// Index of a ref of refType; numbers are taken as indexes. -1 on error
// (quiet: undefined, objects and refs of other types give -1 silently).
int32_t BuiltinArg_GetRefIndex(RValue* args, int index, uint32_t refType, bool quiet = false);
// As BuiltinArg_GetRefIndex, then (unless skipCheck) reports an index
// outside 0 .. limit - 1 or whose table entry is null. Returns the index.
int32_t BuiltinArg_GetRefInRange(RValue* args, int index, uint32_t refType, int32_t limit,
                                 void* const* table = nullptr, bool skipCheck = false, bool quiet = false);
// As BuiltinArg_GetRefIndex, then (unless skipCheck or no test) reports an
// index the test refuses. Returns the index.
typedef bool (*TRefValidTest)(int32_t index);
int32_t BuiltinArg_GetRefValid(RValue* args, int index, uint32_t refType, TRefValidTest valid,
                               bool skipCheck = false, bool quiet = false);

// Reports when self is not an instance; true when it is.
bool Builtin_RequireInstance(CInstance* self);
