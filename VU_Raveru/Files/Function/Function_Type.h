// The type builtins: the is_ family, typeof, instanceof, is_instanceof,
// the conversions bool, real, int64 and ptr, and handle_parse.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

void F_IsReal(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsString(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsArray(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsPtr(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsUndefined(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsInt32(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsInt64(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsBool(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsHandle(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsNumeric(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsStruct(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsMethod(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsCallable(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsNaN(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsInfinity(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Typeof(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Instanceof(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_IsInstanceof(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Bool(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Real(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Int64(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Ptr(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_HandleParse(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

// Whether index names a live thing of ref type type (assets with a name,
// existing data structures, handed-out instance ids, ...).
bool Handle_IsValid(uint32_t type, int32_t index);
