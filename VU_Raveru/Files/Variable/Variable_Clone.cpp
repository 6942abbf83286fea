#include "VU_Raveru/Files/Variable/Variable_Clone.h"

#include <unordered_map>
#include <unordered_set>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {

// One clone operation: what was cloned already (by the container of the
// source value), and each cloned object with its copy.
struct CloneState {
  std::unordered_map<const void*, RValue> m_clones;
  std::unordered_map<const XevObjectBase*, XevObjectBase*> m_pairs;
  std::unordered_set<const void*> m_visited;

  ~CloneState() {
    for (auto& entry : m_clones) RValue_Destroy(&entry.second);
  }
  void Remember(const void* source, const RValue* clone) {
    RValue& kept = m_clones[source];
    RValue_CopyConstruct(&kept, clone);
  }
};

uint32_t Kind(const RValue* v) { return v->kind & KIND_MASK; }

const void* ContainerOf(const RValue* v) {
  if (Kind(v) == VALUE_ARRAY) return v->pArr;
  if (Kind(v) == VALUE_OBJECT) return v->pObj;
  return nullptr;
}

void Clone(RValue* result, const RValue* source, int32_t depth, CloneState& state);

// Calls store(key, value) with a clone of each member of source that holds
// something: a slot made by a read of a variable never written does not.
template <typename Store>
void CloneSetMembers(const XevObjectBase* source, int32_t depth, CloneState& state, Store store) {
  const CVariableMap* map = source->m_pVars;
  if (!map) return;
  for (int32_t i = 0; i < map->m_curSize; ++i) {
    const CVariableMap::Element& e = map->m_elements[i];
    if (e.m_hash <= 0 || !e.m_pValue || Kind(e.m_pValue) == VALUE_UNSET) continue;
    RValue value;
    RValue_InitUndefined(&value);
    value.flags = 0;
    Clone(&value, e.m_pValue, depth, state);
    store(e.m_key, &value);
    RValue_Destroy(&value);
  }
}

// The members of an object (unset ones left out), cloned into its copy.
void CloneMembers(XevObjectBase* copy, const XevObjectBase* source, int32_t depth, CloneState& state) {
  CloneSetMembers(source, depth, state,
                  [copy](auto key, RValue* value) { copy->SetVariable(key, ARRAY_NO_INDEX, value); });
}

void CloneObject(RValue* result, const RValue* source, int32_t depth, CloneState& state) {
  XevObjectBase* from = source->pObj;
  if (!from) {
    Error_Report("variable_clone(): Trying to clone variable of object type but object pointer is null");
    return;
  }
  XevObjectBase* copy = nullptr;
  switch (from->m_kind) {
    case OBJECT_KIND_STRUCT:
      copy = RValue_SetNewPlainObject(result);
      break;
    case OBJECT_KIND_METHOD: {
      const auto* method = static_cast<const CScriptRef*>(from);
      CScriptRef* fresh = RValue_SetNewMethod(result);
      fresh->m_pScript = method->m_pScript;
      fresh->m_pNative = method->m_pNative;
      fresh->m_pCompiled = method->m_pCompiled;
      RValue_CopyConstruct(&fresh->m_scope, &method->m_scope);
      RValue_CopyConstruct(&fresh->m_boundSelf, &method->m_boundSelf);
      if (Kind(&method->m_boundSelf) == VALUE_OBJECT && method->m_boundSelf.pObj)
        GC_WriteBarrier(fresh, method->m_boundSelf.pObj);
      fresh->m_pStatic = method->m_pStatic;
      if (method->m_pStatic) GC_WriteBarrier(fresh, method->m_pStatic);
      fresh->m_pHasInstance = method->m_pHasInstance;
      fresh->m_pConstruct = method->m_pConstruct;
      fresh->m_pExtra = method->m_pExtra;
      fresh->m_extensionFunction = method->m_extensionFunction;
      fresh->m_pName = method->m_pName;
      copy = fresh;
      break;
    }
    case OBJECT_KIND_PROTOTYPE:
      Error_Report("variable_clone(): Unable to clone a static structure");
      return;
    default:
      g_pDebugConsole->Output(
          "variable_clone(): Trying to clone unsupported object type - object will only be shallow copied\n");
      RValue_Assign(result, source);
      return;
  }
  // Statics are shared, never cloned.
  copy->m_pClassName = from->m_pClassName;
  copy->m_pPrototype = from->m_pPrototype;
  if (from->m_pPrototype) GC_WriteBarrier(copy, from->m_pPrototype);
  state.Remember(from, result);
  state.m_pairs[from] = copy;
  GC_PushRoot(copy);
  CloneMembers(copy, from, depth - 1, state);
  GC_PopRoots(1);
}

