#include "VU_Raveru/Files/Function/Function_Array.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Compare.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_ArrayRange.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

const char* const kArrayTag = "VU_Raveru\\Files\\Code\\Code_Main";
constexpr int kMaxFixedArgs = 5;

XevObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<XevObjectBase*>(instance); }

bool IsArrayWithRecord(const RValue* v) { return RValue_Kind(v) == VALUE_ARRAY && v->pArr != nullptr; }

// An element reference made by write-mode RValue_ArrayGet stands for the
// value it points to; any other value stands for itself.
RValue* Follow(RValue* v) {
  if (RValue_Kind(v) == VALUE_PTR && v->flags == RVFLAG_ELEMENT_REF && v->ptr != nullptr)
    return static_cast<RValue*>(v->ptr);
  return v;
}

// Makes an array's owner the current array owner while stores write it in
// place.
class OwnerScope {
 public:
  explicit OwnerScope(RefArray* array) : m_pSaved(g_pCurrentSelf) { g_pCurrentSelf = array->m_pOwner; }
  ~OwnerScope() { g_pCurrentSelf = m_pSaved; }
  OwnerScope(const OwnerScope&) = delete;
  OwnerScope& operator=(const OwnerScope&) = delete;

 private:
  XevObjectBase* m_pSaved;
};

// Keeps an array alive across script calls.
class ArrayRoot {
 public:
  explicit ArrayRoot(RefArray* array) { GC_PushRoot(array->m_pThing); }
  ~ArrayRoot() { GC_PopRoots(1); }
  ArrayRoot(const ArrayRoot&) = delete;
  ArrayRoot& operator=(const ArrayRoot&) = delete;
};

void ClearRangeError() { g_ArrayIndexError.m_fOccurred = false; }

void ReportRangeError(const char* prefix) {
  if (g_ArrayIndexError.m_fOccurred)
    Error_Report("%s :: variable Index [%d] out of range [%d]", prefix, g_ArrayIndexError.m_index,
                 g_ArrayIndexError.m_length);
}

// Grows the storage to at least capacity elements, the new slots zeroed.
void EnsureCapacity(RefArray* array, int32_t capacity) {
  if (capacity <= array->m_capacity) return;
  array->m_pItems = static_cast<RValue*>(MemoryManager::ReAlloc(
      array->m_pItems, static_cast<size_t>(capacity) * sizeof(RValue), kArrayTag, __LINE__, true));
  memset(static_cast<void*>(array->m_pItems + array->m_capacity), 0,
         static_cast<size_t>(capacity - array->m_capacity) * sizeof(RValue));
  array->m_capacity = capacity;
}

// --- element access --------------------------------------------------------

void ReadElement(RValue* result, CInstance* self, int argc, RValue* args, bool internal) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  RValue* source = internal ? Follow(&args[0]) : &args[0];
  if (RValue_Kind(source) != VALUE_ARRAY) {
    Error_Report("array_get :: argument 0 is not an array %d(%08x)", source->kind, source->kind);
    return;
  }
  if (source->pArr == nullptr) {
    Error_Report("array_get :: takes 2 arguments");
    return;
  }
  int32_t index = BuiltinArg_GetInt32(args, 1) & 0x7fffffff;
  bool write = internal && argc > 2 && BuiltinArg_GetBool(args, 2);
  ClearRangeError();
  RValue_ArrayGet(result, source, AsObject(self), index, write, write);
  if (g_ArrayIndexError.m_fOccurred)
    Error_Report("array_get :: Index [%d] out of range [%d]", g_ArrayIndexError.m_index, g_ArrayIndexError.m_length);
}

enum class StoreForm { Plain, Pre, Post };

