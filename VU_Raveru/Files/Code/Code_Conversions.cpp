#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_ContainerSet.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Accessor.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Debug/Debug_Support.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Sprite/Asset_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"

bool g_fStrictNumberParsing = true;

namespace {

const char* const kMainTag = "VU_Raveru\\Files\\Code\\Code_Main";
const char* const kConvTag = "VU_Raveru\\Files\\Code\\Code_Conversions";

// ---------------------------------------------------------------------------
// Number parsing

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Whether c may start a digit group after underscores.
bool StartsGroup(char c, int base) {
  switch (base) {
    case 2:
      return c == '0' || c == '1';
    case 16:
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    default:
      return c >= '0' && c <= '9';
  }
}

// Reads a first digit group and the underscore-joined groups after it.
// Arithmetic wraps modulo 2^64. Returns the number of digits read.
int ReadDigitGroups(const char*& p, int base, uint64_t& value) {
  int digits = 0;
  while (DigitValue(*p) < base) {
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(*p));
    ++p;
    ++digits;
  }
  while (*p == '_') {
    while (*p == '_') ++p;
    if (!StartsGroup(*p, base)) break;
    while (DigitValue(*p) < base) {
      value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(*p));
      ++p;
      ++digits;
    }
  }
  return digits;
}

// The 0b and 0x forms; false when the text has neither prefix.
bool ReadRadixForm(const char* text, uint64_t& value, int& digits, const char*& end) {
  if (text[0] != '0' || (text[1] != 'b' && text[1] != 'x')) return false;
  const char* p = text + 2;
  value = 0;
  digits = ReadDigitGroups(p, text[1] == 'b' ? 2 : 16, value);
  end = p;
  return true;
}

// Integer parsing shared by the 64- and 32-bit readers; the value wraps.
bool ParseInteger(const char* text, uint64_t& value, bool& trailing) {
  value = 0;
  int digits;
  const char* end;
  if (!ReadRadixForm(text, value, digits, end)) {
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    digits = ReadDigitGroups(p, 10, value);
    if (negative) value = 0 - value;
    end = p;
  }
  trailing = *end != '\0';
  return digits > 0;
}

// ---------------------------------------------------------------------------
// Numbers from reals

int32_t RealToInt32(double d) {
  if (d > -2147483649.0 && d < 2147483648.0) return static_cast<int32_t>(d);
  return INT32_MIN;
}

// NaN gives 0; values beyond the int64 range give its ends.
int64_t RealToInt64(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775808.0) return INT64_MAX;
  if (d < -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(d);
}

// The instance id of an instance object.
bool Object_InstanceId(const XevObjectBase* obj, int32_t* id) {
  if (obj == nullptr || obj->m_kind != OBJECT_KIND_INSTANCE) return false;
  *id = static_cast<const CInstance*>(obj)->i_id;
  return true;
}

const char* StringText(const RValue* v) { return v->pStr != nullptr ? v->pStr->m_pText : nullptr; }

// ---------------------------------------------------------------------------
// Ref types

struct RefTypeEntry {
  const char* name;
  uint32_t type;
};

const RefTypeEntry kRefTypes[32] = {
    {"instance", 0x4000001},
    {"ds_list", 0x2000001},
    {"ds_map", 0x2000002},
    {"ds_grid", 0x2000004},
    {"ds_queue", 0x2000008},
    {"ds_stack", 0x2000010},
    {"ds_priority", 0x2000020},
    {"object", 0x1000000},
    {"sprite", 0x1000001},
    {"sound", 0x1000002},
    {"room", 0x1000003},
    {"path", 0x1000004},
    {"script", 0x1000005},
    {"font", 0x1000006},
    {"timeline", 0x1000007},
    {"shader", 0x1000008},
    {"sequence", 0x1000009},
    {"animcurve", 0x100000a},
    {"particle_system_resource", 0x100000b},
    {"dbgref", 0x4000002},
    {"particle_system_instance", 0x4000004},
    {"particle_emitter", 0x4000008},
    {"particle_type", 0x4000010},
    {"buffer", 0x8000001},
    {"vertex_buffer", 0x8000002},
    {"vertex_format", 0x8000003},
    {"surface", 0x8000004},
    {"time_source", 0x8000005},
    {"layer", 0x8000006},
    {"flexpanel", 0x8000007},
    {"tilemap", 0x100000c},
    {"tileset", 0x100000d},
};

// ---------------------------------------------------------------------------
// Text form

// Depth of arrays being written; strings inside them are quoted.
int g_TextNesting = 0;

