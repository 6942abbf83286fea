// ds_stack, ds_queue and ds_priority: a last-in first-out stack, a
// first-in first-out queue in one array with a moving head, and a priority
// queue of two parallel unsorted arrays (values and priorities) searched
// linearly. Popped and dequeued slots are handed back by address; their
// content stays until the slot is overwritten or cleared (the collector
// keeps such stale values alive until then).
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

class DS_GCProxy;

class CDS_Stack {
 public:
  CDS_Stack();
  virtual ~CDS_Stack();
  CDS_Stack(const CDS_Stack&) = delete;
  CDS_Stack& operator=(const CDS_Stack&) = delete;

  void Push(const RValue* value);
  // The old top slot (size one less), or null when empty.
  RValue* Pop();
  RValue* Top();
  int32_t Size() const { return m_size; }
  bool Empty() const { return m_size == 0; }
  // Every slot released, storage freed, proxy detached.
  void Clear();
  void CopyFrom(const CDS_Stack* source);
  // The text form (a new engine text the caller frees) and its reader;
  // false, nothing changed, for a version that is not a stack's.
  char* WriteText() const;
  bool ReadText(const char* text, bool legacy);

  int32_t m_size = 0;
  int32_t m_capacity = 0;
  RValue* m_pItems = nullptr;
  DS_GCProxy* m_pProxy = nullptr;
};

class CDS_Queue {
 public:
  CDS_Queue();
  virtual ~CDS_Queue();
  CDS_Queue(const CDS_Queue&) = delete;
  CDS_Queue& operator=(const CDS_Queue&) = delete;

  void Enqueue(const RValue* value);
  // The slot of the oldest value (head one further), or null when empty;
  // more than 16 dead slots outnumbering the live ones move the live
  // values down to slot 0 first.
  RValue* Dequeue();
  RValue* Head();
  // The newest value's slot, or null when empty.
  RValue* Tail();
  int32_t Size() const { return m_tail - m_head; }
  bool Empty() const { return m_head == m_tail; }
  // Head and tail 0, every slot released and left undefined, capacity 0;
  // the block is kept for the next enqueue.
  void Clear();
  void CopyFrom(const CDS_Queue* source);
  char* WriteText() const;
  bool ReadText(const char* text, bool legacy);

  int32_t m_tail = 0;
  int32_t m_head = 0;
  int32_t m_capacity = 0;
  int32_t m_blockSlots = 0;  // slots of the allocated block (capacity or more)
  RValue* m_pItems = nullptr;
  DS_GCProxy* m_pProxy = nullptr;

 private:
  void Grow(int32_t capacity);
};

class CDS_Priority {
 public:
  CDS_Priority();
  virtual ~CDS_Priority();
  CDS_Priority(const CDS_Priority&) = delete;
  CDS_Priority& operator=(const CDS_Priority&) = delete;

  // Appends the pair; duplicates are allowed.
  void Add(const RValue* value, const RValue* priority);
  // The value slot of the first greatest (smallest) priority, or null.
  RValue* FindMax();
  RValue* FindMin();
  // result: the value of that element (real 0 when empty); the last
  // element then takes its place.
  void DeleteMax(RValue* result);
  void DeleteMin(RValue* result);
  // The priority slot of the first element whose value equals value.
  RValue* FindPriority(const RValue* value);
  void ChangePriority(const RValue* value, const RValue* priority);
  void DeleteValue(const RValue* value);
  int32_t Size() const { return m_count; }
  bool Empty() const { return m_count == 0; }
  void Clear();
  void CopyFrom(const CDS_Priority* source);
  char* WriteText() const;
  bool ReadText(const char* text, bool legacy);

  int32_t m_count = 0;
  int32_t m_valueCapacity = 0;
  RValue* m_pValues = nullptr;
  int32_t m_priorityCapacity = 0;
  RValue* m_pPriorities = nullptr;
  DS_GCProxy* m_pProxy = nullptr;

 private:
  int32_t FindExtreme(bool greatest) const;
  int32_t FindValue(const RValue* value) const;
  void Remove(int32_t index);
  void Store(RValue* slot, const RValue* value);
};

// New structures in new slots of their tables; their indices.
int32_t DsStack_Create();
int32_t DsQueue_Create();
int32_t DsPriority_Create();
// The structure of a slot, or null.
CDS_Stack* DsStack_Get(int32_t index);
CDS_Queue* DsQueue_Get(int32_t index);
CDS_Priority* DsPriority_Get(int32_t index);

// Fast paths of compiled code: a new stack's handle into result (returned);
// pushes args[1..argc-1] onto the stack that args[0] names.
RValue* ds_stack_create_direct(RValue* result);
void ds_stack_push_direct(int argc, RValue** args);

// Register the ds_stack, ds_queue and ds_priority builtins.
void DsStack_AddBuiltins();
void DsQueue_AddBuiltins();
void DsPriority_AddBuiltins();
