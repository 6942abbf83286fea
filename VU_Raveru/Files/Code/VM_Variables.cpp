// Variable instructions: push, pop, popz, dup and the array and static
// sub-operations of break.
#include <cstdio>
#include <unordered_map>

#include "VU_Raveru/Files/Code/Code_Accessor.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Property.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Code/VM_Internal.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"

bool g_fVMTolerateBadReferences = false;

namespace {
void NoteElementRef(RValue* slot, XevObjectBase* thing);
RValue* FollowElementRef(const RValue* v);
}  // namespace

namespace {
constexpr int32_t kNoIndex = INT32_MIN;

struct VarRef {
  int32_t id;
  int32_t scope;
  int32_t index;
  bool write;
  bool grow;
};

// Pops the index and scope a reference asks for.
uint8_t* DecodeRef(uint32_t word, const uint8_t* operand, uint8_t* sp, VarRef* r) {
  r->write = r->grow = false;
  r->index = kNoIndex;
  if (!(word & 0x40000000u)) {
    r->id = -1;
    r->scope = static_cast<int16_t>(word & 0xffff);
    return sp;
  }
  uint32_t ref = VM_Read<uint32_t>(operand);
  r->id = static_cast<int32_t>(ref & 0x07ffffffu);
  r->write = (ref & 0x10000000u) != 0;
  if (!(ref & 0x80000000u) || r->write) {
    if ((ref & 0x80000000u) && r->write) r->grow = true;
    r->index = VM_Read<int32_t>(sp);
    sp += 4;
    if (r->grow) r->write = false;
  }
  if (ref & 0x20000000u) {
    r->scope = static_cast<int16_t>(word & 0xffff);
  } else {
    r->scope = VM_Read<int32_t>(sp);
    sp += 4;
  }
  if (ref & 0x40000000u) r->scope += 100000;
  return sp;
}

// A stack target scope (-9, -10) popped where decoding could not see that
// the target is on the stack is refused: the reference names no instance.
void CheckStackScope(VMContext* ctx, VarRef* r) {
  if ((r->scope != -9 && r->scope != -10) || !(VM_Running(ctx)->m_checks & VM_CHECK_STACK_SCOPE)) return;
  Error_ReportFatal(ctx, "Variable scope %d without its target on the stack", r->scope);
  r->scope = -4;
}

int32_t BuiltinIndex(const char* name) {
  int32_t index = Variable_BuiltIn_Find(name);
  return index;
}
int32_t ArgumentRelative() {
  static int32_t id = -1;
  if (id < 0) id = BuiltinIndex("argument_relative");
  return id;
}
int32_t ArgumentId() {
  static int32_t id = -1;
  if (id < 0) id = BuiltinIndex("argument");
  return id;
}
int32_t Argument0Id() {
  static int32_t id = -1;
  if (id < 0) id = BuiltinIndex("argument0");
  return id;
}

const char* NameOf(int32_t id) {
  const char* name = id >= 100000 ? Variable_GetName(id) : Variable_BuiltIn_GetName(id);
  return name ? name : "";
}

// Id of the variable whose presence in a static struct marks its statics
// initialised; no script can name it.
int32_t StaticMarkerId() {
  static int32_t id = -1;
  if (id < 0) id = Variable_FindOrAdd("@@StaticsInitialised@@");
  return id;
}

// The running code's static struct, made on first use: named after the
// code and kept by the code's script record too.
XevObjectBase* CodeStatic(VMContext* ctx) {
  CCode* code = ctx->m_pCode;
  if (!code) return nullptr;
  if (!code->m_pStatic) {
    XevObjectBase* s = Prototype_Create();
    s->m_pClassName = code->m_pName;
    code->m_pStatic = s;
    for (int32_t i = 0; i < g_ScriptCount; ++i) {
      CScript* script = g_ppScripts[i];
      if (script && script->m_pCode == code && !script->m_pStatic) script->m_pStatic = s;
    }
  }
  return code->m_pStatic;
}

// The member id a key names by its text; -1 when it does not convert.
int32_t KeyMemberId(const RValue* key) {
  RValue text;
  text.flags = 0;
  RValue_InitUndefined(&text);
  int32_t id = -1;
  if ((key->kind & KIND_MASK) == VALUE_STRING)
    id = Variable_FindOrAdd(RValue_GetStringOrEmpty(key));
  else if (RValue_ToJSString(&text, key) == CONVERT_DONE && (text.kind & KIND_MASK) == VALUE_STRING)
    id = Variable_FindOrAdd(RValue_GetStringOrEmpty(&text));
  RValue_Destroy(&text);
  return id;
}

// Text of a key for messages (a static buffer).
const char* KeyText(const RValue* key) {
  static char buffer[128];
  if ((key->kind & KIND_MASK) == VALUE_STRING) return RValue_GetStringOrEmpty(key);
  snprintf(buffer, sizeof buffer, "%g", RValue_ToReal(key));
  return buffer;
}

// The object a target value names: pointer or object as it is, numbers
// and refs by instance id or object index; null (reported) otherwise.
XevObjectBase* TargetObject(const RValue* target) {
  switch (target->kind & KIND_MASK) {
    case VALUE_PTR: case VALUE_OBJECT:
      return target->pObj;
    case VALUE_REAL: case VALUE_INT32: case VALUE_INT64: case VALUE_BOOL: case VALUE_REF: {
      XevObjectBase* obj = RValue_GetInstance(target);
      if (!obj) Error_Report("Unable to find instance for object index %d", RValue_ToInt32(target));
      return obj;
    }
    default: {
      XevObjectBase* obj = RValue_GetInstance(target);
      if (!obj) Error_Report("Unable to get object for index %d\n", RValue_ToInt32(target));
      return obj;
    }
  }
}

RValue* LocalSlot(VMContext* ctx, int32_t id) {
  XevObjectBase* locals = ctx->m_pLocals;
  if (!locals || locals->m_sizeHint == 0) return nullptr;
  return locals->GetVariableForWrite(id);
}

// The argument position of a -15 read or write; -1 when the id names none.
int32_t ArgumentPosition(const VarRef& r, int32_t* index) {
  int32_t argument = ArgumentId(), argument0 = Argument0Id();
  if (argument >= 0 && r.id == argument) {
    int32_t position = r.index == kNoIndex ? 0 : r.index;
    *index = kNoIndex;
    return position;
  }
  if (argument0 >= 0 && r.id >= argument0 && r.id <= argument0 + 15) {
    *index = r.index;
    return r.id - argument0;
  }
  return -1;
}

// The argument holder of the Arguments object of the call levels out
// (slot 1 of the object in slot 0 of that call's locals); null after the
// fatal report when there is none.
RValue* OuterArguments(VMContext* ctx, int32_t levels, int32_t position) {
  XevObjectBase* locals = ctx->m_pLocals;
  for (int32_t i = 0; i < levels && locals; ++i) locals = locals->m_pPoolPrev;
  RValue* arguments = locals ? locals->FindOwnVariable(0) : nullptr;
  RValue* array = arguments && (arguments->kind & KIND_MASK) == VALUE_OBJECT && arguments->pObj
                      ? arguments->pObj->FindOwnVariable(1)
                      : nullptr;
  uint32_t kind = array ? array->kind & KIND_MASK : VALUE_UNSET;
  if ((kind == VALUE_OBJECT && array->pObj) || kind == VALUE_ARRAY) return array;
  Error_ReportFatal(ctx, "Unable to find any instance for argument scope '%d / %d'", levels, position);
  return nullptr;
}

bool ReadVariable(VMContext* ctx, const VarRef& r, RValue* target, RValue* out) {
  XevObjectBase* self = ctx->m_pSelf;
  switch (r.scope) {
    case -1:
      return self && self->GetVariableValue(r.id, r.index, out, r.write, r.grow);
    case -2:
      return ctx->m_pOther && ctx->m_pOther->GetVariableValue(r.id, r.index, out, r.write, r.grow);
    case -4:
      g_fVariableNoInstance = true;
      return false;
    case -5:
      return Variable_GetGlobal(r.id, r.index, out, r.write, r.grow);
    case -6:
      if (Variable_IsGlobal(r.id)) return Variable_GetGlobal(r.id, r.index, out, r.write, r.grow);
      if (r.id < ArgumentRelative() || r.id > 9999)
        return self && self->GetVariableValue(r.id, r.index, out, r.write, r.grow);
      return Variable_BuiltIn_Get(VM_Instance(self), r.id, r.index, out);
    case -7: {
      RValue* slot = LocalSlot(ctx, r.id);
      if (!slot) return false;
      if (r.write && (slot->kind & KIND_MASK) != VALUE_ARRAY) {
        RValue_Destroy(slot);
        slot->flags = 0;
        RValue_InitUndefined(slot);
        RValue_ArrayElementForWrite(slot, 0);
      }
      g_pArrayCreationContainer = ctx->m_pLocals;
      bool ok = RValue_ArrayGet(out, slot, ctx->m_pLocals, r.index, r.write, r.grow);
      g_pArrayCreationContainer = nullptr;
      return ok;
    }
    case -8:
      if (r.id >= 100000 && ctx->m_pLocals && ctx->m_pLocals->m_sizeHint != 0) {
        RValue* slot = ctx->m_pLocals->FindOwnVariable(r.id);
        if (slot && (slot->kind & KIND_MASK) != VALUE_UNSET &&
            RValue_ArrayGet(out, slot, ctx->m_pLocals, r.index, r.write, r.grow))
          return true;
      }
      return self && self->GetVariableValue(r.id, r.index, out, r.write, r.grow);
    case -9: {
      bool ok = false;
      switch (target->kind & KIND_MASK) {
        case VALUE_STRING:
          Error_Report("Unable to use string \"%s\" as struct", RValue_GetStringOrEmpty(target));
          break;
        case VALUE_UNDEFINED:
        case VALUE_UNSET:
          if (g_fVMTolerateBadReferences) {
            RValue_InitUndefined(out);
            ok = true;
            break;
          }
          char text[512];
          snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.",
                   Variable_GetOwnerName(ctx->m_pSelf, ctx->m_pOther, r.scope, r.id), NameOf(r.id), r.id, r.index);
          if ((target->kind & KIND_MASK) == VALUE_UNSET) {
            RValue_InitUndefined(out);
            Error_ThrowReferenceError(text);
            return true;
          }
          Error_Report("%s", text);
          RValue_InitUndefined(out);
          ok = true;
          break;
        default: {
          XevObjectBase* obj = TargetObject(target);
          if (obj) ok = obj->GetVariableValue(r.id, r.index, out, r.write, r.grow);
          break;
        }
      }
      RValue_Clear(target);
      return ok;
    }
    case -10: {
      RValue* key = target;
      RValue* container = target + 1;
      bool ok = true;
      uint32_t kind = container->kind & KIND_MASK;
      if (kind == VALUE_ARRAY) {
        ok = RValue_ArrayGet(out, container, self, RValue_ToInt32(key), r.write, r.grow);
      } else if (kind == VALUE_UNDEFINED || kind == VALUE_UNSET) {
        RValue_InitUndefined(out);
        if (!g_fVMTolerateBadReferences) {
          char text[512];
          snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.",
                   Variable_GetOwnerName(ctx->m_pSelf, ctx->m_pOther, r.scope, r.id), KeyText(key), r.id, r.index);
          if (kind == VALUE_UNSET) {
            RValue_Clear(key);
            RValue_Clear(container);
            Error_ThrowReferenceError(text);
            return true;
          }
          Error_Report("%s", text);
        }
      } else {
        XevObjectBase* obj = TargetObject(container);
        if (obj && obj->m_pClassName && strcmp(obj->m_pClassName, "Array") == 0) {
          RValue holder;
          holder.flags = 0;
          RValue_InitObject(&holder, obj);
          if (!Object_ReadMember(&holder, key, out)) RValue_InitUndefined(out);
        } else if (obj) {
          int32_t id = KeyMemberId(key);
          if (id >= 0) Object_Get(obj, out, id);
        }
        if ((out->kind & KIND_MASK) == VALUE_UNSET) RValue_InitUndefined(out);
      }
      RValue_Clear(key);
      RValue_Clear(container);
      return ok;
    }
    case -16: {
      XevObjectBase* statics = CodeStatic(ctx);
      return statics && statics->GetVariableValue(r.id, r.index, out, r.write, r.grow);
    }
    case -13: {
      int32_t position = r.id & 0xff;
      int32_t levels = (r.id >> 8) & 0xff;
      if (levels == 0) {
        if (position >= ctx->m_argCount) {
          RValue_InitUndefined(out);
          return true;
        }
        RValue_CopyConstruct(out, reinterpret_cast<RValue*>(ctx->m_pArgs) + position);
        return true;
      }
      RValue* array = OuterArguments(ctx, levels, position);
      if (!array) return true;
      // The Arguments object keeps its arguments in a plain object, one
      // slot per position.
      RValue* element = (array->kind & KIND_MASK) == VALUE_OBJECT ? array->pObj->FindOwnVariable(position)
                                                                   : RValue_ArrayElementOrNull(array, position);
      if (element && (element->kind & KIND_MASK) != VALUE_UNSET)
        RValue_CopyConstruct(out, element);
      else
        RValue_InitUndefined(out);
      return true;
    }
    case -14:
      return true;
    case -15: {
      int32_t index;
      int32_t position = ArgumentPosition(r, &index);
      if (position < 0) return false;
      if (position >= ctx->m_argCount) {
        RValue_InitUndefined(out);
        return true;
      }
      return RValue_ArrayGet(out, reinterpret_cast<RValue*>(ctx->m_pArgs) + position, self, index, r.write, r.grow);
    }
    default:
      return Variable_GetById(r.scope, r.id, r.index, out, r.write, r.grow);
  }
}

