#include "VU_Raveru/Files/Function/Function_DS_Sequences.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Compare.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Function\\Function_DS_Sequences";
constexpr int32_t kGrowSlots = 16;

inline void SetZero(RValue* v) {
  v->kind = VALUE_REAL;
  v->flags = 0;
  v->val = 0.0;
}

// Resizes a slot block from `from` to `to` slots; new slots read as real 0.
// Slots cut off must have been released.
RValue* ResizeSlots(RValue* items, int32_t to) {
  if (to <= 0) {
    MemoryManager::Free(items);
    return nullptr;
  }
  return static_cast<RValue*>(MemoryManager::ReAlloc(items, static_cast<size_t>(to) * sizeof(RValue), kTag, __LINE__, true));
}

void ReleaseSlots(RValue* items, int32_t count) {
  for (int32_t i = 0; i < count; ++i) RValue_Clear(&items[i]);
}

// A fresh block of count slots holding copies of source's.
RValue* CopySlots(DS_GCProxy* proxy, const RValue* source, int32_t count) {
  RValue* items = ResizeSlots(nullptr, count);
  for (int32_t i = 0; i < count; ++i) DsProxy_Store(proxy, &items[i], &source[i]);
  return items;
}

void MarkSlots(const RValue* items, int32_t count, XevObjectBase* proxy) {
  for (int32_t i = 0; i < count; ++i) RValue_MarkForGC(&items[i], proxy);
}

// Every slot is marked, stale ones (popped, dequeued) included: they still
// hold their values until overwritten or cleared.
void StackMark(void* s, XevObjectBase* proxy) {
  const CDS_Stack* stack = static_cast<const CDS_Stack*>(s);
  MarkSlots(stack->m_pItems, stack->m_capacity, proxy);
}
void QueueMark(void* s, XevObjectBase* proxy) {
  const CDS_Queue* queue = static_cast<const CDS_Queue*>(s);
  MarkSlots(queue->m_pItems, queue->m_blockSlots, proxy);
}
void PriorityMark(void* s, XevObjectBase* proxy) {
  const CDS_Priority* priority = static_cast<const CDS_Priority*>(s);
  MarkSlots(priority->m_pValues, priority->m_valueCapacity, proxy);
  MarkSlots(priority->m_pPriorities, priority->m_priorityCapacity, proxy);
}

template <typename T>
void Destroy(void* s) {
  delete static_cast<T*>(s);
}

// What the shared table code needs of the three kinds, entered once.
void EnsureKindsRegistered() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DsKind_Register(DS_TYPE_STACK, DsKindOps{Destroy<CDS_Stack>, StackMark});
  DsKind_Register(DS_TYPE_QUEUE, DsKindOps{Destroy<CDS_Queue>, QueueMark});
  DsKind_Register(DS_TYPE_PRIORITY, DsKindOps{Destroy<CDS_Priority>, PriorityMark});
}

template <typename T>
int32_t CreateIn(int32_t dsType) {
  DsMutexScope lock;
  DsHandleTable& table = DsTable(dsType);
  int32_t index = DsTable_AllocIndex(&table);
  table.m_pEntries[index] = new T();
  return index;
}

}  // namespace

// --- stack ---------------------------------------------------------------------

CDS_Stack::CDS_Stack() { EnsureKindsRegistered(); }

CDS_Stack::~CDS_Stack() { Clear(); }

void CDS_Stack::Push(const RValue* value) {
  if (m_size >= m_capacity) {
    m_pItems = ResizeSlots(m_pItems, m_size + kGrowSlots);
    m_capacity = m_size + kGrowSlots;
  }
  DsProxy_Ensure(&m_pProxy, DS_TYPE_STACK, this, value);
  DsProxy_Store(m_pProxy, &m_pItems[m_size], value);
  ++m_size;
}

RValue* CDS_Stack::Pop() {
  if (m_size <= 0) return nullptr;
  return &m_pItems[--m_size];
}

RValue* CDS_Stack::Top() { return m_size > 0 ? &m_pItems[m_size - 1] : nullptr; }

