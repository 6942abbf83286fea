// The garbage-collected object behind values of kind object: structs,
// instances, method values, weak references, array holders and containers.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

class CVariableMap;
class CWeakRef;
struct CScript;
struct DeferredFreeList;
template <typename K, typename V, typename H>
class CHashMap;
struct CHashMapPointerHash;

enum ObjectKind : int32_t {
  OBJECT_KIND_STRUCT = 0,
  OBJECT_KIND_INSTANCE = 1,
  OBJECT_KIND_ACCESSOR = 2,
  OBJECT_KIND_METHOD = 3,
  OBJECT_KIND_PROPERTY = 4,
  OBJECT_KIND_ARRAY = 5,
  OBJECT_KIND_WEAKREF = 6,
  OBJECT_KIND_CONTAINER = 7,
  OBJECT_KIND_PROTOTYPE = 29,
  OBJECT_KIND_COUNT = 30,
};

// Object flags.
constexpr uint32_t OBJFLAG_EXTENSIBLE = 0x01;
constexpr uint32_t OBJFLAG_DISPOSED = 0x02;
constexpr uint32_t OBJFLAG_CONSTRUCTOR = 0x04;
constexpr uint32_t OBJFLAG_CLASSNAME_SET = 0x08;
constexpr uint32_t OBJFLAG_QUEUED = 0x10;
constexpr uint32_t OBJFLAG_REMEMBERED = 0x20;
constexpr uint32_t OBJFLAG_REMEMBERED_BELOW = 0x40;

// Native hooks of the object property protocol.
typedef int (*TGetOwnPropertyHook)(XevObjectBase* obj, RValue* result, int32_t id);
typedef int (*TDeleteHook)(XevObjectBase* obj, RValue* result, int32_t id);
typedef int (*TDefineOwnPropertyHook)(XevObjectBase* obj, int32_t id, RValue* value, bool fThrow);

// Declares virtual slots 0 to 2.
class CInstanceBase {
 public:
  virtual ~CInstanceBase() = default;
  virtual RValue* GetVariableForRead(int32_t id) = 0;
  virtual RValue* GetVariableForWrite(int32_t id) = 0;
};

class XevObjectBase : public CInstanceBase {
 public:
  XevObjectBase(int32_t sizeHint, uint32_t defaultSlotKind);
  ~XevObjectBase() override;

  RValue* GetVariableForRead(int32_t id) override;
  RValue* GetVariableForWrite(int32_t id) override;
  virtual bool Mark(uint32_t* bitmap, int32_t bitCount);
  virtual uint32_t MarkSelf(uint32_t* bitmap, int32_t bitCount);
  virtual void MarkChildrenShallow(uint32_t* bitmap, int32_t bitCount);
  virtual void Free(bool keepMap);
  virtual void FreeDeferred(bool keepMap, DeferredFreeList* list);
  virtual void Unlink();
  virtual RValue* GetDisposeMethod();

  // Members by id.
  RValue* FindOwnVariable(int32_t id);
  // Members by name.
  RValue* GetOrAddMember(const char* name);
  RValue* FindMember(const char* name);
  bool HasMember(const char* name);

  // Variable access by id (array index 0x80000000: none). The read serves
  // builtin instance variables, then the own slot, then the prototypes;
  // true when found. The write is guarded for managed objects and builtin
  // variables; true when a value was stored.
  bool GetVariableValue(int32_t id, int32_t arrayIndex, RValue* out, bool write, bool grow);
  bool SetVariable(int32_t id, int32_t arrayIndex, const RValue* value);