void CloneArray(RValue* result, const RValue* source, int32_t depth, CloneState& state) {
  RefArray* from = source->pArr;
  RValue_Destroy(result);
  result->flags = 0;
  RValue_MakeArray(result, 0);
  state.Remember(from, result);
  XevObjectBase* thing = result->pArr->m_pThing;
  GC_PushRoot(thing);
  for (int32_t i = from ? from->m_length - 1 : -1; i >= 0; --i) {
    RValue item;
    RValue_InitUndefined(&item);
    item.flags = 0;
    Clone(&item, &from->m_pItems[i], depth - 1, state);
    RValue_ArrayStore(result, &item, g_pCurrentSelf, i);
    RValue_Destroy(&item);
  }
  GC_PopRoots(1);
}

void Clone(RValue* result, const RValue* source, int32_t depth, CloneState& state) {
  if (!source) return;
  if (const void* container = ContainerOf(source)) {
    auto found = state.m_clones.find(container);
    if (found != state.m_clones.end()) {
      RValue_Assign(result, &found->second);
      return;
    }
  }
  if (depth < 0) {
    RValue_Assign(result, source);
    return;
  }
  switch (Kind(source)) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_PTR:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_REF:
      RValue_Assign(result, source);
      return;
    case VALUE_UNSET:
      Error_Report("variable_clone :: argument is unset");
      return;
    case VALUE_ARRAY:
      CloneArray(result, source, depth, state);
      return;
    case VALUE_OBJECT:
      CloneObject(result, source, depth, state);
      return;
    default:
      return;  // vectors, matrices, accessors, null, iterators: left as they were
  }
}

void FixupItem(RValue* item, int32_t depth, CloneState& state);

// Methods inside a clone are bound to the copies of their bound selves.
void FixupScriptRefs(RValue* value, int32_t depth, CloneState& state) {
  if (depth <= 0) return;
  if (Kind(value) == VALUE_ARRAY) {
    RefArray* array = value->pArr;
    if (!array || !array->m_pThing) {
      Error_Report("Fixup_Scriptrefs: NULL array pointer");
      return;
    }
    if (!state.m_visited.insert(array->m_pThing).second) return;
    for (int32_t i = array->m_length - 1; i >= 0; --i) FixupItem(&array->m_pItems[i], depth, state);
  } else if (Kind(value) == VALUE_OBJECT) {
    XevObjectBase* object = value->pObj;
    if (!object) {
      Error_Report("Fixup_Scriptrefs: NULL object pointer");
      return;
    }
    if (!state.m_visited.insert(object).second) return;
    CVariableMap* map = object->m_pVars;
    for (int32_t i = 0; map && i < map->m_curSize; ++i) {
      CVariableMap::Element& e = map->m_elements[i];
      if (e.m_hash > 0 && e.m_pValue) FixupItem(e.m_pValue, depth, state);
    }
  }
}

void FixupItem(RValue* item, int32_t depth, CloneState& state) {
  if (Kind(item) == VALUE_OBJECT && item->pObj && item->pObj->m_kind == OBJECT_KIND_METHOD) {
    auto* method = static_cast<CScriptRef*>(item->pObj);
    state.m_visited.insert(method);
    if (Kind(&method->m_boundSelf) != VALUE_OBJECT || !method->m_boundSelf.pObj) return;
    auto copy = state.m_pairs.find(method->m_boundSelf.pObj);
    if (copy == state.m_pairs.end()) return;
    RValue_InitObject(&method->m_boundSelf, copy->second);
    GC_WriteBarrier(method, copy->second);
    return;
  }
  FixupScriptRefs(item, depth - 1, state);
}

}  // namespace

void VariableClone(RValue* result, const RValue* value, int32_t depth) {
  CloneState state;
  Clone(result, value, depth, state);
  FixupScriptRefs(result, depth, state);
}

void CloneVariables(XevObjectBase* destination, XevObjectBase* source, int32_t depth) {
  if (!destination || !source || !source->m_pVars) return;
  CloneState state;
  state.m_pairs[source] = destination;
  GC_PushRoot(destination);
  GC_PushRoot(source);
  // Into the destination's own slot, whatever it held.
  CloneSetMembers(source, depth, state, [destination](auto key, RValue* value) {
    RValue_ArraySet(destination->GetVariableForWrite(key), value, destination, ARRAY_NO_INDEX);
  });
  RValue self;
  RValue_InitObject(&self, destination);
  self.flags = 0;
  FixupScriptRefs(&self, depth, state);
  GC_PopRoots(2);
}
