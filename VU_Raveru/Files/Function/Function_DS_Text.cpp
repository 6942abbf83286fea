#include "VU_Raveru/Files/Function/Function_DS_Text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Sequences.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Support/Support_Stream.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Function\\Function_DS_Text";
// Arrays nested deeper than this read as undefined (the rest of the data is
// dropped) and write as empty: no text can exhaust the native stack.
constexpr int32_t kMaxNesting = 1000;

// Fewest bytes one value of a mode takes: its kind (legacy: kind, real and
// a text length).
int32_t MinValueBytes(int32_t mode) { return mode == DSREAD_LEGACY ? 16 : 4; }

int64_t Remaining(const ByteStream* s) { return std::max<int64_t>(s->m_size - std::max<int64_t>(s->m_position, 0), 0); }

// Keeps an array value alive (GC root stack) while more is read or stored.
class ValueRoot {
 public:
  explicit ValueRoot(const RValue* v)
      : m_pushed(RValue_Kind(v) == VALUE_ARRAY && v->pArr != nullptr && v->pArr->m_pThing != nullptr) {
    if (m_pushed) GC_PushRoot(v->pArr->m_pThing);
  }
  ~ValueRoot() {
    if (m_pushed) GC_PopRoots(1);
  }
  ValueRoot(const ValueRoot&) = delete;
  ValueRoot& operator=(const ValueRoot&) = delete;

 private:
  bool m_pushed;
};

// A string field: int32 byte count, then the bytes that are there.
void ReadStringField(RValue* v, ByteStream* s) {
  int32_t length = s->ReadInteger();
  int64_t count = std::min<int64_t>(std::max(length, 0), Remaining(s));
  if (count <= 0) {
    RValue_SetString(v, "");
    return;
  }
  RValue_SetStringN(v, reinterpret_cast<const char*>(s->m_pData + s->m_position), static_cast<int32_t>(count));
  s->m_position += count;
}

void ReadValue(RValue* v, ByteStream* s, int32_t mode, int32_t depth);

// count values into a new array in v, read by mode.
void ReadArrayItems(RValue* v, ByteStream* s, int32_t mode, int32_t depth, int32_t count) {
  RValue_MakeArray(v, 0);
  count = DsStream_BoundCount(count, s, MinValueBytes(mode));
  if (count <= 0) return;
  ValueRoot root(v);
  RValue zero = RValue_Undefined();
  RValue_InitReal(&zero, 0.0);
  RValue_ArrayStore(v, &zero, nullptr, count - 1);  // storage made once
  for (int32_t i = 0; i < count; ++i) {
    ScopedValue item;
    ReadValue(&item.v, s, mode, depth + 1);
    RValue_ArrayStore(v, &item.v, nullptr, i);
  }
}

// rows arrays, each a count and its values, into a new array in v.
void ReadRows(RValue* v, ByteStream* s, int32_t mode, int32_t depth, int32_t rows) {
  RValue_MakeArray(v, 0);
  rows = DsStream_BoundCount(rows, s, 4);
  if (rows <= 0) return;
  ValueRoot root(v);
  for (int32_t r = 0; r < rows; ++r) {
    ScopedValue row;
    ReadArrayItems(&row.v, s, mode, depth + 1, s->ReadInteger());
    RValue_ArrayStore(v, &row.v, nullptr, r);
  }
}

void ReadValue(RValue* v, ByteStream* s, int32_t mode, int32_t depth) {
  RValue_Clear(v);
  if (depth > kMaxNesting) {
    s->m_position = s->m_size;
    return;
  }
  int32_t kind = s->ReadInteger();
  if (mode == DSREAD_LEGACY) {
    double real = s->ReadReal();
    ScopedValue text;
    ReadStringField(&text.v, s);
    if (kind == VALUE_STRING)
      RValue_Assign(v, &text.v);
    else
      RValue_InitReal(v, real);
    return;
  }
  if (mode == DSREAD_FIRST) {
    // Other kinds read nothing more and stay undefined.
    if (kind == VALUE_REAL) RValue_InitReal(v, s->ReadReal());
    if (kind == VALUE_STRING) ReadStringField(v, s);
    if (kind == VALUE_ARRAY) ReadRows(v, s, mode, depth, s->ReadInteger());
    return;
  }
  switch (kind) {
    case VALUE_REAL:
      RValue_InitReal(v, s->ReadReal());
      return;
    case VALUE_BOOL:
      RValue_InitBool(v, s->ReadReal() != 0.0);
      return;
    case VALUE_STRING:
      ReadStringField(v, s);
      return;
    case VALUE_ARRAY: {
      int32_t count = s->ReadInteger();
      if (mode == DSREAD_SECOND && count != 1) {
        ReadRows(v, s, mode, depth, count);
        return;
      }
      if (mode == DSREAD_SECOND) count = s->ReadInteger();
      ReadArrayItems(v, s, mode, depth, count);
      return;
    }
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_REF:
      v->v64 = s->ReadInt64();
      v->kind = static_cast<uint32_t>(kind);
      return;
    case VALUE_UNDEFINED:
      return;
    case VALUE_INT32:
      v->v32 = s->ReadInteger();
      v->kind = VALUE_INT32;
      return;
    default:
      g_pDebugConsole->Output("Attempting to ReadValue for unsupported type %d\n", kind);
      return;
  }
}

