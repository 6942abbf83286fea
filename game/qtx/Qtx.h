// The helper layer through which every game function meets the engine:
// the value type of game code, the frame of a running game function,
// variables by name record, calls, with-statements and the registration
// of game functions as compiled code entries. Game sources include
// "game/qtx/Script.h", which brings these names into scope.
#pragma once
#include <cstdint>
#include <vector>
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/RValue.h"

namespace qtx {

// --- values ----------------------------------------------------------------

// A script value owned by game code. Layout-identical to RValue, so the
// argument pointers of a game function can be read as values in place.
// Operators are the engine's value operators and comparison (tolerance
// 0.00001, unordered pairs false); truth is RValue_ToBool.
class V {
 public:
  RValue v;

  V() { v = RValue_Undefined(); }
  V(int i) { v.v64 = 0; v.v32 = i; v.flags = 0; v.kind = VALUE_INT32; }
  V(int64_t i) { v.v64 = i; v.flags = 0; v.kind = VALUE_INT64; }
  V(double d) { v.val = d; v.flags = 0; v.kind = VALUE_REAL; }
  V(bool b) { v.val = b ? 1.0 : 0.0; v.flags = 0; v.kind = VALUE_BOOL; }
  V(const char* text);
  explicit V(const RValue& r) { RValue_CopyConstruct(&v, &r); }
  V(const V& o) { RValue_CopyConstruct(&v, &o.v); }
  V(V&& o) noexcept : v(o.v) { o.v = RValue_Undefined(); }
  ~V() { RValue_Destroy(&v); }
  V& operator=(const V& o) {
    if (this != &o) RValue_Assign(&v, &o.v);
    return *this;
  }
  V& operator=(V&& o) noexcept {
    if (this != &o) {
      RValue_Destroy(&v);
      v = o.v;
      o.v = RValue_Undefined();
    }
    return *this;
  }

  // A value held by the engine, seen as a game value (no copy).
  static const V& Of(const RValue& r) { return reinterpret_cast<const V&>(r); }
  static V& Of(RValue& r) { return reinterpret_cast<V&>(r); }
  static const V& Undefined();
  // Gives up the payload (the value becomes undefined).
  RValue Release() {
    RValue r = v;
    v = RValue_Undefined();
    return r;
  }

  uint32_t Kind() const { return v.kind & KIND_MASK; }
  bool IsUndefined() const { return Kind() == VALUE_UNDEFINED; }
  double Num() const {
    const uint32_t k = Kind();
    if (k == VALUE_REAL) return v.val;
    if (k == VALUE_INT32) return v.v32;
    return RValue_ToReal(&v);
  }
  int32_t Int() const { return RValue_ToInt32(&v); }
  explicit operator bool() const { return RValue_ToBool(&v); }

  // Element index of an array held here: a read (errors reported by the
  // runtime), or on a non-const value a place that can also be written.
  V operator[](const V& index) const;
  class Elem operator[](const V& index);

  V& operator+=(const V& r);
  V& operator-=(const V& r);
  V& operator*=(const V& r);
  V& operator/=(const V& r);
  V& operator%=(const V& r);
  V& operator++();
  V& operator--();
};
static_assert(sizeof(V) == sizeof(RValue), "V is an RValue");

V operator+(const V& a, const V& b);
V operator-(const V& a, const V& b);
V operator*(const V& a, const V& b);
V operator/(const V& a, const V& b);
V operator%(const V& a, const V& b);  // the mod operator
// Negation reads the value as a number: the result is always a real.
V operator-(const V& a);
bool operator==(const V& a, const V& b);
bool operator!=(const V& a, const V& b);
bool operator<(const V& a, const V& b);
bool operator<=(const V& a, const V& b);
bool operator>(const V& a, const V& b);
bool operator>=(const V& a, const V& b);

// --- the running game function ----------------------------------------------

// Prologue and epilogue of a game function: stack-trace record, current
// self, and the frame that the helpers below read (self, other, arguments).
class Frame {
 public:
  Frame(const char* name, CInstance* self, CInstance* other, int argc, RValue** argv)
      : m_pSelf(self),
        m_pOther(other),
        m_argc(argc < 0 ? 0 : argc),
        m_argv(argv),
        m_script(name, 0, reinterpret_cast<XevObjectBase*>(self)),
        m_pPrev(s_pTop) {
    s_pTop = this;
  }
  ~Frame() { s_pTop = m_pPrev; }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Moves the function's value into the caller's result.
  RValue& Return(RValue& result, V&& value) {
    RValue_Destroy(&result);
    result = value.Release();
    return result;
  }

  static Frame* Top() { return s_pTop; }
  void SetLine(int32_t line) { m_script.SetLine(line); }

  CInstance* m_pSelf;
  CInstance* m_pOther;
  int m_argc;
  RValue** m_argv;

