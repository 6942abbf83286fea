// The object property protocol (own-property hooks, get, has, can put,
// put, define, delete with member attributes) and the conversions of the
// script-object model: to primitive, to number, to text; the default text
// of a struct.
#pragma once
#include <cstddef>
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

// Member attributes live in the flags word of the member's value:
// RVFLAG_ENUMERABLE (1), RVFLAG_CONFIGURABLE (2), RVFLAG_WRITABLE (4).
// A member is absent when its slot is missing or unset.

// Results of the conversions.
constexpr int CONVERT_DONE = 0;
constexpr int CONVERT_FAILED = 1;
constexpr int CONVERT_EXCEPTION = 2;  // an interpreter exception passes up

// Hints of F_JS_ToPrimitive and Object_DefaultValue.
constexpr int HINT_NUMBER = 0;
constexpr int HINT_STRING = 1;

// Members are named by variable id (Variable_FindOrAdd / Variable_FindUser);
// a negative id names a member that cannot exist.

// Default get-own-property hook: out = a plain copy (no reference) of the
// own member, unset when absent. Returns 0.
int Object_GetOwnProperty(XevObjectBase* obj, RValue* out, int32_t id);
// Runs the nearest get-own-property hook (the object's, else the first on
// its prototype chain); unset when there is none.
void Object_GetOwnPropertyVia(XevObjectBase* obj, RValue* out, int32_t id);
// The object and then each prototype, each through its nearest hook; the
// first result that is not unset wins.
void Object_GetProperty(XevObjectBase* obj, RValue* out, int32_t id);
bool Object_HasProperty(XevObjectBase* obj, int32_t id);
// Object_GetProperty with accessors run (a getter's result, undefined for
// a missing getter); out owns its reference and the caller releases it.
void Object_Get(XevObjectBase* self, RValue* out, int32_t id);
// For an object value: out = an add-ref copy of its own member named by
// the name value (a string, or any value by its text); false when there
// is no object or no such member.
bool Object_ReadMember(const RValue* structValue, const RValue* name, RValue* out);

bool Object_CanPut(XevObjectBase* obj, int32_t id);
void Object_Put(XevObjectBase* obj, const RValue* value, int32_t id, bool fThrow);
// Default define-own-property hook: 1 done; a refusal gives 2 with the
// throw flag and 0 without (no message).
int Object_DefineOwnProperty(XevObjectBase* obj, int32_t id, RValue* descriptor, bool fThrow);
// Default delete hook (non-strict): result = a bool value.
int Object_Delete(XevObjectBase* obj, RValue* result, int32_t id);
// Delete with the strict flag: a refused delete reports in strict mode.
int Object_DeleteStrict(XevObjectBase* obj, RValue* result, int32_t id, bool strict);
// Sets the three default hooks on an object.
void Object_SetDefaultHooks(XevObjectBase* obj);

// Get-own-property hook of Arguments objects: all-digit names read the
// argument slots (internal slot 1), as plain copies.
int Arguments_GetOwnProperty(XevObjectBase* obj, RValue* out, int32_t id);
void Arguments_PutIndexed(XevObjectBase* obj, RValue* descriptor, int32_t id);

bool Property_SameValue(const RValue* a, const RValue* b);
bool JS_IsCallable(const RValue* v);

// Conversions and results: out is overwritten (not released) and owns its
// reference, except the plain copies of the get-own-property hooks.
int F_JS_ToPrimitive(RValue* out, const RValue* value, int hint);
int Object_DefaultValue(XevObjectBase* obj, RValue* out, int hint);
int RValue_ToNumber(RValue* out, const RValue* value, bool wantInt64);
int RValue_ToJSString(RValue* out, const RValue* value);
// Shortest round-trip text of x (digits 0), or x to that many significant
// digits; writes nothing when the buffer is too small.
void Number_FormatShortest(char* buffer, double x, int digits, size_t size);

bool Char_IsJSWhiteSpace(uint32_t codePoint);
// Exponent bits of x, with bit 0 set for NaN and infinities.
uint64_t Double_ExponentBits(double x);
bool Char_IsRadixDigit(int character, int radix);

// "{ name : value, ... }" of a struct and of its prototypes' properties.
void Struct_FormatText(RValue* result, XevObjectBase* obj);
// The struct text formatter as a native routine (self is the struct).
BUILTIN(Struct_ToStringRoutine);
