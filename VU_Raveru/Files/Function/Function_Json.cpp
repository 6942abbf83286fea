#include "VU_Raveru/Files/Function/Function_Json.h"

#include <json-c/json.h>

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_ContainerSet.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Sprite/Asset_Names.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {

constexpr int kMaxDepth = 128;  // the tokener's nesting limit
constexpr const char* kTrailingText = "extra characters at the end of JSON";

uint32_t Kind(const RValue* v) { return v->kind & KIND_MASK; }

// Conversion settings; the builtins that set one save it and put it back.
RValue g_StringifyFilter = RValue_Undefined();
RValue g_ParseFilter = RValue_Undefined();
bool g_fKeepMarkers = false;
std::string g_LastParseError;

// Containers being encoded now.
ContainerSet g_Visited;

// Saves a process-wide setting and puts it back on every way out (a script
// error included).
class FilterScope {
 public:
  FilterScope(RValue* setting, const RValue* value) : m_pSetting(setting), m_saved(*setting) {
    *setting = RValue_Undefined();
    if (value) RValue_Assign(setting, value);
  }
  ~FilterScope() {
    RValue_Destroy(m_pSetting);
    *m_pSetting = m_saved;
  }
  FilterScope(const FilterScope&) = delete;
  FilterScope& operator=(const FilterScope&) = delete;

 private:
  RValue* m_pSetting;
  RValue m_saved;
};

class KeepMarkersScope {
 public:
  explicit KeepMarkersScope(bool keep) : m_saved(g_fKeepMarkers) { g_fKeepMarkers = keep; }
  ~KeepMarkersScope() { g_fKeepMarkers = m_saved; }
  KeepMarkersScope(const KeepMarkersScope&) = delete;
  KeepMarkersScope& operator=(const KeepMarkersScope&) = delete;

 private:
  bool m_saved;
};

bool FilterSet(const RValue* filter) { return Kind(filter) != VALUE_UNDEFINED && FunctionValue_IsCallable(filter); }

// Calls filter(key, value) with the current self; result receives what it
// returns (it starts as initial).
void CallFilter(const RValue* filter, const char* key, RValue* value, RValue* result, const RValue& initial) {
  RValue keyArg = RValue_Undefined();
  RValue_SetString(&keyArg, key ? key : "");
  RValue* args[2] = {&keyArg, value};
  RValue_Destroy(result);
  *result = initial;
  CInstance* self = reinterpret_cast<CInstance*>(g_pCurrentSelf);
  FunctionValue_Call(self, self, result, 2, filter, args);
  RValue_Destroy(&keyArg);
}

// --- encoding ------------------------------------------------------------------

std::string RefMarker(const RValue* v) {
  const uint32_t type = static_cast<uint32_t>(static_cast<uint64_t>(v->v64) >> 32);
  const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(v->v64));
  std::string text = "@ref ";
  text += RefType_GetName(type);
  switch (type & 0xff000000u) {
    case 0x01000000u: {
      const char* name = Asset_GetName(index, static_cast<int32_t>(type & 0xffff));
      text += "(";
      text += name ? name : "-1";
      text += ")";
      break;
    }
    case 0x02000000u:
    case 0x04000000u:
    case 0x08000000u:
      text += '(';
      text += std::to_string(index);
      text += ')';
      break;
    default:
      break;
  }
  return text;
}

json_object* Int64ToJson(int64_t n) {
  if (n >= -2147483647 && n <= 2147483646) return json_object_new_int(static_cast<int32_t>(n));
  // Exact as a double: the double; else the marker.
  const double d = static_cast<double>(n);
  if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && static_cast<int64_t>(d) == n)
    return json_object_new_double(d);
  char text[32];
  snprintf(text, sizeof text, "@i64@%llx$i64$", static_cast<unsigned long long>(n));
  return json_object_new_string(text);
}

json_object* RealToJson(double d) {
  if (std::isnan(d)) return json_object_new_string("@@nan$$");
  if (std::isinf(d)) return json_object_new_string(d > 0 ? "@@infinity$$" : "@@-infinity$$");
  return json_object_new_double(d);
}

json_object* ArrayToJson(RefArray* array) {
  json_object* out = json_object_new_array();
  for (int32_t i = 0; i < array->m_length; ++i) {
    const std::string key = std::to_string(i);
    json_object_array_add(out, RValue_ToJsonObject(key.c_str(), &array->m_pItems[i]));
  }
  return out;
}