 private:
  ScriptFrame m_script;
  Frame* m_pPrev;
  static Frame* s_pTop;
};

// Argument i of the running function; undefined when not passed.
inline const V& arg(int i) {
  Frame* f = Frame::Top();
  return i < f->m_argc && f->m_argv[i] ? V::Of(*f->m_argv[i]) : V::Undefined();
}
inline int argument_count() { return Frame::Top()->m_argc; }
// The calling instance or struct, and other, as values.
V self();
V other();
// Statement line for error messages.
inline void line(int32_t n) { Frame::Top()->SetLine(n); }

// --- variables ---------------------------------------------------------------

// A name record of the game's own variables or of builtin variables; one
// record per name in the program, filled by the link-up.
NameRecord* UserVariableRecord(const char* name);
NameRecord* BuiltinVariableRecord(const char* name);
// A name record of a builtin, script or extension function.
NameRecord* FunctionRecord(const char* name);

// An element of an array held in a variable or a value, up to four
// indexes deep. A temporary of one expression: reads follow the read path
// (out of range reported), writes the write path (copy on write, growth).
class Elem {
 public:
  Elem(XevObjectBase* owner, const NameRecord* record, bool builtin, int32_t index);
  Elem(RValue* local, int32_t index);
  Elem(const Elem&) = default;
  Elem operator[](const V& index) const;
  operator V() const { return Get(); }
  V Get() const;
  const Elem& operator=(const V& value) const;
  const Elem& operator=(const Elem& other) const { return *this = other.Get(); }
  const Elem& operator+=(const V& r) const { return *this = Get() + r; }
  const Elem& operator-=(const V& r) const { return *this = Get() - r; }

 private:
  XevObjectBase* m_pOwner;
  const NameRecord* m_pRecord;
  RValue* m_pLocal;
  bool m_fBuiltin;
  int m_depth;
  int32_t m_index[4];
};

// A global variable of the game (global.name).
class Global {
 public:
  explicit Global(const char* name) : m_pRecord(UserVariableRecord(name)) {}
  V Get() const;
  operator V() const { return Get(); }
  const Global& operator=(const V& value) const;
  const Global& operator=(const Global& other) const { return *this = other.Get(); }
  Elem operator[](const V& index) const;
  const Global& operator+=(const V& r) const { return *this = Get() + r; }
  const Global& operator-=(const V& r) const { return *this = Get() - r; }
  int32_t Id() const { return m_pRecord->m_slot; }

 private:
  NameRecord* m_pRecord;
};

// A variable of the running function's self: the game's own instance
// variables, or a builtin variable (x, depth, room_width ...).
class SelfVar {
 public:
  explicit SelfVar(const char* name) : m_pRecord(UserVariableRecord(name)), m_fBuiltin(false) {}
  SelfVar(const char* name, bool builtin)
      : m_pRecord(builtin ? BuiltinVariableRecord(name) : UserVariableRecord(name)), m_fBuiltin(builtin) {}
  V Get() const;
  operator V() const { return Get(); }
  const SelfVar& operator=(const V& value) const;
  const SelfVar& operator=(const SelfVar& other) const { return *this = other.Get(); }
  Elem operator[](const V& index) const;
  const SelfVar& operator+=(const V& r) const { return *this = Get() + r; }
  const SelfVar& operator-=(const V& r) const { return *this = Get() - r; }
  int32_t Id() const { return m_pRecord->m_slot; }

 private:
  NameRecord* m_pRecord;
  bool m_fBuiltin;
};

// Variable v of another instance or struct: dot(target, v) reads it and
// dot(target, v) = value writes it.
class Field {
 public:
  Field(const V& target, int32_t id) : m_target(target), m_id(id) {}
  operator V() const;
  const Field& operator=(const V& value) const;

 private:
  V m_target;
  int32_t m_id;
};
inline Field dot(const V& target, const SelfVar& var) { return Field(target, var.Id()); }

// --- calls -------------------------------------------------------------------

// Calls a builtin through its function record with the running function's
// self and other.
V CallBuiltin(const NameRecord* record, int argc, const V* args);
// Direct call of another game function (same self and other).
V CallDirect(PFUNC_QTX function, int argc, const V* args);
// Calls a function value (method value, script reference, function index).
V CallValue(const V& function, int argc, const V* args);
// The script index of a script function record, as a value.
V ScriptRef(const NameRecord* record);

// Packs arguments of any value type into values.
#define QTX_PACK_ARGS(a) \
  const V qtx_args_[sizeof...(a) + 1] = {V(a)..., V()}; \
  const int qtx_argc_ = static_cast<int>(sizeof...(a))

template <class... A>
V call(PFUNC_QTX function, const A&... a) {
  QTX_PACK_ARGS(a);
  return CallDirect(function, qtx_argc_, qtx_args_);
}
template <class... A>
V call_value(const V& function, const A&... a) {
  QTX_PACK_ARGS(a);
  return CallValue(function, qtx_argc_, qtx_args_);
}

// --- with-statements ---------------------------------------------------------

// for (With w(target); w.Next();) visits each target as self.
class With {
 public:
  explicit With(const V& target);
  ~With();
  With(const With&) = delete;
  With& operator=(const With&) = delete;
  bool Next();