void CDS_Stack::Clear() {
  // Popped slots still hold their values: every slot is released.
  ReleaseSlots(m_pItems, m_capacity);
  MemoryManager::Free(m_pItems);
  m_pItems = nullptr;
  m_size = 0;
  m_capacity = 0;
  DsProxy_Detach(&m_pProxy);
}

void CDS_Stack::CopyFrom(const CDS_Stack* source) {
  if (source == this) return;
  Clear();
  if (source == nullptr) return;
  if (source->m_pProxy) m_pProxy = new DS_GCProxy(DS_TYPE_STACK, this);
  m_pItems = CopySlots(m_pProxy, source->m_pItems, source->m_capacity);
  m_capacity = source->m_capacity;
  m_size = source->m_size;
}

// --- queue ---------------------------------------------------------------------

CDS_Queue::CDS_Queue() { EnsureKindsRegistered(); }

CDS_Queue::~CDS_Queue() {
  Clear();
  MemoryManager::Free(m_pItems);
  m_pItems = nullptr;
  m_blockSlots = 0;
}

void CDS_Queue::Grow(int32_t capacity) {
  // A kept block is reused as it is (its slots left undefined by the clear).
  if (capacity > m_blockSlots) {
    m_pItems = ResizeSlots(m_pItems, capacity);
    m_blockSlots = capacity;
  }
  m_capacity = capacity;
}

void CDS_Queue::Enqueue(const RValue* value) {
  if (m_tail >= m_capacity) Grow(m_tail + kGrowSlots);
  DsProxy_Ensure(&m_pProxy, DS_TYPE_QUEUE, this, value);
  DsProxy_Store(m_pProxy, &m_pItems[m_tail], value);
  ++m_tail;
}

RValue* CDS_Queue::Dequeue() {
  if (m_head == m_tail) return nullptr;
  RValue* slot = &m_pItems[m_head++];
  if (m_head > 16 && m_head > m_tail / 2) {
    // The live values move down; the returned slot lies below where they
    // land (head - 1 >= tail - head), so it keeps its value.
    int32_t live = m_tail - m_head;
    for (int32_t i = 0; i < live; ++i) {
      RValue_Clear(&m_pItems[i]);
      m_pItems[i] = m_pItems[m_head + i];
      SetZero(&m_pItems[m_head + i]);
    }
    m_tail = live;
    m_head = 0;
  }
  return slot;
}

RValue* CDS_Queue::Head() { return m_head != m_tail ? &m_pItems[m_head] : nullptr; }

RValue* CDS_Queue::Tail() { return m_head != m_tail ? &m_pItems[m_tail - 1] : nullptr; }

void CDS_Queue::Clear() {
  ReleaseSlots(m_pItems, m_blockSlots);
  m_head = 0;
  m_tail = 0;
  m_capacity = 0;
  DsProxy_Detach(&m_pProxy);
}

void CDS_Queue::CopyFrom(const CDS_Queue* source) {
  if (source == this) return;
  Clear();
  if (source == nullptr) return;
  if (source->m_pProxy) m_pProxy = new DS_GCProxy(DS_TYPE_QUEUE, this);
  MemoryManager::Free(m_pItems);
  m_pItems = CopySlots(m_pProxy, source->m_pItems, source->m_capacity);
  m_capacity = source->m_capacity;
  m_blockSlots = source->m_capacity;
  m_tail = source->m_tail;
  m_head = source->m_head;
}

// --- priority queue --------------------------------------------------------------

CDS_Priority::CDS_Priority() { EnsureKindsRegistered(); }

CDS_Priority::~CDS_Priority() { Clear(); }

void CDS_Priority::Store(RValue* slot, const RValue* value) {
  DsProxy_Ensure(&m_pProxy, DS_TYPE_PRIORITY, this, value);
  DsProxy_Store(m_pProxy, slot, value);
}

void CDS_Priority::Add(const RValue* value, const RValue* priority) {
  if (m_count >= m_valueCapacity) {
    int32_t capacity = m_count + kGrowSlots;
    m_pValues = ResizeSlots(m_pValues, capacity);
    m_pPriorities = ResizeSlots(m_pPriorities, capacity);
    m_valueCapacity = capacity;
    m_priorityCapacity = capacity;
  }
  Store(&m_pValues[m_count], value);
  Store(&m_pPriorities[m_count], priority);
  ++m_count;
}

