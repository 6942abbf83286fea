// String builtins that turn values into text (string and its placeholder
// form, string_ext, string_format), split text into arrays, join and
// concatenate values and array ranges, walk the characters of a text with
// a script function and turn "#" into line breaks.
#pragma once
#include <string>

struct RValue;
class CInstance;

void F_String(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
// As string, without the "{{" and "}}" escapes.
void F_StringInternal(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringFormat(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringSplit(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringSplitExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringJoin(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringJoinExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringConcat(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringConcatExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringForeach(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringHashToNewline(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

// Appends the text of a value (strings as they are, other kinds in their
// text form).
void String_AppendValueText(std::string* out, const RValue* value);
// format with "{0}", "{1}", ... replaced by texts[0], texts[1], ... (a
// placeholder without a text stays as written; an inserted text is never
// scanned again); with escapes, "{{" and "}}" give one brace.
std::string String_FormatPlaceholders(const char* format, const std::string* texts, int count, bool escapes);