bool WriteVariable(VMContext* ctx, const VarRef& r, RValue* target, const RValue* value) {
  XevObjectBase* self = ctx->m_pSelf;
  switch (r.scope) {
    case -1:
      return self && self->SetVariable(r.id, r.index, value);
    case -2:
      return ctx->m_pOther && ctx->m_pOther->SetVariable(r.id, r.index, value);
    case -8:
      if (Variable_IsGlobal(r.id)) {
        Variable_SetGlobal(r.id, r.index, value);
        return true;
      }
      return self && self->SetVariable(r.id, r.index, value);
    case -5:
      Variable_SetGlobal(r.id, r.index, value);
      return true;
    case -6:
      if (Variable_IsGlobal(r.id)) {
        Variable_SetGlobal(r.id, r.index, value);
        return true;
      }
      if (r.id < ArgumentRelative() || r.id > 9999) return self && self->SetVariable(r.id, r.index, value);
      if (!Variable_BuiltIn_Set(VM_Instance(self), r.id, r.index, value)) {
        Error_Report("unable to set built in variable %s\n", NameOf(r.id));
        return false;
      }
      return true;
    case -7: {
      RValue* slot = LocalSlot(ctx, r.id);
      if (slot) RValue_ArraySet(slot, value, ctx->m_pLocals, r.index);
      return true;
    }
    case -9: {
      bool ok = true;
      switch (target->kind & KIND_MASK) {
        case VALUE_PTR:
        case VALUE_OBJECT:
          if (target->pObj) ok = target->pObj->SetVariable(r.id, r.index, value);
          break;
        case VALUE_REAL: case VALUE_INT32: case VALUE_INT64: case VALUE_BOOL: case VALUE_REF:
          ok = Variable_SetValueChecked(target, r.id, r.index, value);
          break;
        default:
          if (!g_fVMTolerateBadReferences)
            Error_Report("Variable %s.%s(%d, %d) cannot be resolved.",
                         Variable_GetOwnerName(ctx->m_pSelf, ctx->m_pOther, r.scope, r.id), NameOf(r.id), r.id,
                         r.index);
          break;
      }
      RValue_Clear(target);
      return ok;
    }
    case -10: {
      RValue* key = target;
      RValue* container = target + 1;
      uint32_t kind = container->kind & KIND_MASK;
      if (kind == VALUE_ARRAY) {
        RValue_ArraySet(container, value, self, RValue_ToInt32(key));
      } else if (kind == VALUE_OBJECT && container->pObj) {
        XevObjectBase* obj = container->pObj;
        int32_t id = KeyMemberId(key);
        if (id < 0) {
          Error_Report("could not convert array-style access key to a string");
        } else {
          RValue* member = obj->FindOwnVariable(id);
          if (member && (member->kind & KIND_MASK) == VALUE_ACCESSOR)
            Accessor_CallSetter(obj, value, member);
          else
            Object_Put(obj, value, id, false);
        }
      } else if (!g_fVMTolerateBadReferences) {
        Error_Report("Variable %s[%s](%d, %d) cannot be resolved.",
                     Variable_GetOwnerName(ctx->m_pSelf, ctx->m_pOther, r.scope, r.id), KeyText(key), r.id, r.index);
      }
      RValue_Clear(key);
      RValue_Clear(container);
      return true;
    }
    case -16: {
      XevObjectBase* statics = CodeStatic(ctx);
      if (!statics) return false;
      RValue* own = statics->FindOwnVariable(r.id);
      if (own) {
        RValue_ArraySet(own, value, statics, r.index);
        return true;
      }
      return statics->SetVariable(r.id, r.index, value);
    }
    case -13: {
      int32_t position = r.id & 0xff;
      int32_t levels = (r.id >> 8) & 0xff;
      if (levels == 0) {
        if (position >= ctx->m_argCount) return false;
        RValue_Assign(reinterpret_cast<RValue*>(ctx->m_pArgs) + position, value);
        return true;
      }
      RValue* array = OuterArguments(ctx, levels, position);
      if (!array) return true;
      if ((array->kind & KIND_MASK) == VALUE_OBJECT) return array->pObj->SetVariable(position, r.index, value);
      RValue_ArraySet(array, value, self, position);
      return true;
    }
    case -15: {
      int32_t index;
      int32_t position = ArgumentPosition(r, &index);
      if (position < 0 || position >= ctx->m_argCount) return false;
      RValue_ArraySet(reinterpret_cast<RValue*>(ctx->m_pArgs) + position, value, self, index);
      return true;
    }
    default:
      if (r.scope >= 0) {
        RValue id;
        id.flags = 0;
        RValue_InitReal(&id, r.scope);
        return Variable_SetValueChecked(&id, r.id, r.index, value);
      }
      Error_ReportFatal(ctx, "Pop :: Execution Error - Variable references invalid object (%d).%s", r.scope,
                        NameOf(r.id));
      return true;
  }
}