int32_t CDS_Priority::FindExtreme(bool greatest) const {
  if (m_count <= 0) return -1;
  int32_t best = 0;
  for (int32_t i = 1; i < m_count; ++i) {
    int32_t c = RValue_Compare(&m_pPriorities[i], &m_pPriorities[best], g_DsPrecision, false);
    // An uncomparable pair (-2) never makes a maximum but does make a
    // minimum.
    if (greatest ? c == 1 : c < 0) best = i;
  }
  return best;
}

int32_t CDS_Priority::FindValue(const RValue* value) const {
  for (int32_t i = 0; i < m_count; ++i)
    if (RValue_Compare(&m_pValues[i], value, g_DsPrecision, false) == 0) return i;
  return -1;
}

RValue* CDS_Priority::FindMax() {
  int32_t i = FindExtreme(true);
  return i >= 0 ? &m_pValues[i] : nullptr;
}

RValue* CDS_Priority::FindMin() {
  int32_t i = FindExtreme(false);
  return i >= 0 ? &m_pValues[i] : nullptr;
}

void CDS_Priority::Remove(int32_t index) {
  RValue_Clear(&m_pValues[index]);
  RValue_Clear(&m_pPriorities[index]);
  int32_t last = m_count - 1;
  if (index != last) {
    m_pValues[index] = m_pValues[last];
    m_pPriorities[index] = m_pPriorities[last];
  }
  SetZero(&m_pValues[last]);
  SetZero(&m_pPriorities[last]);
  --m_count;
}

void CDS_Priority::DeleteMax(RValue* result) {
  RValue_AssignReal(result, 0.0);
  int32_t i = FindExtreme(true);
  if (i < 0) return;
  RValue_Assign(result, &m_pValues[i]);
  Remove(i);
}

void CDS_Priority::DeleteMin(RValue* result) {
  RValue_AssignReal(result, 0.0);
  int32_t i = FindExtreme(false);
  if (i < 0) return;
  RValue_Assign(result, &m_pValues[i]);
  Remove(i);
}

RValue* CDS_Priority::FindPriority(const RValue* value) {
  int32_t i = FindValue(value);
  return i >= 0 ? &m_pPriorities[i] : nullptr;
}

void CDS_Priority::ChangePriority(const RValue* value, const RValue* priority) {
  int32_t i = FindValue(value);
  if (i >= 0) Store(&m_pPriorities[i], priority);
}

void CDS_Priority::DeleteValue(const RValue* value) {
  int32_t i = FindValue(value);
  if (i >= 0) Remove(i);
}

void CDS_Priority::Clear() {
  m_count = 0;
  ReleaseSlots(m_pValues, m_valueCapacity);
  ReleaseSlots(m_pPriorities, m_priorityCapacity);
  MemoryManager::Free(m_pValues);
  MemoryManager::Free(m_pPriorities);
  m_pValues = nullptr;
  m_pPriorities = nullptr;
  m_valueCapacity = 0;
  m_priorityCapacity = 0;
  DsProxy_Detach(&m_pProxy);
}

void CDS_Priority::CopyFrom(const CDS_Priority* source) {
  if (source == this) return;
  Clear();
  if (source == nullptr) return;
  if (source->m_pProxy) m_pProxy = new DS_GCProxy(DS_TYPE_PRIORITY, this);
  m_pValues = CopySlots(m_pProxy, source->m_pValues, source->m_valueCapacity);
  m_pPriorities = CopySlots(m_pProxy, source->m_pPriorities, source->m_priorityCapacity);
  m_valueCapacity = source->m_valueCapacity;
  m_priorityCapacity = source->m_priorityCapacity;
  m_count = source->m_count;
}

// --- tables ----------------------------------------------------------------------

int32_t DsStack_Create() { return CreateIn<CDS_Stack>(DS_TYPE_STACK); }
int32_t DsQueue_Create() { return CreateIn<CDS_Queue>(DS_TYPE_QUEUE); }
int32_t DsPriority_Create() { return CreateIn<CDS_Priority>(DS_TYPE_PRIORITY); }

