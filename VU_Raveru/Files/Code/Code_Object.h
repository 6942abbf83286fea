// Script objects that are not instances: plain structs, function objects,
// static structs, accessor objects and Arguments objects; `new` with its
// constructor chain, and the "@@...@@" internal builtins through which
// compiled and interpreted code reach them.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

class CScriptRef;

// Reserved member of a static struct: set (1) once its static variables
// have been initialised. Never shown by the text and JSON forms.
constexpr int32_t STATIC_INITIALISED_ID = 99999;

// Internal slots of accessor objects (the getter and the setter, each a
// function object held by a value of kind accessor) and of Arguments
// objects (the argument array).
constexpr int32_t ACCESSOR_GETTER_SLOT = 0;
constexpr int32_t ACCESSOR_SETTER_SLOT = 1;
constexpr int32_t ARGUMENTS_ARRAY_SLOT = 1;

// Has-instance hook of function objects: 0 false, 1 true, 2 the tested
// value cannot be tested.
typedef int32_t (*THasInstanceHook)(CScriptRef* function, const RValue* value);
// Called through a function object's "[[Call_Cpp_Builtin]]" pointer
// member: (self, 0, result) for a getter, (self, 0, new value) for a setter.
typedef void (*TCppBuiltinCall)(CInstance* self, CInstance* other, RValue* value);

// --- shared objects (made once, on first use, never freed) ---

// The shared struct prototype: class "struct", object kind 29, member
// "toString" (a native function object running the struct text formatter).
XevObjectBase* StructPrototype_Create();
// The prototype of native function objects: class "[[Method]]", object
// kind 29, member "toString" running the function text routine.
XevObjectBase* FunctionPrototype_Get();
// The shared "[[Instance]]" prototype of instances (a Prototype_Create
// struct).
XevObjectBase* InstancePrototype_Get();
// The variable ids of "toString" and "length", looked up once.
int32_t Object_ToStringId();
int32_t Object_LengthId();

// --- structs and function objects ---

// Makes value a new empty struct: class "struct", prototype the shared
// struct prototype, extensible, the three default hooks.
void Struct_Create(RValue* value);
// A new native function object (class "Function", prototype the Function
// prototype, member "length" = argumentCount with flags word 0). A
// constructible one gets Struct_Create as its construct hook.
CScriptRef* Function_CreateNative(TRoutine routine, int32_t argumentCount, bool constructible);
// Whether obj is a function object (object kind 3).
bool XevObjectBase_IsFunction(const XevObjectBase* obj);
// Sets the class name and flag 8 unless flag 8 is already set; nothing
// for null.
void XevObjectBase_SetClassName(XevObjectBase* obj, const char* name);
// Test behind @@instanceof@@: walks value's prototype chain for the
// function's internal slot 0.
int32_t Function_HasInstance(CScriptRef* function, const RValue* value);

// Calls a function object: interpreted code, its native routine, its
// compiled routine or its extension function. Returns 2 while an
// interpreter exception passes up, else 0.
int FunctionObject_Call(XevObjectBase* self, XevObjectBase* other, RValue* result, CScriptRef* function, int argc,
                        RValue* args);
// Calls function when it is an object value holding a function object
// (with its bound self when it has one, else with self) and returns what
// FunctionObject_Call returns; 1 without a call for any other value.
int Method_CallIfMethod(XevObjectBase* self, XevObjectBase* other, const RValue* function, int argc, RValue* args,
                        RValue* result);

// Accessors: the getter (self as self and other, no arguments) into
// result, undefined for an unset getter; the setter with the one argument
// value (its result dropped).
void Accessor_CallGetter(XevObjectBase* self, RValue* result, const RValue* accessor);
void Accessor_CallSetter(XevObjectBase* self, const RValue* value, const RValue* accessor);

// The Arguments object of a call of function with argc arguments.
void Arguments_Create(RValue* out, CScriptRef* function, int argc, RValue* args);

// --- constructors and static structs ---

// Links ownStatic's prototype to parentStatic and newStruct's prototype to
// ownStatic.
void Constructor_SetParent(XevObjectBase* newStruct, XevObjectBase* ownStatic, XevObjectBase* parentStatic);
// The static struct of a function index (scripts and anonymous functions),
// made on first use; null below 100000 or when the index names no code.
XevObjectBase* Script_GetStaticStruct(int32_t functionIndex);

// The first instance (or object) that a target id names, or null.
XevObjectBase* Instance_FindFirstOfTarget(XevObjectBase* self, XevObjectBase* other, int32_t target);

// --- internal builtins (registered by Function_Runtime) ---
BUILTIN(F_NewQTXObject);
BUILTIN(F_NewQTXArray);
BUILTIN(F_NewObject);
BUILTIN(F_NewProperty);
BUILTIN(F_New);
BUILTIN(F_This);
BUILTIN(F_Other);
BUILTIN(F_Global);
BUILTIN(F_GlobalScope);
BUILTIN(F_Null);
BUILTIN(F_NullObject);
BUILTIN(F_GetInstance);
BUILTIN(F_TypeOf);
BUILTIN(F_InstanceOf);
BUILTIN(F_Delete);
BUILTIN(F_CopyStatic);
BUILTIN(F_SetStatic);
BUILTIN(F_Print);
BUILTIN(F_Fail);

// Roots the shared objects made so far (those made before the global root
// container existed could not be rooted).
void Object_RootSharedObjects();
// Forgets the shared objects and the static-struct cache (tests and the
// runner's shutdown).
void Object_ForgetSharedObjects();