bool IsMethodValue(const RValue* v) {
  return Kind(v) == VALUE_OBJECT && v->pObj && v->pObj->m_kind == OBJECT_KIND_METHOD;
}

// Adds the members of one object's own map that the JSON object lacks.
void AddMembers(json_object* out, XevObjectBase* holder, XevObjectBase* self) {
  CVariableMap* map = holder->m_pVars;
  for (int32_t i = 0; map && i < map->m_curSize; ++i) {
    const CVariableMap::Element& e = map->m_elements[i];
    if (e.m_hash <= 0 || !e.m_pValue || e.m_key == STATIC_INITIALISED_ID) continue;
    if (Kind(e.m_pValue) == VALUE_UNSET || IsMethodValue(e.m_pValue)) continue;
    const char* name = Variable_GetName(e.m_key);
    if (json_object_object_get_ex(out, name, nullptr)) continue;
    // Through a getter when the member is a property.
    RValue value = RValue_Undefined();
    RValue_ArrayGet(&value, e.m_pValue, self, ARRAY_NO_INDEX, false, false);
    if (!IsMethodValue(&value)) json_object_object_add(out, name, RValue_ToJsonObject(name, &value));
    RValue_Destroy(&value);
    map = holder->m_pVars;  // a getter or filter may have grown the map
  }
}

json_object* StructToJson(XevObjectBase* object) {
  json_object* out = json_object_new_object();
  GC_PushRoot(object);
  AddMembers(out, object, object);
  for (XevObjectBase* proto = object->m_pPrototype; proto; proto = proto->m_pPrototype) AddMembers(out, proto, object);
  GC_PopRoots(1);
  return out;
}

json_object* MarkedToJson(const RValue* value, uint32_t marks) {
  RValue plain = *value;
  RValue_ClearMarks(&plain);
  const int32_t index = RValue_ToInt32(&plain);
  if (marks & DS_MARK_MAP) {
    const CDS_Map* map = static_cast<const CDS_Map*>(DsTable_Get(&DsTable(DS_TYPE_MAP), index));
    if (map == nullptr || g_Visited.Contains(map)) return nullptr;
    ContainerSetScope visit(&g_Visited, map);
    return DsMap_ToJsonObject(map);
  }
  CDS_List* list = static_cast<CDS_List*>(DsTable_Get(&DsTable(DS_TYPE_LIST), index));
  if (list == nullptr || g_Visited.Contains(list)) return nullptr;
  ContainerSetScope visit(&g_Visited, list);
  json_object* out = json_object_new_array();
  for (int32_t i = 0; i < list->m_size; ++i) {
    const std::string key = std::to_string(i);
    json_object_array_add(out, RValue_ToJsonObject(key.c_str(), &list->m_pItems[i]));
  }
  return out;
}

json_object* ValueToJson(const RValue* value) {
  if (const uint32_t marks = value->kind & DS_MARK_MASK) return MarkedToJson(value, marks);
  switch (value->kind) {
    case VALUE_REAL:
      return RealToJson(value->val);
    case VALUE_STRING:
      return json_object_new_string(value->pStr && value->pStr->m_pText ? value->pStr->m_pText : "");
    case VALUE_ARRAY: {
      RefArray* array = value->pArr;
      if (array == nullptr || g_Visited.Contains(array)) return nullptr;
      ContainerSetScope visit(&g_Visited, array);
      return ArrayToJson(array);
    }
    case VALUE_PTR: {
      if (value->ptr == nullptr) return nullptr;
      char text[19];
      snprintf(text, sizeof text, "%p", value->ptr);
      return json_object_new_string(text);
    }
    case VALUE_OBJECT: {
      XevObjectBase* object = value->pObj;
      if (object == nullptr || g_Visited.Contains(object)) return nullptr;
      ContainerSetScope visit(&g_Visited, object);
      return StructToJson(object);
    }
    case VALUE_INT32:
      return json_object_new_int(value->v32);
    case VALUE_INT64:
      return Int64ToJson(value->v64);
    case VALUE_BOOL:
      return json_object_new_boolean(value->val != 0.0);
    case VALUE_REF:
      return json_object_new_string(RefMarker(value).c_str());
    default:
      return nullptr;  // undefined, and kinds JSON has no form for
  }
}

// --- decoding ------------------------------------------------------------------