const char* StringTableText(uint32_t index) {
  if (index >= g_GameData.m_stringCount || !g_GameData.m_pStrings) return nullptr;
  uint32_t offset = VM_Read<uint32_t>(g_GameData.m_pStrings + 4 * static_cast<size_t>(index));
  const uint8_t* file = g_GameCode.m_pFileStart ? g_GameCode.m_pFileStart : g_GameData.m_pData;
  if (offset == 0 || !file) return nullptr;
  return reinterpret_cast<const char*>(file + offset + 4);
}

// Element references the interpreter made (pushac, write-mode reads) with
// the array whose storage holds the element. A pointer value is followed
// only when it is one of them and still lies inside that storage.
struct ElementRef {
  RValue* m_pSlot;
  XevObjectBase* m_pThing;
};
constexpr int32_t kElementRefs = 64;
ElementRef s_elementRefs[kElementRefs];
int32_t s_nextElementRef = 0;
XevObjectBase* s_pArrayRefA = nullptr;
XevObjectBase* s_pArrayRefB = nullptr;

void NoteElementRef(RValue* slot, XevObjectBase* thing) {
  s_elementRefs[s_nextElementRef] = {slot, thing};
  s_nextElementRef = (s_nextElementRef + 1) % kElementRefs;
}

RValue* FollowElementRef(const RValue* v) {
  RValue* slot = static_cast<RValue*>(v->ptr);
  if (!slot) return nullptr;
  for (const ElementRef& e : s_elementRefs) {
    if (e.m_pSlot != slot || !e.m_pThing || e.m_pThing->m_kind != OBJECT_KIND_ARRAY) continue;
    const RefArray* a = static_cast<GCArrayThing*>(e.m_pThing)->m_pArray;
    if (a && a->m_pItems && slot >= a->m_pItems && slot < a->m_pItems + a->m_length) return slot;
  }
  return nullptr;
}