CDS_Stack* DsStack_Get(int32_t index) { return static_cast<CDS_Stack*>(DsTable_Get(&DsTable(DS_TYPE_STACK), index)); }
CDS_Queue* DsQueue_Get(int32_t index) { return static_cast<CDS_Queue*>(DsTable_Get(&DsTable(DS_TYPE_QUEUE), index)); }
CDS_Priority* DsPriority_Get(int32_t index) {
  return static_cast<CDS_Priority*>(DsTable_Get(&DsTable(DS_TYPE_PRIORITY), index));
}

// --- builtins ----------------------------------------------------------------------

namespace {

#define SEQ_UNUSED \
  (void)self;      \
  (void)other;     \
  (void)argc

inline CDS_Stack* StackArg(RValue* args, int i, int32_t* index = nullptr) {
  return static_cast<CDS_Stack*>(DsHandle_Arg(args, i, DS_TYPE_STACK, index));
}
inline CDS_Queue* QueueArg(RValue* args, int i, int32_t* index = nullptr) {
  return static_cast<CDS_Queue*>(DsHandle_Arg(args, i, DS_TYPE_QUEUE, index));
}
inline CDS_Priority* PriorityArg(RValue* args, int i, int32_t* index = nullptr) {
  return static_cast<CDS_Priority*>(DsHandle_Arg(args, i, DS_TYPE_PRIORITY, index));
}

// A slot's value handed to result; the slot keeps real 0, no reference.
void MoveOut(RValue* result, RValue* slot) {
  RValue_Destroy(result);
  *result = *slot;
  SetZero(slot);
}

inline void CopyOut(RValue* result, const RValue* slot) {
  if (slot) RValue_Assign(result, slot);
}

inline void SetHandle(RValue* result, uint32_t refType, int32_t index) {
  RValue_Destroy(result);
  RValue_InitDsHandle(result, refType, index);
}

// What the three families share: create, destroy, clear, copy, size,
// empty and write.
template <typename T, int32_t Type>
BUILTIN(F_Create) {
  SEQ_UNUSED;
  (void)args;
  SetHandle(result, DsType_RefType(Type), CreateIn<T>(Type));
}
template <typename T, int32_t Type>
BUILTIN(F_Destroy) {
  SEQ_UNUSED;
  (void)result;
  int32_t index;
  if (T* s = static_cast<T*>(DsHandle_Arg(args, 0, Type, &index))) {
    DsTable(Type).m_pEntries[index] = nullptr;
    delete s;
  }
}
template <typename T, int32_t Type>
BUILTIN(F_Clear) {
  SEQ_UNUSED;
  (void)result;
  if (T* s = static_cast<T*>(DsHandle_Arg(args, 0, Type))) s->Clear();
}
template <typename T, int32_t Type>
BUILTIN(F_Copy) {
  SEQ_UNUSED;
  (void)result;
  T* dest = static_cast<T*>(DsHandle_Arg(args, 0, Type));
  if (!dest) return;
  if (T* source = static_cast<T*>(DsHandle_Arg(args, 1, Type))) dest->CopyFrom(source);
}
template <typename T, int32_t Type>
BUILTIN(F_Size) {
  SEQ_UNUSED;
  if (T* s = static_cast<T*>(DsHandle_Arg(args, 0, Type))) RValue_AssignReal(result, s->Size());
}
template <typename T, int32_t Type>
BUILTIN(F_Empty) {
  SEQ_UNUSED;
  if (T* s = static_cast<T*>(DsHandle_Arg(args, 0, Type))) RValue_AssignReal(result, s->Empty() ? 1.0 : 0.0);
}
template <typename T, int32_t Type>
BUILTIN(F_Write) {
  SEQ_UNUSED;
  if (T* s = static_cast<T*>(DsHandle_Arg(args, 0, Type))) DsText_SetResult(result, s->WriteText());
}
// The read builtins of stacks and queues: the legacy flag an int32 above 0.
template <typename T, int32_t Type>
BUILTIN(F_Read) {
  (void)self;
  (void)other;
  (void)result;
  if (T* s = static_cast<T*>(DsHandle_Arg(args, 0, Type)))
    s->ReadText(BuiltinArg_GetString(args, 1), DsText_LegacyArg(argc, args));
}

// --- stacks

BUILTIN(F_DsStackPush) {
  (void)self;
  (void)other;
  (void)result;
  CDS_Stack* s = StackArg(args, 0);
  if (!s) return;
  for (int i = 1; i < argc; ++i) s->Push(&args[i]);
}
BUILTIN(F_DsStackPop) {
  SEQ_UNUSED;
  CDS_Stack* s = StackArg(args, 0);
  if (!s) return;
  if (RValue* slot = s->Pop()) MoveOut(result, slot);
}
BUILTIN(F_DsStackTop) {
  SEQ_UNUSED;
  if (CDS_Stack* s = StackArg(args, 0)) CopyOut(result, s->Top());
}

// --- queues

BUILTIN(F_DsQueueEnqueue) {
  (void)self;
  (void)other;
  (void)result;
  CDS_Queue* q = QueueArg(args, 0);
  if (!q) return;
  for (int i = 1; i < argc; ++i) q->Enqueue(&args[i]);
}
BUILTIN(F_DsQueueDequeue) {
  SEQ_UNUSED;
  CDS_Queue* q = QueueArg(args, 0);
  if (!q) return;
  if (RValue* slot = q->Dequeue()) MoveOut(result, slot);
}
BUILTIN(F_DsQueueHead) {
  SEQ_UNUSED;
  if (CDS_Queue* q = QueueArg(args, 0)) CopyOut(result, q->Head());
}
BUILTIN(F_DsQueueTail) {
  SEQ_UNUSED;
  if (CDS_Queue* q = QueueArg(args, 0)) CopyOut(result, q->Tail());
}

// --- priority queues

BUILTIN(F_DsPriorityAdd) {
  SEQ_UNUSED;
  (void)result;
  if (CDS_Priority* p = PriorityArg(args, 0)) p->Add(&args[1], &args[2]);
}
BUILTIN(F_DsPriorityChangePriority) {
  SEQ_UNUSED;
  (void)result;
  if (CDS_Priority* p = PriorityArg(args, 0)) p->ChangePriority(&args[1], &args[2]);
}
BUILTIN(F_DsPriorityFindPriority) {
  SEQ_UNUSED;
  if (CDS_Priority* p = PriorityArg(args, 0)) CopyOut(result, p->FindPriority(&args[1]));
}
BUILTIN(F_DsPriorityDeleteValue) {
  SEQ_UNUSED;
  (void)result;
  if (CDS_Priority* p = PriorityArg(args, 0)) p->DeleteValue(&args[1]);
}
BUILTIN(F_DsPriorityDeleteMin) {
  SEQ_UNUSED;
  if (CDS_Priority* p = PriorityArg(args, 0)) p->DeleteMin(result);
}
BUILTIN(F_DsPriorityFindMin) {
  SEQ_UNUSED;
  if (CDS_Priority* p = PriorityArg(args, 0)) CopyOut(result, p->FindMin());
}
BUILTIN(F_DsPriorityDeleteMax) {
  SEQ_UNUSED;
  if (CDS_Priority* p = PriorityArg(args, 0)) p->DeleteMax(result);
}
BUILTIN(F_DsPriorityFindMax) {
  SEQ_UNUSED;
  if (CDS_Priority* p = PriorityArg(args, 0)) CopyOut(result, p->FindMax());
}
BUILTIN(F_DsPriorityRead) {
  (void)self;
  (void)other;
  (void)result;
  CDS_Priority* p = PriorityArg(args, 0);
  if (!p) return;
  // The priority queue reads its legacy flag as a bool.
  p->ReadText(BuiltinArg_GetString(args, 1), argc >= 3 && BuiltinArg_GetBool(args, 2));
}

using Stack = CDS_Stack;
using Queue = CDS_Queue;
using Priority = CDS_Priority;

}  // namespace