void StoreElement(RValue* result, CInstance* self, int argc, RValue* args, StoreForm form) {
  const char* prefix = form == StoreForm::Plain ? "array_set" : form == StoreForm::Pre ? "array_set_pre" : "array_set_post";
  if (form == StoreForm::Post) {
    FixedArgs<kMaxFixedArgs> fixed;
    args = fixed.Get(args, argc, 3);
    RValue* target = Follow(&args[0]);
    int32_t index = BuiltinArg_GetInt32(args, 1);
    ClearRangeError();
    RValue_ArrayGet(result, target, AsObject(self), index, false, false);
    // The read has reported a value that is not an array: nothing to store
    // into.
    if (!g_ArrayIndexError.m_fOccurred && IsArrayWithRecord(target))
      RValue_ArrayStore(target, &args[2], AsObject(self), index);
    ReportRangeError(prefix);
    return;
  }
  RValue* target = argc > 0 ? Follow(&args[0]) : nullptr;
  if (argc != 3 || !IsArrayWithRecord(target)) {
    if (argc > 0 && RValue_Kind(&args[0]) == VALUE_ARRAY)
      Error_Report("%s :: takes 3 arguments", prefix);
    else
      Error_Report("%s :: argument 0 is not an array", prefix);
    return;
  }
  int32_t index = BuiltinArg_GetInt32(args, 1);
  ClearRangeError();
  RValue_ArrayStore(target, &args[2], AsObject(self), index);
  if (g_ArrayIndexError.m_fOccurred) {
    ReportRangeError(prefix);
    return;
  }
  if (form == StoreForm::Pre) RValue_Assign(result, &args[2]);
}

void Read2D(RValue* result, CInstance* self, int argc, RValue* args) {
  if (argc != 3) {
    Error_Report("array_get_2D :: takes 3 arguments");
    return;
  }
  RValue* target = Follow(&args[0]);
  if (!IsArrayWithRecord(target)) {
    Error_Report("array_get_2D :: argument 0 is not an array");
    return;
  }
  int32_t i = BuiltinArg_GetInt32(args, 1);
  int32_t j = BuiltinArg_GetInt32(args, 2);
  OwnerScope owner(target->pArr);
  ClearRangeError();
  ScopedValue outer;
  RValue_ArrayGet(&outer.v, target, AsObject(self), i, false, false);
  if (!g_ArrayIndexError.m_fOccurred) {
    if (!IsArrayWithRecord(&outer.v))
      Error_Report("array_get_2D :: first referenced entry is not an array");
    else
      RValue_ArrayGet(result, &outer.v, AsObject(self), j, false, false);
  }
  ReportRangeError("array_get_2d");
}

void Store2D(RValue* result, CInstance* self, int argc, RValue* args, StoreForm form) {
  const char* prefix = form == StoreForm::Plain ? "array_set_2d" : form == StoreForm::Pre ? "array_set_2d_pre" : "array_set_2d_post";
  const char* entryPrefix =
      form == StoreForm::Plain ? "array_set_2D" : form == StoreForm::Pre ? "array_set_2D_pre" : "array_set_2D_post";
  if (argc != 4) {
    Error_Report("%s :: takes 4 arguments", prefix);
    return;
  }
  RValue* target = Follow(&args[0]);
  if (RValue_Kind(target) != VALUE_ARRAY) {
    Error_Report("%s :: argument 0 is not an array", prefix);
    return;
  }
  if (target->pArr == nullptr) return;
  int32_t i = BuiltinArg_GetInt32(args, 1);
  int32_t j = BuiltinArg_GetInt32(args, 2);
  OwnerScope owner(target->pArr);
  ClearRangeError();
  ScopedValue reference;
  RValue_ArrayGet(&reference.v, target, AsObject(self), i, true, true);
  if (!g_ArrayIndexError.m_fOccurred) {
    RValue* element = RValue_Kind(&reference.v) == VALUE_PTR ? static_cast<RValue*>(reference.v.ptr) : nullptr;
    if (element == nullptr || !IsArrayWithRecord(element)) {
      Error_Report("%s :: first referenced entry is not an array", entryPrefix);
    } else {
      if (form == StoreForm::Post) RValue_ArrayGet(result, element, AsObject(self), j, false, false);
      if (!g_ArrayIndexError.m_fOccurred) {
        RValue_ArraySet(element, &args[3], AsObject(self), j);
        if (form == StoreForm::Pre && !g_ArrayIndexError.m_fOccurred) RValue_Assign(result, &args[3]);
      }
    }
  }
  ReportRangeError(prefix);
}

}  // namespace

