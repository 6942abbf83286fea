#include "VU_Raveru/Files/Function/Function_DS_Builtins.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Sequences.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

namespace {

#define DS_UNUSED_ARGS \
  (void)self;          \
  (void)other;         \
  (void)argc

// --- shared helpers ------------------------------------------------------------

inline CDS_List* ListArg(RValue* args, int i, int32_t* index = nullptr) {
  return static_cast<CDS_List*>(DsHandle_Arg(args, i, DS_TYPE_LIST, index));
}
inline CDS_Map* MapArg(RValue* args, int i, int32_t* index = nullptr) {
  return static_cast<CDS_Map*>(DsHandle_Arg(args, i, DS_TYPE_MAP, index));
}

inline void SetReal(RValue* result, double d) { RValue_AssignReal(result, d); }
inline void SetBool(RValue* result, bool b) { RValue_AssignBool(result, b); }

// A copy for the script: no marks.
inline void SetCopy(RValue* result, const RValue* v) {
  RValue_Assign(result, v);
  RValue_ClearMarks(result);
}

// value with its marks replaced by mark.
inline RValue Marked(const RValue* value, uint32_t mark) {
  RValue v = *value;
  v.kind = (v.kind & ~DS_MARK_MASK) | mark;
  return v;
}

// --- shared ------------------------------------------------------------------

BUILTIN(F_DsSetPrecision) {
  DS_UNUSED_ARGS;
  (void)result;
  DsPrecision_Set(BuiltinArg_GetReal(args, 0));
}

BUILTIN(F_DsExists) {
  DS_UNUSED_ARGS;
  SetBool(result, false);
  if ((args[0].kind & KIND_MASK) == VALUE_UNDEFINED) return;
  int32_t type = BuiltinArg_GetInt32(args, 1);
  if (type < DS_TYPE_MAP || type > DS_TYPE_PRIORITY) return;
  DsMutexScope lock;
  int32_t index;
  if ((args[0].kind & KIND_MASK) == VALUE_REF) {
    uint32_t refType = static_cast<uint32_t>(static_cast<uint64_t>(args[0].v64) >> 32);
    if (refType != DsType_RefType(type)) return;
    index = static_cast<int32_t>(static_cast<uint32_t>(args[0].v64));
  } else {
    index = BuiltinArg_GetInt32(args, 0);
  }
  SetBool(result, DsTable_Get(&DsTable(type), index) != nullptr);
}

// --- lists ---------------------------------------------------------------------

BUILTIN(F_DsListCreate) {
  DS_UNUSED_ARGS;
  (void)args;
  RValue_Destroy(result);
  RValue_InitDsHandle(result, REFTYPE_DS_LIST, DsList_Create());
}

BUILTIN(F_DsListDestroy) {
  DS_UNUSED_ARGS;
  (void)result;
  int32_t index = DsHandle_RangeArg(args, 0, DS_TYPE_LIST);
  if (index >= 0) DsList_DestroyIndex(index);
}

BUILTIN(F_DsListClear) {
  DS_UNUSED_ARGS;
  (void)result;
  DsMutexScope lock;
  if (CDS_List* list = ListArg(args, 0)) list->Clear();
}

BUILTIN(F_DsListCopy) {
  DS_UNUSED_ARGS;
  (void)result;
  CDS_List* dest = ListArg(args, 0);
  if (!dest) return;
  CDS_List* source = ListArg(args, 1);
  if (!source) return;
  dest->CopyFrom(source);
}

BUILTIN(F_DsListSize) {
  DS_UNUSED_ARGS;
  if (CDS_List* list = ListArg(args, 0)) SetReal(result, list->Size());
}

BUILTIN(F_DsListEmpty) {
  DS_UNUSED_ARGS;
  if (CDS_List* list = ListArg(args, 0)) SetReal(result, list->Empty() ? 1.0 : 0.0);
}

BUILTIN(F_DsListAdd) {
  (void)self;
  (void)other;
  (void)result;
  CDS_List* list = ListArg(args, 0);
  if (!list) return;
  for (int i = 1; i < argc; ++i) list->Add(&args[i]);
}

BUILTIN(F_DsListInsert) {
  DS_UNUSED_ARGS;
  (void)result;
  CDS_List* list = ListArg(args, 0);
  if (!list) return;
  list->Insert(BuiltinArg_GetInt32(args, 1), &args[2]);
}

BUILTIN(F_DsListReplace) {
  DS_UNUSED_ARGS;
  (void)result;
  CDS_List* list = ListArg(args, 0);
  if (!list) return;
  list->Replace(BuiltinArg_GetInt32(args, 1), &args[2]);
}

BUILTIN(F_DsListDelete) {
  DS_UNUSED_ARGS;
  (void)result;
  CDS_List* list = ListArg(args, 0);
  if (!list) return;
  list->Delete(BuiltinArg_GetInt32(args, 1));
}

BUILTIN(F_DsListFindIndex) {
  DS_UNUSED_ARGS;
  if (CDS_List* list = ListArg(args, 0)) SetReal(result, list->FindIndex(&args[1]));
}

BUILTIN(F_DsListFindValue) {
  DS_UNUSED_ARGS;
  CDS_List* list = ListArg(args, 0);
  if (!list) return;
  if (RValue* item = list->GetItem(BuiltinArg_GetInt32(args, 1))) SetCopy(result, item);
}

void ListIsMarked(RValue* result, RValue* args, uint32_t mark) {
  CDS_List* list = ListArg(args, 0);
  if (!list) return;
  if (RValue* item = list->GetItem(BuiltinArg_GetInt32(args, 1))) SetBool(result, (item->kind & mark) != 0);
}
BUILTIN(F_DsListIsList) {
  DS_UNUSED_ARGS;
  ListIsMarked(result, args, DS_MARK_LIST);
}
BUILTIN(F_DsListIsMap) {
  DS_UNUSED_ARGS;
  ListIsMarked(result, args, DS_MARK_MAP);
}

void ListMark(RValue* result, RValue* args, uint32_t mark) {
  SetReal(result, -1.0);
  CDS_List* list = ListArg(args, 0);
  if (!list) return;
  if (RValue* item = list->GetItem(BuiltinArg_GetInt32(args, 1))) {
    item->kind |= mark;
    SetCopy(result, item);
  }
}
BUILTIN(F_DsListMarkAsList) {
  DS_UNUSED_ARGS;
  ListMark(result, args, DS_MARK_LIST);
}
BUILTIN(F_DsListMarkAsMap) {
  DS_UNUSED_ARGS;
  ListMark(result, args, DS_MARK_MAP);
}

BUILTIN(F_DsListSort) {
  DS_UNUSED_ARGS;
  (void)result;
  CDS_List* list = ListArg(args, 0);
  if (!list) return;
  list->Sort(BuiltinArg_GetBool(args, 1));
}

BUILTIN(F_DsListShuffle) {
  DS_UNUSED_ARGS;
  (void)result;
  if (CDS_List* list = ListArg(args, 0)) list->Shuffle();
}

BUILTIN(F_DsListWrite) {
  DS_UNUSED_ARGS;
  if (CDS_List* list = ListArg(args, 0)) DsText_SetResult(result, list->WriteText());
}

BUILTIN(F_DsListRead) {
  (void)self;
  (void)other;
  (void)result;
  if (CDS_List* list = ListArg(args, 0)) list->ReadText(BuiltinArg_GetString(args, 1), DsText_LegacyArg(argc, args));
}

BUILTIN(F_DsListSet) {
  DS_UNUSED_ARGS;
  (void)result;
  int32_t index;
  CDS_List* list = ListArg(args, 0, &index);
  if (!list) return;
  int32_t pos = BuiltinArg_GetInt32(args, 1);
  if (pos < 0) {
    Error_ReportWarning("LIST %d index is negative (%d)\n", index, pos);
    return;
  }
  list->Set(pos, &args[2], nullptr);
}

BUILTIN(F_DsListSetPre) {
  DS_UNUSED_ARGS;
  CDS_List* list = ListArg(args, 0);
  if (!list) return;
  list->Set(BuiltinArg_GetInt32(args, 1), &args[2], nullptr);
  SetCopy(result, &args[2]);
}

BUILTIN(F_DsListSetPost) {
  DS_UNUSED_ARGS;
  CDS_List* list = ListArg(args, 0);
  if (!list) return;
  list->Set(BuiltinArg_GetInt32(args, 1), &args[2], result);
  RValue_ClearMarks(result);
}

// --- maps ----------------------------------------------------------------------

BUILTIN(F_DsMapCreate) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  CDS_Map* map = argc >= 1 ? new CDS_Map(BuiltinArg_GetInt32(args, 0)) : new CDS_Map();
  int32_t index = DsMap_AllocIndex();
  DsTable(DS_TYPE_MAP).m_pEntries[index] = map;
  RValue_Destroy(result);
  RValue_InitDsHandle(result, REFTYPE_DS_MAP, index);
}

