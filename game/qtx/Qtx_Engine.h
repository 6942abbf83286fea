// The engine side of the helper layer: game values seen as the engine's
// values and back, and the hand-over of the game's functions. For the
// layer's own sources, the tests and the tools; game code never includes
// it (its include root has no engine headers).
#pragma once
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "game/qtx/Qtx.h"

namespace qtx {

// The engine value that the layer's value bytes are.
inline RValue* Raw(detail::Value* v) { return reinterpret_cast<RValue*>(v); }
inline const RValue* Raw(const detail::Value* v) { return reinterpret_cast<const RValue*>(v); }

struct Engine {
  static detail::Value* Bytes(V& v) { return &v.m_value; }
  static const detail::Value* Bytes(const V& v) { return &v.m_value; }
  // An element of the array in owner's variable record (builtin or not),
  // or in the value local.
  static Elem MakeElem(XevObjectBase* owner, const NameRecord* record, bool builtin, detail::Value* local,
                       int32_t index) {
    Elem e;
    e.m_pOwner = owner;
    e.m_pRecord = record;
    e.m_pLocal = local;
    e.m_fBuiltin = builtin;
    e.m_depth = 1;
    e.m_index[0] = index;
    return e;
  }
};

// The engine value held by a game value.
inline RValue* Raw(V& v) { return Raw(Engine::Bytes(v)); }
inline const RValue* Raw(const V& v) { return Raw(Engine::Bytes(v)); }
// An engine value seen as a game value (no copy).
inline V& Of(RValue& r) { return reinterpret_cast<V&>(r); }
inline const V& Of(const RValue& r) { return reinterpret_cast<const V&>(r); }

// A test's stand-in for a stub script: runs in the stub's frame (arg(i)
// reads its arguments) and gives its result. Null removes it.
using StubStandIn = V (*)();
void SetStubStandIn(const char* name, StubStandIn standIn);
StubStandIn FindStubStandIn(const char* name);

// Whether a function record was declared with QTX_MISSING_BUILTIN: a
// builtin that the engine does not provide yet.
bool IsMissingBuiltin(const NameRecord* record);

}  // namespace qtx

// Hands every registered game function to the engine's compiled code table
// and the name records to the link-up (before the game data file loads).
void Game_Install();
// The number of registered game functions.
int32_t Game_FunctionCount();