// --- builtins: reading and writing elements -------------------------------

BUILTIN(F_ArrayLength) {
  double length = argc > 0 && IsArrayWithRecord(&args[0]) ? args[0].pArr->m_length : 0;
  RValue_AssignReal(result, length);
}

BUILTIN(F_ArrayLength2D) {
  RValue_AssignReal(result, 0.0);
  if (argc < 2 || !IsArrayWithRecord(&args[0])) return;
  int32_t i = BuiltinArg_GetInt32(args, 1);
  RefArray* array = args[0].pArr;
  if (i < 0 || i >= array->m_length) return;
  const RValue* element = &array->m_pItems[i];
  if (IsArrayWithRecord(element)) RValue_AssignReal(result, element->pArr->m_length);
}

BUILTIN(F_ArrayHeight2D) {
  double length = argc == 1 && IsArrayWithRecord(&args[0]) ? args[0].pArr->m_length : 0;
  RValue_AssignReal(result, length);
}

BUILTIN(F_ArrayGet) {
  ReadElement(result, self, argc, args, false);
}

BUILTIN(F_ArrayGetInternal) {
  ReadElement(result, self, argc, args, true);
}

BUILTIN(F_ArraySet) {
  StoreElement(result, self, argc, args, StoreForm::Plain);
}

BUILTIN(F_ArraySetPre) {
  StoreElement(result, self, argc, args, StoreForm::Pre);
}

BUILTIN(F_ArraySetPost) {
  StoreElement(result, self, argc, args, StoreForm::Post);
}

BUILTIN(F_ArrayGet2D) {
  Read2D(result, self, argc, args);
}

BUILTIN(F_ArraySet2D) {
  Store2D(result, self, argc, args, StoreForm::Plain);
}

BUILTIN(F_ArraySet2DPre) {
  Store2D(result, self, argc, args, StoreForm::Pre);
}

BUILTIN(F_ArraySet2DPost) {
  Store2D(result, self, argc, args, StoreForm::Post);
}

BUILTIN(F_ArraySetOwner) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  g_pCurrentSelf = reinterpret_cast<XevObjectBase*>(static_cast<intptr_t>(BuiltinArg_GetInt64(args, 0)));
}

// --- builtins: creating, copying and editing ------------------------------

BUILTIN(F_ArrayCreate) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  int32_t size = BuiltinArg_GetInt32(args, 0);
  RValue_MakeArray(result, 0);
  if (size <= 0) return;
  if (argc > 1) {
    for (int32_t i = size - 1; i >= 0; --i) RValue_ArrayStore(result, &args[1], AsObject(self), i);
  } else {
    RValue zero;
    zero.flags = 0;
    RValue_InitReal(&zero, 0.0);
    RValue_ArrayStore(result, &zero, AsObject(self), size - 1);
  }
}

BUILTIN(F_ArrayCreateExt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  RValue* function = BuiltinArg_GetFunction(args, 1, self, other);
  int32_t size = BuiltinArg_GetInt32(args, 0);
  RValue_MakeArray(result, 0);
  if (function == nullptr || size <= 0) return;
  RefArray* array = result->pArr;
  ArrayRoot root(array);
  RValue zero;
  zero.flags = 0;
  RValue_InitReal(&zero, 0.0);
  RValue_ArrayStore(result, &zero, AsObject(self), size - 1);
  for (int32_t i = 0; i < size; ++i) {
    RValue index;
    index.flags = 0;
    RValue_InitReal(&index, i);
    ScopedValue value;
    if (!Array_CallFunction(self, other, function, 1, &index, &value.v)) return;
    RValue_ArrayStore(result, &value.v, AsObject(self), i);
  }
}