// Arrays and structs whose text is being written.
ContainerSet g_TextInProgress;

// Membership of the in-progress set for one scope.
struct InProgressScope : ContainerSetScope {
  explicit InProgressScope(const void* container) : ContainerSetScope(&g_TextInProgress, container) {}
};

struct NestingScope {
  int saved;
  explicit NestingScope(int value) : saved(g_TextNesting) { g_TextNesting = value; }
  ~NestingScope() { g_TextNesting = saved; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};


void AppendRaw(char*& cursor, char*& buffer, size_t& capacity, const char* text, size_t n) {
  size_t used = buffer != nullptr ? static_cast<size_t>(cursor - buffer) : 0;
  size_t needed = used + n;
  if (buffer == nullptr || needed + 1 > capacity) {
    size_t newCapacity = capacity * 2;
    if (newCapacity < needed + 1) newCapacity = needed + 1;
    void* block = buffer == nullptr ? MemoryManager::Alloc(newCapacity, kMainTag, 1445, false)
                                    : MemoryManager::ReAlloc(buffer, newCapacity, kMainTag, 1445, false);
    buffer = static_cast<char*>(block);
    capacity = newCapacity;
    cursor = buffer + used;
  }
  if (n > 0) memcpy(cursor, text, n);
  cursor += n;
  *cursor = '\0';
}

void AppendText(char*& cursor, char*& buffer, size_t& capacity, const char* text) {
  AppendRaw(cursor, buffer, capacity, text, strlen(text));
}

__attribute__((format(printf, 4, 5))) void AppendFormat(char*& cursor, char*& buffer, size_t& capacity,
                                                        const char* format, ...) {
  char local[512];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(local, sizeof local, format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof local) {
    AppendRaw(cursor, buffer, capacity, local, static_cast<size_t>(n));
    return;
  }
  char* big = static_cast<char*>(MemoryManager::Alloc(static_cast<size_t>(n) + 1, kConvTag, 310, false));
  va_start(args, format);
  vsnprintf(big, static_cast<size_t>(n) + 1, format, args);
  va_end(args);
  AppendRaw(cursor, buffer, capacity, big, static_cast<size_t>(n));
  MemoryManager::Free(big);
}

void AppendReal(char*& cursor, char*& buffer, size_t& capacity, double d) {
  if (std::isnan(d)) {
    AppendText(cursor, buffer, capacity, "NaN");
  } else if (std::isinf(d)) {
    AppendText(cursor, buffer, capacity, d > 0 ? "inf" : "-inf");
  } else if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 &&
             d == static_cast<double>(static_cast<int64_t>(d))) {
    AppendFormat(cursor, buffer, capacity, "%lld", static_cast<long long>(d));
  } else {
    AppendFormat(cursor, buffer, capacity, "%.2f", d);
  }
}

// The toString member of an object, found through its prototype chain.
RValue* FindToString(XevObjectBase* obj) {
  for (XevObjectBase* o = obj; o != nullptr; o = o->m_pPrototype) {
    RValue* member = o->FindMember("toString");
    if (member != nullptr && RValue_Kind(member) != VALUE_UNSET) return member;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Buffer form

struct ArrayWriteFrame {
  const RefArray* array;
  const ArrayWriteFrame* outer;
};

void WriteTyped(IBuffer* buffer, int32_t type, int64_t value) {
  RValue v;
  v.flags = 0;
  RValue_InitInt64(&v, value);
  buffer->Write(type, &v);
}

void WriteReal(IBuffer* buffer, double value) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, value);
  buffer->Write(eBuffer_F64, &v);
}

void WriteValue(const RValue* v, IBuffer* buffer, const ArrayWriteFrame* outer) {
  uint32_t kind = RValue_Kind(v);
  if (kind == VALUE_ARRAY && v->pArr != nullptr) {
    for (const ArrayWriteFrame* f = outer; f != nullptr; f = f->outer) {
      // An array inside itself is written as undefined.
      if (f->array == v->pArr) {
        WriteTyped(buffer, eBuffer_U32, VALUE_UNDEFINED);
        return;
      }
    }
  }
  WriteTyped(buffer, eBuffer_U32, kind);
  switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
      WriteReal(buffer, v->val);
      break;
    case VALUE_STRING:
      buffer->WriteString(StringText(v));
      break;
    case VALUE_ARRAY: {
      const RefArray* a = v->pArr;
      // A missing record is written as an empty array so that the reader
      // stays in step.
      int32_t length = a != nullptr ? a->m_length : 0;
      WriteTyped(buffer, eBuffer_S32, length);
      ArrayWriteFrame frame{a, outer};
      for (int32_t i = 0; a != nullptr && i < a->m_length; ++i) WriteValue(&a->m_pItems[i], buffer, &frame);
      break;
    }
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_REF:
      WriteTyped(buffer, eBuffer_U64, v->v64);
      break;
    case VALUE_INT32:
      WriteTyped(buffer, eBuffer_S32, v->v32);
      break;
    default:
      break;
  }
}

