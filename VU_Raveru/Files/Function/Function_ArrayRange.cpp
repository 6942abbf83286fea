#include "VU_Raveru/Files/Function/Function_ArrayRange.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Compare.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_Array.h"
#include "VU_Raveru/Files/Support/Random.h"

namespace {

constexpr int kMaxFixedArgs = 3;

XevObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<XevObjectBase*>(instance); }

// Keeps the array of a new result alive across script calls.
class ResultRoot {
 public:
  explicit ResultRoot(RValue* result) { GC_PushRoot(result->pArr->m_pThing); }
  ~ResultRoot() { GC_PopRoots(1); }
  ResultRoot(const ResultRoot&) = delete;
  ResultRoot& operator=(const ResultRoot&) = delete;
};

// A range of an argument array. The range is fixed before the first call;
// each step reads the array's current storage and the walk ends early when
// a call has made the array shorter than the step's index.
struct Walk {
  RefArray* m_pArray = nullptr;
  ArrayRange m_range = {0, 1, 0};

  int32_t IndexAt(int32_t k) const { return m_range.m_start + k * m_range.m_step; }
  // The element of step k, or null once it lies past the end.
  RValue* At(int32_t k) const {
    int32_t i = IndexAt(k);
    return i >= 0 && i < m_pArray->m_length ? &m_pArray->m_pItems[i] : nullptr;
  }
};

// Fetches the array of argument 0 and the range from argument offsetArg
// (the bounds text under name). False when the builtin stops.
bool OpenWalk(const char* name, int argc, RValue* args, int offsetArg, bool forWriting, Walk* walk) {
  walk->m_pArray = BuiltinArg_GetArray(args, 0, forWriting);
  if (walk->m_pArray == nullptr) return false;
  return Array_GetRange(name, walk->m_pArray->m_length, argc, args, offsetArg, &walk->m_range);
}

// Calls function with a copy of element and its index (and the
// accumulator first when given). False when an exception passes up.
bool CallFor(CInstance* self, CInstance* other, const RValue* function, const RValue* accumulator,
             const RValue* element, int32_t index, RValue* out) {
  RValue arguments[3];
  int n = 0;
  if (accumulator != nullptr) RValue_CopyConstruct(&arguments[n++], accumulator);
  RValue_CopyConstruct(&arguments[n++], element);
  arguments[n].flags = 0;
  RValue_InitReal(&arguments[n++], index);
  struct Release {
    RValue* values;
    int count;
    ~Release() {
      for (int i = 0; i < count; ++i) RValue_Destroy(&values[i]);
    }
  } release{arguments, n};
  return Array_CallFunction(self, other, function, n, arguments, out);
}

// A predicate's answer for an element: 1 true, 0 false, -1 when an
// exception passes up.
int Test(CInstance* self, CInstance* other, const RValue* function, const RValue* element, int32_t index) {
  ScopedValue answer;
  if (!CallFor(self, other, function, nullptr, element, index, &answer.v)) return -1;
  return RValue_ToBool(&answer.v) ? 1 : 0;
}

bool Equal(const RValue* a, const RValue* b) { return RValue_Compare(a, b, g_MathEpsilon, false) == 0; }

// Makes the storage of a new result array once, for up to count elements.
void Presize(RValue* result, CInstance* self, int32_t count) {
  if (count <= 0) return;
  RValue zero;
  zero.flags = 0;
  RValue_InitReal(&zero, 0.0);
  RValue_ArrayStore(result, &zero, AsObject(self), count - 1);
}

// The lowest index of a range's block.
int32_t BlockStart(const ArrayRange& range) {
  return range.m_step > 0 ? range.m_start : range.m_start - range.m_count + 1;
}

// count x 8 swaps at positions drawn from the engine generator.
void ShuffleBlock(RValue* items, int32_t count) {
  if (count <= 0) return;
  for (int64_t s = 0; s < static_cast<int64_t>(count) * 8; ++s) {
    int32_t a = Random_Int(count);
    int32_t b = Random_Int(count);
    std::swap(items[a], items[b]);
  }
}