void DsMap_FillFromJsonObject(CDS_Map* map, json_object* object);
void DsList_FillFromJsonArray(CDS_List* list, json_object* array);

// A member value or element as the data structures store it.
void DsValueFromJson(RValue* out, json_object* value) {
  switch (json_object_get_type(value)) {
    case json_type_object: {
      int32_t index = DsMap_CreateFromJsonObject(value);
      RValue_InitReal(out, index);
      out->kind |= DS_MARK_MAP;
      break;
    }
    case json_type_array: {
      int32_t index = DsList_CreateFromJsonArray(value);
      RValue_InitReal(out, index);
      out->kind |= DS_MARK_LIST;
      break;
    }
    default:
      RValue_FromJsonScalar(value, out);
      break;
  }
}

void DsMap_FillFromJsonObject(CDS_Map* map, json_object* object) {
  json_object_object_foreach(object, name, member) {
    RValue key = RValue_Undefined(), value = RValue_Undefined();
    RValue_SetString(&key, name);
    DsValueFromJson(&value, member);
    map->Add(&key, &value);
    RValue_Destroy(&key);
    value.kind &= ~DS_MARK_MASK;
    RValue_Destroy(&value);
  }
}

void DsList_FillFromJsonArray(CDS_List* list, json_object* array) {
  const size_t n = json_object_array_length(array);
  for (size_t i = 0; i < n; ++i) {
    RValue value = RValue_Undefined();
    DsValueFromJson(&value, json_object_array_get_idx(array, i));
    list->Add(&value);
    value.kind &= ~DS_MARK_MASK;
    RValue_Destroy(&value);
  }
}

void IntegerFromJson(RValue* out, int64_t n) {
  if (n >= -2147483647 && n <= 2147483647)
    RValue_InitReal(out, static_cast<double>(n));
  else
    RValue_InitInt64(out, n);
  out->flags = 0;
}

// Marker strings (text starts with '@'); any other text stays a string.
void DecodeMarker(RValue* out, const char* text) {
  if (strncmp(text, "@ref ", 5) == 0) {
    RValue_FromRefText(out, text);
    return;
  }
  const size_t n = strlen(text);
  if (strncmp(text, "@i64@", 5) == 0) {
    unsigned long long bits = 0;
    if (n > 10 && strcmp(text + n - 5, "$i64$") == 0 && sscanf(text, "@i64@%llx", &bits) == 1) {
      RValue_InitInt64(out, static_cast<int64_t>(bits));
      out->flags = 0;
      return;
    }
  } else if (strcmp(text, "@@nan$$") == 0) {
    RValue_InitReal(out, std::nan(""));
    out->flags = 0;
    return;
  } else if (strcmp(text, "@@infinity$$") == 0 || strcmp(text, "@@-infinity$$") == 0) {
    RValue_InitReal(out, text[2] == '-' ? -HUGE_VAL : HUGE_VAL);
    out->flags = 0;
    return;
  }
  RValue_SetString(out, text);
}

// Parses a whole text with the tokener; null with the error text kept, or
// (for "null") null with an empty error.
json_object* ParseText(const char* text, bool* failed) {
  *failed = false;
  json_tokener* tokener = json_tokener_new_ex(kMaxDepth);
  if (tokener == nullptr) {
    g_LastParseError = "out of memory";
    *failed = true;
    return nullptr;
  }
  json_object* object = json_tokener_parse_ex(tokener, text, -1);
  const json_tokener_error error = json_tokener_get_error(tokener);
  if (error != json_tokener_success) {
    g_LastParseError = json_tokener_error_desc(error);
    *failed = true;
    json_object_put(object);
    object = nullptr;
  } else if (g_fJsonParsingSwitch) {
    // The tokener may count the terminator as read (after "0//" its parse
    // end lies one past it): the check stops at the end of the text.
    const size_t length = strlen(text);
    const size_t end = json_tokener_get_parse_end(tokener);
    const char* rest = text + (end < length ? end : length);
    while (*rest && isspace(static_cast<unsigned char>(*rest))) ++rest;
    if (*rest) {
      g_LastParseError = kTrailingText;
      *failed = true;
      json_object_put(object);
      object = nullptr;
    }
  }
  json_tokener_free(tokener);
  return object;
}

// --- builtins ------------------------------------------------------------------

void SetJsonText(RValue* result, json_object* object, int flags) {
  RValue_SetString(result, json_object_to_json_string_ext(object, flags));
  json_object_put(object);
}