RValue* ds_stack_create_direct(RValue* result) {
  SetHandle(result, REFTYPE_DS_STACK, DsStack_Create());
  return result;
}

void ds_stack_push_direct(int argc, RValue** args) {
  if (argc < 1) return;
  CDS_Stack* s = StackArg(args[0], 0);
  if (!s) return;
  for (int i = 1; i < argc; ++i) s->Push(args[i]);
}

void DsStack_AddBuiltins() {
  Function_Add("ds_stack_create", F_Create<Stack, DS_TYPE_STACK>, 0);
  Function_Add("ds_stack_destroy", F_Destroy<Stack, DS_TYPE_STACK>, 1);
  Function_Add("ds_stack_clear", F_Clear<Stack, DS_TYPE_STACK>, 1);
  Function_Add("ds_stack_copy", F_Copy<Stack, DS_TYPE_STACK>, 2);
  Function_Add("ds_stack_size", F_Size<Stack, DS_TYPE_STACK>, 1);
  Function_Add("ds_stack_empty", F_Empty<Stack, DS_TYPE_STACK>, 1);
  Function_Add("ds_stack_push", F_DsStackPush, -1);
  Function_Add("ds_stack_pop", F_DsStackPop, 1);
  Function_Add("ds_stack_top", F_DsStackTop, 1);
  Function_Add("ds_stack_write", F_Write<Stack, DS_TYPE_STACK>, 1);
  Function_Add("ds_stack_read", F_Read<Stack, DS_TYPE_STACK>, 2);
}