BUILTIN(F_DsMapDestroy) {
  DS_UNUSED_ARGS;
  (void)result;
  DsMutexScope lock;
  int32_t index = DsHandle_RangeArg(args, 0, DS_TYPE_MAP);
  if (index < 0) return;
  if (DsTable(DS_TYPE_MAP).m_pEntries[index] == nullptr) {
    Error_ReportWarning("ds_map_destroy::Attempting to destroy a dsmap that is already null at index %d\n", index);
    return;
  }
  DsMap_DestroyIndex(index);
}

BUILTIN(F_DsMapClear) {
  DS_UNUSED_ARGS;
  (void)result;
  DsMutexScope lock;
  if (CDS_Map* map = MapArg(args, 0)) map->Clear();
}

BUILTIN(F_DsMapCopy) {
  DS_UNUSED_ARGS;
  (void)result;
  DsMutexScope lock;
  CDS_Map* dest = MapArg(args, 0);
  if (!dest) return;
  CDS_Map* source = MapArg(args, 1);
  if (!source) return;
  dest->CopyFrom(source);
}

BUILTIN(F_DsMapSize) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  if (CDS_Map* map = MapArg(args, 0)) SetReal(result, map->Size());
}

BUILTIN(F_DsMapEmpty) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  if (CDS_Map* map = MapArg(args, 0)) SetReal(result, map->Empty() ? 1.0 : 0.0);
}