// Reads one typed number; false when the buffer has no more data.
bool ReadTyped(IBuffer* buffer, int32_t type, RValue* out) {
  out->v64 = 0;
  out->flags = 0;
  out->kind = VALUE_UNDEFINED;
  return buffer->Read(type, out) == BUFFER_OK;
}

}  // namespace

// ---------------------------------------------------------------------------
// Text to numbers

bool String_ToReal(const char* text, double* out) {
  *out = 0.0;
  if (text == nullptr) return false;
  uint64_t bits;
  int digits;
  const char* end;
  if (ReadRadixForm(text, bits, digits, end)) {
    *out = static_cast<double>(bits);
    if (digits == 0) return false;
    return !(g_fStrictNumberParsing && *end != '\0');
  }
  char* stop = nullptr;
  double d = strtod(text, &stop);
  if (stop == text && strncmp(text, "ref ", 4) == 0) {
    d = strtod(text + 4, &stop);
    if (stop == text + 4) stop = const_cast<char*>(text);
  }
  if (stop == text) return false;
  *out = d;
  return !(g_fStrictNumberParsing && *stop != '\0');
}

bool String_ToInt64(const char* text, int64_t* out) {
  *out = 0;
  if (text == nullptr) return false;
  uint64_t value;
  bool trailing;
  bool read = ParseInteger(text, value, trailing);
  *out = static_cast<int64_t>(value);
  return read && !(g_fStrictNumberParsing && trailing);
}

bool String_ToInt32(const char* text, int32_t* out) {
  *out = 0;
  if (text == nullptr) return false;
  uint64_t value;
  bool trailing;
  bool read = ParseInteger(text, value, trailing);
  *out = static_cast<int32_t>(static_cast<uint32_t>(value));
  return read && !trailing;
}

bool String_ToBool(const char* text, bool* out) {
  double d;
  if (String_ToReal(text, &d)) {
    *out = d > 0.5;
    return true;
  }
  *out = d > 0.5;
  if (text != nullptr) {
    if (strcasecmp(text, "true") == 0) {
      *out = true;
      return true;
    }
    if (strcasecmp(text, "false") == 0) {
      *out = false;
      return true;
    }
  }
  return false;
}

double String_ToRealChecked(const char* text, bool report, bool* failed) {
  double d;
  if (!String_ToReal(text, &d)) {
    *failed = true;
    if (report) Error_Report("unable to convert string \"%s\" to float", text != nullptr ? text : "");
  }
  return d;
}

int64_t String_ToInt64Checked(const char* text, bool report, bool* failed) {
  int64_t i;
  if (!String_ToInt64(text, &i)) {
    *failed = true;
    if (report) Error_Report("unable to convert string \"%s\" to int64", text != nullptr ? text : "");
  }
  return i;
}

bool String_ToBoolChecked(const char* text, bool report, bool* failed) {
  bool b;
  if (!String_ToBool(text, &b)) {
    *failed = true;
    if (report) Error_Report("unable to convert string \"%s\" to bool", text != nullptr ? text : "");
  }
  return b;
}

// ---------------------------------------------------------------------------
// Values to numbers

bool RValue_ToBool(const RValue* v) {
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return v->val > 0.5;
    case VALUE_STRING: {
      const char* text = StringText(v);
      if (text == nullptr) return false;
      bool b;
      if (!String_ToBool(text, &b)) Error_Report("unable to convert string \"%s\" to bool", text);
      return b;
    }
    case VALUE_ARRAY:
      Error_Report("bool argument is array");
      return false;
    case VALUE_PTR:
      return v->ptr != nullptr;
    case VALUE_UNDEFINED:
      return false;
    case VALUE_OBJECT:
      return v->pObj != nullptr;
    case VALUE_INT32:
    case VALUE_REF:
      return static_cast<int32_t>(static_cast<uint32_t>(v->v64)) > 0;
    case VALUE_INT64:
      return v->v64 > 0;
    case VALUE_UNSET:
      Error_Report("bool argument is unset");
      return false;
    default:
      Error_Report("bool argument incorrect type %d", static_cast<int>(RValue_Kind(v)));
      return false;
  }
}