RefString* NewStringRecord(const char* text) {
  RValue v;
  v.flags = 0;
  RValue_InitUndefined(&v);
  RValue_SetString(&v, text);
  return v.pStr;
}
}  // namespace

uint8_t* DoPush(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  switch ((word >> 16) & 15) {
    case 0: case 3:
      sp -= 8;
      memcpy(sp, operand, 8);
      return sp;
    case 1: case 2: case 4:
      sp -= 4;
      memcpy(sp, operand, 4);
      return sp;
    case 15:
      sp -= 4;
      VM_Write<int32_t>(sp, static_cast<int16_t>(word & 0xffff));
      return sp;
    case 6: case 7: {
      const char* text = StringTableText(VM_Read<uint32_t>(operand));
      sp -= 8;
      VM_Write<RefString*>(sp, text ? NewStringRecord(text) : nullptr);
      return sp;
    }
    case 5:
      break;
    default:
      return sp;
  }
  // A plain read of a local that holds a value: copied straight out.
  if ((word & 0x4000ffffu) == 0x4000fff9u) {
    uint32_t ref = VM_Read<uint32_t>(operand);
    XevObjectBase* locals = ctx->m_pLocals;
    if ((ref & 0xf0000000u) == 0xa0000000u && locals && locals->m_sizeHint != 0) {
      RValue* slot = locals->FindOwnVariable(static_cast<int32_t>(ref & 0x07ffffffu));
      if (slot && (slot->kind & KIND_MASK) != VALUE_UNSET && !RValue_IsPropertyObject(slot)) {
        sp -= 16;
        RValue_CopyConstruct(reinterpret_cast<RValue*>(sp), slot);
        return sp;
      }
    }
  }
  VarRef r;
  sp = DecodeRef(word, operand, sp, &r);
  CheckStackScope(ctx, &r);
  RValue target[2];
  if (r.scope == -9) {
    memcpy(&target[0], sp, 16);
    sp += 16;
  } else if (r.scope == -10) {
    memcpy(target, sp, 32);  // the key on top, the container below it
    sp += 32;
  }
  sp -= 16;
  RValue* out = reinterpret_cast<RValue*>(sp);
  out->flags = 0;
  RValue_InitUnset(out);
  g_fVariableNoInstance = false;
  g_ArrayIndexError.m_fOccurred = false;
  g_pLastElementContainer = nullptr;
  GC_PushRoot(nullptr);
  bool ok = ReadVariable(ctx, r, &target[0], out);
  GC_PopRoots(1);
  if ((out->kind & KIND_MASK) == VALUE_PTR && out->flags == RVFLAG_ELEMENT_REF && g_pLastElementContainer)
    NoteElementRef(static_cast<RValue*>(out->ptr), g_pLastElementContainer);
  if ((out->kind & KIND_MASK) == VALUE_UNSET && (ok || r.scope == -14)) {
    Error_ReportFatal(ctx, "Variable %s.%s(%d, %d) not set before reading it.",
                      Variable_GetOwnerName(ctx->m_pSelf, ctx->m_pOther, r.scope, r.id), NameOf(r.id), r.id,
                      r.index);
    RValue_InitUndefined(out);
  } else if (!ok) {
    if (g_ArrayIndexError.m_fOccurred)
      Error_ReportFatal(ctx, "Push :: Execution Error - Variable Index [%d] out of range [%d] - %d.%s(%d,%d)",
                        g_ArrayIndexError.m_index, g_ArrayIndexError.m_length, r.scope, NameOf(r.id), r.id, r.index);
    else if (g_fVariableNoInstance)
      Error_ReportFatal(ctx, "Unable to find any instance for object index '%d' name '%s'", r.scope,
                        Variable_GetOwnerName(ctx->m_pSelf, ctx->m_pOther, r.scope, r.id));
    else
      Error_ReportFatal(ctx, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", r.scope, NameOf(r.id), r.id,
                        r.index);
    if ((out->kind & KIND_MASK) == VALUE_UNSET) RValue_InitUndefined(out);
  }
  return sp;
}