BUILTIN(F_DsMapAdd) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  if (CDS_Map* map = MapArg(args, 0)) SetReal(result, map->Add(&args[1], &args[2]) ? 1.0 : 0.0);
}

BUILTIN(F_DsMapSet) {
  DS_UNUSED_ARGS;
  (void)result;
  DsMutexScope lock;
  if (CDS_Map* map = MapArg(args, 0)) map->Set(&args[1], &args[2], nullptr);
}

BUILTIN(F_DsMapSetPre) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  CDS_Map* map = MapArg(args, 0);
  if (!map) return;
  SetCopy(result, &args[2]);
  map->Set(&args[1], &args[2], nullptr);
}

BUILTIN(F_DsMapSetPost) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  CDS_Map* map = MapArg(args, 0);
  if (!map) return;
  map->Set(&args[1], &args[2], result);
  RValue_ClearMarks(result);
}

BUILTIN(F_DsMapAddList) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  CDS_Map* map = MapArg(args, 0);
  if (!map || !ListArg(args, 2)) return;
  RValue value = Marked(&args[2], DS_MARK_LIST);
  SetReal(result, map->Add(&args[1], &value) ? 1.0 : 0.0);
}

BUILTIN(F_DsMapAddMap) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  CDS_Map* map = MapArg(args, 0);
  if (!map || !MapArg(args, 2)) return;
  RValue value = Marked(&args[2], DS_MARK_MAP);
  SetReal(result, map->Add(&args[1], &value) ? 1.0 : 0.0);
}

BUILTIN(F_DsMapReplace) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  if (CDS_Map* map = MapArg(args, 0)) SetReal(result, map->Replace(&args[1], &args[2]) ? 1.0 : 0.0);
}

BUILTIN(F_DsMapReplaceList) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  CDS_Map* map = MapArg(args, 0);
  if (!map) return;
  if (!DsTable_Get(&DsTable(DS_TYPE_LIST), BuiltinArg_GetInt32(args, 2))) {
    Error_Report("Invalid list index for value");
    return;
  }
  RValue value = Marked(&args[2], DS_MARK_LIST);
  SetReal(result, map->Replace(&args[1], &value) ? 1.0 : 0.0);
}

