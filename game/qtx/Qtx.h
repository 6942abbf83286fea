// The helper layer through which every game function meets the engine:
// the value type of game code, the frame of a running game function,
// variables by name record, calls, with-statements and the registration
// of game functions as compiled code entries. Game sources include
// "game/qtx/Script.h", which brings these names into scope. No engine
// header is seen from here: engine types are named by declaration only,
// and game values reach the engine inside the layer's sources
// (Qtx_Engine.h).
#pragma once
#include <cstdint>

// Engine types that the signatures of game functions and the frame name.
struct RValue;
class CInstance;
class XevObjectBase;
struct NameRecord;
struct StackTraceRecord;
// Game function: (self, other, result, argc, argument pointers).
typedef RValue& (*PFUNC_QTX)(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args);

// The layer's views of engine data (values, stack records) are read and
// written as the engine's own types too.
#define QTX_MAY_ALIAS __attribute__((may_alias))

namespace qtx {

// --- values ----------------------------------------------------------------

namespace detail {
// The 16 bytes of a script value: payload, flags word, kind word (low 24
// bits the kind). The engine's value layout and alignment (4 bytes).
struct QTX_MAY_ALIAS __attribute__((packed, aligned(4))) Value {
  union {
    double real;
    int64_t i64;
    int32_t i32;
    void* ptr;
  };
  uint32_t flags;
  uint32_t kind;
};

// Kinds that the inline paths read; strings, arrays and objects are
// counted references.
constexpr uint32_t kKindMask = 0xffffff;
constexpr uint32_t kManagedMask = 0x46;
constexpr uint32_t kReal = 0;
constexpr uint32_t kUndefined = 5;
constexpr uint32_t kInt32 = 7;
constexpr uint32_t kInt64 = 10;
constexpr uint32_t kBool = 13;
inline bool IsManaged(uint32_t kind) { return ((1u << (kind & 31)) & kManagedMask) != 0; }
inline constexpr Value kUndefinedValue = {{0.0}, 0, kUndefined};

// The engine's operations behind the inline paths.
void CopyManaged(Value* dest, const Value* src);
void ReleaseManaged(Value* v);
void AssignSlow(Value* dest, const Value* src);
double ToReal(const Value* v);
int32_t ToInt32(const Value* v);
bool ToBool(const Value* v);
}  // namespace detail

// A script value owned by game code. Layout-identical to the engine's
// value, so the argument pointers of a game function can be read as
// values in place. Operators are the engine's value operators and
// comparison (tolerance 0.00001, unordered pairs false); truth is the
// engine's truth of a value.
// An asset of the game data file: the kind of its table (0 object,
// 1 sprite, 2 sound, 3 room, 4 path, 5 script, 6 font, 7 timeline) and its
// index there. As a value it is a reference to the asset, the way compiled
// code names assets.
struct Asset {
  int32_t kind;
  int32_t index;
};

class QTX_MAY_ALIAS V {
 public:
  V() : m_value(detail::kUndefinedValue) {}
  V(int i) {
    m_value.i64 = 0;
    m_value.i32 = i;
    m_value.flags = 0;
    m_value.kind = detail::kInt32;
  }
  V(int64_t i) {
    m_value.i64 = i;
    m_value.flags = 0;
    m_value.kind = detail::kInt64;
  }
  V(double d) {
    m_value.real = d;
    m_value.flags = 0;
    m_value.kind = detail::kReal;
  }
  V(bool b) {
    m_value.real = b ? 1.0 : 0.0;
    m_value.flags = 0;
    m_value.kind = detail::kBool;
  }
  V(const char* text);
  V(Asset asset);
  V(const V& o) { CopyFrom(o.m_value); }
  V(V&& o) noexcept : m_value(o.m_value) { o.m_value = detail::kUndefinedValue; }
  ~V() {
    if (detail::IsManaged(m_value.kind)) detail::ReleaseManaged(&m_value);
  }
  V& operator=(const V& o) {
    if (this != &o) Assign(o.m_value);
    return *this;
  }
  V& operator=(V&& o) noexcept {
    if (this != &o) {
      if (detail::IsManaged(m_value.kind)) detail::ReleaseManaged(&m_value);
      m_value = o.m_value;
      o.m_value = detail::kUndefinedValue;
    }
    return *this;
  }

  static const V& Undefined() { return reinterpret_cast<const V&>(detail::kUndefinedValue); }

  uint32_t Kind() const { return m_value.kind & detail::kKindMask; }
  bool IsUndefined() const { return Kind() == detail::kUndefined; }
  double Num() const {
    const uint32_t k = Kind();
    if (k == detail::kReal) return m_value.real;
    if (k == detail::kInt32) return m_value.i32;
    return detail::ToReal(&m_value);
  }
  int32_t Int() const { return detail::ToInt32(&m_value); }
  explicit operator bool() const { return detail::ToBool(&m_value); }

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

