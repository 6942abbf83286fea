// What every data-structure kind shares: the handle tables, the lock
// "DsMutex", the data-structure precision, nesting marks, the GC proxy and
// the destruction of every structure.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/ObjectModel.h"

// --- kinds ---------------------------------------------------------------

// ds type numbers (ds_exists, DS_GCProxy).
enum DsType : int32_t {
  DS_TYPE_NONE = -1,
  DS_TYPE_MAP = 1,
  DS_TYPE_LIST = 2,
  DS_TYPE_STACK = 3,
  DS_TYPE_QUEUE = 4,
  DS_TYPE_GRID = 5,
  DS_TYPE_PRIORITY = 6,
};
constexpr int32_t DS_TYPE_COUNT = 7;  // slots 1..6 used

// Ref types of the handles.
constexpr uint32_t REFTYPE_DS_LIST = 0x2000001;
constexpr uint32_t REFTYPE_DS_MAP = 0x2000002;
constexpr uint32_t REFTYPE_DS_GRID = 0x2000004;
constexpr uint32_t REFTYPE_DS_QUEUE = 0x2000008;
constexpr uint32_t REFTYPE_DS_STACK = 0x2000010;
constexpr uint32_t REFTYPE_DS_PRIORITY = 0x2000020;
uint32_t DsType_RefType(int32_t dsType);

// A handle value: a ref of the kind's type naming a slot.
void RValue_InitDsHandle(RValue* v, uint32_t refType, int32_t index);

// --- nesting marks ---------------------------------------------------------

// Upper bits of a stored value's kind word: the value is the index of a
// nested map (bit 31) or list (bit 30) that its holder owns.
constexpr uint32_t DS_MARK_MAP = 0x80000000u;
constexpr uint32_t DS_MARK_LIST = 0x40000000u;
constexpr uint32_t DS_MARK_MASK = DS_MARK_MAP | DS_MARK_LIST;
// Results handed to scripts carry no marks (the kind word's top byte).
inline void RValue_ClearMarks(RValue* v) { v->kind &= 0x00ffffffu; }

// --- precision ---------------------------------------------------------------

// Tolerance of every comparison inside a data structure; 1e-08 at start.
extern double g_DsPrecision;
// Stores |x| and returns it.
double DsPrecision_Set(double x);

// --- lock --------------------------------------------------------------------

// Enters "DsMutex" (made on first use) and hands back the token.
void* DsMutex_Lock(void* token);
// Leaves it; the token is not used.
void DsMutex_Unlock(void* token);

class DsMutexScope {
 public:
  DsMutexScope() { DsMutex_Lock(this); }
  ~DsMutexScope() { DsMutex_Unlock(this); }
  DsMutexScope(const DsMutexScope&) = delete;
  DsMutexScope& operator=(const DsMutexScope&) = delete;
};

// --- handle tables -------------------------------------------------------------

// One per kind; never shrinks. length is one past the highest slot ever
// handed out; a null entry is a free slot.
struct DsHandleTable {
  void** m_pEntries = nullptr;
  int32_t m_length = 0;
  int32_t m_capacity = 0;
};
// Indexed by ds type (slot 0 unused).
extern DsHandleTable g_DsTables[DS_TYPE_COUNT];
inline DsHandleTable& DsTable(int32_t dsType) { return g_DsTables[dsType]; }

// The first null slot below the length, else a new slot at the length
// (the array grows by 16 entries when full). No lock.
int32_t DsTable_AllocIndex(DsHandleTable* table);
// The entry of a slot, or null outside 0 .. length - 1.
void* DsTable_Get(const DsHandleTable* table, int32_t index);

// The slot a new list or map takes (maps under DsMutex).
int32_t DsList_ReserveSlot();
int32_t DsMap_AllocIndex();
inline int32_t DsMap_ReserveSlot() { return DsMap_AllocIndex(); }

// A handle argument of a builtin checked against its kind's table (wrong
// kind, wrong ref type, index out of range or a free slot are reported);
// the structure, or null after the report. index (when given) receives
// the slot read.
void* DsHandle_Arg(RValue* args, int i, int32_t dsType, int32_t* index = nullptr);
// The same checked for the range only (the destroy builtins of lists and
// maps): the slot, or -1 after a report.
int32_t DsHandle_RangeArg(RValue* args, int i, int32_t dsType);

