#include "game/core/Assets.h"
#include "game/core/Passability.h"
#include "game/items/FieldItems.h"

QTX_SCRIPT_FILE(item_tsa_draw)
QTX_SELF(state);
QTX_SELF(z);
QTX_SELF(z_scalar);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(hard_item);
QTX_SELF(border_frame);
QTX_SELF(tsa_outline);
QTX_SELF(item_spr);
QTX_SELF(item_frame);
QTX_SELF(shy);
QTX_SELF(scx);
QTX_SELF(scy);
QTX_SELF(alpha);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(image_blend);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(tsa_color_table);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);

// Shadow, ground frame, a one-pixel outline in the kind's colour pulsing
// towards white, then the icon.
QTX_SCRIPT(item_tsa_draw) {
  const V lift = z * z_scalar;
  if (nes_mode) {
    draw_sprite_ext(sprite_asset(SPR_ITEM_SHEET_CLASSIC), item_frame, x + 8, y + 8 - lift, 1, 1, 0, image_blend,
                    alpha);
    return V();
  }
  if (state != 5 && is_tile_allowing_shadows(gx, gy)) draw_sprite(sprite_asset(SPR_SHADOW), 0, x, y);
  if (z < 1 && state != 2) {
    draw_sprite(sprite_asset(hard_item ? SPR_ITEM_FRAME_TSA_HARD : SPR_ITEM_FRAME_TSA), border_frame, x, y);
  }
  V c = tsa_color_table[tsa_outline];
  c = merge_color(c, 16777215, floor(border_frame) * 0.04);
  gpu_set_fog(true, c, 0, 0);
  for (V i = 0; i <= 3; i += 1) {
    draw_sprite_ext(item_spr, item_frame, x + 8 + dir_to_dx[i], y + 8 + shy - lift + dir_to_dy[i], scx, scy, 0,
                    image_blend, alpha);
  }
  gpu_set_fog(false, c, 0, 0);
  draw_sprite_ext(item_spr, item_frame, x + 8, y + 8 + shy - lift, scx, scy, 0, image_blend, alpha);
  return V();
}
