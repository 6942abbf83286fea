// String builtins that turn values into text (string and its placeholder
// form, string_ext, string_format), split text into arrays, join and
// concatenate values and array ranges, walk the characters of a text with
// a script function and turn "#" into line breaks.
#pragma once
#include <string>

#include "VU_Raveru/Files/Function/Function_Table.h"

struct RValue;
class CInstance;

BUILTIN(F_String);
// As string, without the "{{" and "}}" escapes.
BUILTIN(F_StringInternal);
BUILTIN(F_StringExt);
BUILTIN(F_StringFormat);
BUILTIN(F_StringSplit);
BUILTIN(F_StringSplitExt);
BUILTIN(F_StringJoin);
BUILTIN(F_StringJoinExt);
BUILTIN(F_StringConcat);
BUILTIN(F_StringConcatExt);
BUILTIN(F_StringForeach);
BUILTIN(F_StringHashToNewline);

// Appends the text of a value (strings as they are, other kinds in their
// text form).
void String_AppendValueText(std::string* out, const RValue* value);
// format with "{0}", "{1}", ... replaced by texts[0], texts[1], ... (a
// placeholder without a text stays as written; an inserted text is never
// scanned again); with escapes, "{{" and "}}" give one brace.
std::string String_FormatPlaceholders(const char* format, const std::string* texts, int count, bool escapes);