// Arrays being written further out: one met again inside itself writes
// as empty.
std::vector<const RefArray*>& ArraysInProgress() {
  static std::vector<const RefArray*> arrays;
  return arrays;
}

char* FinishText(const ByteStream& s) { return s.ToHex(); }

// Decodes text and reads its version; false when it is not one of the
// kind's three. mode: how the values are read.
bool OpenRecord(const char* text, int32_t base, bool legacy, ByteStream* s, int32_t* mode) {
  if (text == nullptr) return false;
  s->FromHex(text);
  int32_t version = s->ReadInteger();
  if (version < base + 1 || version > base + 3) return false;
  *mode = legacy ? DSREAD_LEGACY : version - base;
  return true;
}

// A new block of n slots reading as real 0 (none for n <= 0); the old
// block must hold nothing that needs releasing.
RValue* NewSlots(RValue* old, int32_t n) {
  MemoryManager::Free(old);
  if (n <= 0) return nullptr;
  return static_cast<RValue*>(MemoryManager::Alloc(static_cast<size_t>(n) * sizeof(RValue), kTag, __LINE__, true));
}

// Reads one value of the record into slot with the structure's proxy rule.
void ReadInto(RValue* slot, ByteStream* s, int32_t mode, DS_GCProxy** proxy, int32_t dsType, void* structure) {
  ScopedValue value;
  DsStream_ReadValue(&value.v, s, mode);
  ValueRoot root(&value.v);
  DsProxy_Ensure(proxy, dsType, structure, &value.v);
  DsProxy_Store(*proxy, slot, &value.v);
}

// Compact map text: a real as up to 16 hexadecimal digits of its bit
// pattern, most significant first (missing low digits are 0).
double DecodeCompactReal(const char** cursor) {
  uint64_t bits = 0;
  int32_t digits = 0;
  const char* p = *cursor;
  for (; *p && *p != ',' && *p != ':'; ++p) {
    if (digits >= 16) continue;  // only 8 bytes are kept
    int32_t d = HexValue(*p);
    bits = (bits << 4) | static_cast<uint64_t>(d < 0 ? 0 : d);
    ++digits;
  }
  *cursor = p;
  if (digits > 0 && digits < 16) bits <<= 4 * (16 - digits);
  if (digits == 0) bits = 0;
  double d;
  memcpy(&d, &bits, sizeof d);
  return d;
}

void DecodeCompactField(RValue* v, const char** cursor, bool isString) {
  if (isString) {
    char* text = DsHex_DecodeString(cursor);
    RValue_SetString(v, text);
    MemoryManager::Free(text);
  } else {
    RValue_InitReal(v, DecodeCompactReal(cursor));
  }
}

}  // namespace

int32_t DsStream_BoundCount(int64_t count, const ByteStream* stream, int32_t itemBytes) {
  if (count <= 0) return 0;
  int64_t fit = Remaining(stream) / std::max(itemBytes, 1);
  return static_cast<int32_t>(std::min<int64_t>({count, fit, INT32_MAX}));
}

void DsStream_WriteValue(ByteStream* s, const RValue* v) {
  uint32_t kind = RValue_Kind(v);
  s->WriteInteger(static_cast<int32_t>(kind));
  switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
      s->WriteReal(v->val);
      return;
    case VALUE_STRING: {
      int32_t length = v->pStr && v->pStr->m_pText ? v->pStr->Length() : 0;
      s->WriteInteger(length);
      if (length > 0) s->Write(v->pStr->m_pText, length);
      return;
    }
    case VALUE_ARRAY: {
      const RefArray* array = v->pArr;
      auto& inProgress = ArraysInProgress();
      bool nested = array == nullptr || static_cast<int32_t>(inProgress.size()) >= kMaxNesting ||
                    std::find(inProgress.begin(), inProgress.end(), array) != inProgress.end();
      if (nested) {
        s->WriteInteger(0);
        return;
      }
      s->WriteInteger(array->m_length);
      inProgress.push_back(array);
      for (int32_t i = 0; i < array->m_length; ++i) DsStream_WriteValue(s, &array->m_pItems[i]);
      inProgress.pop_back();
      return;
    }
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_REF:
      s->WriteInt64(v->v64);
      return;
    case VALUE_UNDEFINED:
      return;
    case VALUE_INT32:
      s->WriteInteger(v->v32);
      return;
    default:
      g_pDebugConsole->Output("Attempting to WriteValue for unsupported type %d\n", static_cast<int32_t>(v->kind));
      return;
  }
}