// Walks with a predicate until it answers `stopOn`; the step it stopped
// at, -1 when it never did, -2 after an exception.
int32_t WalkUntil(CInstance* self, CInstance* other, const RValue* function, const Walk& walk, int stopOn) {
  for (int32_t k = 0; k < walk.m_range.m_count; ++k) {
    RValue* element = walk.At(k);
    if (element == nullptr) return -1;
    int answer = Test(self, other, function, element, walk.IndexAt(k));
    if (answer < 0) return -2;
    if (answer == stopOn) return k;
  }
  return -1;
}

// The function of argument 1 and the walk over argument 0 from argument
// offsetArg, for the builtins over (array, function, offset, length).
// False when the builtin stops.
bool OpenFunctionWalk(const char* name, CInstance* self, CInstance* other, int argc, RValue* args, int offsetArg,
                      bool forWriting, const RValue** function, Walk* walk) {
  *function = BuiltinArg_GetFunction(args, 1, self, other);
  if (*function == nullptr) return false;
  return OpenWalk(name, argc, args, offsetArg, forWriting, walk);
}

// Calls function for each step's element and hands its answer to
// store(answer, k); stops where an element has gone or an exception passes
// up. The steps done.
template <typename Store>
int32_t MapWalk(CInstance* self, CInstance* other, const RValue* function, const Walk& walk, Store store) {
  int32_t k = 0;
  for (; k < walk.m_range.m_count; ++k) {
    RValue* element = walk.At(k);
    if (element == nullptr) break;
    ScopedValue mapped;
    if (!CallFor(self, other, function, nullptr, element, walk.IndexAt(k), &mapped.v)) break;
    store(&mapped.v, k);
  }
  return k;
}

// Hands a copy of each element the predicate accepts to store(copy, kept)
// (kept counts them); with `whileAccepted` stops at the first one refused.
// Stops where an element has gone or an exception passes up. The count kept.
template <typename Store>
int32_t FilterWalk(CInstance* self, CInstance* other, const RValue* function, const Walk& walk, bool whileAccepted,
                   Store store) {
  int32_t kept = 0;
  for (int32_t k = 0; k < walk.m_range.m_count; ++k) {
    RValue* element = walk.At(k);
    if (element == nullptr) break;
    ScopedValue copy;
    RValue_CopyConstruct(&copy.v, element);
    int answer = Test(self, other, function, &copy.v, walk.IndexAt(k));
    if (answer < 0 || (whileAccepted && answer != 1)) break;
    if (answer == 1) store(&copy.v, kept++);
  }
  return kept;
}

}  // namespace

BUILTIN(F_ArrayContains) {
  RValue_AssignBool(result, false);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  Walk walk;
  if (!OpenWalk("array_contains", argc, args, 2, false, &walk)) return;
  for (int32_t k = 0; k < walk.m_range.m_count; ++k) {
    if (Equal(walk.At(k), &args[1])) {
      RValue_AssignBool(result, true);
      return;
    }
  }
}

BUILTIN(F_ArrayContainsExt) {
  RValue_AssignBool(result, false);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 3);
  RefArray* values = BuiltinArg_GetArray(args, 1);
  if (values == nullptr) return;
  bool requireAll = BuiltinArg_GetBool(args, 2);
  if (values->m_length == 0) {
    RValue_AssignBool(result, true);
    return;
  }
  Walk walk;
  if (!OpenWalk("array_contains_ext", argc, args, 3, false, &walk)) return;
  int32_t counted = 0;
  for (int32_t k = 0; k < walk.m_range.m_count; ++k) {
    const RValue* element = walk.At(k);
    for (int32_t v = 0; v < values->m_length; ++v) {
      if (!Equal(element, &values->m_pItems[v])) continue;
      if (!requireAll) {
        RValue_AssignBool(result, true);
        return;
      }
      ++counted;
      break;
    }
  }
  if (requireAll && counted == values->m_length) RValue_AssignBool(result, true);
}

BUILTIN(F_ArrayGetIndex) {
  RValue_AssignReal(result, -1.0);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  Walk walk;
  if (!OpenWalk("array_get_index", argc, args, 2, false, &walk)) return;
  for (int32_t k = 0; k < walk.m_range.m_count; ++k) {
    if (Equal(walk.At(k), &args[1])) {
      RValue_AssignReal(result, walk.IndexAt(k));
      return;
    }
  }
}