BUILTIN(F_ArrayCopy) {
  if (argc != 5) {
    Error_Report("array_copy :: takes 5 arguments");
    return;
  }
  RefArray* destination = BuiltinArg_GetArray(args, 0, true);
  if (destination == nullptr) return;
  RefArray* source = BuiltinArg_GetArray(args, 2);
  if (source == nullptr) return;
  double destinationIndex = BuiltinArg_GetReal(args, 1);
  ArrayRange range;
  if (!Array_GetRange(nullptr, source->m_length, argc, args, 3, &range)) return;
  if (destinationIndex < 0) destinationIndex = std::max(destinationIndex + destination->m_length, 0.0);
  if (range.m_count == 0 || !(destinationIndex < static_cast<double>(INT32_MAX - range.m_count))) return;
  // Within one array a range may overlap its destination: copy the range
  // out first so every element is read before anything is overwritten.
  std::vector<RValue> snapshot;
  if (source == destination) {
    snapshot.resize(static_cast<size_t>(range.m_count));
    for (int32_t k = 0; k < range.m_count; ++k)
      RValue_CopyConstruct(&snapshot[k], &source->m_pItems[range.m_start + k * range.m_step]);
  }
  for (int32_t k = range.m_count - 1; k >= 0; --k) {
    const RValue* value =
        snapshot.empty() ? &source->m_pItems[range.m_start + k * range.m_step] : &snapshot[static_cast<size_t>(k)];
    RValue_ArrayStore(&args[0], value, AsObject(self), static_cast<int32_t>(destinationIndex + k));
  }
  for (RValue& v : snapshot) RValue_Destroy(&v);
}

BUILTIN(F_ArrayResize) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  RefArray* array = BuiltinArg_GetArray(args, 0, true);
  if (array == nullptr) return;
  RefArray_Resize(array, BuiltinArg_GetInt32(args, 1));
}

BUILTIN(F_ArrayPush) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  RefArray* array = BuiltinArg_GetArray(args, 0, true);
  if (array == nullptr) return;
  array->m_flags |= ARRAY_GROW_HALF;
  OwnerScope owner(array);
  int32_t length = array->m_length;
  for (int k = argc - 2; k >= 0; --k) RValue_ArraySet(&args[0], &args[1 + k], AsObject(self), length + k);
}

BUILTIN(F_ArrayPop) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  RefArray* array = BuiltinArg_GetArray(args, 0, true);
  if (array == nullptr || array->m_length <= 0) return;
  RValue* last = &array->m_pItems[array->m_length - 1];
  RValue_Assign(result, last);
  RValue_Clear(last);
  --array->m_length;
}

BUILTIN(F_ArrayShift) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  RefArray* array = BuiltinArg_GetArray(args, 0, true);
  if (array == nullptr || array->m_length <= 0) return;
  RValue* items = array->m_pItems;
  RValue_Assign(result, &items[0]);
  RValue_Clear(&items[0]);
  memmove(static_cast<void*>(items), items + 1, static_cast<size_t>(array->m_length - 1) * sizeof(RValue));
  items[array->m_length - 1] = RValue_Undefined();
  --array->m_length;
}