void DsStream_ReadValue(RValue* value, ByteStream* stream, int32_t mode) { ReadValue(value, stream, mode, 0); }

char* DsHex_DecodeString(const char** cursor) {
  const char* p = *cursor;
  size_t n = 0;
  while (p[n] && p[n] != ':' && p[n] != ',') ++n;
  char* text = static_cast<char*>(MemoryManager::Alloc(n / 2 + 1, kTag, __LINE__, true));
  for (size_t i = 0; i + 1 < n; i += 2) {
    int32_t high = HexValue(p[i]), low = HexValue(p[i + 1]);
    text[i / 2] = static_cast<char>(((high < 0 ? 0 : high) << 4) | (low < 0 ? 0 : low));
  }
  *cursor = p + n;
  return text;
}

// --- list ----------------------------------------------------------------------

char* CDS_List::WriteText() const {
  ByteStream s;
  s.WriteInteger(DSTEXT_LIST + 3);
  s.WriteInteger(m_size);
  for (int32_t i = 0; i < m_size; ++i) DsStream_WriteValue(&s, &m_pItems[i]);
  return FinishText(s);
}

bool CDS_List::ReadText(const char* text, bool legacy) {
  ByteStream s;
  int32_t mode;
  if (!OpenRecord(text, DSTEXT_LIST, legacy, &s, &mode)) return false;
  Clear();
  int32_t n = DsStream_BoundCount(s.ReadInteger(), &s, MinValueBytes(mode));
  m_pItems = NewSlots(m_pItems, n);
  m_capacity = n;
  for (int32_t i = 0; i < n; ++i) {
    ReadInto(&m_pItems[i], &s, mode, &m_pProxy, DS_TYPE_LIST, this);
    m_size = i + 1;
  }
  return true;
}

// --- map -----------------------------------------------------------------------

char* CDS_Map::WriteText() const {
  ByteStream s;
  s.WriteInteger(DSTEXT_MAP + 3);
  s.WriteInteger(Size());
  ForEach([&](const DsMapEntry* entry) {
    DsStream_WriteValue(&s, &entry->m_key);
    DsStream_WriteValue(&s, &entry->m_value);
  });
  return FinishText(s);
}

bool CDS_Map::ReadText(const char* text) {
  // Nothing is cleared before the text is known to be a map's.
  if (text == nullptr || text[0] == '\0' || text[1] == '\0') return false;
  if (text[1] == ':') {
    Clear();
    for (const char* p = text; *p;) {
      int flags = static_cast<unsigned char>(*p++);
      if (*p == ':') ++p;
      ScopedValue key, value;
      DecodeCompactField(&key.v, &p, (flags & 1) != 0);
      if (*p == ':') ++p;
      DecodeCompactField(&value.v, &p, (flags & 2) != 0);
      // A key met again keeps its first value, as in the record form.
      Add(&key.v, &value.v);
      while (*p && *p != ',') ++p;
      if (*p == ',') ++p;
    }
    return true;
  }
  ByteStream s;
  int32_t mode;
  if (!OpenRecord(text, DSTEXT_MAP, false, &s, &mode)) return false;
  Clear();
  int32_t n = DsStream_BoundCount(s.ReadInteger(), &s, 2 * MinValueBytes(mode));
  for (int32_t i = 0; i < n; ++i) {
    ScopedValue key, value;
    DsStream_ReadValue(&key.v, &s, mode);
    ValueRoot keyRoot(&key.v);
    DsStream_ReadValue(&value.v, &s, mode);
    ValueRoot valueRoot(&value.v);
    Add(&key.v, &value.v);
  }
  return true;
}

// --- grid ----------------------------------------------------------------------

char* CDS_Grid::WriteText() const {
  ByteStream s;
  s.WriteInteger(DSTEXT_GRID + 3);
  s.WriteInteger(m_width);
  s.WriteInteger(m_height);
  if (m_pCells != nullptr)
    for (int32_t x = 0; x < m_width; ++x)
      for (int32_t y = 0; y < m_height; ++y) DsStream_WriteValue(&s, Cell(x, y));
  return FinishText(s);
}