  // Struct builders: nothing (null) unless extensible.
  RValue* AddMember(int32_t id, const RValue* value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMember(const char* name, const RValue* value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberInt(int32_t id, int32_t value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberInt(const char* name, int32_t value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberReal(int32_t id, double value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberReal(const char* name, double value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberObject(int32_t id, XevObjectBase* value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberObject(const char* name, XevObjectBase* value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberString(int32_t id, const char* value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberString(const char* name, const char* value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberBool(int32_t id, int32_t value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberBool(const char* name, int32_t value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberInt64(int32_t id, int64_t value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberInt64(const char* name, int64_t value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberPtr(const char* name, void* value, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberRef(int32_t id, int64_t ref, uint32_t flags = RVFLAG_MEMBER_DEFAULT);
  RValue* AddMemberRef(const char* name, int64_t ref, uint32_t flags = RVFLAG_MEMBER_DEFAULT);

  void AddWeakRef(CWeakRef* ref);
  void Discard(bool keepMap);
  void DiscardDeferred(bool keepMap, DeferredFreeList* list);

  // Releases every own variable; slots go to the recycled list (or, with a
  // deferred list, strings and arrays wait there for the main thread).
  void ReleaseVariables(bool keepMap, DeferredFreeList* list);

  // What marking reads shares the object's first 64 bytes (with the
  // virtual table pointer): one cache line an object while the collector
  // walks the heap.
  CVariableMap* m_pVars = nullptr;
  XevObjectBase* m_pPrototype = nullptr;
  CWeakRef** m_pWeakRefs = nullptr;
  uint32_t m_numWeakRefs = 0;
  uint32_t m_flags = OBJFLAG_EXTENSIBLE;
  int32_t m_markEpoch = 0;
  int32_t m_generation = 0;
  int32_t m_creationEpoch = 0;
  int32_t m_slot = -1;
  int32_t m_kind = OBJECT_KIND_STRUCT;
  uint32_t m_defaultSlotKind = VALUE_UNSET;
  XevObjectBase* m_pPoolNext = nullptr;
  XevObjectBase* m_pPoolPrev = nullptr;
  const char* m_pClassName = nullptr;
  TGetOwnPropertyHook m_getOwnProperty = nullptr;
  TDeleteHook m_deleteProperty = nullptr;
  TDefineOwnPropertyHook m_defineOwnProperty = nullptr;
  int32_t m_sizeHint = 0;
  int32_t m_largestSizeHint = 0;

  static void* operator new(size_t size);
  static void operator delete(void* p);
};

// A live object of a kind, reused from the kind's pool when it has one.
XevObjectBase* XevObjectBase_Alloc(int32_t sizeHint, uint32_t defaultSlotKind, int32_t kind);
// Joins the GC object table and the new-object generation.
void XevObjectBase_JoinCollector(XevObjectBase* obj);


// The method value (and function object).
class CScriptRef : public XevObjectBase {
 public:
  CScriptRef(int32_t sizeHint, uint32_t defaultSlotKind);
  ~CScriptRef() override;
  void Free(bool keepMap) override;
  void FreeDeferred(bool keepMap, DeferredFreeList* list) override;

  CScript* m_pScript = nullptr;
  TRoutine m_pNative = nullptr;
  PFUNC_QTX m_pCompiled = nullptr;
  RValue m_scope;
  RValue m_boundSelf;
  XevObjectBase* m_pStatic = nullptr;
  void* m_pHasInstance = nullptr;
  void* m_pConstruct = nullptr;
  void* m_pExtra = nullptr;
  int32_t m_extensionFunction = -1;
  const char* m_pName = nullptr;  // function name, when it has one
};

class CWeakRef : public XevObjectBase {
 public:
  CWeakRef();
  void Free(bool keepMap) override;
  void FreeDeferred(bool keepMap, DeferredFreeList* list) override;
  void Unlink() override;

  XevObjectBase* m_pTarget = nullptr;
};

class GCArrayThing : public XevObjectBase {
 public:
  GCArrayThing();
  ~GCArrayThing() override;
  bool Mark(uint32_t* bitmap, int32_t bitCount) override;
  void Free(bool keepMap) override;
  void FreeDeferred(bool keepMap, DeferredFreeList* list) override;
  // Releases every element (each left undefined) and empties the array;
  // with a list, strings and arrays wait there for the main thread.
  void ReleaseElements(DeferredFreeList* list);
  // Releases the variables and the elements; the record stays until the
  // object is deleted.
  void ReleaseContents();

  RefArray* m_pArray;
};

class GCObjectContainer : public XevObjectBase {
 public:
  GCObjectContainer();
  ~GCObjectContainer() override;
  bool Mark(uint32_t* bitmap, int32_t bitCount) override;
  void Free(bool keepMap) override;
  void FreeDeferred(bool keepMap, DeferredFreeList* list) override;

  CHashMap<XevObjectBase*, XevObjectBase*, CHashMapPointerHash>* m_pObjects;
};

// The process-wide table of every collectable object.
struct GCObjectTable {
  XevObjectBase** m_pObjects = nullptr;
  int32_t m_capacity = 0;
  int32_t m_hint = 0;
  int32_t m_count = 0;
  int32_t* m_pRanges = nullptr;  // pairs {first, last}
  int32_t m_numRanges = 0;
  int32_t m_rangeCapacity = 0;
  uint32_t* m_pBitmap = nullptr;
  int32_t m_bitmapWords = 0;

  int32_t Add(XevObjectBase* obj);
  void Remove(int32_t slot);
  void EnsureInit();
  // Frees the table's own arrays (the objects are not touched).
  void Release();
  bool IsOccupied(int32_t slot) const { return (m_pBitmap[slot >> 5] >> (slot & 31)) & 1; }
};
extern GCObjectTable g_GCObjectTable;

// Variable value slots (16 bytes), recycled before the pool is asked.
RValue* VariableSlot_Alloc();
void VariableSlot_Recycle(RValue* slot);
// Under AddressSanitizer a recycled slot is poisoned until it is handed out
// again, so that a use of a freed object's slot is reported; no-ops else.
#if defined(DRU_SANITIZE)
void VariableSlot_Poison(RValue* slot);
void VariableSlot_Unpoison(RValue* slot);
#else
inline void VariableSlot_Poison(RValue*) {}
inline void VariableSlot_Unpoison(RValue*) {}
#endif
int64_t VariableSlot_GetFreeBytes();
extern RValue* g_pRecycledSlots;
extern int32_t g_numRecycledSlots;

// Per-kind pools of discarded structs, accessors and property objects.
extern XevObjectBase* g_ObjectPools[OBJECT_KIND_COUNT];
extern XevObjectBase* g_DeferredPools[OBJECT_KIND_COUNT];
extern XevObjectBase* g_DeferredPoolTails[OBJECT_KIND_COUNT];
// Deletes parked objects within a time budget; returns the budget left.
int64_t FreeDiscardedObjects(int64_t budgetMicroseconds);
void Pools_DeleteAll();

// Shared prototype of method values ("[[Method]]").
XevObjectBase* MethodPrototype_Get();

// The global object and the global root container.
extern XevObjectBase* g_pGlobalObject;
extern GCObjectContainer* g_pGlobalRootContainer;
// Managed objects: whether writes to them are checked, the write lock
// counter (locked above 0) and the text given with a refused write.
extern bool g_fManagedObjectChecks;
extern int32_t g_ManagedObjectWriteLock;
extern const char* g_pManagedObjectError;
// Makes the global object and the root container (data-file link-up).
void GlobalObject_Create(int32_t globalVariableCount);

// Weak reference getter ("ref" property).
void CWeakRef_GetRef(RValue* result, XevObjectBase* owner, int32_t index);

// Whether Run_Start has run (dispose methods are looked up only then).
extern bool g_fGameRunning;
// Default size hint of instances, method values and containers.
extern int32_t g_DefaultInstanceSizeHint;

// A new plain struct as a value (the value's old payload is released);
// the call layer makes these.
XevObjectBase* RValue_SetNewPlainObject(RValue* v, int32_t sizeHint);
// The shared struct prototype (class "struct"), made on first use.
XevObjectBase* StructPrototype_Create();
// A new prototype struct ("[[Method]]"), kept as a GC root.
XevObjectBase* Prototype_Create();
// Forgets the shared prototypes (runner shutdown and tests).
void SharedPrototypes_Forget();
