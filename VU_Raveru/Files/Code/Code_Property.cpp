#include "VU_Raveru/Files/Code/Code_Property.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Variable/Variable_Accessor.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {
// Marks a static struct whose initialisers have run.
constexpr int32_t kStaticInitialisedId = 99999;

bool IsStructValue(const RValue* v) {
  return (v->kind & KIND_MASK) == VALUE_OBJECT && v->pObj && v->pObj->m_kind != OBJECT_KIND_METHOD;
}

void AppendMember(TextBuilder* tb, bool& first, const char* name, const RValue* value, XevObjectBase* self) {
  if (!first) TextBuilder_Append(tb, ", ");
  first = false;
  TextBuilder_Append(tb, name ? name : "<unknown>");
  TextBuilder_Append(tb, " : ");
  if ((value->kind & KIND_MASK) == VALUE_UNDEFINED) {
    TextBuilder_Append(tb, "undefined");
    return;
  }
  if (IsStructValue(value) && TextForm_InProgress(value->pObj)) {
    TextBuilder_Append(tb, "\"Warning: recursive struct found\"");
    return;
  }
  RValue read;
  RValue_InitUndefined(&read);
  read.flags = 0;
  RValue_ReadThroughAccessor(&read, value, self, ARRAY_NO_INDEX);
  TextBuilder_AppendValueNested(tb, &read);
  RValue_Destroy(&read);
}
}  // namespace

void Struct_FormatText(RValue* result, XevObjectBase* obj) {
  TextBuilder tb;
  TextBuilder_Append(&tb, "{ ");
  bool first = true;
  if (obj && obj->m_pVars) {
    CVariableMap* map = obj->m_pVars;
    for (int32_t i = 0; i < map->m_curSize; ++i) {
      const CVariableMap::Element& e = map->m_elements[i];
      if (e.m_hash <= 0 || e.m_key == kStaticInitialisedId) continue;
      if ((e.m_pValue->kind & KIND_MASK) == VALUE_UNSET) continue;
      const char* name = Variable_GetName(e.m_key);
      if (name && strncmp(name, "@@", 2) == 0) continue;
      AppendMember(&tb, first, name, e.m_pValue, obj);
    }
  }
  for (XevObjectBase* proto = obj ? obj->m_pPrototype : nullptr; proto; proto = proto->m_pPrototype) {
    if (!proto->m_pVars) continue;
    CVariableMap* map = proto->m_pVars;
    for (int32_t i = 0; i < map->m_curSize; ++i) {
      const CVariableMap::Element& e = map->m_elements[i];
      if (e.m_hash <= 0 || !RValue_IsPropertyObject(e.m_pValue)) continue;
      const char* name = Variable_GetName(e.m_key);
      if (name && strncmp(name, "@@", 2) == 0) continue;
      AppendMember(&tb, first, name, e.m_pValue, obj);
    }
  }
  TextBuilder_Append(&tb, " }");
  RValue_SetString(result, tb.m_pData);
  TextBuilder_Free(&tb);
}