int32_t RValue_ToInt32(const RValue* v) {
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return RealToInt32(v->val);
    case VALUE_STRING: {
      const char* text = StringText(v);
      if (text == nullptr) return 0;
      int32_t i;
      if (!String_ToInt32(text, &i)) Error_Report("unable to convert string \"%s\" to integer", text);
      return i;
    }
    case VALUE_ARRAY:
      Error_Report("I32 argument is array");
      return 0;
    case VALUE_PTR:
    case VALUE_INT32:
    case VALUE_REF:
    case VALUE_INT64:
      return static_cast<int32_t>(static_cast<uint32_t>(v->v64));
    case VALUE_UNDEFINED:
      Error_Report("I32 argument is undefined");
      return 0;
    case VALUE_OBJECT: {
      int32_t id;
      if (Object_InstanceId(v->pObj, &id)) return id;
      Error_Report("I32 argument incorrect type %d", static_cast<int>(VALUE_OBJECT));
      return 0;
    }
    case VALUE_UNSET:
      Error_Report("I32 argument is unset");
      return 0;
    default:
      Error_Report("I32 argument incorrect type %d", static_cast<int>(RValue_Kind(v)));
      return 0;
  }
}

int64_t RValue_ToInt64(const RValue* v) {
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return RealToInt64(v->val);
    case VALUE_STRING: {
      const char* text = StringText(v);
      if (text == nullptr) return 0;
      int64_t i;
      if (!String_ToInt64(text, &i)) Error_Report("unable to convert string \"%s\" to int64", text);
      return i;
    }
    case VALUE_ARRAY:
      Error_Report("INT64 argument is array");
      return 0;
    case VALUE_PTR:
    case VALUE_INT64:
      return v->v64;
    case VALUE_INT32:
    case VALUE_REF:
      return static_cast<int32_t>(static_cast<uint32_t>(v->v64));
    case VALUE_UNDEFINED:
      Error_Report("I64 argument is undefined");
      return 0;
    case VALUE_OBJECT: {
      int32_t id;
      if (Object_InstanceId(v->pObj, &id)) return id;
      Error_Report("I64 argument incorrect type %d", static_cast<int>(VALUE_OBJECT));
      return 0;
    }
    case VALUE_UNSET:
      Error_Report("I64 argument is unset");
      return 0;
    default:
      Error_Report("I64 argument incorrect type %d", static_cast<int>(RValue_Kind(v)));
      return 0;
  }
}

double RValue_ToReal(const RValue* v) {
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return v->val;
    case VALUE_STRING: {
      const char* text = StringText(v);
      if (text == nullptr) return 0.0;
      double d;
      if (!String_ToReal(text, &d)) Error_Report("unable to convert string \"%s\" to number", text);
      return d;
    }
    case VALUE_INT32:
    case VALUE_REF:
      return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v->v64)));
    case VALUE_INT64:
      return static_cast<double>(v->v64);
    case VALUE_OBJECT: {
      int32_t id;
      if (Object_InstanceId(v->pObj, &id)) return static_cast<double>(id);
      Error_Report("REAL argument incorrect type %s", RValue_KindName(v));
      return 0.0;
    }
    case VALUE_UNSET:
      Error_Report("REAL argument is unset");
      return 0.0;
    default:
      Error_Report("REAL argument incorrect type %s", RValue_KindName(v));
      return 0.0;
  }
}