void DsQueue_AddBuiltins() {
  Function_Add("ds_queue_create", F_Create<Queue, DS_TYPE_QUEUE>, 0);
  Function_Add("ds_queue_destroy", F_Destroy<Queue, DS_TYPE_QUEUE>, 1);
  Function_Add("ds_queue_clear", F_Clear<Queue, DS_TYPE_QUEUE>, 1);
  Function_Add("ds_queue_copy", F_Copy<Queue, DS_TYPE_QUEUE>, 2);
  Function_Add("ds_queue_size", F_Size<Queue, DS_TYPE_QUEUE>, 1);
  Function_Add("ds_queue_empty", F_Empty<Queue, DS_TYPE_QUEUE>, 1);
  Function_Add("ds_queue_enqueue", F_DsQueueEnqueue, -1);
  Function_Add("ds_queue_dequeue", F_DsQueueDequeue, 1);
  Function_Add("ds_queue_head", F_DsQueueHead, 1);
  Function_Add("ds_queue_tail", F_DsQueueTail, 1);
  Function_Add("ds_queue_write", F_Write<Queue, DS_TYPE_QUEUE>, 1);
  Function_Add("ds_queue_read", F_Read<Queue, DS_TYPE_QUEUE>, 2);
}

void DsPriority_AddBuiltins() {
  Function_Add("ds_priority_create", F_Create<Priority, DS_TYPE_PRIORITY>, 0);
  Function_Add("ds_priority_destroy", F_Destroy<Priority, DS_TYPE_PRIORITY>, 1);
  Function_Add("ds_priority_clear", F_Clear<Priority, DS_TYPE_PRIORITY>, 1);
  Function_Add("ds_priority_copy", F_Copy<Priority, DS_TYPE_PRIORITY>, 2);
  Function_Add("ds_priority_size", F_Size<Priority, DS_TYPE_PRIORITY>, 1);
  Function_Add("ds_priority_empty", F_Empty<Priority, DS_TYPE_PRIORITY>, 1);
  Function_Add("ds_priority_add", F_DsPriorityAdd, 3);
  Function_Add("ds_priority_change_priority", F_DsPriorityChangePriority, 3);
  Function_Add("ds_priority_find_priority", F_DsPriorityFindPriority, 2);
  Function_Add("ds_priority_delete_value", F_DsPriorityDeleteValue, 2);
  Function_Add("ds_priority_delete_min", F_DsPriorityDeleteMin, 1);
  Function_Add("ds_priority_find_min", F_DsPriorityFindMin, 1);
  Function_Add("ds_priority_delete_max", F_DsPriorityDeleteMax, 1);
  Function_Add("ds_priority_find_max", F_DsPriorityFindMax, 1);
  Function_Add("ds_priority_write", F_Write<Priority, DS_TYPE_PRIORITY>, 1);
  Function_Add("ds_priority_read", F_DsPriorityRead, 2);
}