BUILTIN(F_ArrayFindIndex) {
  RValue_AssignReal(result, -1.0);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const RValue* function;
  Walk walk;
  if (!OpenFunctionWalk("array_find_index", self, other, argc, args, 2, false, &function, &walk)) return;
  int32_t k = WalkUntil(self, other, function, walk, 1);
  if (k >= 0) RValue_AssignReal(result, walk.IndexAt(k));
}

BUILTIN(F_ArrayAny) {
  RValue_AssignBool(result, false);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const RValue* function;
  Walk walk;
  if (!OpenFunctionWalk("array_any", self, other, argc, args, 2, false, &function, &walk)) return;
  if (WalkUntil(self, other, function, walk, 1) >= 0) RValue_AssignBool(result, true);
}

BUILTIN(F_ArrayAll) {
  RValue_AssignBool(result, true);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const RValue* function;
  Walk walk;
  if (!OpenFunctionWalk("array_all", self, other, argc, args, 2, false, &function, &walk)) return;
  if (WalkUntil(self, other, function, walk, 0) >= 0) RValue_AssignBool(result, false);
}

BUILTIN(F_ArrayForeach) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const RValue* function;
  Walk walk;
  if (!OpenFunctionWalk("array_for_each", self, other, argc, args, 2, false, &function, &walk)) return;
  for (int32_t k = 0; k < walk.m_range.m_count; ++k) {
    RValue* element = walk.At(k);
    if (element == nullptr) return;
    ScopedValue ignored;
    if (!CallFor(self, other, function, nullptr, element, walk.IndexAt(k), &ignored.v)) return;
  }
}

BUILTIN(F_ArrayMap) {
  RValue_MakeArray(result, 0);
  if (argc < 2) {
    Error_Report("array_map : requires at least 2 arguments");
    return;
  }
  const RValue* function;
  Walk walk;
  if (!OpenFunctionWalk("array_map", self, other, argc, args, 2, false, &function, &walk)) return;
  ResultRoot root(result);
  Presize(result, self, walk.m_range.m_count);
  int32_t done = MapWalk(self, other, function, walk,
                         [&](const RValue* mapped, int32_t k) { RValue_ArrayStore(result, mapped, AsObject(self), k); });
  if (done < walk.m_range.m_count) RefArray_Resize(result->pArr, done);
}

BUILTIN(F_ArrayMapExt) {
  RValue_AssignReal(result, 0.0);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const RValue* function;
  Walk walk;
  if (!OpenFunctionWalk("array_map_ext", self, other, argc, args, 2, true, &function, &walk)) return;
  MapWalk(self, other, function, walk, [&](const RValue* mapped, int32_t k) {
    RValue_ArrayStore(&args[0], mapped, AsObject(self), walk.IndexAt(k));
  });
  RValue_AssignReal(result, walk.m_range.m_count);
}

BUILTIN(F_ArrayFilter) {
  RValue_MakeArray(result, 0);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const RValue* function;
  Walk walk;
  if (!OpenFunctionWalk("array_filter", self, other, argc, args, 2, false, &function, &walk)) return;
  ResultRoot root(result);
  Presize(result, self, walk.m_range.m_count);
  int32_t kept = FilterWalk(self, other, function, walk, false,
                            [&](const RValue* copy, int32_t n) { RValue_ArrayStore(result, copy, AsObject(self), n); });
  RefArray_Resize(result->pArr, kept);
}

BUILTIN(F_ArrayFilterExt) {
  RValue_AssignReal(result, 0.0);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const RValue* function;
  Walk walk;
  if (!OpenFunctionWalk("array_filter_ext", self, other, argc, args, 2, true, &function, &walk)) return;
  int32_t kept = FilterWalk(self, other, function, walk, false, [&](const RValue* copy, int32_t n) {
    RValue_ArrayStore(&args[0], copy, AsObject(self), walk.IndexAt(n));
  });
  RValue_AssignReal(result, kept);
}

BUILTIN(F_ArrayCopyWhile) {
  RValue_MakeArray(result, 0);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const RValue* function;
  Walk walk;
  if (!OpenFunctionWalk("array_copy_while", self, other, argc, args, 2, false, &function, &walk)) return;
  ResultRoot root(result);
  Presize(result, self, walk.m_range.m_count);
  int32_t kept = FilterWalk(self, other, function, walk, true,
                            [&](const RValue* copy, int32_t n) { RValue_ArrayStore(result, copy, AsObject(self), n); });
  RefArray_Resize(result->pArr, kept);
}