void* RValue_ToPtr(const RValue* v) {
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return reinterpret_cast<void*>(static_cast<intptr_t>(RealToInt64(v->val)));
    case VALUE_STRING: {
      const char* text = StringText(v);
      if (text == nullptr) return nullptr;
      return reinterpret_cast<void*>(static_cast<uintptr_t>(strtoull(text, nullptr, 16)));
    }
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_OBJECT:
    case VALUE_INT64:
      return v->ptr;
    case VALUE_INT32:
    case VALUE_REF:
      return reinterpret_cast<void*>(static_cast<intptr_t>(static_cast<int32_t>(static_cast<uint32_t>(v->v64))));
    case VALUE_UNDEFINED:
      Error_Report("PTR argument is undefined");
      return nullptr;
    case VALUE_UNSET:
      Error_Report("PTR argument is unset");
      return nullptr;
    default:
      Error_Report("PTR argument incorrect type %d", static_cast<int>(RValue_Kind(v)));
      return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Names

const char* RValue_KindName(const RValue* v) {
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
      return "number";
    case VALUE_STRING:
      return "string";
    case VALUE_ARRAY:
      return "array";
    case VALUE_PTR:
      return "ptr";
    case VALUE_VEC3:
      return "vec3";
    case VALUE_UNDEFINED:
      return "undefined";
    case VALUE_OBJECT:
      return v->pObj != nullptr && v->pObj->m_kind == OBJECT_KIND_METHOD ? "method" : "struct";
    case VALUE_INT32:
      return "int32";
    case VALUE_VEC4:
      return "vec4";
    case VALUE_VEC44:
      return "vec44";
    case VALUE_INT64:
      return "int64";
    case VALUE_ACCESSOR:
      return "accessor";
    case VALUE_NULL:
      return "null";
    case VALUE_BOOL:
      return "bool";
    case VALUE_ITERATOR:
      return "iterator";
    case VALUE_REF:
      return "ref";
    default:
      return "unknown";
  }
}

const char* RefType_GetName(uint32_t type) {
  for (const RefTypeEntry& e : kRefTypes)
    if (e.type == type) return e.name;
  return "unknown";
}

int64_t RefType_FindByName(const char* name) {
  if (name == nullptr) return -1;
  for (const RefTypeEntry& e : kRefTypes)
    if (strcmp(e.name, name) == 0) return e.type;
  return -1;
}

RValue* RValue_InitAssetRef(RValue* v, uint32_t assetConstant) {
  uint32_t tag = assetConstant >> 24;
  uint32_t index = assetConstant & 0xffffff;
  uint32_t type;
  if (tag == 14)
    type = REFTYPE_INSTANCE;
  else if (tag == 15)
    type = REFTYPE_PARTICLE_SYSTEM_INSTANCE;
  else
    type = REFTYPE_ASSET_BASE + tag;
  v->kind = VALUE_REF;
  v->v64 = static_cast<int64_t>((static_cast<uint64_t>(type) << 32) | index);
  return v;
}

// ---------------------------------------------------------------------------
// Hashes

int64_t RValue_Hash(const RValue* v) {
  switch (RValue_Kind(v)) {
    case VALUE_STRING:
      return v->pStr != nullptr ? static_cast<int64_t>(CRC32_CalcString(v->pStr->m_pText)) : 0;
    case VALUE_UNDEFINED:
      return 1;
    case VALUE_INT32:
      return v->v32;
    case VALUE_UNSET:
      Error_Report("HASH argument is unset");
      return v->v64;
    default:
      return v->v64;
  }
}

int32_t RValue_Hash32(const RValue* v) {
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
      return RealToInt32(v->val);
    case VALUE_STRING:
      return v->pStr != nullptr ? static_cast<int32_t>(CRC32_CalcString(v->pStr->m_pText)) : 0;
    case VALUE_ARRAY:
      return v->pArr != nullptr ? static_cast<int32_t>(reinterpret_cast<uintptr_t>(v->pArr->m_pItems)) : 0;
    case VALUE_UNDEFINED:
      return 1;
    case VALUE_UNSET:
      Error_Report("HASH argument is unset");
      return static_cast<int32_t>(static_cast<uint32_t>(v->v64));
    default:
      return static_cast<int32_t>(static_cast<uint32_t>(v->v64));
  }
}

// ---------------------------------------------------------------------------
// Text builders

char* TextBuilder_Reserve(TextBuilder* tb, size_t bytes) {
  size_t needed = tb->m_length + bytes;
  if (tb->m_pData == nullptr || needed > tb->m_capacity) {
    size_t capacity = tb->m_capacity + tb->m_capacity / 2;
    if (capacity < needed) capacity = needed + needed / 2;
    if (capacity == 0) capacity = 1;
    char* data = static_cast<char*>(MemoryManager::Alloc(capacity, kConvTag, 640, false));
    if (tb->m_pData != nullptr) {
      memcpy(data, tb->m_pData, tb->m_length);
      MemoryManager::Free(tb->m_pData);
    }
    tb->m_pData = data;
    tb->m_capacity = capacity;
  }
  return tb->m_pData + tb->m_length;
}

void TextBuilder_Free(TextBuilder* tb) {
  if (tb->m_pData != nullptr) MemoryManager::Free(tb->m_pData);
  tb->m_pData = nullptr;
  tb->m_capacity = 0;
  tb->m_length = 0;
}

