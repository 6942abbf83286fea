#include "game/bombs/Bombs.h"
#include "game/core/Assets.h"
#include "game/core/Grid.h"
#include "game/core/Tiles.h"

// A soft block burning away on its tile: while it burns the block layer
// holds the soft block and the object layer the flame mark, and the
// soft-block layer shows its six burning frames; then the tile is cleared,
// or a double soft block leaves an ordinary one.

QTX_GLOBAL(tile_map_kind1);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dt);
QTX_SELF(ev_priority);
QTX_SELF(timer);
QTX_SELF(prev_max_time);
QTX_SELF(player);
QTX_SELF(double_soft);
QTX_SELF(pr_revenge);
QTX_SELF(special_init);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(id);

namespace {
constexpr int32_t kOverlaySprite = 1050;

// The burn is over: the tile as it is left behind, and the block gone.
void burn_out() {
  tilesy_set_layer1(gx, gy, double_soft ? 2 : 0);
  tilesy_set_layer2(gx, gy, 0);
  tilesy_soft_render(gx, gy);
  instance_destroy();
}
}  // namespace

QTX_EVENT(obj_dying_soft, Create_0) {
  event_inherited();
  prev_max_time = 24;
  ev_priority = array(6, -1, -1);
  timer = 24;
  gx = grid_gx(x / 16.0);
  gy = grid_gy(y / 16.0);
  player = -1;
  tilesy_set_layer2_ex(gx, gy, 513, -1, -1, id);
  double_soft = false;
  if (tile_map_kind1[gx][gy] == 3) double_soft = true;
  pr_revenge = false;
  special_init = 0;
  return V();
}

// Phase 0: the tile held and drawn in its burning frame, the time burnt.
QTX_EVENT(obj_dying_soft, Other_10) {
  const V frame = clamp(floor((24 - timer) * 0.25), 0, 5);
  tilesy_set_layer1(gx, gy, double_soft ? 3 : 2);
  tilesy_soft_render_blownup(gx, gy, frame);
  tilesy_set_layer2(gx, gy, 513);
  timer -= dt;
  if (timer < 0) burn_out();
  return V();
}

// Ends the burn at once, also while time stands still.
QTX_EVENT(obj_dying_soft, Other_25) {
  timer = 0;
  event_user(0);
  if (instance_exists(id)) burn_out();
  return V();
}

QTX_EVENT(obj_dying_soft, Draw_0) {
  draw_self();
  draw_sprite_ext(V(sprite_asset(kOverlaySprite)), 0, gx * 16 - push_x, gy * 16 - push_y, 1, 1, 0, 0xFFFFFF, 0.7);
  return V();
}
