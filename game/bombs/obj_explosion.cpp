#include "game/bombs/Bombs.h"
#include "game/core/Assets.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Tiles.h"
#include "game/render/Render.h"

// The flame tile: one instance on each tile that an explosion burns. Its
// user events 0 and 1 run in the simulation's update phases 0 and 1: they
// keep the tile marked with kind 513 and the threat 7, set neo grass
// alight once, count down the still and the disappear time and end the
// flame. The end step and the pre- and post-draw events only present it.

QTX_GLOBAL(nes_mode);
QTX_GLOBAL(gfx_aesthetic);
QTX_GLOBAL(sfx_aesthetic_explosion_type);
QTX_GLOBAL(explosion_pulse);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_danger);
QTX_GLOBAL(tile_map_danger_update);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dt);
QTX_SELF(ev_priority);
QTX_SELF(score_chain);
QTX_SELF(depth_update);
QTX_SELF(update_timer);
QTX_SELF(coverup);
QTX_SELF(coverup_visible);
QTX_SELF(damage_multiplier);
QTX_SELF(initial_visibility);
QTX_SELF(up_timer);
QTX_SELF(still_countdown);
QTX_SELF(disappear_countdown);
QTX_SELF(disappear_time);
QTX_SELF(first_frame);
QTX_SELF(pipe_mode);
QTX_SELF(player);
QTX_SELF(nonlethal_to_player);
QTX_SELF(base_frame);
QTX_SELF(dir);
QTX_SELF(aesthetic);
QTX_SELF(pulse_timer);
QTX_SELF(pulse_timer_save);
QTX_SELF(pulse_lerp);
QTX_SELF(pr_pene);
QTX_SELF(pr_cherry);
QTX_SELF(pr_revenge);
QTX_SELF(no_pulse);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);
static const qtx::SelfVar saved_x("__sx");
static const qtx::SelfVar saved_y("__sy");
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(id);
QTX_BUILTIN_VAR(sprite_index);
QTX_BUILTIN_VAR(image_index);
QTX_BUILTIN_VAR(image_speed);
QTX_BUILTIN_VAR(image_alpha);
QTX_BUILTIN_VAR(image_xscale);
QTX_BUILTIN_VAR(image_yscale);

namespace {
constexpr int32_t kFlameSprite = 1040;

V last_pulse() { return array_length(explosion_pulse) - 1; }
}  // namespace

QTX_EVENT(obj_explosion, Create_0) {
  event_inherited();
  score_chain = 0;
  depth_update = 1;
  update_timer = 1;
  coverup = false;
  coverup_visible = true;
  damage_multiplier = 1;
  initial_visibility = false;
  ev_priority = array(2, 65, -1);
  up_timer = 0;
  still_countdown = 8;
  disappear_countdown = 24;
  disappear_time = 24;
  first_frame = 1;
  gx = grid_gx(x / 16.0);
  gy = grid_gy(y / 16.0);
  pipe_mode = tilesy_is_pipe_tile(gx, gy) ? 1 : 0;
  player = -1;
  nonlethal_to_player = -1;
  sprite_index = V(sprite_asset(kFlameSprite));
  base_frame = 0;
  image_index = 0;
  image_speed = 0;
  dir = -1;
  aesthetic = 0;
  if (nes_mode) {
    image_alpha = 1;
  } else if (ds_map_find_value(sfx_aesthetic_explosion_type, gfx_aesthetic) == 1) {
    aesthetic = 1;
    image_alpha = 1;
  } else {
    image_alpha = 0.8;
  }
  pulse_timer = 0;
  pulse_timer_save = 0;
  pulse_lerp = 1;
  pr_pene = false;
  pr_cherry = false;
  pr_revenge = false;
  no_pulse = 0;
  if (instance_exists(collision_point(x + 8, y + 8, obj_explosion_pulse_lock, false, true))) no_pulse = 1;
  return V();
}

// Phase 0: neo grass on a shown flame's tile catches fire, once.
QTX_EVENT(obj_explosion, Other_10) {
  if (first_frame) {
    if (coverup_visible) tilesy_burn_neo_grass(gx, gy);
    first_frame = 0;
  }
  return V();
}

