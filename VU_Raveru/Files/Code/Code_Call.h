// Call paths of compiled code: builtins by index, function values,
// extension functions, method values, constructors, with-statements and
// the runtime code table.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

class CCode;
class CScriptRef;

// Ref type of script function refs (0x1000005).
constexpr uint32_t REFTYPE_SCRIPT = 0x1000005;

// Compiled game function: (self, other, result, argc, argument pointers).

// --- calls ---

// Calls builtin row index with the arguments flattened into a stack array;
// the result is made undefined first. Returns result.
RValue* Builtin_CallByIndex(CInstance* self, CInstance* other, RValue* result, int argc, int32_t index,
                            RValue** args);
// The same for the builtin `@@string@@`.
RValue* Builtin_CallString(CInstance* self, CInstance* other, RValue* result, int argc, RValue** args);
// Calls a function value: a method value, or a number or script ref naming
// a builtin, a script or an extension function. Reports and leaves result
// as it was when the value cannot be called. Returns result.
RValue* FunctionValue_Call(CInstance* self, CInstance* other, RValue* result, int argc, const RValue* callee,
                           RValue** args);
// Whether FunctionValue_Call can call the value.
bool FunctionValue_IsCallable(const RValue* value);
// A value that can name a script: a number, int32, int64, bool, a callable
// method or function struct, a ref of type script. Anything else reports
// "<name> :: invalid script reference"; false then.
bool RValue_CheckScriptRef(const RValue* value, const char* name);
// Whether a function index names a builtin, a script or an extension
// function.
bool Function_IndexIsValid(int32_t index);
// Calls extension function index - 500000. Returns result.
RValue* Extension_CallByIndex(CInstance* self, CInstance* other, RValue* result, int argc, int32_t index,
                              RValue** args);

// The method-call switch: a bound method called through its value gets the
// caller's self as other (bit 32 of the options flags clears it).
extern bool g_fMethodCallOtherIsSelf;

// --- method values and plain objects ---

// result = a new method value over a compiled function, bound to self
// when given, with its script's static struct.
void Method_Create(RValue* result, PFUNC_QTX function, XevObjectBase* self);
// result = an unbound method value for a function index (as the builtin
// `method` makes it).
void Method_FromFunctionIndex(RValue* result, int32_t index);
// value = a new empty method value.
CScriptRef* RValue_SetNewMethod(RValue* value);
// value = a new plain struct (no class name, no prototype).
XevObjectBase* RValue_SetNewPlainObject(RValue* value);
// A plain struct "Locals" for count variables; null for count <= 0.
XevObjectBase* Locals_Create(int32_t count);
// A new prototype struct ("[[Method]]", prototype the shared struct
// prototype), kept as a GC root.
XevObjectBase* Prototype_Create();

// --- constructors ---

// Constructor calls announced by `new` and not begun yet.
extern int32_t g_PendingConstructions;
// Raises the count (an inheriting constructor, before its parent call).
void Constructor_PrepareNew();
// Constructor prologue: takes one pending construction (reporting a direct
// call when there was none) and makes the static struct the prototype of
// the new struct.
void Constructor_Begin(XevObjectBase* newStruct, XevObjectBase* staticStruct);

// --- with-statements ---

struct WithIterator {
  CInstance* m_pSavedSelf;
  CInstance* m_pSavedOther;
  CInstance** m_pList;    // first entry null
  CInstance** m_pCursor;  // one past the last entry not yet visited
};
// Starts a with-statement: returns the number of targets (self is the
// first), 0 or -1 for none.
int32_t WithIterator_Begin(WithIterator* it, CInstance** self, CInstance** other, const RValue* target);
// Moves self to the next target; false when done.
bool WithIterator_Next(WithIterator* it, CInstance** self);
// Frees the targets and gives back the saved self and other.
void WithIterator_End(WithIterator* it, CInstance** self, CInstance** other);
// Frees the targets (exception unwinding).
void WithIterator_Destroy(WithIterator* it);

// --- runtime code table and the code executor ---

// -oldexec: Code_Execute runs nothing.
extern bool g_fOldExec;
int32_t Code_AddEntry(int32_t codeIndex, int32_t secondNumber);
CCode* Code_GetEntry(int32_t index);
int32_t Code_GetEntryCount();
// Forgets the table (the entries are the loaders').
void Code_FreeEntries();
// Deletes every entry and empties the table: before a load adds the
// entries of its rooms, and at shutdown.
void Code_DeleteEntries();
// Runs a code entry with the current arguments; true.
bool Code_Execute(CInstance* self, CInstance* other, CCode* entry, RValue* result, int32_t argc);
// As Code_Execute; on failure reports the last error text and clears the
// error-occurred switch. False on failure.
bool Code_ExecuteOrReport(CInstance* self, CInstance* other, CCode* entry, RValue* result, int32_t argc);
// As Code_Execute; on failure the result becomes the string "ERROR". False
// on failure.
bool Code_ExecuteOrError(CInstance* self, CInstance* other, CCode* entry, RValue* result, int32_t argc);

// Body shared by compiled global scripts without statements.
RValue& Script_EmptyBody(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args);

// What the interpreter lends the call layer; empty members mean that no
// interpreter is linked, and interpreted code does not run.
struct VMCallBridge {
  // Runs a code entry: self, other, result (or null), locals object (or
  // null), argument count and values, Arguments object (or null).
  void (*m_pExecute)(CCode* code, XevObjectBase* self, XevObjectBase* other, RValue* result, XevObjectBase* locals,
                     int argc, RValue* args, XevObjectBase* arguments);
  // The code entry that interpreted code is running, or null.
  CCode* (*m_pRunningCode)();
};
extern VMCallBridge g_VMCallBridge;

// Text of a function object's name, or null.
const char* Function_GetName(XevObjectBase* function);