void TextBuilder_Append(TextBuilder* tb, const char* text) {
  if (text == nullptr) text = "";
  size_t n = strlen(text);
  char* at = TextBuilder_Reserve(tb, n + 1);
  memcpy(at, text, n + 1);
  tb->m_length += n;
}

void TextBuilder_AppendValue(TextBuilder* tb, const RValue* v) {
  TextBuilder_Reserve(tb, 1);
  tb->m_pData[tb->m_length] = '\0';
  // Keeps the builder in step with the buffer even when a report throws.
  struct Sync {
    TextBuilder* tb;
    char* cursor;
    char* buffer;
    size_t capacity;
    ~Sync() {
      tb->m_pData = buffer;
      tb->m_capacity = capacity;
      tb->m_length = static_cast<size_t>(cursor - buffer);
    }
  } sync{tb, tb->m_pData + tb->m_length, tb->m_pData, tb->m_capacity};
  RValue_AppendText(sync.cursor, sync.buffer, sync.capacity, v);
}

char* RValue_ToText(const RValue* v) {
  TextBuilder tb;
  struct Guard {
    TextBuilder* tb;
    bool done = false;
    ~Guard() {
      if (!done) TextBuilder_Free(tb);
    }
  } guard{&tb};
  TextBuilder_AppendValue(&tb, v);
  guard.done = true;
  return tb.m_pData;
}

// ---------------------------------------------------------------------------
// Text form

