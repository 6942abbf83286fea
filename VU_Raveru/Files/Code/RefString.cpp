#include "VU_Raveru/Files/Code/RefString.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
const char kEmptyText[] = "";
// The longest text a repeat builds; longer ones are refused.
constexpr uint64_t kMaxRepeatedLength = 1u << 28;
const char* const kStringTag = "VU_Raveru\\Files\\Code\\VM_Exec";
const int kStringLine = 14216;
const char* const kMainTag = "VU_Raveru\\Files\\Code\\Code_Main";

RefString* NewRecord(const char* text, int32_t size, int32_t count) {
  RefString* s = new RefString;
  s->m_pText = text;
  s->m_refCount = count;
  s->m_size = size;
  return s;
}

char* CopyText(const char* text, size_t length) {
  char* copy = static_cast<char*>(MemoryManager::Alloc(length + 1, kStringTag, kStringLine, false));
  memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

RefString* NewDynamicRecord(const char* text, size_t length) {
  if (!text) return NewRecord(nullptr, 0, 1);
  return NewRecord(CopyText(text, length), static_cast<int32_t>(length), 1);
}
}  // namespace

const char* String_Empty() { return kEmptyText; }

char* String_Duplicate(const char* text) {
  if (!text) return nullptr;
  return CopyText(text, strlen(text));
}

RefString* RValue_SetStringConstant(RValue* v, const char* literal) {
  int32_t length = literal ? static_cast<int32_t>(strlen(literal)) : 0;
  RefString* s = NewRecord(literal, literal ? (length | RefString::STATIC_BIT) : 0, 1);
  v->kind = VALUE_STRING;
  v->pStr = s;
  return s;
}

void RefString_Create(RValue* v, const char* text) {
  v->pStr = NewDynamicRecord(text, text ? strlen(text) : 0);
  v->kind = VALUE_STRING;
}

void RValue_SetString(RValue* v, const char* text) { RValue_SetStringN(v, text, text ? static_cast<int32_t>(strlen(text)) : 0); }

void RValue_SetStringN(RValue* v, const char* text, int32_t length) {
  RValue_Destroy(v);
  v->v64 = 0;
  v->flags = 0;
  v->pStr = NewDynamicRecord(text, text ? static_cast<size_t>(length) : 0);
  v->kind = VALUE_STRING;
}

// The new record owns its own copy of dynamic text, so that releasing
// either record can never free text that the other still points at.
// Static text is shared as it is never freed.
void RValue_SetStringRecordCopy(RValue* v, const RefString* record) {
  RValue_Destroy(v);
  v->v64 = 0;
  v->flags = 0;
  RefString* s;
  if (!record)
    s = NewRecord(nullptr, 0, 1);
  else if (record->IsStatic() || !record->m_pText)
    s = NewRecord(record->m_pText, record->m_size, 1);
  else
    s = NewDynamicRecord(record->m_pText, static_cast<size_t>(record->Length()));
  v->pStr = s;
  v->kind = VALUE_STRING;
}

void RefString_Release(RefString* s) {
  MemoryManagerMutex_Lock();
  if (--s->m_refCount == 0) {
    if (!s->IsStatic() && s->m_pText) MemoryManager::Free(const_cast<char*>(s->m_pText));
    s->m_pText = nullptr;
    s->m_size = 0;
    delete s;
  }
  MemoryManagerMutex_Unlock();
}

void RefString_DeletingDestructor(RefString* s, uint32_t flags) {
  MemoryManagerMutex_Lock();
  bool last = --s->m_refCount == 0;
  if (last || (flags & 1)) {
    if (!s->IsStatic() && s->m_pText) MemoryManager::Free(const_cast<char*>(s->m_pText));
    s->m_pText = nullptr;
    s->m_size = 0;
  }
  if (flags & 1) delete s;
  MemoryManagerMutex_Unlock();
}

const char* RValue_GetString(const RValue* v) {
  if ((v->kind & KIND_MASK) != VALUE_STRING || !v->pStr) return nullptr;
  return v->pStr->m_pText;
}

const char* RValue_GetStringOrEmpty(const RValue* v) {
  if ((v->kind & KIND_MASK) != VALUE_STRING || !v->pStr) return kEmptyText;
  return v->pStr->m_pText;
}

void String_Concat(RValue* left, const RValue* right) {
  RefString* l = left->pStr;
  RefString* r = right->pStr;
  const char* lt = (l && l->m_pText) ? l->m_pText : kEmptyText;
  const char* rt = (r && r->m_pText) ? r->m_pText : kEmptyText;
  size_t ll = (l && l->m_pText) ? static_cast<size_t>(l->Length()) : 0;
  size_t rl = (r && r->m_pText) ? static_cast<size_t>(r->Length()) : 0;
  char* text = static_cast<char*>(MemoryManager::Alloc(ll + rl + 1, kMainTag, 2021, false));
  memcpy(text, lt, ll);
  memcpy(text + ll, rt, rl);
  text[ll + rl] = '\0';
  left->pStr = NewRecord(text, static_cast<int32_t>(ll + rl), 1);
  left->kind = VALUE_STRING;
  if (l) RefString_Release(l);
}

void String_Repeat(RValue* left, const RValue* right) {
  const char* text = kEmptyText;
  if ((right->kind & KIND_MASK) == VALUE_STRING && right->pStr && right->pStr->m_pText) text = right->pStr->m_pText;
  int32_t n = RValue_ToInt32(left);
  size_t length = strlen(text);
  uint64_t total = n > 0 ? static_cast<uint64_t>(n) * length : 0;
  if (total > kMaxRepeatedLength) {
    Error_Report("string repeated %d times would be %llu bytes long", n, static_cast<unsigned long long>(total));
    total = 0;
  }
  // One buffer, filled by doubling what is already there.
  TextBuilder tb;
  char* out = TextBuilder_Reserve(&tb, static_cast<size_t>(total) + 1);
  size_t filled = total > 0 ? length : 0;
  if (filled) memcpy(out, text, length);
  while (filled < total) {
    size_t copy = filled <= total - filled ? filled : static_cast<size_t>(total) - filled;
    memcpy(out + filled, out, copy);
    filled += copy;
  }
  out[total] = '\0';
  RValue_Clear(left);
  RValue_SetStringN(left, out, static_cast<int32_t>(total));
  TextBuilder_Free(&tb);
}

void Function_ToString(RValue* result, XevObjectBase* function) {
  TextBuilder tb;
  TextBuilder_Append(&tb, "function");
  const char* name = function ? Function_GetName(function) : nullptr;
  if (name) {
    TextBuilder_Append(&tb, " ");
    TextBuilder_Append(&tb, name);
  }
  RValue_SetString(result, tb.m_pData);
  TextBuilder_Free(&tb);
}