BUILTIN(F_ArrayInsert) {
  if (argc < 3) {
    Error_Report("array_insert :: takes at least 3 arguments.");
    return;
  }
  RefArray* array = BuiltinArg_GetArray(args, 0, true);
  if (array == nullptr) return;
  int32_t length = array->m_length;
  int32_t index = BuiltinArg_GetInt32(args, 1);
  if (index < -length) index = -length;
  if (index < 0) index += length;
  int32_t count = argc - 2;
  if (index <= length) {
    int32_t newLength = length + count;
    if (array->m_capacity < newLength) {
      int32_t grown = (array->m_flags & ARRAY_GROW_HALF)
                          ? static_cast<int32_t>(static_cast<int64_t>(array->m_capacity) * 3 / 2)
                          : 0;
      EnsureCapacity(array, std::max(grown, newLength));
    }
    RValue* items = array->m_pItems;
    memmove(static_cast<void*>(items + index + count), items + index,
            static_cast<size_t>(length - index) * sizeof(RValue));
    memset(static_cast<void*>(items + index), 0, static_cast<size_t>(count) * sizeof(RValue));
    array->m_length = newLength;
  }
  OwnerScope owner(array);
  for (int32_t j = count - 1; j >= 0; --j) RValue_ArraySet(&args[0], &args[2 + j], AsObject(self), index + j);
}

BUILTIN(F_ArrayDelete) {
  if (argc < 3) {
    Error_Report("array_delete :: takes 3 arguments.");
    return;
  }
  RefArray* array = BuiltinArg_GetArray(args, 0, true);
  if (array == nullptr) return;
  double index = BuiltinArg_GetReal(args, 1);
  double number = BuiltinArg_GetReal(args, 2);
  double length = array->m_length;
  if (!(index >= -length && index < length)) {
    g_pDebugConsole->Output("array_delete :: index is not within the array bounds.\n");
    return;
  }
  int32_t start = static_cast<int32_t>(index >= 0 ? std::min(index, length - 1) : std::max(index + length, 0.0));
  double count = number >= 0 ? std::min(number, length - start) : std::min(-number, start + 1.0);
  int32_t n = count > 0 ? static_cast<int32_t>(count) : 0;
  if (n == 0) return;
  int32_t first = number >= 0 ? start : start - n + 1;
  RValue* items = array->m_pItems;
  for (int32_t i = first; i < first + n; ++i) RValue_Clear(&items[i]);
  int32_t tail = array->m_length - (first + n);
  memmove(static_cast<void*>(items + first), items + first + n, static_cast<size_t>(tail) * sizeof(RValue));
  memset(static_cast<void*>(items + array->m_length - n), 0, static_cast<size_t>(n) * sizeof(RValue));
  array->m_length -= n;
}

// --- sorting -------------------------------------------------------------

namespace {

struct SortContext {
  const RValue* m_pFunction;
  CInstance* m_pSelf;
  CInstance* m_pOther;
};

std::vector<SortContext>& SortContexts() {
  static std::vector<SortContext> contexts;
  return contexts;
}

class SortContextScope {
 public:
  explicit SortContextScope(const SortContext& context) { SortContexts().push_back(context); }
  ~SortContextScope() {
    SortContexts().pop_back();
    if (SortContexts().empty()) SortContexts().shrink_to_fit();
  }
  SortContextScope(const SortContextScope&) = delete;
  SortContextScope& operator=(const SortContextScope&) = delete;
};

// In-place quicksort over an array record. Elements are found through the
// record at every step and every index is checked, so a comparison that is
// inconsistent, or a script comparison that resizes the array, cannot make
// it read or write outside the elements; a shortened array ends the sort.
class ArraySorter {
 public:
  ArraySorter(RefArray* array, int (*compare)(const void*, const void*))
      : m_pArray(array), m_count(array->m_length), m_compare(compare) {}

  void Sort() {
    if (m_count > 1) SortRange(0, m_count - 1);
  }

 private:
  bool Valid(int32_t i) const { return !m_aborted && i >= 0 && i < m_pArray->m_length; }

  int Compare(int32_t i, int32_t j) {
    if (!Valid(i) || !Valid(j)) {
      m_aborted = true;
      return 0;
    }
    int r = m_compare(&m_pArray->m_pItems[i], &m_pArray->m_pItems[j]);
    if (m_pArray->m_length < m_count) m_aborted = true;
    return r;
  }

