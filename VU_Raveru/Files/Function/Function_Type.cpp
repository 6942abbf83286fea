#include "VU_Raveru/Files/Function/Function_Type.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Asset.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Sprite/Asset_Names.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"

namespace {

constexpr uint32_t kRefGroupMask = 0xFF000000u;
constexpr uint32_t kAssetGroup = 0x01000000u;
constexpr uint32_t kDsGroup = 0x02000000u;
constexpr uint32_t kTimeSourceType = 0x8000005u;
constexpr int32_t kNoone = -4;
constexpr int32_t kFirstInstanceId = 100000;
constexpr int32_t kPrototypeWalkLimit = 4096;

bool ArgKindIs(int argc, const RValue* args, uint32_t kind) { return argc > 0 && args[0].kind == kind; }

bool IsObjectValue(const RValue* v) { return RValue_Kind(v) == VALUE_OBJECT && v->pObj; }

// Reads a real with errors suppressed; the error-occurred flag is given back.
double ReadRealQuietly(const RValue* v) {
  bool suppressed = g_fErrorsSuppressed;
  bool occurred = g_fErrorOccurred;
  g_fErrorsSuppressed = true;
  double d = RValue_ToReal(v);
  g_fErrorsSuppressed = suppressed;
  g_fErrorOccurred = occurred;
  return d;
}

// The name that is_instanceof compares with, or null.
const char* ConstructorName(RValue* args) {
  if (IsObjectValue(&args[1]) && XevObjectBase_IsFunction(args[1].pObj)) {
    CScriptRef* function = static_cast<CScriptRef*>(args[1].pObj);
    CScript* script = function->m_pScript;
    if (!script && function->m_pCompiled) script = Script_FindByFunction(function->m_pCompiled);
    return script ? script->m_pName : nullptr;
  }
  int32_t index = BuiltinArg_GetInt32(args, 1);
  if (index == -1) return nullptr;
  if (index >= 0 && index < g_BuiltinFunctionCount) return g_pBuiltinFunctions[index].m_pName;
  if (index & 0x1000000) return nullptr;
  CScript* script = index < FUNCTION_INDEX_SCRIPT ? Script_FindByCodeIndex(index)
                                                  : Script_Get(index - FUNCTION_INDEX_SCRIPT);
  return script ? script->m_pName : nullptr;
}

bool SameName(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

}  // namespace

#define KIND_TEST(name, test)        \
  BUILTIN(name) {                    \
    RValue_AssignBool(result, test); \
  }

KIND_TEST(F_IsReal, ArgKindIs(argc, args, VALUE_REAL))
KIND_TEST(F_IsString, ArgKindIs(argc, args, VALUE_STRING))
KIND_TEST(F_IsArray, ArgKindIs(argc, args, VALUE_ARRAY))
KIND_TEST(F_IsPtr, ArgKindIs(argc, args, VALUE_PTR))
KIND_TEST(F_IsUndefined, ArgKindIs(argc, args, VALUE_UNDEFINED))
KIND_TEST(F_IsInt32, ArgKindIs(argc, args, VALUE_INT32))
KIND_TEST(F_IsInt64, ArgKindIs(argc, args, VALUE_INT64))
KIND_TEST(F_IsBool, ArgKindIs(argc, args, VALUE_BOOL))
KIND_TEST(F_IsHandle, argc > 0 && RValue_Kind(&args[0]) == VALUE_REF)
KIND_TEST(F_IsNumeric, argc > 0 && (args[0].kind == VALUE_REAL || args[0].kind == VALUE_INT32 ||
                                    args[0].kind == VALUE_INT64 || args[0].kind == VALUE_BOOL ||
                                    args[0].kind == VALUE_REF))
KIND_TEST(F_IsStruct, argc > 0 && args[0].kind == VALUE_OBJECT && args[0].pObj &&
                          args[0].pObj->m_kind != OBJECT_KIND_INSTANCE)
KIND_TEST(F_IsMethod, argc > 0 && args[0].kind == VALUE_OBJECT && args[0].pObj &&
                          XevObjectBase_IsFunction(args[0].pObj))
KIND_TEST(F_IsCallable, argc > 0 && FunctionValue_IsCallable(&args[0]))

#undef KIND_TEST

BUILTIN(F_IsNaN) {
  if (argc < 1) {
    RValue_AssignBool(result, true);
    return;
  }
  const RValue* v = &args[0];
  bool nan;
  switch (RValue_Kind(v)) {
    case VALUE_STRING: {
      const char* text = RValue_GetString(v);
      double d;
      nan = !text || !*text || !String_ToReal(text, &d);
      break;
    }
    case VALUE_ARRAY:
    case VALUE_UNDEFINED:
    case VALUE_OBJECT:
      nan = true;
      break;
    default:
      nan = std::isnan(ReadRealQuietly(v));
      break;
  }
  RValue_AssignBool(result, nan);
}

BUILTIN(F_IsInfinity) {
  RValue_AssignBool(result, argc > 0 && std::isinf(ReadRealQuietly(&args[0])));
}

BUILTIN(F_Typeof) {
  if (argc < 1 || RValue_Kind(&args[0]) == VALUE_UNSET) {
    Error_Report("typeof : argument is unset");
    return;
  }
  RValue_SetString(result, RValue_KindName(&args[0]));
}

BUILTIN(F_Instanceof) {
  if (argc != 1) {
    Error_Report("too many arguments to instanceof");
    return;
  }
  if (!IsObjectValue(&args[0])) return;
  XevObjectBase* obj = args[0].pObj;
  const char* name = nullptr;
  switch (obj->m_kind) {
    case OBJECT_KIND_STRUCT: {
      XevObjectBase* proto = obj->m_pPrototype;
      name = proto && proto->m_pClassName ? proto->m_pClassName : obj->m_pClassName;
      if (!name)
        name = obj == g_pGlobalObject ? "global" : "<unknown>";
      else if (strncmp(name, "qtx_Script", 10) == 0)
        name = strlen(name) >= 11 ? name + 11 : "";
      else if (strncmp(name, "___struct___", 12) == 0)
        name = "struct";
      break;
    }
    case OBJECT_KIND_INSTANCE:
      name = "instance";
      break;
    case OBJECT_KIND_ACCESSOR:
      name = "accessor";
      break;
    case OBJECT_KIND_METHOD:
      name = "function";
      break;
    case OBJECT_KIND_WEAKREF:
      name = "weakref";
      break;
    default:
      return;
  }
  RValue_SetString(result, name);
}

BUILTIN(F_IsInstanceof) {
  RValue_AssignBool(result, false);
  if (argc < 2) return;
  const char* name = ConstructorName(args);
  if (!name || !IsObjectValue(&args[0])) return;
  XevObjectBase* obj = args[0].pObj;
  bool match = false;
  switch (obj->m_kind) {
    case OBJECT_KIND_STRUCT:
    {
      // A cycle of prototypes must not hang the walk.
      int32_t steps = 0;
      for (XevObjectBase* p = obj->m_pPrototype; p && !match && steps < kPrototypeWalkLimit; p = p->m_pPrototype, ++steps)
        match = SameName(p->m_pClassName, name);
      break;
    }
    case OBJECT_KIND_INSTANCE:
      match = SameName(Object_FindName(static_cast<CInstance*>(obj)->i_objectIndex), name);
      break;
    case OBJECT_KIND_ACCESSOR:
      match = SameName("accessor", name);
      break;
    case OBJECT_KIND_METHOD:
      match = SameName("function", name);
      break;
    case OBJECT_KIND_WEAKREF:
      match = SameName("weakref", name);
      break;
    default:
      break;
  }
  RValue_AssignBool(result, match);
}

BUILTIN(F_Bool) {
  if (argc < 1) return;
  RValue_AssignBool(result, RValue_ToBool(&args[0]));
}

BUILTIN(F_Real) {
  if (argc < 1) return;
  double d = RValue_Kind(&args[0]) == VALUE_REAL ? args[0].val : RValue_ToReal(&args[0]);
  RValue_AssignReal(result, d);
}

BUILTIN(F_Int64) {
  if (argc < 1) return;
  RValue_AssignInt64(result, RValue_ToInt64(&args[0]));
}

BUILTIN(F_Ptr) {
  if (argc < 1) return;
  void* p = RValue_ToPtr(&args[0]);
  RValue_Destroy(result);
  result->kind = VALUE_PTR;
  result->flags = 0;
  result->ptr = p;
}

bool Handle_IsValid(uint32_t type, int32_t index) {
  if ((type & kRefGroupMask) == kAssetGroup) return Asset_NameOfKind(static_cast<int32_t>(type & 0xFFFFFF), index) != nullptr;
  if ((type & kRefGroupMask) == kDsGroup) {
    for (int32_t ds = DS_TYPE_MAP; ds <= DS_TYPE_PRIORITY; ++ds) {
      if (DsType_RefType(ds) != type) continue;
      DsMutexScope lock;
      return DsTable_Get(&DsTable(ds), index) != nullptr;
    }
    return false;
  }
  switch (type) {
    case REFTYPE_INSTANCE:
      // Every id handed out so far, whether its instance still lives or not.
      return index == kNoone || (index >= kFirstInstanceId && index <= Room_GetLastInstanceId());
    case kTimeSourceType:
      return TimeSource_Exists(index);
    default:
      return true;
  }
}

BUILTIN(F_HandleParse) {
  if (argc < 1) return;
  const char* text = BuiltinArg_GetString(args, 0);
  if (strncmp(text, "ref ", 4) != 0) return;
  const char* typeStart = text + 4;
  const char* blank = strchr(typeStart, ' ');
  if (!blank) return;
  std::string typeName(typeStart, static_cast<size_t>(blank - typeStart));
  int64_t found = RefType_FindByName(typeName.c_str());
  if (found < 0) return;
  uint32_t type = static_cast<uint32_t>(found);

  const char* valueStart = blank + 1;
  const char* valueEnd = strchr(valueStart, ' ');
  std::string valueText = valueEnd ? std::string(valueStart, static_cast<size_t>(valueEnd - valueStart))
                                   : std::string(valueStart);
  int32_t value = static_cast<int32_t>(strtol(valueText.c_str(), nullptr, 10));
  char first = valueText.empty() ? '\0' : valueText[0];
  bool numberLed = (first >= '0' && first <= '9') || first == '+' || first == '-';
  if (value == 0 && !numberLed && (type & kRefGroupMask) == kAssetGroup)
    value = Asset_FindByNameOfKind(static_cast<int32_t>(type & 0xFFFFFF), valueText.c_str());

  int32_t index = Handle_IsValid(type, value) ? value : (type == REFTYPE_INSTANCE ? kNoone : -1);
  RValue_Destroy(result);
  result->kind = VALUE_REF;
  result->flags = 0;
  result->v64 = static_cast<int64_t>((static_cast<uint64_t>(type) << 32) | static_cast<uint32_t>(index));
}