BUILTIN(F_DsMapReplaceMap) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  int32_t own;
  CDS_Map* map = MapArg(args, 0, &own);
  if (!map) return;
  int32_t index = BuiltinArg_GetInt32(args, 2);
  if (index == own) {
    Error_Report("Unable to use same map for replace");
    return;
  }
  if (!DsTable_Get(&DsTable(DS_TYPE_MAP), index)) {
    Error_Report("Invalid map index for value");
    return;
  }
  RValue value = Marked(&args[2], DS_MARK_MAP);
  SetReal(result, map->Replace(&args[1], &value) ? 1.0 : 0.0);
}

BUILTIN(F_DsMapDelete) {
  DS_UNUSED_ARGS;
  (void)result;
  DsMutexScope lock;
  if (CDS_Map* map = MapArg(args, 0)) map->Delete(&args[1]);
}

BUILTIN(F_DsMapExists) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  if (CDS_Map* map = MapArg(args, 0)) SetReal(result, map->Exists(&args[1]) ? 1.0 : 0.0);
}

BUILTIN(F_DsMapFindValue) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  CDS_Map* map = MapArg(args, 0);
  if (!map) return;
  if (DsMapEntry* e = map->Find(&args[1])) SetCopy(result, &e->m_value);
}

void MapIsMarked(RValue* result, RValue* args, uint32_t mark) {
  DsMutexScope lock;
  CDS_Map* map = MapArg(args, 0);
  if (!map) return;
  if (DsMapEntry* e = map->Find(&args[1])) SetBool(result, (e->m_value.kind & mark) != 0);
}
BUILTIN(F_DsMapIsList) {
  DS_UNUSED_ARGS;
  MapIsMarked(result, args, DS_MARK_LIST);
}
BUILTIN(F_DsMapIsMap) {
  DS_UNUSED_ARGS;
  MapIsMarked(result, args, DS_MARK_MAP);
}

template <typename F>
void MapWalk(RValue* result, RValue* args, F&& step) {
  DsMutexScope lock;
  CDS_Map* map = MapArg(args, 0);
  if (!map) return;
  if (const RValue* key = step(map)) SetCopy(result, key);
}
BUILTIN(F_DsMapFindFirst) {
  DS_UNUSED_ARGS;
  MapWalk(result, args, [](CDS_Map* m) { return m->FindFirst(); });
}
BUILTIN(F_DsMapFindLast) {
  DS_UNUSED_ARGS;
  MapWalk(result, args, [](CDS_Map* m) { return m->FindLast(); });
}
BUILTIN(F_DsMapFindNext) {
  DS_UNUSED_ARGS;
  MapWalk(result, args, [args](CDS_Map* m) { return m->FindNext(&args[1]); });
}
BUILTIN(F_DsMapFindPrevious) {
  DS_UNUSED_ARGS;
  MapWalk(result, args, [args](CDS_Map* m) { return m->FindPrevious(&args[1]); });
}

void MapToArray(RValue* result, int argc, RValue* args, bool keys) {
  DsMutexScope lock;
  CDS_Map* map = MapArg(args, 0);
  if (!map) return;
  int32_t next = 0;
  if (argc >= 2) {
    if ((args[1].kind & KIND_MASK) != VALUE_ARRAY) {
      Error_Report("expected array got %s\n", RValue_KindName(&args[1]));
      return;
    }
    RValue_Assign(result, &args[1]);
    next = result->pArr ? result->pArr->m_length : 0;
  } else {
    RValue_Destroy(result);
    RValue_MakeArray(result, 0);
  }
  map->ForEach([&](DsMapEntry* e) {
    RValue_ArraySet(result, keys ? &e->m_key : &e->m_value, g_pCurrentSelf, next++);
  });
}
BUILTIN(F_DsMapKeysToArray) {
  (void)self;
  (void)other;
  MapToArray(result, argc, args, true);
}
BUILTIN(F_DsMapValuesToArray) {
  (void)self;
  (void)other;
  MapToArray(result, argc, args, false);
}

BUILTIN(F_DsMapWrite) {
  DS_UNUSED_ARGS;
  DsMutexScope lock;
  if (CDS_Map* map = MapArg(args, 0)) DsText_SetResult(result, map->WriteText());
}

BUILTIN(F_DsMapRead) {
  (void)self;
  (void)other;
  (void)result;
  DsMutexScope lock;
  CDS_Map* map = MapArg(args, 0);
  if (!map) return;
  // A third argument is read and has no effect.
  if (argc >= 3) (void)BuiltinArg_GetInt32(args, 2);
  map->ReadText(BuiltinArg_GetString(args, 1));
}

}  // namespace