void RValue_AppendText(char*& cursor, char*& buffer, size_t& capacity, const RValue* v) {
  if (buffer == nullptr) AppendRaw(cursor, buffer, capacity, "", 0);
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
      AppendReal(cursor, buffer, capacity, v->val);
      break;
    case VALUE_STRING: {
      const char* text = StringText(v);
      if (text == nullptr) break;
      if (g_TextNesting > 0) {
        AppendRaw(cursor, buffer, capacity, "\"", 1);
        AppendRaw(cursor, buffer, capacity, text, static_cast<size_t>(v->pStr->Length()));
        AppendRaw(cursor, buffer, capacity, "\"", 1);
      } else {
        AppendRaw(cursor, buffer, capacity, text, static_cast<size_t>(v->pStr->Length()));
      }
      break;
    }
    case VALUE_ARRAY: {
      NestingScope nesting(g_TextNesting + 1);
      RefArray* a = v->pArr;
      if (a == nullptr || g_TextInProgress.Contains(a)) {
        AppendText(cursor, buffer, capacity, "\"Warning: recursive array found\"");
        break;
      }
      InProgressScope member(a);
      AppendRaw(cursor, buffer, capacity, "[ ", 2);
      for (int32_t i = 0; i < a->m_length; ++i) {
        if (i > 0) AppendRaw(cursor, buffer, capacity, ",", 1);
        ScopedValue element;
        RValue_ReadThroughAccessor(&element.v, &a->m_pItems[i], g_pCurrentSelf, i);
        RValue_AppendText(cursor, buffer, capacity, &element.v);
      }
      AppendRaw(cursor, buffer, capacity, " ]", 2);
      break;
    }
    case VALUE_PTR:
      if (v->ptr == nullptr)
        AppendText(cursor, buffer, capacity, "null");
      else
        AppendFormat(cursor, buffer, capacity, "%p", v->ptr);
      break;
    case VALUE_UNDEFINED:
      AppendText(cursor, buffer, capacity, "undefined");
      break;
    case VALUE_OBJECT: {
      XevObjectBase* obj = v->pObj;
      if (obj == nullptr) {
        AppendText(cursor, buffer, capacity, "null");
        break;
      }
      if (g_TextInProgress.Contains(obj)) {
        AppendText(cursor, buffer, capacity, "\"Warning: recursive struct found\"");
        break;
      }
      InProgressScope member(obj);
      RValue* member_toString = FindToString(obj);
      if (member_toString == nullptr || RValue_Kind(member_toString) != VALUE_OBJECT ||
          !FunctionValue_IsCallable(member_toString))
        break;
      ScopedValue function;
      RValue_CopyConstruct(&function.v, member_toString);
      ScopedValue result;
      {
        NestingScope nesting(0);
        FunctionValue_Call(reinterpret_cast<CInstance*>(obj), reinterpret_cast<CInstance*>(obj), &result.v, 0,
                           &function.v, nullptr);
      }
      if (RValue_Kind(&result.v) == VALUE_STRING && StringText(&result.v) != nullptr)
        AppendRaw(cursor, buffer, capacity, StringText(&result.v), static_cast<size_t>(result.v.pStr->Length()));
      break;
    }
    case VALUE_INT32:
      AppendFormat(cursor, buffer, capacity, "%d", v->v32);
      break;
    case VALUE_INT64:
      AppendFormat(cursor, buffer, capacity, "%lld", static_cast<long long>(v->v64));
      break;
    case VALUE_BOOL:
      AppendText(cursor, buffer, capacity, v->val != 0.0 ? "1" : "0");
      break;
    case VALUE_REF: {
      uint32_t type = static_cast<uint32_t>(static_cast<uint64_t>(v->v64) >> 32);
      int32_t index = static_cast<int32_t>(static_cast<uint32_t>(v->v64));
      const char* typeName = RefType_GetName(type);
      if ((type >> 24) == 0x01 && index >= 0) {
        const char* assetName = Asset_GetName(index, static_cast<int32_t>(type & 0xffffff));
        if (assetName != nullptr) {
          AppendFormat(cursor, buffer, capacity, "ref %s %s", typeName, assetName);
          break;
        }
      }
      AppendFormat(cursor, buffer, capacity, "ref %s %d", typeName, index);
      break;
    }
    case VALUE_UNSET:
      Error_Report("STRING argument is unset");
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Buffer and debugger forms

void RValue_WriteToBuffer(const RValue* v, IBuffer* buffer) { WriteValue(v, buffer, nullptr); }

namespace {

// One read of the buffer form: how many more elements it may read in all
// (each takes at least its 4-byte kind, and a wrap buffer never runs out of
// bytes), and whether it met arrays nested too deeply.
struct BufferValueRead {
  int64_t m_elementsLeft;
  bool m_fTooDeep = false;
};

// The kinds a value buffer holds as the kind word alone.
bool KindWithoutPayload(uint32_t kind) {
  switch (kind) {
    case VALUE_VEC3:
    case VALUE_UNDEFINED:
    case VALUE_OBJECT:
    case VALUE_VEC4:
    case VALUE_VEC44:
    case VALUE_ACCESSOR:
    case VALUE_NULL:
    case VALUE_ITERATOR:
    case VALUE_UNSET:
      return true;
    default:
      return false;
  }
}

void ReadValueFromBuffer(RValue* v, IBuffer* buffer, BufferValueRead* read, int32_t depth) {
  v->v64 = 0;
  v->flags = 0;
  v->kind = VALUE_UNDEFINED;
  ScopedValue number;
  if (!ReadTyped(buffer, eBuffer_S32, &number.v)) return;
  uint32_t kind = static_cast<uint32_t>(number.v.v32);
  switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
      if (ReadTyped(buffer, eBuffer_F64, &number.v)) v->val = number.v.val;
      v->kind = kind;
      break;
    case VALUE_STRING:
      if (buffer->Read(eBuffer_String, v) != BUFFER_OK) {
        RValue_Destroy(v);
        v->v64 = 0;
        v->kind = VALUE_UNDEFINED;
      }
      v->flags = 0;
      break;
    case VALUE_ARRAY: {
      int32_t length = ReadTyped(buffer, eBuffer_S32, &number.v) ? number.v.v32 : 0;
      if (depth >= VALUE_BUFFER_MAX_DEPTH) {
        // Refused: nothing more of the value is read.
        read->m_fTooDeep = true;
        return;
      }
      // Every element takes at least its 4-byte kind; a length beyond what
      // the rest of the buffer can hold is cut to that.
      int64_t left = static_cast<int64_t>(buffer->m_Size) - static_cast<int64_t>(buffer->m_Position);
      int64_t most = std::min(left > 0 ? left / 4 : 0, read->m_elementsLeft);
      if (length < 0) length = 0;
      if (length > most) length = static_cast<int32_t>(most);
      read->m_elementsLeft -= length;
      RValue_MakeArray(v, length);
      v->flags = 0;
      RefArray* a = v->pArr;
      GC_PushRoot(a->m_pThing);
      struct PopRoot {
        ~PopRoot() { GC_PopRoots(1); }
      } popRoot;
      for (int32_t i = 0; i < length; ++i) {
        ScopedValue element;
        ReadValueFromBuffer(&element.v, buffer, read, depth + 1);
        if (read->m_fTooDeep) break;
        RValue* slot = &a->m_pItems[i];
        slot->kind = VALUE_REAL;
        slot->v64 = 0;
        slot->flags = 0;
        RValue_CopyNoRelease(slot, &element.v);
      }
      break;
    }
    case VALUE_PTR:
      // An address means something only to the process that wrote it; one
      // from outside is never used: the pointer reads as null.
      ReadTyped(buffer, eBuffer_U64, &number.v);
      v->kind = kind;
      break;
    case VALUE_INT64:
    case VALUE_REF:
      if (ReadTyped(buffer, eBuffer_U64, &number.v)) v->v64 = number.v.v64;
      v->kind = kind;
      break;
    case VALUE_INT32:
      if (ReadTyped(buffer, eBuffer_S32, &number.v)) v->v64 = static_cast<uint32_t>(number.v.v32);
      v->kind = kind;
      break;
    default:
      // A kind written without a payload; a number that names no kind
      // reads nothing more and leaves the value undefined rather than take a
      // kind word no code knows.
      if (KindWithoutPayload(kind)) v->kind = kind;
      break;
  }
}

}  // namespace

