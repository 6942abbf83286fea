// Reads and writes of variables by id on any target: a struct or instance
// value, an instance id, an object index, all instances or the global
// object; the global variables' part of a saved game.
#pragma once
#include <cstdint>

struct RValue;
class XevObjectBase;
class CInstance;
class IBuffer;

// Target ids.
constexpr int32_t TARGET_SELF = -1;
constexpr int32_t TARGET_OTHER = -2;
constexpr int32_t TARGET_ALL = -3;
constexpr int32_t TARGET_NOONE = -4;
constexpr int32_t TARGET_GLOBAL = -5;
// Object indexes lie below this; instance ids from it up.
constexpr int32_t TARGET_INSTANCE_BASE = 100000;

// Version written first by Globals_Save.
constexpr int32_t SAVE_FORMAT_VERSION = 854;

// Set when a read by id found no instance (read by the interpreter).
extern bool g_fVariableNoInstance;

// Compiled code's read on any target; failures are reported.
bool Variable_GetValue(const RValue* target, int32_t id, int32_t arrayIndex, RValue* out, bool write, bool grow);
// The read where -1 and -2 name self and other.
bool Variable_GetValueSelfOther(const RValue* target, int32_t id, int32_t arrayIndex, RValue* out,
                                XevObjectBase* self, XevObjectBase* other);
// Read on an id target, without a report.
bool Variable_GetById(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool write, bool grow);
bool Variable_GetGlobal(int32_t id, int32_t arrayIndex, RValue* out, bool write, bool grow);
// The name of the object a read of the variable on the target would reach.
const char* Variable_GetOwnerName(XevObjectBase* self, XevObjectBase* other, int32_t target, int32_t id);
// The first present instance of an object index, or the instance of an
// id; null after a report.
CInstance* Instance_FindFirst(int32_t index);
// The object a value names (an object value, or a number, object ref or
// instance ref through Instance_FindFirst), or null.
XevObjectBase* RValue_GetInstance(const RValue* value);

// Compiled code's plain write on any target.
void Variable_SetValue(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value);
// The same through XevObjectBase::SetVariable; true when a write happened.
bool Variable_SetValueChecked(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value);
void Variable_SetGlobal(int32_t id, int32_t arrayIndex, const RValue* value);

void Globals_Save(IBuffer* buffer);
bool Globals_Load(IBuffer* buffer, bool force);
// Reads the section as Globals_Load does and stores nothing; false when a
// count, an id or a value cannot be read whole (the load is refused).
bool Globals_Check(IBuffer* buffer);