int WriterFlags(bool pretty) { return pretty ? JSON_C_TO_STRING_PRETTY : JSON_C_TO_STRING_PLAIN; }

BUILTIN(F_JsonEncode) {
  RValue_SetString(result, "");
  const int32_t index = BuiltinArg_GetRefIndex(args, 0, REFTYPE_DS_MAP, true);
  const bool pretty = argc >= 2 && BuiltinArg_GetBool(args, 1);
  DsMutexScope lock;
  const CDS_Map* map = static_cast<const CDS_Map*>(DsTable_Get(&DsTable(DS_TYPE_MAP), index));
  if (map == nullptr) return;
  ContainerSetScope visit(&g_Visited, map);
  SetJsonText(result, DsMap_ToJsonObject(map), WriterFlags(pretty));
}

BUILTIN(F_JsonDecode) {
  json_object* parsed = nullptr;
  json_object* content = nullptr;
  if (Kind(&args[0]) == VALUE_STRING) {
    const char* text = args[0].pStr && args[0].pStr->m_pText ? args[0].pStr->m_pText : "";
    parsed = json_tokener_parse(text);
    content = parsed ? parsed : json_object_new_string(text);
  } else {
    content = json_object_new_double(BuiltinArg_GetReal(args, 0));
  }
  json_object* object = content;
  // What is not an object is wrapped as the member "default".
  if (json_object_get_type(content) != json_type_object) {
    object = json_object_new_object();
    if (json_object_object_add(object, "default", content) != 0) {
      json_object_put(content);
      json_object_put(object);
      object = nullptr;
    }
  }
  int32_t index = -1;
  if (object) {
    index = DsMap_CreateFromJsonObject(object);
    json_object_put(object);
  }
  RValue_Destroy(result);
  RValue_InitDsHandle(result, REFTYPE_DS_MAP, index);
}

BUILTIN(F_JsonStringify) {
  if (argc < 1) {
    Error_Report("json_stringify expects a parameter");
    return;
  }
  const bool pretty = argc >= 2 && BuiltinArg_GetBool(args, 1);
  FilterScope filter(&g_StringifyFilter, argc >= 3 ? &args[2] : nullptr);
  json_object* object = RValue_ToJsonObject(nullptr, &args[0]);
  SetJsonText(result, object, WriterFlags(pretty));
}

BUILTIN(F_JsonParse) {
  if (argc < 1 || Kind(&args[0]) != VALUE_STRING) {
    Error_Report("json_parse : expects a string argument");
    return;
  }
  const RValue* filterArg = argc >= 2 && Kind(&args[1]) != VALUE_UNDEFINED ? &args[1] : nullptr;
  FilterScope filter(&g_ParseFilter, filterArg);
  KeepMarkersScope keep(argc >= 3 && BuiltinArg_GetBool(args, 2));
  const char* text = args[0].pStr && args[0].pStr->m_pText ? args[0].pStr->m_pText : "";
  bool failed = false;
  json_object* object = ParseText(text, &failed);
  if (failed) {
    Error_Report("JSON parse error : %s", g_LastParseError.c_str());
    return;
  }
  RValue value = RValue_Undefined();
  if (object) RValue_FromJsonObject(&value, "", object);
  json_object_put(object);
  RValue_Destroy(result);
  *result = value;
}

bool DeferredCallParser(RValue* value, const char* text) { return RValue_FromJsonText(value, text); }

}  // namespace

bool g_fJsonParsingSwitch = true;

// --- values to JSON ------------------------------------------------------------

json_object* RValue_ToJsonObject(const char* key, const RValue* value) {
  RValue filtered = RValue_Undefined();
  if (FilterSet(&g_StringifyFilter)) {
    RValue copy = RValue_Undefined();
    RValue_Assign(&copy, value);
    RValue zero = RValue_Undefined();
    RValue_InitReal(&zero, 0.0);
    zero.flags = 0;
    CallFilter(&g_StringifyFilter, key, &copy, &filtered, zero);
    RValue_Destroy(&copy);
    value = &filtered;
  }
  json_object* out;
  {
    DsMutexScope lock;
    out = ValueToJson(value);
  }
  RValue_Destroy(&filtered);
  return out;
}

