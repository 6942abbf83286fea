#include "VU_Raveru/Files/Function/Function_String.h"

#include <cctype>
#include <cstring>
#include <cwctype>
#include <string>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Array.h"
#include "VU_Raveru/Files/Function/Function_UTF8.h"

namespace {

constexpr int kMaxFixedArgs = 3;

void SetText(RValue* result, const char* bytes, size_t length) {
  RValue_SetStringN(result, bytes, static_cast<int32_t>(length));
}
void SetText(RValue* result, const std::string& text) { SetText(result, text.data(), text.size()); }

// The result is the text of argument 0 as it came.
void SetUnchanged(RValue* result, RValue* args) {
  if (RValue_Kind(&args[0]) == VALUE_STRING)
    RValue_Assign(result, &args[0]);
  else
    RValue_SetString(result, BuiltinArg_GetString(args, 0));
}

bool Matches(const char* at, const char* end, const char* needle, size_t needleLength) {
  return static_cast<size_t>(end - at) >= needleLength && memcmp(at, needle, needleLength) == 0;
}

// 1-based character position of the first occurrence of needle at or after
// from (whose position is position); 0 when there is none.
int32_t FindForward(const char* from, const char* end, int32_t position, const char* needle, size_t needleLength) {
  for (const char* p = from; static_cast<size_t>(end - p) >= needleLength; ++position) {
    if (memcmp(p, needle, needleLength) == 0) return position;
    if (*p == '\0') break;
    p = String_NextChar(p);
  }
  return 0;
}

// The start of the character before p (continuation bytes skipped), never
// before text.
const char* PreviousChar(const char* text, const char* p) {
  if (p > text) --p;
  while (p > text && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) --p;
  return p;
}

// Searches backwards from the character at `at` (position `position`);
// the position where a match begins, 0 when none.
int32_t FindBackward(const char* text, const char* end, const char* at, int32_t position, const char* needle,
                     size_t needleLength) {
  for (;;) {
    if (Matches(at, end, needle, needleLength)) return position;
    if (at == text || position <= 1) return 0;
    at = PreviousChar(text, at);
    --position;
  }
}

enum class CharClass { Letters, Digits, LettersDigits };

void Filter(RValue* result, int argc, RValue* args, CharClass which) {
  FixedArgs<kMaxFixedArgs> fixed;
  const char* text = BuiltinArg_GetString(fixed.Get(args, argc, 1), 0);
  std::string out;
  for (const char* p = text; *p;) {
    const char* next = String_NextChar(p);
    int b = static_cast<unsigned char>(*p);
    bool keep = which == CharClass::Letters ? isalpha(b) != 0 : which == CharClass::Digits ? isdigit(b) != 0 : isalnum(b) != 0;
    if (keep) out.append(p, next);
    p = next;
  }
  SetText(result, out);
}

void MapCase(RValue* result, int argc, RValue* args, bool upper) {
  FixedArgs<kMaxFixedArgs> fixed;
  const char* text = BuiltinArg_GetString(fixed.Get(args, argc, 1), 0);
  std::string out;
  for (const char* p = text; *p;) {
    const char* start = p;
    uint32_t c = Utf8_NextChar(&p);
    wint_t w = static_cast<wint_t>(c & 0xFFFF);
    if (c <= 0xFFFF && (upper ? iswlower(w) : iswupper(w))) {
      char encoded[4];
      int32_t n = Utf8_Encode(encoded, static_cast<uint32_t>(upper ? towupper(w) : towlower(w)));
      out.append(encoded, static_cast<size_t>(n));
    } else {
      out.append(start, p);
    }
  }
  SetText(result, out);
}

enum TrimSides { kTrimStart = 1, kTrimEnd = 2 };

// Trims [*begin, *end) by white space, or by the strings of an array
// (each removed again and again, the first that matches in array order).
bool Trim(const char* name, int argc, RValue* args, int sides, const char** begin, const char** end) {
  if (argc < 2) {
    if (sides & kTrimStart)
      while (*begin < *end && Utf8_IsWhitespace(*begin)) *begin = String_NextChar(*begin);
    if (sides & kTrimEnd) {
      const char* last = *begin;  // end of the last character that is not white space
      for (const char* p = *begin; p < *end;) {
        bool space = Utf8_IsWhitespace(p);
        p = String_NextChar(p);
        if (!space) last = p;
      }
      *end = last;
    }
    return true;
  }
  RefArray* parts = BuiltinArg_GetArray(args, 1);
  if (parts == nullptr) return false;
  for (int32_t i = 0; i < parts->m_length; ++i) {
    if (RValue_Kind(&parts->m_pItems[i]) != VALUE_STRING) {
      Error_Report("%s :: argument1 should be an array of strings", name);
      return false;
    }
  }
  // Empty strings would match for ever: they are passed over.
  auto trimOnce = [&](bool atStart) {
    for (int32_t i = 0; i < parts->m_length; ++i) {
      const char* part = RValue_GetStringOrEmpty(&parts->m_pItems[i]);
      size_t n = strlen(part);
      if (n == 0 || static_cast<size_t>(*end - *begin) < n) continue;
      if (atStart ? memcmp(*begin, part, n) == 0 : memcmp(*end - n, part, n) == 0) {
        if (atStart)
          *begin += n;
        else
          *end -= n;
        return true;
      }
    }
    return false;
  };
  if (sides & kTrimStart)
    while (trimOnce(true)) {
    }
  if (sides & kTrimEnd)
    while (trimOnce(false)) {
    }
  return true;
}

void TrimBuiltin(RValue* result, int argc, RValue* args, const char* name, const char* countMessage, int sides) {
  if (argc < 1 || argc > 2) {
    Error_Report("%s", countMessage);
    return;
  }
  const char* text = BuiltinArg_GetString(args, 0);
  const char* begin = text;
  const char* end = text + strlen(text);
  if (!Trim(name, argc, args, sides, &begin, &end)) return;
  SetText(result, begin, static_cast<size_t>(end - begin));
}

void ReplaceBuiltin(RValue* result, int argc, RValue* args, bool all) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 3);
  std::string text = BuiltinArg_GetString(args, 0);
  std::string pattern = BuiltinArg_GetString(args, 1);
  const char* replacement = BuiltinArg_GetString(args, 2);
  SetText(result, String_Replace(text.c_str(), pattern.c_str(), replacement, all));
}

