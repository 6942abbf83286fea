// ds_list: a growable array of script values behind a list handle.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

class DS_GCProxy;

class CDS_List {
 public:
  CDS_List() = default;
  virtual ~CDS_List();
  CDS_List(const CDS_List&) = delete;
  CDS_List& operator=(const CDS_List&) = delete;

  void Add(const RValue* value);
  // previous (when given) receives what the slot held (0 beyond the end).
  void Set(int32_t index, const RValue* value, RValue* previous);
  void Replace(int32_t index, const RValue* value);
  void Insert(int32_t index, const RValue* value);
  void Delete(int32_t index);
  RValue* GetItem(int32_t index);
  int32_t FindIndex(const RValue* value) const;
  int32_t Size() const { return m_size; }
  bool Empty() const { return m_size == 0; }
  // Nested destruction of marked elements, then empty (storage kept).
  void Clear();
  void CopyFrom(const CDS_List* source);
  void Shuffle();
  void Sort(bool ascending);
  // The text form (a new engine text the caller frees) and its reader;
  // false, nothing changed, for a version that is not a list's.
  char* WriteText() const;
  bool ReadText(const char* text, bool legacy);

  int32_t m_size = 0;
  int32_t m_capacity = 0;
  RValue* m_pItems = nullptr;
  uint32_t m_destroyStamp = 0;
  DS_GCProxy* m_pProxy = nullptr;

 private:
  void Grow(int32_t newCapacity);
};

// The list of a slot, or null after reporting "Data structure with index
// does not exist.".
CDS_List* DsList_GetByIndex(int32_t index);
// A new list in a new slot (under DsMutex); its index.
int32_t DsList_Create();
// Destroys the list of a slot (nested structures included) and frees the
// slot; nothing for a free slot or an index outside the table.
void DsList_DestroyIndex(int32_t index);
// Under DsMutex, as ds_list_clear.
void DsList_Clear(int32_t index);
// Appends an int64 value; the index is checked as a list handle.
void DsList_AddInt64(int32_t index, int64_t value);
// Under DsMutex, appends the map index as a real marked as a map.
void DsList_AddMap(int32_t index, int32_t mapIndex);
