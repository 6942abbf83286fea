#include "game/qtx/Builtins.h"

#include "VU_Raveru/Files/Function/Function_Math.h"
#include "game/qtx/Qtx_Engine.h"

namespace qtx {

namespace {
// Number kinds read as reals without a report, as the builtins read them.
bool IsNumber(const V& x) {
  const uint32_t k = x.Kind();
  return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL;
}
}  // namespace

V round(const V& x) {
  if (IsNumber(x)) return V(round_direct(x.Num()));
  return CallBuiltin(qtx_fn_round, 1, &x);
}

V floor(const V& x) {
  if (IsNumber(x)) return V(floor_direct(x.Num()));
  return CallBuiltin(qtx_fn_floor, 1, &x);
}

V clamp(const V& x, const V& low, const V& high) {
  if (IsNumber(x) && IsNumber(low) && IsNumber(high)) return V(clamp_direct(x.Num(), low.Num(), high.Num()));
  const V args[3] = {x, low, high};
  return CallBuiltin(qtx_fn_clamp, 3, args);
}

}  // namespace qtx