// Whether the text begins (atStart) or ends with the part, byte-wise.
void AffixBuiltin(RValue* result, int argc, RValue* args, bool atStart) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  std::string text = BuiltinArg_GetString(args, 0);
  std::string part = BuiltinArg_GetString(args, 1);
  bool fits = part.size() <= text.size();
  size_t at = atStart || !fits ? 0 : text.size() - part.size();
  RValue_AssignBool(result, fits && text.compare(at, part.size(), part) == 0);
}

}  // namespace

const char* String_NextChar(const char* p) {
  if (*p == '\0') return p;
  Utf8_NextChar(&p);
  return p;
}

const char* String_SkipChars(const char* text, int64_t n) {
  const char* p = text;
  for (int64_t i = 0; i < n && *p; ++i) p = String_NextChar(p);
  return p;
}

std::string String_Replace(const char* text, const char* pattern, const char* replacement, bool all) {
  size_t patternLength = strlen(pattern);
  if (patternLength == 0) return text;
  const char* end = text + strlen(text);
  std::string out;
  out.reserve(256);
  const char* copied = text;
  for (const char* p = text; static_cast<size_t>(end - p) >= patternLength && *p;) {
    if (memcmp(p, pattern, patternLength) == 0) {
      out.append(copied, p);
      out += replacement;
      p += patternLength;
      copied = p;
      if (!all) break;
    } else {
      p = String_NextChar(p);
    }
  }
  out.append(copied, end);
  return out;
}

BUILTIN(F_StringLength) {
  FixedArgs<kMaxFixedArgs> fixed;
  RValue_AssignReal(result, Utf8_Length(BuiltinArg_GetString(fixed.Get(args, argc, 1), 0)));
}

BUILTIN(F_StringByteLength) {
  FixedArgs<kMaxFixedArgs> fixed;
  RValue_AssignReal(result, static_cast<double>(strlen(BuiltinArg_GetString(fixed.Get(args, argc, 1), 0))));
}

BUILTIN(F_StringCharAt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const char* text = BuiltinArg_GetString(args, 0);
  const char* p = String_SkipChars(text, static_cast<int64_t>(BuiltinArg_GetInt32(args, 1)) - 1);
  SetText(result, p, static_cast<size_t>(String_NextChar(p) - p));
}