namespace {
uint8_t* PushOwnSlot(XevObjectBase* obj, uint8_t* sp, const uint8_t* operand, VMContext* ctx, bool local) {
  int32_t id = static_cast<int32_t>(VM_Read<uint32_t>(operand) & 0x07ffffffu);
  RValue* slot = obj && obj->m_sizeHint != 0 ? obj->FindOwnVariable(id) : nullptr;
  sp -= 16;
  RValue* out = reinterpret_cast<RValue*>(sp);
  if (!slot || (slot->kind & KIND_MASK) == VALUE_UNSET) {
    if (local)
      Error_ReportFatal(ctx, "local variable %s(%d) not set before reading it.", NameOf(id), id);
    else
      Error_ReportFatal(ctx, "global variable name '%s' index (%d) not set before reading it.", NameOf(id), id);
    out->flags = 0;
    RValue_InitUndefined(out);
    return sp;
  }
  RValue_CopyConstruct(out, slot);
  return sp;
}
}  // namespace

uint8_t* DoPushLocal(uint32_t, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  return PushOwnSlot(ctx->m_pLocals, sp, operand, ctx, true);
}
uint8_t* DoPushGlobal(uint32_t, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  return PushOwnSlot(g_pGlobalObject, sp, operand, ctx, false);
}

uint8_t* DoPushBuiltin(uint32_t, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  int32_t id = static_cast<int32_t>(VM_Read<uint32_t>(operand) & 0x07ffffffu);
  sp -= 16;
  RValue* out = reinterpret_cast<RValue*>(sp);
  out->flags = 0;
  RValue_InitUndefined(out);
  if (id >= g_BuiltInVariableCount) {
    Error_ReportFatal(ctx, "DoPushBuiltin :: variable index is out of range %d max is %d", id, g_BuiltInVariableCount);
    return sp;
  }
  XevObjectBase* self = ctx->m_pSelf && ctx->m_pSelf->m_kind == OBJECT_KIND_INSTANCE ? ctx->m_pSelf : nullptr;
  Variable_BuiltIn_Get(VM_Instance(self), id, kNoIndex, out);
  return sp;
}

uint8_t* DoPushImmediate(uint32_t word, uint8_t* sp, const uint8_t*, VMContext*) {
  sp -= 4;
  VM_Write<int32_t>(sp, static_cast<int16_t>(word & 0xffff));
  return sp;
}