// The write and read builtins: result becomes a string of a text form
// (engine text, freed here); the legacy flag of a read is on when exactly
// three arguments are given and the third is above 0 as an int32.
void DsText_SetResult(RValue* result, char* text);
bool DsText_LegacyArg(int argc, RValue* args);

// Tables of the other kinds: their entries and length.
void** DsStack_GetTable(int32_t* length);
void** DsQueue_GetTable(int32_t* length);
void** DsGrid_GetTable(int32_t* length);
void** DsPriority_GetTable(int32_t* length);

// Resource counts: live entries; highest live index (-1 when none) and
// the table size through the outputs.
int32_t DsList_CountUsed(int32_t* maxIndex, int32_t* size);
int32_t DsMap_CountUsed(int32_t* maxIndex, int32_t* size);
int32_t DsGrid_CountUsed(int32_t* maxIndex, int32_t* size);
int32_t DsQueue_CountUsed(int32_t* maxIndex, int32_t* size);
int32_t DsPriority_CountUsed(int32_t* maxIndex, int32_t* size);
int32_t DsStack_CountUsed(int32_t* maxIndex, int32_t* size);

// --- per-kind operations -----------------------------------------------------

// What the shared code needs of a kind: destroy one structure (its values
// released, its proxy detached, the object freed) and queue its values for
// marking. Lists and maps are filled in here; the other kinds register
// theirs when they are built.
struct DsKindOps {
  void (*m_destroy)(void* structure);
  void (*m_mark)(void* structure, XevObjectBase* proxy);
};
void DsKind_Register(int32_t dsType, const DsKindOps& ops);

// --- GC proxy ------------------------------------------------------------------

// The collectable stand-in of a structure: a GC root while attached, it
// marks every value the structure holds.
class DS_GCProxy : public XevObjectBase {
 public:
  DS_GCProxy(int32_t dsType, void* dsObject);
  ~DS_GCProxy() override = default;
  bool Mark(uint32_t* bitmap, int32_t bitCount) override;
  void Free(bool keepMap) override;
  void FreeDeferred(bool keepMap, DeferredFreeList* list) override;

  int32_t m_dsType;
  void* m_pDsObject;
};

// Whether storing v needs the structure's proxy (arrays, objects,
// accessors).
inline bool DsValue_NeedsProxy(const RValue* v) {
  uint32_t k = v->kind & 0xffffffu;
  return k == VALUE_ARRAY || k == VALUE_OBJECT || k == VALUE_ACCESSOR;
}
// Makes the proxy when a value about to be stored needs one.
void DsProxy_Ensure(DS_GCProxy** proxy, int32_t dsType, void* dsObject, const RValue* value);
// Copies value into slot (the old content released, marks copied) with
// the proxy, when there is one, on the GC root stack.
void DsProxy_Store(DS_GCProxy* proxy, RValue* slot, const RValue* value);
// Lets the proxy go: ds type -1, no longer a root, pointer forgotten.
void DsProxy_Detach(DS_GCProxy** proxy);

// --- nesting and destruction -------------------------------------------------

// Destroy stamps: non-zero while a structure is being cleared or destroyed.
uint32_t Ds_NextStamp();

// Makes a structure's clear safe against a marked chain leading back to it:
// while the stamp is set, nested destruction skips the structure.
class DsStampScope {
 public:
  explicit DsStampScope(uint32_t* stamp) : m_pStamp(stamp), m_owned(*stamp == 0) {
    if (m_owned) *stamp = Ds_NextStamp();
  }
  ~DsStampScope() {
    if (m_owned) *m_pStamp = 0;
  }
  DsStampScope(const DsStampScope&) = delete;
  DsStampScope& operator=(const DsStampScope&) = delete;

 private:
  uint32_t* m_pStamp;
  bool m_owned;
};
// Destroys the nested structure a marked value names, unless it is gone or
// already being destroyed further up; then clears the marks and releases
// the value, leaving it undefined. Caller holds DsMutex.
void Ds_DestroyNested(RValue* value);

// Destroys every structure of every kind (game end, game change).
void Ds_DestroyAll();
void DsTables_FreeAll();
