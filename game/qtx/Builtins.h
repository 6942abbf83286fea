// The engine builtins that game code calls, each through its function
// record (by table index after the link-up). Numeric ones with a direct
// form take it for real arguments and fall back to the builtin otherwise,
// so misuse is reported by the builtin itself.
#pragma once
#include "game/qtx/Qtx.h"

namespace qtx {

#define QTX_BUILTIN(name)                                          \
  inline NameRecord* const qtx_fn_##name = FunctionRecord(#name);  \
  template <class... A>                                            \
  inline V name(const A&... a) {                                   \
    QTX_PACK_ARGS(a);                                              \
    return CallBuiltin(qtx_fn_##name, qtx_argc_, qtx_args_);       \
  }

// Numbers.
QTX_BUILTIN(abs)
QTX_BUILTIN(sign)
QTX_BUILTIN(ceil)
QTX_BUILTIN(min)
QTX_BUILTIN(max)
QTX_BUILTIN(lerp)
QTX_BUILTIN(power)
QTX_BUILTIN(sqrt)
QTX_BUILTIN(sin)
QTX_BUILTIN(cos)
QTX_BUILTIN(dsin)
QTX_BUILTIN(dcos)
QTX_BUILTIN(arcsin)
QTX_BUILTIN(math_get_epsilon)
QTX_BUILTIN(is_real)
QTX_BUILTIN(real)
// The engine's random generator.
QTX_BUILTIN(random)
QTX_BUILTIN(random_range)
QTX_BUILTIN(irandom)
QTX_BUILTIN(irandom_range)
// Arrays, scripts and events.
QTX_BUILTIN(array_length)
QTX_BUILTIN(array_create)
QTX_BUILTIN(array_push)
QTX_BUILTIN(array_set)
QTX_BUILTIN(script_execute)
QTX_BUILTIN(event_user)
QTX_BUILTIN(event_perform)

// Direct forms for number arguments (one signature each, so every call
// takes them).
inline NameRecord* const qtx_fn_round = FunctionRecord("round");
inline NameRecord* const qtx_fn_floor = FunctionRecord("floor");
inline NameRecord* const qtx_fn_clamp = FunctionRecord("clamp");
V round(const V& x);
V floor(const V& x);
V clamp(const V& x, const V& low, const V& high);

// The array literal [a, b, ...], owned by the running scope.
inline NameRecord* const qtx_fn_new_array = FunctionRecord("@@NewQTXArray@@");
template <class... A>
inline V array(const A&... a) {
  QTX_PACK_ARGS(a);
  return CallBuiltin(qtx_fn_new_array, qtx_argc_, qtx_args_);
}

}  // namespace qtx