void DS_AddBuiltins() {
  Function_Add("ds_set_precision", F_DsSetPrecision, 1);
  Function_Add("ds_exists", F_DsExists, 2);
}

void DsList_AddBuiltins() {
  Function_Add("ds_list_create", F_DsListCreate, 0);
  Function_Add("ds_list_destroy", F_DsListDestroy, 1);
  Function_Add("ds_list_clear", F_DsListClear, 1);
  Function_Add("ds_list_copy", F_DsListCopy, 2);
  Function_Add("ds_list_size", F_DsListSize, 1);
  Function_Add("ds_list_empty", F_DsListEmpty, 1);
  Function_Add("ds_list_add", F_DsListAdd, -1);
  Function_Add("ds_list_insert", F_DsListInsert, 3);
  Function_Add("ds_list_replace", F_DsListReplace, 3);
  Function_Add("ds_list_delete", F_DsListDelete, 2);
  Function_Add("ds_list_find_index", F_DsListFindIndex, 2);
  Function_Add("ds_list_find_value", F_DsListFindValue, 2);
  Function_Add("ds_list_is_list", F_DsListIsList, 2);
  Function_Add("ds_list_is_map", F_DsListIsMap, 2);
  Function_Add("ds_list_mark_as_list", F_DsListMarkAsList, 2);
  Function_Add("ds_list_mark_as_map", F_DsListMarkAsMap, 2);
  Function_Add("ds_list_sort", F_DsListSort, 2);
  Function_Add("ds_list_shuffle", F_DsListShuffle, 1);
  Function_Add("ds_list_write", F_DsListWrite, 1);
  Function_Add("ds_list_read", F_DsListRead, 2);
  Function_Add("ds_list_set", F_DsListSet, 3);
  Function_Add("ds_list_set_pre", F_DsListSetPre, 3);
  Function_Add("ds_list_set_post", F_DsListSetPost, 3);
}

void DsMap_AddBuiltins() {
  Function_Add("ds_map_create", F_DsMapCreate, 0);
  Function_Add("ds_map_destroy", F_DsMapDestroy, 1);
  Function_Add("ds_map_clear", F_DsMapClear, 1);
  Function_Add("ds_map_copy", F_DsMapCopy, 2);
  Function_Add("ds_map_size", F_DsMapSize, 1);
  Function_Add("ds_map_empty", F_DsMapEmpty, 1);
  Function_Add("ds_map_add", F_DsMapAdd, 3);
  Function_Add("ds_map_set", F_DsMapSet, 3);
  Function_Add("ds_map_set_pre", F_DsMapSetPre, 3);
  Function_Add("ds_map_set_post", F_DsMapSetPost, 3);
  Function_Add("ds_map_add_list", F_DsMapAddList, 3);
  Function_Add("ds_map_add_map", F_DsMapAddMap, 3);
  Function_Add("ds_map_replace", F_DsMapReplace, 3);
  Function_Add("ds_map_replace_list", F_DsMapReplaceList, 3);
  Function_Add("ds_map_replace_map", F_DsMapReplaceMap, 3);
  Function_Add("ds_map_delete", F_DsMapDelete, 2);
  Function_Add("ds_map_exists", F_DsMapExists, 2);
  Function_Add("ds_map_find_value", F_DsMapFindValue, 2);
  Function_Add("ds_map_is_list", F_DsMapIsList, 2);
  Function_Add("ds_map_is_map", F_DsMapIsMap, 2);
  Function_Add("ds_map_find_first", F_DsMapFindFirst, 1);
  Function_Add("ds_map_find_last", F_DsMapFindLast, 1);
  Function_Add("ds_map_find_next", F_DsMapFindNext, 2);
  Function_Add("ds_map_find_previous", F_DsMapFindPrevious, 2);
  Function_Add("ds_map_keys_to_array", F_DsMapKeysToArray, -1);
  Function_Add("ds_map_values_to_array", F_DsMapValuesToArray, -1);
  Function_Add("ds_map_write", F_DsMapWrite, 1);
  Function_Add("ds_map_read", F_DsMapRead, 2);
}
