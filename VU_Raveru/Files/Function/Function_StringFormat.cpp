#include "VU_Raveru/Files/Function/Function_StringFormat.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Array.h"
#include "VU_Raveru/Files/Function/Function_String.h"
#include "VU_Raveru/Files/Function/Function_UTF8.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr int kMaxFixedArgs = 4;
// Widths and precisions of string_format beyond this are cut to it, so the
// text stays bounded.
constexpr int32_t kMaxFormatDigits = 1000;

XevObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<XevObjectBase*>(instance); }

void SetText(RValue* result, const std::string& text) {
  RValue_SetStringN(result, text.data(), static_cast<int32_t>(text.size()));
}

// "{0}", "{1}", ...: formatted into 6 bytes each, kept for the whole run and
// extended on demand.
const std::string& Placeholder(int index) {
  static std::vector<std::string> placeholders;
  while (static_cast<int>(placeholders.size()) <= index) {
    char text[6];
    snprintf(text, sizeof text, "{%d}", static_cast<int>(placeholders.size()));
    placeholders.emplace_back(text);
  }
  return placeholders[static_cast<size_t>(index)];
}

void BuildFromArguments(RValue* result, int argc, RValue* args, bool escapes) {
  if (argc <= 0) {
    RValue_SetString(result, "");
    return;
  }
  if (RValue_Kind(&args[0]) != VALUE_STRING) {
    std::string text;
    String_AppendValueText(&text, &args[0]);
    SetText(result, text);
    return;
  }
  if (argc == 1) {
    RValue_Assign(result, &args[0]);
    return;
  }
  std::vector<std::string> texts(static_cast<size_t>(argc - 1));
  for (int i = 1; i < argc; ++i) String_AppendValueText(&texts[static_cast<size_t>(i - 1)], &args[i]);
  std::string format = RValue_GetStringOrEmpty(&args[0]);
  SetText(result, String_FormatPlaceholders(format.c_str(), texts.data(), argc - 1, escapes));
}

// A new array in result holding pieces, stored last first.
void StorePieces(RValue* result, CInstance* self, const std::vector<std::string>& pieces) {
  RValue_MakeArray(result, 0);
  for (size_t k = pieces.size(); k-- > 0;) {
    ScopedValue piece;
    SetText(&piece.v, pieces[k]);
    RValue_ArrayStore(result, &piece.v, AsObject(self), static_cast<int32_t>(k));
  }
}

// The one-element array of argument 0 as it is.
void StoreWhole(RValue* result, CInstance* self, RValue* args) {
  RValue_MakeArray(result, 0);
  RValue_ArrayStore(result, &args[0], AsObject(self), 0);
}

// Cuts text at the delimiters (tried in order at each position); at most
// maxSplits cuts.
std::vector<std::string> Split(const char* text, const std::vector<std::string>& delimiters, bool removeEmpty,
                               int32_t maxSplits) {
  std::vector<std::string> pieces;
  auto add = [&](const char* from, const char* to) {
    if (from == to && removeEmpty) return;
    pieces.emplace_back(from, to);
  };
  const char* end = text + strlen(text);
  const char* cut = text;
  int32_t splits = 0;
  const char* p = text;
  while (p < end) {
    size_t left = static_cast<size_t>(end - p);
    const std::string* matched = nullptr;
    bool fits = false;
    for (const std::string& d : delimiters) {
      if (d.empty() || d.size() > left) continue;
      fits = true;
      if (memcmp(p, d.data(), d.size()) == 0) {
        matched = &d;
        break;
      }
    }
    if (!fits) break;
    if (matched == nullptr) {
      p = String_NextChar(p);
      continue;
    }
    add(cut, p);
    p += matched->size();
    cut = p;
    if (++splits >= maxSplits) break;
  }
  add(cut, end);
  return pieces;
}

void SplitBuiltin(RValue* result, CInstance* self, int argc, RValue* args, const std::vector<std::string>& delimiters) {
  bool removeEmpty = argc > 2 && BuiltinArg_GetBool(args, 2);
  int32_t maxSplits = argc > 3 ? BuiltinArg_GetInt32(args, 3) : INT32_MAX;
  bool anyDelimiter = false;
  for (const std::string& d : delimiters) anyDelimiter = anyDelimiter || !d.empty();
  if (maxSplits <= 0 || !anyDelimiter) {
    StoreWhole(result, self, args);
    return;
  }
  std::string text = BuiltinArg_GetString(args, 0);
  StorePieces(result, self, Split(text.c_str(), delimiters, removeEmpty, maxSplits));
}