 private:
  friend class Frame;
  friend struct Engine;  // the engine side of the layer (Qtx_Engine.h)

  // The engine's copy: the 16 bytes, then a reference of a managed kind.
  void CopyFrom(const detail::Value& src) {
    m_value = src;
    if (detail::IsManaged(m_value.kind)) detail::CopyManaged(&m_value, &src);
  }
  // The engine's assignment: plain numbers over plain numbers inline.
  void Assign(const detail::Value& src) {
    const uint32_t sk = src.kind & detail::kKindMask;
    if (!detail::IsManaged(m_value.kind) && !detail::IsManaged(sk) && sk != detail::kUndefined) {
      m_value = src;
      return;
    }
    detail::AssignSlow(&m_value, &src);
  }

  detail::Value m_value;
};
static_assert(sizeof(V) == sizeof(detail::Value), "V is a value");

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

namespace detail {
// A record of the engine's script stack (newest first), and the two
// engine slots that a frame sets: the stack's top and the current self.
struct QTX_MAY_ALIAS TraceRecord {
  StackTraceRecord* m_pPrev;
  const char* m_pName;
  int32_t m_line;  // negative: no line known
};
extern StackTraceRecord*& g_rTraceTop;
extern XevObjectBase*& g_rCurrentSelf;
}  // namespace detail

// Prologue and epilogue of a game function: stack-trace record, current
// self, and the frame that the helpers below read (self, other, arguments).
// On every exit (return or unwinding) the record is popped and the
// caller's self restored.
class Frame {
 public:
  Frame(const char* name, CInstance* self, CInstance* other, int argc, RValue** argv)
      : m_pSelf(self), m_pOther(other), m_argc(argc < 0 ? 0 : argc), m_argv(argv), m_pPrev(s_pTop) {
    m_pSavedSelf = detail::g_rCurrentSelf;
    m_trace.m_pName = name;
    m_trace.m_line = 0;
    m_trace.m_pPrev = detail::g_rTraceTop;
    detail::g_rTraceTop = reinterpret_cast<StackTraceRecord*>(&m_trace);
    detail::g_rCurrentSelf = reinterpret_cast<XevObjectBase*>(self);
    s_pTop = this;
  }
  ~Frame() {
    s_pTop = m_pPrev;
    detail::g_rTraceTop = m_trace.m_pPrev;
    detail::g_rCurrentSelf = m_pSavedSelf;
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Moves the function's value into the caller's result.
  RValue& Return(RValue& result, V&& value) {
    detail::Value& r = reinterpret_cast<detail::Value&>(result);
    if (detail::IsManaged(r.kind)) detail::ReleaseManaged(&r);
    r = value.m_value;
    value.m_value = detail::kUndefinedValue;
    return result;
  }

  static Frame* Top() { return s_pTop; }
  void SetLine(int32_t line) { m_trace.m_line = line; }

  CInstance* m_pSelf;
  CInstance* m_pOther;
  int m_argc;
  RValue** m_argv;

 private:
  detail::TraceRecord m_trace;
  XevObjectBase* m_pSavedSelf;
  Frame* m_pPrev;
  static Frame* s_pTop;
};

// Argument i of the running function; undefined when not passed.
inline const V& arg(int i) {
  Frame* f = Frame::Top();
  return i < f->m_argc && f->m_argv[i] ? *reinterpret_cast<const V*>(f->m_argv[i]) : V::Undefined();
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
// Made by the index operators of values and variables.
class Elem {
 public:
  Elem(const Elem&) = default;
  Elem operator[](const V& index) const;
  operator V() const { return Get(); }
  explicit operator bool() const { return static_cast<bool>(Get()); }
  V Get() const;
  const Elem& operator=(const V& value) const;
  const Elem& operator=(const Elem& other) const { return *this = other.Get(); }
  const Elem& operator+=(const V& r) const { return *this = Get() + r; }
  const Elem& operator-=(const V& r) const { return *this = Get() - r; }

 private:
  friend struct Engine;
  Elem() = default;

  void* m_pOwner;  // the instance or struct whose variable holds the array
  const NameRecord* m_pRecord;
  detail::Value* m_pLocal;  // or the value that holds it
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
  explicit operator bool() const { return static_cast<bool>(Get()); }
  const Global& operator=(const V& value) const;
  const Global& operator=(const Global& other) const { return *this = other.Get(); }
  Elem operator[](const V& index) const;
  const Global& operator+=(const V& r) const { return *this = Get() + r; }
  const Global& operator-=(const V& r) const { return *this = Get() - r; }
  // The variable id given by the link-up.
  int32_t Id() const;
  // Whether the variable was ever set (reading an unset one is an error).
  bool Exists() const;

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
  explicit operator bool() const { return static_cast<bool>(Get()); }
  const SelfVar& operator=(const V& value) const;
  const SelfVar& operator=(const SelfVar& other) const { return *this = other.Get(); }
  Elem operator[](const V& index) const;
  const SelfVar& operator+=(const V& r) const { return *this = Get() + r; }
  const SelfVar& operator-=(const V& r) const { return *this = Get() - r; }
  // The variable id given by the link-up.
  int32_t Id() const;

 private:
  friend class Field;
  NameRecord* m_pRecord;
  bool m_fBuiltin;
};

// Variable v of another instance or struct: dot(target, v) reads it and
// dot(target, v) = value writes it.
class Field {
 public:
  Field(const V& target, const SelfVar& var)
      : m_target(target), m_pRecord(var.m_pRecord), m_fBuiltin(var.m_fBuiltin) {}
  operator V() const;
  explicit operator bool() const { return static_cast<bool>(V(*this)); }
  const Field& operator=(const V& value) const;
  // dot(a, x) = dot(b, y) writes the value that dot(b, y) reads.
  const Field& operator=(const Field& other) const { return *this = V(other); }

 private:
  V m_target;
  const NameRecord* m_pRecord;
  bool m_fBuiltin;  // a builtin variable: written on each target as self
};
inline Field dot(const V& target, const SelfVar& var) { return Field(target, var); }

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

// The index of a script (what a script reference holds), read through the
// record that the link-up fills.
class ScriptIndex {
 public:
  explicit ScriptIndex(const char* fullName) : m_pRecord(FunctionRecord(fullName)) {}
  operator V() const { return ScriptRef(m_pRecord); }

 private:
  const NameRecord* m_pRecord;
};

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

// --- exceptions --------------------------------------------------------------

namespace detail {
// Runs body(context); a script exception raised in it (a throw or a
// runtime error) goes to handler(context, thrown value) once the script
// stack, self and root depth of the call are back.
void TryCatch(void (*body)(void*), void (*handler)(void*, const V&), void* context);
}  // namespace detail

// try { body() } catch (e) { handler(e) }. A return inside either lambda
// leaves that lambda only.
template <class Body, class Handler>
void Try(Body&& body, Handler&& handler) {
  struct Both {
    Body& b;
    Handler& h;
  } both{body, handler};
  detail::TryCatch([](void* c) { static_cast<Both*>(c)->b(); },
                   [](void* c, const V& e) { static_cast<Both*>(c)->h(e); }, &both);
}

// throw value: a script exception that carries the value.
[[noreturn]] void Throw(const V& value);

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

// The body of a stub script (QTX_STUB_SCRIPT): logs the call and returns
// undefined, or what a test's stand-in returns.
V StubCall(const char* name);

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
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  void Bind(const char* name, PFUNC_QTX function);
  // Statements of the body that run before the bindings.
  void SetStatements(void (*statements)());
  void RunBody() const;

 private:
  // Every function of the file with its global, in order; kept for the
  // life of the program, like the registry.
  struct Bindings;
  const char* m_pFile;
  Bindings* m_pBindings;
};

}  // namespace qtx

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

// Statements of this source's script-file body besides the bindings; they
// run first, once at start: QTX_FILE_STATEMENTS { ... }
#define QTX_FILE_STATEMENTS                                                                       \
  static void qtx_file_statements_();                                                             \
  static const bool qtx_file_statements_set_ = (qtx_file_.SetStatements(qtx_file_statements_), true); \
  static void qtx_file_statements_()

// A game script whose source is not written yet: a logged no-op that
// returns undefined. All of them stand together in game/stubs; the source
// that defines the script replaces its line there.
#define QTX_STUB_SCRIPT(name)                                                                     \
  RValue& qtx_Script_##name(CInstance* self, CInstance* other, RValue& result, int argc,        \
                            RValue** argv) {                                                      \
    qtx::Frame frame("qtx_Script_" #name, self, other, argc, argv);                             \
    return frame.Return(result, qtx::StubCall(#name));                                            \
  }                                                                                               \
  static const qtx::Registration qtx_reg_##name("qtx_Script_" #name, qtx_Script_##name, true);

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
// The index of script name, as name_index.
#define QTX_SCRIPT_INDEX(name) static const qtx::ScriptIndex name##_index("qtx_Script_" #name)

// with (target) { ... }
#define QTX_WITH(target) for (qtx::With qtx_with_(target); qtx_with_.Next();)