bool RValue_ReadFromBuffer(RValue* v, IBuffer* buffer) {
  BufferValueRead read{buffer->m_Type == eBuffer_Wrap ? std::max<int64_t>(buffer->m_Size, 0) / 4
                                                       : Buffer_BytesLeft(buffer) / 4};
  ReadValueFromBuffer(v, buffer, &read, 0);
  if (!read.m_fTooDeep) return true;
  RValue_Destroy(v);
  v->v64 = 0;
  v->flags = 0;
  v->kind = VALUE_UNDEFINED;
  g_pDebugConsole->Output("RValue_ReadFromBuffer: arrays nested deeper than %d are not read\n",
                          VALUE_BUFFER_MAX_DEPTH);
  return false;
}

bool RValue_SkipInBuffer(IBuffer* buffer) {
  // Elements still to read in each enclosing array, innermost last.
  std::vector<int32_t> open;
  ScopedValue scratch;
  do {
    if (!open.empty()) --open.back();
    if (!ReadTyped(buffer, eBuffer_S32, &scratch.v)) return false;
    const uint32_t kind = static_cast<uint32_t>(scratch.v.v32);
    switch (kind) {
      case VALUE_REAL:
      case VALUE_BOOL:
        if (!ReadTyped(buffer, eBuffer_F64, &scratch.v)) return false;
        break;
      case VALUE_STRING:
        if (buffer->Read(eBuffer_String, &scratch.v) != BUFFER_OK) return false;
        RValue_Clear(&scratch.v);
        break;
      case VALUE_ARRAY: {
        if (!ReadTyped(buffer, eBuffer_S32, &scratch.v)) return false;
        const int32_t length = scratch.v.v32;
        if (length < 0 || length > Buffer_BytesLeft(buffer) / 4) return false;
        if (open.size() >= static_cast<size_t>(VALUE_BUFFER_MAX_DEPTH)) return false;
        open.push_back(length);
        break;
      }
      case VALUE_PTR:
      case VALUE_INT64:
      case VALUE_REF:
        if (!ReadTyped(buffer, eBuffer_U64, &scratch.v)) return false;
        break;
      case VALUE_INT32:
        if (!ReadTyped(buffer, eBuffer_S32, &scratch.v)) return false;
        break;
      default:
        if (!KindWithoutPayload(kind)) return false;
        break;
    }
    while (!open.empty() && open.back() == 0) open.pop_back();
  } while (!open.empty());
  return true;
}

void DebugBuffer_WriteValue(const RValue* v, IBuffer* buffer) {
  uint32_t kind = RValue_Kind(v);
  WriteTyped(buffer, eBuffer_U32, kind);
  switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
      WriteReal(buffer, v->val);
      break;
    case VALUE_STRING:
      DebugBuffer_WriteString(buffer, StringText(v));
      break;
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_REF:
      WriteTyped(buffer, eBuffer_U64, v->v64);
      break;
    case VALUE_OBJECT:
      WriteTyped(buffer, eBuffer_U64, v->v64);
      WriteTyped(buffer, eBuffer_S32, v->pObj != nullptr ? v->pObj->m_kind : 0);
      break;
    case VALUE_INT32:
      WriteTyped(buffer, eBuffer_S32, v->v32);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Hooks of the struct text formatter, which shares the in-progress set and
// the nesting depth with the text form.

bool TextForm_InProgress(const void* container) { return g_TextInProgress.Contains(container); }

void TextBuilder_AppendValueNested(TextBuilder* tb, const RValue* v) {
  NestingScope nesting(g_TextNesting + 1);
  TextBuilder_AppendValue(tb, v);
}