namespace {
// Pops a value of a type into a 16-byte value (references move).
uint8_t* PopValue(uint32_t type, bool keepInt64, uint8_t* sp, RValue* value, VMContext* ctx, bool* ok) {
  value->flags = 0;
  *ok = true;
  switch (type) {
    case 0: RValue_InitReal(value, VM_Read<double>(sp)); return sp + 8;
    case 2: RValue_InitReal(value, VM_Read<int32_t>(sp)); return sp + 4;
    case 3:
      if (keepInt64)
        RValue_InitInt64(value, VM_Read<int64_t>(sp));
      else
        RValue_InitReal(value, static_cast<double>(VM_Read<int64_t>(sp)));
      return sp + 8;
    case 4: RValue_InitBool(value, VM_Read<int32_t>(sp) != 0); return sp + 4;
    case 5: memcpy(value, sp, 16); return sp + 16;
    case 6:
      value->kind = VALUE_STRING;
      value->pStr = VM_Read<RefString*>(sp);
      return sp + 8;
    default:
      Error_ReportFatal(ctx, "Pop :: Execution Engine");
      *ok = false;
      return sp;
  }
}

void ReportFailedStore(VMContext* ctx, const VarRef& r) {
  if (g_ArrayIndexError.m_fOccurred)
    Error_ReportFatal(ctx, "Pop :: Execution Error - Variable Index [%d] out of range [%d] - %d.%s(%d,%d)",
                      g_ArrayIndexError.m_index, g_ArrayIndexError.m_length, r.scope, NameOf(r.id), r.id, r.index);
  else if (g_ManagedObjectWriteLock == 0)
    Error_ReportFatal(ctx, "Pop :: Execution Error - Variable set failed %s - read only variable?", NameOf(r.id));
  else
    Error_ReportFatal(ctx, "Pop :: Execution Error - Variable set failed %s. %s", NameOf(r.id),
                      g_pManagedObjectError ? g_pManagedObjectError : "No error");
}
}  // namespace

uint8_t* DoPop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  uint32_t t1 = (word >> 16) & 15, t2 = (word >> 20) & 15;
  if (t1 == 15) {
    int32_t s = VM_ItemSize(t2);
    int32_t k = 4 * static_cast<int8_t>(word & 0xff);
    int32_t m = 4 * static_cast<int8_t>((word >> 8) & 0xff);
    uint8_t saved[16];
    memcpy(saved, sp, static_cast<size_t>(s));
    for (int32_t i = 0; i < k; ++i) sp[i] = sp[s + i];
    memcpy(sp + k, saved, static_cast<size_t>(s));
    return sp + m;
  }
  if (t1 != 2 && t1 != 5) {
    Error_ReportFatal(ctx, "Pop :: Execution Error - Instruction malformed");
    return sp;
  }
  RValue value;
  bool ok = true;
  bool haveValue = false;
  if (t1 == 2) {
    sp = PopValue(t2, false, sp, &value, ctx, &ok);
    if (!ok) return sp;
    haveValue = true;
  }
  VarRef r;
  sp = DecodeRef(word, operand, sp, &r);
  CheckStackScope(ctx, &r);
  // A write-mode reference clears bit 1 of the value's flags.
  if (haveValue && (word & 0x40000000u) && (VM_Read<uint32_t>(operand) & 0x10000000u)) value.flags &= ~2u;
  RValue target[2];
  target[0].flags = target[1].flags = 0;
  RValue_InitUndefined(&target[0]);
  RValue_InitUndefined(&target[1]);
  if (r.scope == -9) {
    memcpy(&target[0], sp, 16);
    sp += 16;
  } else if (r.scope == -10) {
    memcpy(target, sp, 32);
    sp += 32;
  }
  if (!haveValue) {
    if (t2 == 9) {
      value.flags = 0;
      RValue_InitUnset(&value);
    } else if (t2 == 8) {
      // Delete mode: a bool value is left in place of the store.
      RValue* targetValue = r.scope == -10 ? &target[1] : &target[0];
      if ((r.scope == -9 || r.scope == -10) && (targetValue->kind & KIND_MASK) == VALUE_UNSET) {
        RValue_Clear(&target[0]);
        RValue_Clear(&target[1]);
        // The bool stands in its place when the error is not taken.
        sp -= 16;
        RValue* out = reinterpret_cast<RValue*>(sp);
        out->flags = 0;
        RValue_InitBool(out, false);
        Error_ThrowReferenceError("Cannot find variable to delete");
        return sp;
      }
      bool result = false;
      if (r.scope == -7) {
        RValue* slot = LocalSlot(ctx, r.id);
        result = slot && (slot->kind & KIND_MASK) == VALUE_UNDEFINED;
      } else if (r.scope == -10 && (target[1].kind & KIND_MASK) == VALUE_OBJECT && target[1].pObj) {
        XevObjectBase* obj = target[1].pObj;
        int32_t id = KeyMemberId(&target[0]);
        if (id < 0) {
          Error_Report("could not convert array-style access key to a string");
        } else {
          RValue deleted;
          deleted.flags = 0;
          RValue_InitBool(&deleted, false);
          if (obj->m_deleteProperty)
            obj->m_deleteProperty(obj, &deleted, id);
          else
            Object_Delete(obj, &deleted, id);
          result = RValue_ToReal(&deleted) != 0;
          RValue_Destroy(&deleted);
        }
      }
      sp -= 16;
      RValue* out = reinterpret_cast<RValue*>(sp);
      out->flags = 0;
      RValue_InitBool(out, result);
      RValue_Clear(&target[0]);
      RValue_Clear(&target[1]);
      return sp;
    } else {
      sp = PopValue(t2, true, sp, &value, ctx, &ok);
      if (!ok) return sp;
    }
  }
  g_ArrayIndexError.m_fOccurred = false;
  GC_PushRoot(nullptr);
  bool stored = WriteVariable(ctx, r, target, &value);
  GC_PopRoots(1);
  if (!stored) ReportFailedStore(ctx, r);
  RValue_Clear(&value);
  return sp;
}