// The texts of a range of an array, each followed by separator, the last
// separator cut off.
std::string JoinRange(const RefArray* array, const ArrayRange& range, const std::string& separator) {
  std::string out;
  for (int32_t k = 0; k < range.m_count; ++k) {
    String_AppendValueText(&out, &array->m_pItems[range.m_start + k * range.m_step]);
    out += separator;
  }
  if (range.m_count > 0) out.resize(out.size() - separator.size());
  return out;
}

}  // namespace

void String_AppendValueText(std::string* out, const RValue* value) {
  if (RValue_Kind(value) == VALUE_STRING) {
    *out += RValue_GetStringOrEmpty(value);
    return;
  }
  char* text = RValue_ToText(value);
  if (text != nullptr) *out += text;
  MemFree(text);
}

std::string String_FormatPlaceholders(const char* format, const std::string* texts, int count, bool escapes) {
  if (count <= 0) return format;
  std::string out;
  out.reserve(256);
  const char* copied = format;
  const char* p = format;
  while (*p) {
    bool replaced = false;
    for (int j = 0; j < count; ++j) {
      const std::string& placeholder = Placeholder(j);
      if (strncmp(p, placeholder.c_str(), placeholder.size()) == 0) {
        out.append(copied, p);
        out += texts[j];
        p += placeholder.size();
        copied = p;
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      if (escapes && ((p[0] == '{' && p[1] == '{') || (p[0] == '}' && p[1] == '}'))) {
        out.append(copied, p);
        out += p[0];
        p += 2;
        copied = p;
      } else {
        p = String_NextChar(p);
      }
    }
    while (*p && *p != '{' && *p != '}') p = String_NextChar(p);
  }
  out.append(copied, p);
  return out;
}

BUILTIN(F_String) {
  BuildFromArguments(result, argc, args, true);
}

BUILTIN(F_StringInternal) {
  BuildFromArguments(result, argc, args, false);
}

BUILTIN(F_StringExt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  if (RValue_Kind(&args[0]) != VALUE_STRING) {
    Error_Report("string_ext :: argument 0 is not a string");
    return;
  }
  if (RValue_Kind(&args[1]) != VALUE_ARRAY) {
    Error_Report("string_ext :: argument 1 is not an array");
    return;
  }
  const RefArray* array = args[1].pArr;
  int32_t count = array ? array->m_length : 0;
  std::vector<std::string> texts(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) String_AppendValueText(&texts[static_cast<size_t>(i)], &array->m_pItems[i]);
  std::string format = RValue_GetStringOrEmpty(&args[0]);
  SetText(result, String_FormatPlaceholders(format.c_str(), texts.data(), count, true));
}

BUILTIN(F_StringFormat) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 3);
  if (RValue_Kind(&args[0]) == VALUE_STRING) {
    RValue_Assign(result, &args[0]);
    return;
  }
  double value = BuiltinArg_GetReal(args, 0);
  int32_t total = BuiltinArg_GetInt32(args, 1);
  int32_t decimals = BuiltinArg_GetInt32(args, 2);
  total = total < 0 ? 0 : (total > kMaxFormatDigits ? kMaxFormatDigits : total);
  decimals = decimals < 0 ? 0 : (decimals > kMaxFormatDigits ? kMaxFormatDigits : decimals);
  int32_t width = total + decimals + (decimals > 0 ? 1 : 0);
  char format[32];
  snprintf(format, sizeof format, "%%%d.%df", width, decimals);
  // Sized by a first measuring pass: no fixed buffer to overrun.
  int needed = snprintf(nullptr, 0, format, value);
  if (needed < 0) needed = 0;
  std::string text(static_cast<size_t>(needed) + 1, '\0');
  snprintf(text.data(), text.size(), format, value);
  text.resize(static_cast<size_t>(needed));
  SetText(result, text);
}

BUILTIN(F_StringSplit) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  std::vector<std::string> delimiters{BuiltinArg_GetString(args, 1)};
  SplitBuiltin(result, self, argc, args, delimiters);
}

BUILTIN(F_StringSplitExt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  if (RValue_Kind(&args[1]) != VALUE_ARRAY) {
    Error_Report("string_split_ext :: argument 1 is not an array");
    RValue_MakeArray(result, 0);
    return;
  }
  const RefArray* array = args[1].pArr;
  std::vector<std::string> delimiters;
  for (int32_t i = 0; array && i < array->m_length; ++i) {
    delimiters.emplace_back();
    String_AppendValueText(&delimiters.back(), &array->m_pItems[i]);
  }
  SplitBuiltin(result, self, argc, args, delimiters);
}