BUILTIN(F_StringOrdAt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  RValue_AssignReal(result, -1.0);
  const char* p = BuiltinArg_GetString(args, 0);
  int64_t skip = static_cast<int64_t>(BuiltinArg_GetInt32(args, 1)) - 1;
  for (int64_t i = 0; i < skip; ++i) {
    if (*p == '\0') return;
    p = String_NextChar(p);
  }
  RValue_AssignReal(result, Utf8_CharAt(p));
}

BUILTIN(F_StringByteAt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  const char* text = BuiltinArg_GetString(args, 0);
  int64_t length = static_cast<int64_t>(strlen(text));
  int64_t at = static_cast<int64_t>(BuiltinArg_GetInt32(args, 1)) - 1;
  if (at > length - 1) at = length - 1;
  if (at < 0) at = 0;  // an empty text reads its terminator
  RValue_AssignReal(result, static_cast<unsigned char>(text[at]));
}

BUILTIN(F_StringSetByteAt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 3);
  std::string copy = BuiltinArg_GetString(args, 0);
  int64_t at = static_cast<int64_t>(BuiltinArg_GetInt32(args, 1)) - 1;
  int32_t byte = BuiltinArg_GetInt32(args, 2);
  if (at < 0 || at >= static_cast<int64_t>(copy.size())) {
    Error_Report("string_set_byte_at : index beyond end of string");
    return;
  }
  copy[static_cast<size_t>(at)] = static_cast<char>(byte & 0xFF);
  SetText(result, copy);
}

BUILTIN(F_Ord) {
  FixedArgs<kMaxFixedArgs> fixed;
  RValue_AssignReal(result, Utf8_CharAt(BuiltinArg_GetString(fixed.Get(args, argc, 1), 0)));
}

BUILTIN(F_Chr) {
  FixedArgs<kMaxFixedArgs> fixed;
  uint32_t c = static_cast<uint32_t>(BuiltinArg_GetInt32(fixed.Get(args, argc, 1), 0));
  char encoded[4];
  int32_t n = c == 0 ? 0 : Utf8_Encode(encoded, c);
  SetText(result, encoded, static_cast<size_t>(n));
}

BUILTIN(F_AnsiChar) {
  FixedArgs<kMaxFixedArgs> fixed;
  char byte = static_cast<char>(BuiltinArg_GetInt32(fixed.Get(args, argc, 1), 0) & 0xFF);
  SetText(result, &byte, byte == 0 ? 0 : 1);
}

BUILTIN(F_StringCopy) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 3);
  const char* text = BuiltinArg_GetString(args, 0);
  const char* from = String_SkipChars(text, static_cast<int64_t>(BuiltinArg_GetInt32(args, 1)) - 1);
  const char* to = String_SkipChars(from, BuiltinArg_GetInt32(args, 2));
  SetText(result, from, static_cast<size_t>(to - from));
}

BUILTIN(F_StringDelete) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 3);
  const char* text = BuiltinArg_GetString(args, 0);
  int32_t n = Utf8_Length(text);
  double position = BuiltinArg_GetInt32(args, 1);
  double count = BuiltinArg_GetReal(args, 2);
  if (position > 0) position -= 1;
  if (position < -n || position >= n) {
    g_pDebugConsole->Output("string_delete :: index is not within the string bounds.\n");
    SetUnchanged(result, args);
    return;
  }
  ArrayRange range;
  ArrayRange_Select(position, count, n, &range);
  int32_t first = range.m_step > 0 ? range.m_start : range.m_start - range.m_count + 1;
  const char* from = String_SkipChars(text, first);
  const char* to = String_SkipChars(from, range.m_count);
  std::string out(text, from);
  out += to;
  SetText(result, out);
}

BUILTIN(F_StringInsert) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 3);
  std::string insert = BuiltinArg_GetString(args, 0);
  const char* text = BuiltinArg_GetString(args, 1);
  const char* at = String_SkipChars(text, static_cast<int64_t>(BuiltinArg_GetInt32(args, 2)) - 1);
  std::string out(text, at);
  out += insert;
  out += at;
  SetText(result, out);
}

