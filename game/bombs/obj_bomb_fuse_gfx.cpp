#include "game/core/Objects.h"
#include "game/qtx/Script.h"

// One spark of a burning fuse: it drifts, slows and ends with its
// animation.

QTX_SELF(xs);
QTX_SELF(ys);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

QTX_EVENT(obj_bomb_fuse_gfx, Create_0) {
  xs = 0;
  ys = 0;
  return V();
}

QTX_EVENT(obj_bomb_fuse_gfx, Step_0) {
  x += xs;
  y += ys;
  xs = xs * 0.9;
  ys = ys * 0.9;
  return V();
}

QTX_EVENT(obj_bomb_fuse_gfx, Other_7) {
  instance_destroy();
  return V();
}