BUILTIN(F_StringJoin) {
  if (argc < 2) {
    RValue_SetString(result, "");
    return;
  }
  std::string separator = BuiltinArg_GetString(args, 0);
  std::string out;
  for (int i = 1; i < argc; ++i) {
    String_AppendValueText(&out, &args[i]);
    out += separator;
  }
  out.resize(out.size() - separator.size());
  SetText(result, out);
}

BUILTIN(F_StringJoinExt) {
  if (argc < 2) {
    RValue_SetString(result, "");
    return;
  }
  if (RValue_Kind(&args[1]) != VALUE_ARRAY) {
    Error_Report("string_join_ext :: argument 1 is not an array");
    return;
  }
  const RefArray* array = args[1].pArr;
  ArrayRange range{0, 1, 0};
  if (array != nullptr && !Array_GetRange("string_join_ext", array->m_length, argc, args, 2, &range)) return;
  std::string separator = BuiltinArg_GetString(args, 0);
  SetText(result, array ? JoinRange(array, range, separator) : std::string());
}

BUILTIN(F_StringConcat) {
  if (argc < 1) {
    Error_Report("string_concat :: needs at least 1 argument to operate on");
    return;
  }
  if (argc == 1 && RValue_Kind(&args[0]) == VALUE_STRING) {
    RValue_Assign(result, &args[0]);
    return;
  }
  std::string out;
  for (int i = 0; i < argc; ++i) String_AppendValueText(&out, &args[i]);
  SetText(result, out);
}

BUILTIN(F_StringConcatExt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 1);
  if (RValue_Kind(&args[0]) != VALUE_ARRAY) {
    Error_Report("string_concat_ext :: argument 0 is not an array");
    return;
  }
  const RefArray* array = args[0].pArr;
  ArrayRange range{0, 1, 0};
  if (array != nullptr && !Array_GetRange("string_concat_ext", array->m_length, argc, args, 1, &range)) return;
  SetText(result, array ? JoinRange(array, range, std::string()) : std::string());
}

BUILTIN(F_StringForeach) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  std::string text = BuiltinArg_GetString(args, 0);
  RValue* function = BuiltinArg_GetFunction(args, 1, self, other);
  if (function == nullptr) return;
  // Byte offsets of the characters.
  std::vector<size_t> starts;
  for (const char* p = text.c_str(); *p; p = String_NextChar(p)) starts.push_back(static_cast<size_t>(p - text.c_str()));
  starts.push_back(text.size());
  int32_t n = static_cast<int32_t>(starts.size()) - 1;
  double position = argc > 2 ? BuiltinArg_GetInt32(args, 2) : 1;
  double length = argc > 3 ? BuiltinArg_GetReal(args, 3) : n;
  if (position > 0) position -= 1;
  if (position < -n || position >= n) {
    g_pDebugConsole->Output("string_foreach :: index is not within the string bounds.\n");
    return;
  }
  ArrayRange range;
  ArrayRange_Select(position, length, n, &range);
  for (int32_t k = 0; k < range.m_count; ++k) {
    int32_t i = range.m_start + k * range.m_step;
    RValue arguments[2] = {RValue_Undefined(), RValue_Undefined()};
    RValue_SetStringN(&arguments[0], text.data() + starts[i], static_cast<int32_t>(starts[i + 1] - starts[i]));
    RValue_InitReal(&arguments[1], i + 1);
    ScopedValue ignored;
    bool ok = Array_CallFunction(self, other, function, 2, arguments, &ignored.v);
    RValue_Destroy(&arguments[0]);
    if (!ok) return;
  }
}

BUILTIN(F_StringHashToNewline) {
  FixedArgs<kMaxFixedArgs> fixed;
  const char* text = BuiltinArg_GetString(fixed.Get(args, argc, 1), 0);
  std::string out;
  bool afterBackslash = false;
  for (const char* p = text; *p;) {
    const char* next = String_NextChar(p);
    if (*p == '#') {
      if (afterBackslash) {
        out.back() = '#';
      } else {
        out += "\r\n";
      }
    } else {
      out.append(p, next);
    }
    afterBackslash = *p == '\\';
    p = next;
  }
  SetText(result, out);
}