  struct State;

 private:
  alignas(8) unsigned char m_state[48];
  int32_t m_count;
  bool m_fStarted;
};

// --- registration ------------------------------------------------------------

// Registers a game function as a compiled code entry under its full name;
// a script function also gets the name record through which the link-up
// gives it its script index.
struct Registration {
  Registration(const char* fullName, PFUNC_QTX function, bool script);
};

// The body of a script file: binds each function of the file, in
// declaration order, to the global variable of its name as a method value.
class ScriptFile {
 public:
  ScriptFile(const char* file, PFUNC_QTX body);
  void Bind(const char* name, PFUNC_QTX function);
  void RunBody() const;

 private:
  struct Binding {
    NameRecord* m_pRecord;
    PFUNC_QTX m_pFunction;
  };
  const char* m_pFile;
  std::vector<Binding> m_bindings;
};

}  // namespace qtx

// Hands every registered game function to the engine's compiled code table
// and the name records to the link-up (before the game data file loads).
void Game_Install();
// The number of registered game functions.
int32_t Game_FunctionCount();

// A game script: defines qtx_Script_<name> and registers it; in its body
// arg(i), self(), other() and the variable helpers read the running call.
#define QTX_SCRIPT(name)                                                                          \
  static qtx::V qtx_body_##name();                                                                \
  RValue& qtx_Script_##name(CInstance* self, CInstance* other, RValue& result, int argc,        \
                            RValue** argv) {                                                      \
    qtx::Frame frame("qtx_Script_" #name, self, other, argc, argv);                             \
    return frame.Return(result, qtx_body_##name());                                              \
  }                                                                                               \
  static const qtx::Registration qtx_reg_##name("qtx_Script_" #name, qtx_Script_##name, true);  \
  static const bool qtx_bind_##name = (qtx_file_.Bind(#name, qtx_Script_##name), true);           \
  static qtx::V qtx_body_##name()

// Declares a script of another source file, with its direct-call form:
// name(args...) calls qtx_Script_<name> with the caller's self and other.
#define QTX_DECLARE_SCRIPT(name)                                                                  \
  RValue& qtx_Script_##name(CInstance* self, CInstance* other, RValue& result, int argc,        \
                            RValue** argv);                                                       \
  template <class... A>                                                                           \
  inline qtx::V name(const A&... a) {                                                             \
    return qtx::call(qtx_Script_##name, a...);                                                    \
  }

// The body of this source's script file (one script file a source file);
// it comes before the file's QTX_SCRIPT functions.
#define QTX_SCRIPT_FILE(file)                                                                     \
  RValue& qtx_GlobalScript_##file(CInstance* self, CInstance* other, RValue& result, int argc,  \
                                  RValue** argv);                                                 \
  static qtx::ScriptFile qtx_file_(#file, qtx_GlobalScript_##file);                             \
  RValue& qtx_GlobalScript_##file(CInstance* self, CInstance* other, RValue& result, int argc,  \
                                  RValue** argv) {                                                \
    qtx::Frame frame("qtx_GlobalScript_" #file, self, other, argc, argv);                       \
    qtx_file_.RunBody();                                                                          \
    return frame.Return(result, qtx::V());                                                        \
  }

// Other game code: an object's event (qtx_Object_<object>_<Event>_<n>), a
// room's creation code (qtx_RoomCC_<room>_<n>_Create), a timeline moment
// (Timeline_<timeline>_<moment>). The argument is the whole name.
#define QTX_CODE(fullName)                                                                        \
  static qtx::V qtx_body_##fullName();                                                            \
  RValue& fullName(CInstance* self, CInstance* other, RValue& result, int argc, RValue** argv) { \
    qtx::Frame frame(#fullName, self, other, argc, argv);                                        \
    return frame.Return(result, qtx_body_##fullName());                                          \
  }                                                                                               \
  static const qtx::Registration qtx_reg_##fullName(#fullName, fullName, false);                \
  static qtx::V qtx_body_##fullName()
#define QTX_EVENT(object, event) QTX_CODE(qtx_Object_##object##_##event)

// Variables used by a source file, declared once at its top.
#define QTX_GLOBAL(name) static const qtx::Global name(#name)
#define QTX_SELF(name) static const qtx::SelfVar name(#name)
#define QTX_BUILTIN_VAR(name) static const qtx::SelfVar name(#name, true)

// with (target) { ... }
#define QTX_WITH(target) for (qtx::With qtx_with_(target); qtx_with_.Next();)