  void Swap(int32_t i, int32_t j) {
    if (i == j || !Valid(i) || !Valid(j)) return;
    std::swap(m_pArray->m_pItems[i], m_pArray->m_pItems[j]);
  }

  void InsertionSort(int32_t lo, int32_t hi) {
    for (int32_t i = lo + 1; i <= hi && !m_aborted; ++i)
      for (int32_t j = i; j > lo && !m_aborted && Compare(j, j - 1) < 0; --j) Swap(j, j - 1);
  }

  void SortRange(int32_t lo, int32_t hi) {
    while (hi - lo > 12 && !m_aborted) {
      int32_t mid = lo + (hi - lo) / 2;
      if (Compare(mid, lo) < 0) Swap(mid, lo);
      if (Compare(hi, lo) < 0) Swap(hi, lo);
      if (Compare(hi, mid) < 0) Swap(hi, mid);
      int32_t pivot = hi - 1;
      Swap(mid, pivot);
      int32_t i = lo;
      int32_t j = pivot;
      for (;;) {
        while (++i < pivot && Compare(i, pivot) < 0) {
        }
        while (--j > lo && Compare(pivot, j) < 0) {
        }
        if (i >= j || m_aborted) break;
        Swap(i, j);
      }
      Swap(i, pivot);
      // The smaller side recursively, the larger one in this loop.
      if (i - lo < hi - i) {
        SortRange(lo, i - 1);
        lo = i + 1;
      } else {
        SortRange(i + 1, hi);
        hi = i - 1;
      }
    }
    if (!m_aborted) InsertionSort(lo, hi);
  }

  RefArray* m_pArray;
  int32_t m_count;
  int (*m_compare)(const void*, const void*);
  bool m_aborted = false;
};

}  // namespace

BUILTIN(F_ArraySort) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  RefArray* array = BuiltinArg_GetArray(args, 0, true);
  if (array == nullptr) return;
  if (RValue_Kind(&args[1]) == VALUE_BOOL) {
    ArraySorter sorter(array, args[1].val != 0.0 ? ArraySort_CompareAscending : ArraySort_CompareDescending);
    sorter.Sort();
    return;
  }
  RValue* function = BuiltinArg_GetFunction(args, 1, self, other);
  if (function == nullptr) return;
  SortContextScope context({function, self, other});
  ArraySorter sorter(array, ArraySort_CompareUser);
  sorter.Sort();
}

// --- whole arrays ----------------------------------------------------------

BUILTIN(F_ArrayFirst) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  RefArray* array = BuiltinArg_GetArray(args, 0);
  if (array == nullptr || array->m_length <= 0) return;
  RValue_Assign(result, &array->m_pItems[0]);
}

BUILTIN(F_ArrayLast) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  RefArray* array = BuiltinArg_GetArray(args, 0);
  if (array == nullptr || array->m_length <= 0) return;
  RValue_Assign(result, &array->m_pItems[array->m_length - 1]);
}

BUILTIN(F_ArrayEquals) {
  if (argc != 2) {
    Error_Report("array_equals :: takes 2 arguments");
    return;
  }
  bool equal = IsArrayWithRecord(&args[0]) && IsArrayWithRecord(&args[1]) &&
               RefArray_Compare(args[0].pArr, args[1].pArr) == 0;
  RValue_AssignBool(result, equal);
}

namespace {

// The arrays of every argument, or false after the getter's report.
bool GetAllArrays(int argc, RValue* args, std::vector<RefArray*>* arrays) {
  for (int i = 0; i < argc; ++i) {
    RefArray* array = BuiltinArg_GetArray(args, i);
    if (array == nullptr) return false;
    arrays->push_back(array);
  }
  return true;
}

// Stores values into the new array of result, last first so its storage is
// allocated once.
void StoreAll(RValue* result, CInstance* self, const std::vector<const RValue*>& values) {
  for (size_t k = values.size(); k-- > 0;)
    RValue_ArrayStore(result, values[k], AsObject(self), static_cast<int32_t>(k));
}

}  // namespace