// Phase 1: the mark, the time and the frame.
QTX_EVENT(obj_explosion, Other_11) {
  pulse_timer_save = min(pulse_timer_save + 1, last_pulse());
  pulse_timer = pulse_timer_save;
  update_timer -= 1;
  if (update_timer <= 0) {
    if (coverup) {
      tilesy_set_online_block(gx, gy, 513, id);
    } else {
      tilesy_set_layer2_ex(gx, gy, 513, player, dir, id);
      tilesy_set_threat(gx, gy, 7, dir);
    }
    update_timer = 3;
  }
  V rest = dt;
  up_timer += dt;
  if (still_countdown > 0) {
    rest = dt > still_countdown ? dt - still_countdown : V(0);
    still_countdown = max(still_countdown - dt, 0);
  }
  if (rest > 0 && disappear_countdown > 0) disappear_countdown = max(disappear_countdown - rest, 0);
  if (disappear_countdown <= 0) {
    if (coverup)
      tilesy_clear_my_online_block(gx, gy);
    else if (tile_map_kind2[gx][gy] == 513)
      tilesy_set_layer2(gx, gy, 0);
    instance_destroy();
    return V();
  }
  const V shown = image_index;
  if (still_countdown > 0) {
    image_index = nes_mode ? base_frame + clamp(3 - floor(up_timer / 6.0), 0, 3) : V(base_frame);
  } else {
    const V t = (disappear_time - disappear_countdown) / real(disappear_time);
    image_index = base_frame + clamp(floor(4 * t), 0, 3);
    pulse_lerp = 1 - t;
  }
  if (image_index != shown) explosion_visibility(x + 8, y + 8);
  return V();
}

// A flame that goes lifts a weaker threat than its own from the tile.
QTX_EVENT(obj_explosion, Destroy_0) {
  event_inherited();
  explosion_visibility(x + 8, y + 8);
  if (!coverup) {
    const V danger = tile_map_danger[gx][gy];
    if (danger > 0 && danger < 7) {
      tile_map_danger[gx][gy] = 0;
      tile_map_danger_update[gx][gy] = 0;
    }
  }
  return V();
}

// End step: depth once, the floor's push, the first choice of the shown
// flame, and the pulse clock between simulation updates.
QTX_EVENT(obj_explosion, Step_2) {
  if (depth_update) {
    set_depth(x, y, -1);
    depth_update = 0;
  }
  get_zone_push(x, y);
  if (!initial_visibility) {
    explosion_visibility(x + 8, y + 8);
    initial_visibility = true;
  }
  if (aesthetic == 1) pulse_timer = min(pulse_timer + 1, last_pulse());
  return V();
}

// Pre-draw: drawn at the floor's push, stretched by the pulse along the
// piece's cross direction and kept centred on the tile.
QTX_EVENT(obj_explosion, Draw_72) {
  saved_x = x;
  saved_y = y;
  x += push_x;
  y += push_y - push_z;
  if (aesthetic == 1 && pipe_mode == 0 && no_pulse == 0) {
    V s = 1;
    if (pulse_lerp >= 1)
      s = explosion_pulse[pulse_timer];
    else if (base_frame != 0 && pulse_lerp <= 0.75)
      s = (16 + 2 * floor((pulse_lerp % 0.25) * 16)) / 16.0;
    const V o = 8 - 8 * s;
    const V piece = base_frame;
    const bool horizontal = piece == 4 || piece == 12 || piece == 16;
    const bool vertical = piece == 8 || piece == 20 || piece == 24;
    if (!vertical) {
      image_yscale = s;
      y += o;
    }
    if (!horizontal) {
      image_xscale = s;
      x += o;
    }
  }
  return V();
}

// Post-draw: back to the simulated position and scale.
QTX_EVENT(obj_explosion, Draw_73) {
  x = saved_x;
  y = saved_y;
  image_xscale = 1;
  image_yscale = 1;
  return V();
}