uint8_t* DoPopLocalFast(uint32_t, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  uint32_t ref = VM_Read<uint32_t>(operand);
  int32_t index = kNoIndex;
  if (!(ref & 0x80000000u)) {
    index = VM_Read<int32_t>(sp);
    sp += 4;
  }
  if (!(ref & 0x20000000u)) sp += 4;
  RValue* value = reinterpret_cast<RValue*>(sp);
  XevObjectBase* locals = ctx->m_pLocals;
  if (locals && locals->m_sizeHint != 0) {
    RValue* slot = locals->GetVariableForWrite(static_cast<int32_t>(ref & 0x07ffffffu));
    if (index == kNoIndex && !RValue_IsManaged(slot) && (slot->kind & KIND_MASK) != VALUE_PTR) {
      // The value moves into a slot holding nothing to release.
      memcpy(slot, value, 16);
      slot->flags = 0;
      return sp + 16;
    }
    GC_PushRoot(locals);
    RValue_ArraySet(slot, value, locals, index);
    GC_PopRoots(1);
  }
  RValue_Clear(value);
  return sp + 16;
}

namespace {
// The owner token of setowner stands as an object of its own (the token is
// the current self, which other code reads as an object); tokens past the
// first few thousand share one.
XevObjectBase* OwnerToken(int32_t token) {
  static std::unordered_map<int32_t, XevObjectBase*> tokens;
  static XevObjectBase* shared = nullptr;
  auto it = tokens.find(token);
  if (it != tokens.end()) return it->second;
  if (tokens.size() >= 4096) {
    if (!shared) shared = new XevObjectBase(0, VALUE_UNSET);
    return shared;
  }
  XevObjectBase* made = new XevObjectBase(0, VALUE_UNSET);
  tokens.emplace(token, made);
  return made;
}

uint8_t* DoBreak(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  int32_t sub = static_cast<int16_t>(word & 0xffff);
  switch (sub) {
    case -1: {
      int32_t index = VM_Read<int32_t>(sp);
      if (index < 0)
        Error_ReportFatal(ctx, "Array index must be positive");
      else if (index >= 32000)
        Error_ReportFatal(ctx, "Array index must be < %d", 32000);
      return sp;
    }
    case -5:
      g_pCurrentSelf = OwnerToken(VM_Read<int32_t>(sp));
      return sp + 4;
    case -4: {  // pushac
      int32_t index = VM_Read<int32_t>(sp);
      sp += 4;
      RValue* below = reinterpret_cast<RValue*>(sp);
      RValue* array = below;
      if ((array->kind & KIND_MASK) == VALUE_PTR) array = FollowElementRef(below);
      if (!array || (array->kind & KIND_MASK) != VALUE_ARRAY || !array->pArr) {
        Error_Report("variable is not an array");
        return sp;
      }
      RefArray* outer = array->pArr;
      if (!outer->m_pOwner) outer->m_pOwner = g_pCurrentSelf;
      if (index < 0) {
        Error_Report("Variable Index [%d] out of range [%d]", index, outer->m_length);
        return sp;
      }
      RValue* element = RValue_ArrayElementForWrite(array, index);
      if (!element) return sp;
      GCArrayThing* thing = array->pArr->m_pThing;
      if ((element->kind & KIND_MASK) != VALUE_ARRAY) {
        RValue_Destroy(element);
        element->flags = 0;
        RValue_InitUndefined(element);
        RValue_MakeArray(element, 0);
        if (element->pArr) GC_WriteBarrier(thing, element->pArr->m_pThing);
      }
      if (array == below) RValue_Destroy(below);  // the array lives on in its variable
      below->flags = 0;
      below->kind = VALUE_PTR;
      below->ptr = element;
      s_pArrayRefA = thing;
      NoteElementRef(element, thing);
      return sp;
    }
    case -3: {  // popaf
      int32_t index = VM_Read<int32_t>(sp);
      RValue* pointer = reinterpret_cast<RValue*>(sp + 4);
      RValue* value = pointer + 1;
      RValue* slot = (pointer->kind & KIND_MASK) == VALUE_PTR ? FollowElementRef(pointer) : nullptr;
      if (!slot) {
        Error_Report("Array setup incorrect");
      } else {
        g_ArrayIndexError.m_fOccurred = false;
        GC_PushRoot(s_pArrayRefA);
        RValue_ArraySet(slot, value, ctx->m_pSelf, index);
        GC_PopRoots(1);
        if (g_ArrayIndexError.m_fOccurred)
          Error_Report("Variable Index [%d] out of range [%d]", index, g_ArrayIndexError.m_length);
      }
      s_pArrayRefA = nullptr;
      RValue_Clear(value);
      return sp + 36;
    }
    case -6: {  // isstaticok
      XevObjectBase* statics = CodeStatic(ctx);
      bool ok = statics && statics->FindOwnVariable(StaticMarkerId()) != nullptr;
      sp -= 4;
      VM_Write<int32_t>(sp, ok ? 1 : 0);
      return sp;
    }
    case -7: {  // setstatic
      XevObjectBase* statics = CodeStatic(ctx);
      if (statics) {
        RValue one;
        one.flags = 0;
        RValue_InitReal(&one, 1.0);
        statics->SetVariable(StaticMarkerId(), kNoIndex, &one);
      }
      return sp;
    }
    case -8:
      s_pArrayRefB = s_pArrayRefA;
      return sp;
    case -9:
      s_pArrayRefA = s_pArrayRefB;
      s_pArrayRefB = nullptr;
      return sp;
    case -10: {
      const RValue* v = reinterpret_cast<const RValue*>(sp);
      uint32_t kind = v->kind & KIND_MASK;
      bool nullish = kind == VALUE_UNDEFINED || (kind == VALUE_PTR && v->ptr == nullptr);
      sp -= 4;
      VM_Write<int32_t>(sp, nullish ? 1 : 0);
      return sp;
    }
    case -11: {
      uint32_t d = VM_Read<uint32_t>(operand);
      uint32_t t = d >> 24;
      uint64_t refType = t == 14 ? 0x4000001u : t == 15 ? 0x4000004u : 0x1000000u + t;
      sp -= 16;
      RValue* v = reinterpret_cast<RValue*>(sp);
      v->flags = 0;
      v->kind = VALUE_REF;
      v->v64 = static_cast<int64_t>((refType << 32) | (d & 0xffffffu));
      return sp;
    }
    case -2: {
      int32_t index = VM_Read<int32_t>(sp);
      sp += 4;
      RValue* source = reinterpret_cast<RValue*>(sp);
      RValue out;
      out.flags = 0;
      RValue_InitUndefined(&out);
      g_ArrayIndexError.m_fOccurred = false;
      if (!RValue_ArrayGet(&out, source, ctx->m_pSelf, index, false, false) && g_ArrayIndexError.m_fOccurred)
        Error_Report("Variable Index [%d] out of range [%d]", index, g_ArrayIndexError.m_length);
      RValue_Destroy(source);
      memcpy(source, &out, 16);
      return sp;
    }
    default:
      Error_ReportFatal(ctx, "Unhandled break instruction %08x", word);
      return sp;
  }
}
}  // namespace