BUILTIN(F_ArrayConcat) {
  if (argc < 2) {
    Error_Report("array_concat :: needs at least 2 arguments to operate on");
    return;
  }
  std::vector<RefArray*> arrays;
  if (!GetAllArrays(argc, args, &arrays)) return;
  std::vector<const RValue*> values;
  for (RefArray* array : arrays)
    for (int32_t i = 0; i < array->m_length; ++i) values.push_back(&array->m_pItems[i]);
  RValue_MakeArray(result, 0);
  StoreAll(result, self, values);
}

BUILTIN(F_ArrayUnion) {
  if (argc < 2) {
    Error_Report("array_union :: needs at least 2 arguments to operate on");
    return;
  }
  RValue_MakeArray(result, 0);
  std::vector<RefArray*> arrays;
  if (!GetAllArrays(argc, args, &arrays)) return;
  std::unordered_set<int64_t> seen;
  std::vector<const RValue*> values;
  for (RefArray* array : arrays)
    for (int32_t i = 0; i < array->m_length; ++i)
      if (seen.insert(RValue_Hash(&array->m_pItems[i])).second) values.push_back(&array->m_pItems[i]);
  StoreAll(result, self, values);
}

BUILTIN(F_ArrayIntersection) {
  if (argc < 2) {
    Error_Report("array_intersection :: needs at least 2 arguments to operate on");
    return;
  }
  RValue_MakeArray(result, 0);
  std::vector<RefArray*> arrays;
  if (!GetAllArrays(argc, args, &arrays)) return;
  const int32_t last = argc - 1;
  std::unordered_map<int64_t, int32_t> counts;
  for (int32_t a = 1; a <= last; ++a) {
    RefArray* array = arrays[static_cast<size_t>(a)];
    for (int32_t i = 0; i < array->m_length; ++i) {
      int64_t hash = RValue_Hash(&array->m_pItems[i]);
      if (a == 1) {
        counts[hash] = 1;
      } else {
        auto found = counts.find(hash);
        if (found != counts.end() && found->second == a - 1) found->second = a;
      }
    }
  }
  std::vector<const RValue*> values;
  RefArray* first = arrays[0];
  for (int32_t i = 0; i < first->m_length; ++i) {
    auto found = counts.find(RValue_Hash(&first->m_pItems[i]));
    if (found != counts.end() && found->second == last) {
      values.push_back(&first->m_pItems[i]);
      found->second = -1;
    }
  }
  StoreAll(result, self, values);
}

namespace {

// Pairs of arrays being compared further out: a pair met again inside
// itself (arrays that hold themselves) counts as equal instead of recursing
// for ever.
std::vector<std::pair<RefArray*, RefArray*>>& ComparesInProgress() {
  static std::vector<std::pair<RefArray*, RefArray*>> pairs;
  return pairs;
}

}  // namespace

bool Array_GetRange(const char* name, int32_t length, int argc, RValue* args, int offsetArg, ArrayRange* range) {
  double l = length;
  double offset = argc > offsetArg ? BuiltinArg_GetReal(args, offsetArg) : 0.0;
  double count = argc > offsetArg + 1 ? BuiltinArg_GetReal(args, offsetArg + 1) : l;
  if (offset != 0.0 && !(offset >= -l && offset < l)) {
    range->m_start = 0;
    range->m_step = 1;
    range->m_count = 0;
    if (name != nullptr) g_pDebugConsole->Output("%s :: index is not within the array bounds.\n", name);
    return false;
  }
  ArrayRange_Select(offset, count, length, range);
  return true;
}