bool CDS_Grid::ReadText(const char* text, bool legacy) {
  ByteStream s;
  int32_t mode;
  if (!OpenRecord(text, DSTEXT_GRID, legacy, &s, &mode)) return false;
  int32_t width = s.ReadInteger();
  int32_t height = s.ReadInteger();
  // A shape larger than the data could fill is cut to what it can.
  if (width > 0 && height > 0) {
    int64_t fit = DsStream_BoundCount(static_cast<int64_t>(width) * height, &s, MinValueBytes(mode));
    if (static_cast<int64_t>(width) * height > fit) {
      if (width > fit) {
        width = static_cast<int32_t>(fit);
        height = fit > 0 ? 1 : 0;
      } else {
        height = static_cast<int32_t>(fit / width);
      }
    }
  }
  SetSize(width, height);
  if (m_pCells == nullptr) return true;
  for (int32_t x = 0; x < m_width; ++x)
    for (int32_t y = 0; y < m_height; ++y) ReadInto(Cell(x, y), &s, mode, &m_pProxy, DS_TYPE_GRID, this);
  return true;
}

// --- stack, queue, priority queue --------------------------------------------------

char* CDS_Stack::WriteText() const {
  ByteStream s;
  s.WriteInteger(DSTEXT_STACK + 3);
  s.WriteInteger(m_size);
  for (int32_t i = 0; i < m_size; ++i) DsStream_WriteValue(&s, &m_pItems[i]);
  return FinishText(s);
}

bool CDS_Stack::ReadText(const char* text, bool legacy) {
  ByteStream s;
  int32_t mode;
  if (!OpenRecord(text, DSTEXT_STACK, legacy, &s, &mode)) return false;
  Clear();
  int32_t n = DsStream_BoundCount(s.ReadInteger(), &s, MinValueBytes(mode));
  m_pItems = NewSlots(m_pItems, n);
  m_capacity = n;
  for (int32_t i = 0; i < n; ++i) {
    ReadInto(&m_pItems[i], &s, mode, &m_pProxy, DS_TYPE_STACK, this);
    m_size = i + 1;
  }
  return true;
}

char* CDS_Queue::WriteText() const {
  ByteStream s;
  s.WriteInteger(DSTEXT_QUEUE + 3);
  s.WriteInteger(m_tail);
  s.WriteInteger(m_head);
  s.WriteInteger(m_capacity);
  for (int32_t i = 0; i < m_capacity; ++i) DsStream_WriteValue(&s, &m_pItems[i]);
  return FinishText(s);
}

bool CDS_Queue::ReadText(const char* text, bool legacy) {
  ByteStream s;
  int32_t mode;
  if (!OpenRecord(text, DSTEXT_QUEUE, legacy, &s, &mode)) return false;
  Clear();
  int32_t tail = s.ReadInteger();
  int32_t head = s.ReadInteger();
  int32_t n = DsStream_BoundCount(s.ReadInteger(), &s, MinValueBytes(mode));
  m_pItems = NewSlots(m_pItems, n);
  m_capacity = n;
  m_blockSlots = n;
  for (int32_t i = 0; i < n; ++i) ReadInto(&m_pItems[i], &s, mode, &m_pProxy, DS_TYPE_QUEUE, this);
  // The live range must lie within the slots read: 0 <= head <= tail <= n.
  m_tail = std::clamp(tail, 0, n);
  m_head = std::clamp(head, 0, m_tail);
  return true;
}

char* CDS_Priority::WriteText() const {
  ByteStream s;
  s.WriteInteger(DSTEXT_PRIORITY + 3);
  s.WriteInteger(m_count);
  for (int32_t i = 0; i < m_count; ++i) DsStream_WriteValue(&s, &m_pPriorities[i]);
  for (int32_t i = 0; i < m_count; ++i) DsStream_WriteValue(&s, &m_pValues[i]);
  return FinishText(s);
}

bool CDS_Priority::ReadText(const char* text, bool legacy) {
  ByteStream s;
  int32_t mode;
  if (!OpenRecord(text, DSTEXT_PRIORITY, legacy, &s, &mode)) return false;
  Clear();
  int32_t n = DsStream_BoundCount(s.ReadInteger(), &s, 2 * MinValueBytes(mode));
  m_pPriorities = NewSlots(m_pPriorities, n);
  m_priorityCapacity = n;
  for (int32_t i = 0; i < n; ++i) ReadInto(&m_pPriorities[i], &s, mode, &m_pProxy, DS_TYPE_PRIORITY, this);
  m_pValues = NewSlots(m_pValues, n);
  m_valueCapacity = n;
  for (int32_t i = 0; i < n; ++i) ReadInto(&m_pValues[i], &s, mode, &m_pProxy, DS_TYPE_PRIORITY, this);
  m_count = n;
  return true;
}