json_object* DsMap_ToJsonObject(const CDS_Map* map) {
  json_object* out = json_object_new_object();
  map->ForEach([out](const DsMapEntry* entry) {
    const RValue* key = &entry->m_key;
    std::string name;
    if (Kind(key) == VALUE_STRING) {
      name = key->pStr && key->pStr->m_pText ? key->pStr->m_pText : "";
    } else {
      // Other keys by their text form as written inside a container.
      TextBuilder tb;
      TextBuilder_AppendValueNested(&tb, key);
      name = tb.m_pData ? tb.m_pData : "";
      TextBuilder_Free(&tb);
    }
    // A key text met again replaces the value in the first position.
    json_object_object_add(out, name.c_str(), RValue_ToJsonObject(name.c_str(), &entry->m_value));
  });
  return out;
}

void DsMap_ToJsonText(int32_t mapIndex, char** text) {
  DsMutexScope lock;
  const CDS_Map* map = static_cast<const CDS_Map*>(DsTable_Get(&DsTable(DS_TYPE_MAP), mapIndex));
  if (map == nullptr) return;
  ContainerSetScope visit(&g_Visited, map);
  json_object* object = DsMap_ToJsonObject(map);
  MemFree(*text);
  *text = MemStrDup(json_object_to_json_string_ext(object, JSON_C_TO_STRING_SPACED));
  json_object_put(object);
}

// --- JSON to values ------------------------------------------------------------

void RValue_FromJsonObject(RValue* out, const char* key, json_object* object) {
  RValue_Destroy(out);
  *out = RValue_Undefined();
  switch (json_object_get_type(object)) {
    case json_type_null:
      break;
    case json_type_boolean:
      RValue_InitBool(out, json_object_get_boolean(object) != 0);
      out->flags = 0;
      break;
    case json_type_double:
      RValue_InitReal(out, json_object_get_double(object));
      out->flags = 0;
      break;
    case json_type_int:
      IntegerFromJson(out, json_object_get_int64(object));
      break;
    case json_type_object: {
      XevObjectBase* made = RValue_SetNewPlainObject(out, 0);
      XevObjectBase_SetClassName(made, "___struct___");
      GC_PushRoot(made);
      json_object_object_foreach(object, name, member) {
        RValue value = RValue_Undefined();
        RValue_FromJsonObject(&value, name, member);
        made->SetVariable(Variable_FindOrAdd(name), ARRAY_NO_INDEX, &value);
        RValue_Destroy(&value);
      }
      GC_PopRoots(1);
      break;
    }
    case json_type_array: {
      RValue_MakeArray(out, 0);
      XevObjectBase* holder = out->pArr->m_pThing;
      GC_PushRoot(holder);
      // From the last element down: the array is sized once.
      for (size_t i = json_object_array_length(object); i-- > 0;) {
        const std::string index = std::to_string(i);
        RValue value = RValue_Undefined();
        RValue_FromJsonObject(&value, index.c_str(), json_object_array_get_idx(object, i));
        RValue_ArraySet(out, &value, g_pCurrentSelf, static_cast<int32_t>(i));
        RValue_Destroy(&value);
      }
      GC_PopRoots(1);
      break;
    }
    case json_type_string: {
      const char* text = json_object_get_string(object);
      if (g_fKeepMarkers || text == nullptr || text[0] != '@')
        RValue_SetString(out, text ? text : "");
      else
        DecodeMarker(out, text);
      break;
    }
  }
  if (FilterSet(&g_ParseFilter)) {
    RValue value = *out;
    *out = RValue_Undefined();
    CallFilter(&g_ParseFilter, key, &value, out, RValue_Undefined());
    RValue_Destroy(&value);
  }
}

bool RValue_FromJsonText(RValue* out, const char* text) {
  RValue_Destroy(out);
  *out = RValue_Undefined();
  if (text == nullptr) return true;
  bool failed = false;
  json_object* object = ParseText(text, &failed);
  if (failed) return false;
  if (object) RValue_FromJsonObject(out, "", object);
  json_object_put(object);
  return true;
}

const char* Json_LastParseError() { return g_LastParseError.c_str(); }

int32_t DsMap_FromJsonText(const char* text, int32_t mapIndex) {
  json_object* object = text ? json_tokener_parse(text) : nullptr;
  if (object == nullptr) return -1;
  int32_t result = -1;
  {
    DsMutexScope lock;
    if (mapIndex < 0) {
      result = DsMap_CreateFromJsonObject(object);  // empty for what is no object
    } else if (CDS_Map* map = static_cast<CDS_Map*>(DsTable_Get(&DsTable(DS_TYPE_MAP), mapIndex))) {
      if (json_object_get_type(object) == json_type_object) DsMap_FillFromJsonObject(map, object);
    }
  }
  json_object_put(object);
  return result;
}