BUILTIN(F_StringPos) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  std::string needle = BuiltinArg_GetString(args, 0);
  const char* text = BuiltinArg_GetString(args, 1);
  const char* end = text + strlen(text);
  RValue_AssignReal(result, FindForward(text, end, 1, needle.data(), needle.size()));
}

BUILTIN(F_StringPosExt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 3);
  std::string needle = BuiltinArg_GetString(args, 0);
  const char* text = BuiltinArg_GetString(args, 1);
  int32_t start = BuiltinArg_GetInt32(args, 2);
  RValue_AssignReal(result, 0.0);
  if (start < 0) return;
  const char* from = String_SkipChars(text, static_cast<int64_t>(start) - 1);
  const char* end = text + strlen(text);
  RValue_AssignReal(result, FindForward(from, end, start > 1 ? start : 1, needle.data(), needle.size()));
}

BUILTIN(F_StringLastPos) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  std::string needle = BuiltinArg_GetString(args, 0);
  const char* text = BuiltinArg_GetString(args, 1);
  size_t length = strlen(text);
  RValue_AssignReal(result, 0.0);
  if (length == 0 || length < needle.size()) return;
  const char* end = text + length;
  RValue_AssignReal(result, FindBackward(text, end, PreviousChar(text, end), Utf8_Length(text), needle.data(),
                                         needle.size()));
}

BUILTIN(F_StringLastPosExt) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 3);
  std::string needle = BuiltinArg_GetString(args, 0);
  const char* text = BuiltinArg_GetString(args, 1);
  int32_t start = BuiltinArg_GetInt32(args, 2);
  RValue_AssignReal(result, 0.0);
  int32_t n = Utf8_Length(text);
  if (start <= 0 || n == 0) return;
  if (start > n) start = n;
  const char* at = String_SkipChars(text, start - 1);
  const char* end = text + strlen(text);
  RValue_AssignReal(result, FindBackward(text, end, at, start, needle.data(), needle.size()));
}

BUILTIN(F_StringCount) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  std::string needle = BuiltinArg_GetString(args, 0);
  const char* text = BuiltinArg_GetString(args, 1);
  const char* end = text + strlen(text);
  double count = 0;
  for (const char* p = text; *p; p = String_NextChar(p))
    if (Matches(p, end, needle.data(), needle.size())) ++count;
  RValue_AssignReal(result, count);
}

BUILTIN(F_StringReplace) {
  ReplaceBuiltin(result, argc, args, false);
}

BUILTIN(F_StringReplaceAll) {
  ReplaceBuiltin(result, argc, args, true);
}

BUILTIN(F_StringStartsWith) {
  AffixBuiltin(result, argc, args, true);
}

BUILTIN(F_StringEndsWith) {
  AffixBuiltin(result, argc, args, false);
}

BUILTIN(F_StringUpper) { MapCase(result, argc, args, true); }
BUILTIN(F_StringLower) { MapCase(result, argc, args, false); }

BUILTIN(F_StringLetters) {
  Filter(result, argc, args, CharClass::Letters);
}
BUILTIN(F_StringDigits) {
  Filter(result, argc, args, CharClass::Digits);
}
BUILTIN(F_StringLettersDigits) {
  Filter(result, argc, args, CharClass::LettersDigits);
}

BUILTIN(F_StringRepeat) {
  FixedArgs<kMaxFixedArgs> fixed;
  args = fixed.Get(args, argc, 2);
  std::string text = BuiltinArg_GetString(args, 0);
  int32_t count = BuiltinArg_GetInt32(args, 1);
  std::string out;
  if (count > 0) {
    out.reserve(text.size() * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) out += text;
  }
  SetText(result, out);
}

BUILTIN(F_StringTrim) {
  TrimBuiltin(result, argc, args, "string_trim", "string_trim :: function expects either 1 or 2 arguments",
              kTrimStart | kTrimEnd);
}

BUILTIN(F_StringTrimStart) {
  TrimBuiltin(result, argc, args, "string_trim_start", "string_trim_start:: function expects either 1 or 2 arguments",
              kTrimStart);
}

BUILTIN(F_StringTrimEnd) {
  TrimBuiltin(result, argc, args, "string_trim_end", "string_trim_end :: function expects either 1 or 2 arguments",
              kTrimEnd);
}