void ArrayRange_Select(double offset, double count, int32_t length, ArrayRange* range) {
  range->m_start = 0;
  range->m_step = 1;
  range->m_count = 0;
  if (length <= 0) return;
  double l = length;
  int32_t start = static_cast<int32_t>(offset >= 0 ? std::min(offset, l - 1) : std::max(offset + l, 0.0));
  double n;
  if (count >= 0) {
    n = std::min(count, l - start);
  } else {
    n = std::min(-count, start + 1.0);
    range->m_step = -1;
  }
  range->m_start = start;
  range->m_count = n > 0 ? static_cast<int32_t>(n) : 0;
}

void RefArray_Resize(RefArray* array, int32_t n) {
  if (n < 0) n = 0;
  if (n < array->m_length) {
    for (int32_t i = n; i < array->m_length; ++i) RValue_Clear(&array->m_pItems[i]);
  } else if (n > array->m_capacity) {
    // Exactly n elements, the new ones zeroed (real 0).
    EnsureCapacity(array, n);
  }
  array->m_length = n;
}

int32_t RefArray_Compare(RefArray* a, RefArray* b) {
  if (a == b) return 0;
  if (a == nullptr || b == nullptr) return 1;
  if (a->m_length != b->m_length) return 1;
  auto& inProgress = ComparesInProgress();
  for (const auto& pair : inProgress)
    if (pair.first == a && pair.second == b) return 0;
  inProgress.emplace_back(a, b);
  int32_t result = 0;
  for (int32_t i = 0; i < a->m_length && result == 0; ++i) {
    const RValue* x = &a->m_pItems[i];
    const RValue* y = &b->m_pItems[i];
    if (RValue_Kind(x) == VALUE_ARRAY && RValue_Kind(y) == VALUE_ARRAY)
      result = RefArray_Compare(x->pArr, y->pArr) == 0 ? 0 : 1;
    else
      result = RValue_Compare(x, y, g_MathEpsilon, false) == 0 ? 0 : 1;
  }
  inProgress.pop_back();
  return result;
}

int ArraySort_CompareUser(const void* a, const void* b) {
  if (SortContexts().empty()) return 0;
  SortContext context = SortContexts().back();
  RValue arguments[2];
  RValue_CopyConstruct(&arguments[0], static_cast<const RValue*>(a));
  RValue_CopyConstruct(&arguments[1], static_cast<const RValue*>(b));
  ScopedValue order;
  struct Release {
    RValue* values;
    ~Release() {
      RValue_Destroy(&values[0]);
      RValue_Destroy(&values[1]);
    }
  } release{arguments};
  Array_CallFunction(context.m_pSelf, context.m_pOther, context.m_pFunction, 2, arguments, &order.v);
  return RValue_ToInt32(&order.v);
}

void array_set_direct(RValue* target, int32_t index, const RValue* value) {
  RValue* array = Follow(target);
  if (RValue_Kind(array) != VALUE_ARRAY) {
    Error_Report("array_set :: argument 0 is not an array");
    return;
  }
  if (array->pArr == nullptr) {
    Error_Report("array_set :: takes 3 arguments");
    return;
  }
  ClearRangeError();
  RValue_ArrayStore(array, value, g_pCurrentSelf, index);
  ReportRangeError("array_set");
}

bool Array_CallFunction(CInstance* self, CInstance* other, const RValue* function, int argc, RValue* args,
                        RValue* result) {
  XevObjectBase* callSelf = AsObject(self);
  XevObjectBase* callOther = AsObject(other);
  // A bound method runs with its own self and the caller's self as other.
  if (RValue_Kind(function) == VALUE_OBJECT && function->pObj != nullptr && XevObjectBase_IsFunction(function->pObj)) {
    const CScriptRef* method = static_cast<const CScriptRef*>(function->pObj);
    if (RValue_Kind(&method->m_boundSelf) == VALUE_OBJECT && method->m_boundSelf.pObj != nullptr)
      callOther = callSelf;
  }
  return Method_CallIfMethod(callSelf, callOther, function, argc, args, result) != 2;
}