int32_t DsMap_CreateFromJsonObject(json_object* object) {
  DsMutexScope lock;
  const int32_t index = DsMap_ReserveSlot();
  CDS_Map* map = new CDS_Map();
  DsTable(DS_TYPE_MAP).m_pEntries[index] = map;
  if (json_object_get_type(object) == json_type_object) DsMap_FillFromJsonObject(map, object);
  return index;
}

int32_t DsList_CreateFromJsonArray(json_object* array) {
  DsMutexScope lock;
  const int32_t index = DsList_ReserveSlot();
  CDS_List* list = new CDS_List();
  DsTable(DS_TYPE_LIST).m_pEntries[index] = list;
  if (json_object_get_type(array) == json_type_array) DsList_FillFromJsonArray(list, array);
  return index;
}

void RValue_FromJsonScalar(json_object* object, RValue* out) {
  RValue_Destroy(out);
  *out = RValue_Undefined();
  switch (json_object_get_type(object)) {
    case json_type_boolean:
      RValue_InitReal(out, json_object_get_boolean(object) ? 1.0 : 0.0);
      break;
    case json_type_double:
      RValue_InitReal(out, json_object_get_double(object));
      break;
    case json_type_int:
      IntegerFromJson(out, json_object_get_int64(object));
      break;
    case json_type_string: {
      const char* text = json_object_get_string(object);
      if (text && text[0] == '@')
        DecodeMarker(out, text);
      else
        RValue_SetString(out, text ? text : "");
      break;
    }
    default:
      break;  // null (and what is no scalar): undefined
  }
}

void RValue_FromRefText(RValue* out, const char* text) {
  RValue_Destroy(out);
  *out = RValue_Undefined();
  if (text == nullptr || strlen(text) < 5) return;
  const char* open = strchr(text + 5, '(');
  if (open == nullptr) return;
  const std::string name(text + 5, static_cast<size_t>(open - (text + 5)));
  const char* close = strchr(open + 1, ')');
  const std::string inner = close ? std::string(open + 1, static_cast<size_t>(close - open - 1)) : std::string(open + 1);
  const int64_t found = RefType_FindByName(name.c_str());
  if (found < 0) return;
  const uint32_t type = static_cast<uint32_t>(found);
  int32_t index;
  switch (type & 0xff000000u) {
    case 0x01000000u: {
      int32_t kind = -1;
      index = Asset_FindByName(inner.c_str(), &kind);
      if (kind != static_cast<int32_t>(type & 0xffffff) || !Ref_Exists(type, index)) index = -1;
      break;
    }
    case 0x02000000u:
    case 0x04000000u:
    case 0x08000000u:
      index = static_cast<int32_t>(strtol(inner.c_str(), nullptr, 10));
      if (!Ref_Exists(type, index)) index = type == REFTYPE_INSTANCE ? -4 : -1;
      break;
    default:
      return;
  }
  RValue_InitDsHandle(out, type, index);
}

bool Ref_Exists(uint32_t refType, int32_t index) {
  switch (refType & 0xff000000u) {
    case 0x01000000u:
      return Asset_GetName(index, static_cast<int32_t>(refType & 0xffffff)) != nullptr;
    case 0x02000000u:
      for (int32_t type = DS_TYPE_MAP; type <= DS_TYPE_PRIORITY; ++type)
        if (DsType_RefType(type) == refType) {
          DsMutexScope lock;
          return DsTable_Get(&DsTable(type), index) != nullptr;
        }
      return false;
    default:
      break;
  }
  if (refType == REFTYPE_INSTANCE) return index == -4 || Instance_FindById(index) != nullptr;
  if (refType == 0x8000005) return TimeSource_Exists(index);
  return false;
}

void Json_AddBuiltins() {
  Function_Add("json_encode", F_JsonEncode, -1);
  Function_Add("json_decode", F_JsonDecode, 1);
  Function_Add("json_stringify", F_JsonStringify, -1);
  Function_Add("json_parse", F_JsonParse, 1);
  g_pDeferredCallJsonParser = DeferredCallParser;
}