BUILTIN(F_ArrayReduce) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const RValue* function;
  Walk walk;
  if (!OpenFunctionWalk("array_reduce", self, other, argc, args, 3, false, &function, &walk)) return;
  ScopedValue accumulator;
  int32_t k = 0;
  if (argc > 2) {
    RValue_CopyConstruct(&accumulator.v, &args[2]);
  } else {
    if (walk.m_range.m_count == 0) {
      Error_Report("array_reduce :: called with both empty array and no initial value");
      return;
    }
    RValue_CopyConstruct(&accumulator.v, walk.At(0));
    k = 1;
  }
  for (; k < walk.m_range.m_count; ++k) {
    RValue* element = walk.At(k);
    if (element == nullptr) break;
    ScopedValue next;
    if (!CallFor(self, other, function, &accumulator.v, element, walk.IndexAt(k), &next.v)) break;
    std::swap(accumulator.v, next.v);
  }
  RValue_Assign(result, &accumulator.v);
}

BUILTIN(F_ArrayReverse) {
  RValue_MakeArray(result, 0);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  Walk walk;
  if (!OpenWalk("array_reverse", argc, args, 1, false, &walk)) return;
  int32_t count = walk.m_range.m_count;
  for (int32_t k = 0; k < count; ++k) RValue_ArrayStore(result, walk.At(k), AsObject(self), count - 1 - k);
}

BUILTIN(F_ArrayReverseExt) {
  RValue_AssignReal(result, 0.0);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  Walk walk;
  if (!OpenWalk("array_reverse_ext", argc, args, 1, true, &walk)) return;
  int32_t count = walk.m_range.m_count;
  for (int32_t k = 0; k < count / 2; ++k) std::swap(*walk.At(k), *walk.At(count - 1 - k));
  RValue_AssignReal(result, count);
}

BUILTIN(F_ArrayShuffle) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  Walk walk;
  if (!OpenWalk("array_shuffle", argc, args, 1, false, &walk)) return;
  int32_t count = walk.m_range.m_count;
  int32_t first = BlockStart(walk.m_range);
  RValue_MakeArray(result, 0);
  for (int32_t k = count - 1; k >= 0; --k)
    RValue_ArrayStore(result, &walk.m_pArray->m_pItems[first + k], AsObject(self), k);
  if (count > 0) ShuffleBlock(result->pArr->m_pItems, count);
}

BUILTIN(F_ArrayShuffleExt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  Walk walk;
  if (!OpenWalk("array_shuffle_ext", argc, args, 1, true, &walk)) return;
  if (walk.m_range.m_count > 0)
    ShuffleBlock(walk.m_pArray->m_pItems + BlockStart(walk.m_range), walk.m_range.m_count);
}

BUILTIN(F_ArrayUnique) {
  RValue_MakeArray(result, 0);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  Walk walk;
  if (!OpenWalk("array_unique", argc, args, 1, false, &walk)) return;
  Presize(result, self, walk.m_range.m_count);
  std::unordered_set<int64_t> seen;
  int32_t kept = 0;
  for (int32_t k = 0; k < walk.m_range.m_count; ++k) {
    const RValue* element = walk.At(k);
    if (seen.insert(RValue_Hash(element)).second) RValue_ArrayStore(result, element, AsObject(self), kept++);
  }
  RefArray_Resize(result->pArr, kept);
}

BUILTIN(F_ArrayUniqueExt) {
  RValue_AssignReal(result, 0.0);
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  Walk walk;
  if (!OpenWalk("array_unique_ext", argc, args, 1, true, &walk)) return;
  std::unordered_set<int64_t> seen;
  std::vector<RValue> distinct;
  for (int32_t k = 0; k < walk.m_range.m_count; ++k) {
    const RValue* element = walk.At(k);
    if (!seen.insert(RValue_Hash(element)).second) continue;
    distinct.push_back(RValue_Undefined());
    RValue_CopyConstruct(&distinct.back(), element);
  }
  for (size_t j = 0; j < distinct.size(); ++j)
    RValue_ArrayStore(&args[0], &distinct[j], AsObject(self), walk.IndexAt(static_cast<int32_t>(j)));
  for (RValue& v : distinct) RValue_Destroy(&v);
  RValue_AssignReal(result, static_cast<double>(distinct.size()));
}