uint8_t* DoPopNull(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  if (word >= 0xFF000000u) return DoBreak(word, sp, operand, ctx);
  switch ((word >> 16) & 15) {
    case 5: {
      RValue* v = reinterpret_cast<RValue*>(sp);
      if ((v->kind & KIND_MASK) == VALUE_UNSET) {
        Error_ThrowReferenceError("DoPopNull : Could not find variable");
        return sp + 16;
      }
      RValue_Destroy(v);
      return sp + 16;
    }
    case 6: {
      RefString* s = VM_Read<RefString*>(sp);
      if (s) RefString_Release(s);
      return sp + 8;
    }
    case 0: case 3: return sp + 8;
    case 1: case 2: case 4: return sp + 4;
    default: return sp;
  }
}

uint8_t* DoDup(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  uint32_t type = (word >> 16) & 0xff;
  uint32_t immediate = word & 0xffff;
  if (!(immediate & 0x8000u)) {
    int32_t k = static_cast<int32_t>(immediate & 0x7fff) + 1;
    int32_t unit;
    switch (type) {
      case 0: case 3: case 6: unit = 8; break;
      case 1: case 2: case 4: unit = 4; break;
      case 5: unit = 16; break;
      default: return sp;
    }
    int32_t bytes = unit * k;
    sp = VM_EnsureRoom(sp, ctx, bytes);
    memcpy(sp - bytes, sp, static_cast<size_t>(bytes));
    sp -= bytes;
    if (type != 5 && type != 6 && (VM_Running(ctx)->m_checks & VM_CHECK_DUP_MANAGED))
      VM_AddRefCopiedItems(ctx, sp, bytes);
    if (type == 5) {
      for (int32_t i = 0; i < k; ++i) {
        RValue* v = reinterpret_cast<RValue*>(sp) + i;
        RValue_CopyConstruct(v, v);
      }
    } else if (type == 6) {
      for (int32_t i = 0; i < k; ++i) {
        RefString* s = VM_Read<RefString*>(sp + 8 * i);
        VM_Write<RefString*>(sp + 8 * i, s ? NewStringRecord(s->m_pText ? s->m_pText : "") : nullptr);
      }
    }
    return sp;
  }
  int32_t a = static_cast<int32_t>(immediate & 0x7ff);
  int32_t b = static_cast<int32_t>((immediate >> 11) & 0xf);
  int32_t unit;
  switch (type) {
    case 2: unit = 4; break;
    case 5: unit = 16; break;
    case 0: case 1: case 3: case 4: case 6:
      Error_Report("Argument type %d currently unhandled by DoDup swap mode", static_cast<int>(type));
      return sp;
    default: return sp;
  }
  size_t top = static_cast<size_t>(a * unit), next = static_cast<size_t>(b * unit);
  uint8_t local[256];
  uint8_t* saved = top <= sizeof local ? local : static_cast<uint8_t*>(MemoryManager::Alloc(top, "VU_Raveru\\Files\\Code\\VM_Exec", __LINE__, false));
  memcpy(saved, sp, top);
  memmove(sp, sp + top, next);
  memcpy(sp + next, saved, top);
  if (saved != local) MemoryManager::Free(saved);
  return sp;
}

int32_t VM_ArrayRegisterObjects(XevObjectBase** out, int32_t capacity) {
  int32_t n = 0;
  if (n < capacity) out[n++] = s_pArrayRefA;
  if (n < capacity) out[n++] = s_pArrayRefB;
  for (const ElementRef& e : s_elementRefs)
    if (n < capacity) out[n++] = e.m_pThing;
  return n;
}

void VM_ForgetArrayRegisters() {
  s_pArrayRefA = s_pArrayRefB = nullptr;
  for (ElementRef& e : s_elementRefs) e = {nullptr, nullptr};
  s_nextElementRef = 0;
}
