#include "game/bomber/Bomber.h"
#include "game/core/Assets.h"
#include "game/core/Battle.h"
#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/items/FieldItems.h"
#include "game/modes/Modes.h"
#include "game/online/Online.h"
#include "game/render/Render.h"
#include "game/sound/Sound.h"

// A field item: hidden in a soft block, lying on its tile (kind 514 of the
// object layer), flying, reserved, marked, homing or hopping. Its user
// event 0 is its share of the simulation step (phase 0 of the update
// queue); user event 12 binds its drawing style; the End Step, the alarm,
// the pre-draw and the Draw event only present it.

QTX_SELF(ev_priority);
QTX_SELF(dt);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(registered);
QTX_SELF(destroyed);
QTX_SELF(depth_update);
QTX_SELF(border_frame);
QTX_SELF(item);
QTX_SELF(item_frame);
QTX_SELF(alpha);
QTX_SELF(frame_spr);
QTX_SELF(item_spr);
QTX_SELF(tsa_outline);
QTX_SELF(hard_item);
QTX_SELF(rtimer);
QTX_SELF(target_player);
QTX_SELF(state);
QTX_SELF(timer);
QTX_SELF(time);
QTX_SELF(shx);
QTX_SELF(shy);
QTX_SELF(scx);
QTX_SELF(scy);
QTX_SELF(plate_rotation);
QTX_SELF(egg_cycle);
QTX_SELF(egg_y);
QTX_SELF(x1);
QTX_SELF(y1);
QTX_SELF(x2);
QTX_SELF(y2);
QTX_SELF(z1);
QTX_SELF(z2);
QTX_SELF(jump_z);
QTX_SELF(period_check);
QTX_SELF(first_hop);
QTX_SELF(midair_scr_landontop);
QTX_SELF(midair_scr_land);
QTX_SELF(midair_scr_launch);
QTX_SELF(midair_scr_accessible);
QTX_SELF(midair_mode);
QTX_SELF(midair_pr_light);
QTX_SELF(midair_last_dir);
QTX_SELF(bounce_counter);
QTX_SELF(leave_trail);
QTX_SELF(trail_item);
QTX_SELF(left_trail);
QTX_SELF(anim_type);
QTX_SELF(scr_draw);
QTX_SELF(scr_animate);
QTX_SELF(grabbed_by);
QTX_SELF(grabbed_by_instance);
QTX_SELF(z);
QTX_SELF(z_scalar);
QTX_SELF(ys);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);
QTX_SELF(__depth);
QTX_SELF(cling_x);
QTX_SELF(cling_y);
QTX_SELF(cling_depth);
QTX_SELF(target);
QTX_SELF(player);
QTX_SELF(kicked);
QTX_SELF(spawn_amount);
QTX_SELF(spawn_kind);
QTX_SELF(t_stage);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(id);
QTX_BUILTIN_VAR(depth);
QTX_BUILTIN_VAR(alarm);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(image_blend);
QTX_BUILTIN_VAR(image_index);
QTX_BUILTIN_VAR(sprite_index);
QTX_BUILTIN_VAR(vspeed);
QTX_BUILTIN_VAR(speed);
QTX_BUILTIN_VAR(direction);

QTX_GLOBAL(item_aesthetic);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(fxquality);
QTX_GLOBAL(debugging);
QTX_GLOBAL(snd_nes_doorhit);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_dir2);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(target_item_number);
QTX_GLOBAL(target_item_number_overflow);
QTX_GLOBAL(hyper_target);
QTX_GLOBAL(db_item_tsa_outline);

QTX_SCRIPT_INDEX(item_land_on_top);
QTX_SCRIPT_INDEX(item_midair_land);
QTX_SCRIPT_INDEX(item_midair_launch);
QTX_SCRIPT_INDEX(accessible_item);
QTX_SCRIPT_INDEX(item_basic_draw);
QTX_SCRIPT_INDEX(item_basic_animate);
QTX_SCRIPT_INDEX(item_saturn_draw);
QTX_SCRIPT_INDEX(item_saturn_animate);
QTX_SCRIPT_INDEX(item_power_draw);
QTX_SCRIPT_INDEX(item_power_animate);
QTX_SCRIPT_INDEX(item_tsa_draw);
QTX_SCRIPT_INDEX(item_tsa_animate);
QTX_SCRIPT_INDEX(item_egg_draw);
QTX_SCRIPT_INDEX(item_egg_animate);

namespace {

constexpr int kOnLayer = 514;
constexpr int64_t kEgg = 113, kCrown = 124, kOrb = 126;

bool resting(const V& s) { return s == 1 || s == 3; }

}  // namespace

// --- creation and removal ------------------------------------------------------

QTX_EVENT(obj_item, Create_0) {
  event_inherited();
  ev_priority = array(7, -1, -1);
  alarm[0] = 3;
  registered = !is_online_play();
  destroyed = 1;
  depth_update = 1;
  gx = tilesy_x(x);
  gy = tilesy_y(y);
  set_depth(x, y, 1);
  border_frame = 0;
  item = int64_t{1};
  item_frame = 0;
  alpha = 1;
  if (item_aesthetic == 2) {
    frame_spr = array(sprite_asset(SPR_ITEM_FRAME_POWER), sprite_asset(SPR_ITEM_FRAME_POWER_HARD));
  } else {
    frame_spr = array(sprite_asset(SPR_ITEM_FRAME), sprite_asset(SPR_ITEM_FRAME_HARD));
  }
  hard_item = 0;
  rtimer = 0;
  target_player = -1;
  state = 1;
  timer = 0;
  time = 24;
  shx = 0;
  shy = 0;
  scx = 1;
  scy = 1;
  plate_rotation = 0;
  egg_cycle = 0;
  egg_y = 0;
  x1 = x;
  y1 = y;
  x2 = x;
  y2 = y;
  z1 = 0;
  z2 = 0;
  jump_z = 0;
  period_check = 2;
  first_hop = true;
  midair_init();
  midair_scr_landontop = item_land_on_top_index;
  midair_scr_land = item_midair_land_index;
  midair_scr_launch = item_midair_launch_index;
  midair_scr_accessible = accessible_item_index;
  bounce_counter = 0;
  leave_trail = 0;
  trail_item = false;
  left_trail = false;
  anim_type = item_aesthetic;
  event_user(12);
  grabbed_by = -1;
  grabbed_by_instance = -1;
  return V();
}

QTX_EVENT(obj_item, Destroy_0) {
  if (resting(state) && tile_map_kind2[gx][gy] == kOnLayer) tilesy_set_layer2(gx, gy, 0);
  if (destroyed && instance_exists(V{obj_turbo_vars}) && resting(state)) {
    sfx_play_ex(snd_nes_doorhit);
    turbo_switch_background(2);
    turbo_neon("ITEM DESTROYED");
    V stage = V(0);
    QTX_WITH(V{obj_turbo_vars}) {
      stage = t_stage;
      break;
    }
    V spawn = instance_create_depth(x, y, 0, V(obj_turbo_emergency_spawn));
    dot(spawn, spawn_amount) = 8;
    dot(spawn, spawn_kind) = min(7, 4 + floor(stage * 0.1));
  }
  return V();
}

// A crown sparkles every 4 frames (presentation).
QTX_EVENT(obj_item, Alarm_0) {
  if (item != kCrown) return V();
  V sparkle = instance_create_depth(x + fx_irandom_range(0, 16) + push_x, y + fx_irandom_range(0, 16) + push_y - push_z,
                                    depth - 3, V(obj_sparkle));
  dot(sparkle, vspeed) = -fx_random_range(0.5, 2.5);
  alarm[0] = 4;
  return V();
}

QTX_EVENT(obj_item, Step_2) {
  if (state != 5) {
    if (depth_update) {
      if (state == 0) {
        set_depth(x, y, 1);
      } else if (nes_mode && z == 0 && item != kEgg) {
        set_depth(x, y, -1);
      } else if (scr_draw == item_basic_draw_index && !instance_exists(V{obj_darkness}) && state <= 1) {
        set_depth(x, y, 0);
      } else if (state == 2) {
        set_depth(x, y + 1, -8);
      } else {
        set_depth(x, y - 2, -8);
      }
      depth_update = 0;
    }
    get_zone_push(x, y);
  }
  if (state == 3 || state == 4 || state == 5) {
    border_frame = 0;
    rtimer += 1;
    alpha = 0.5;
    image_blend = 16776960;
    plate_rotation = ease_out_cubic(2520, 0, min(rtimer / 300.0, 1));
    shy = -8;
    scx = 1;
    scy = 1;
    if (state == 3 && rtimer >= 300) {
      image_blend = 16777215;
      alpha = 1;
      state = 1;
      rtimer = 0;
      plate_rotation = 0;
    }
  }
  left_trail = false;
  if (leave_trail > 0 && trail_item) {
    if (state != 2) leave_trail -= 1;
    if (!nes_mode) {
      if (instance_number(V{obj_item_trail}) < 96 || fx_random(2) < 1) {
        V trail = instance_create_depth(round(x + push_x), floor(y - z * z_scalar + push_y - push_z - 4),
                                        round(__depth + 2), V(obj_item_trail));
        const V look = sprite_asset(hard_item ? SPR_ITEM_TRAIL_HARD : SPR_ITEM_TRAIL);
        const V base = __depth + (ys < 0 ? V(14) : V(2));
        const bool plain = !fxquality;
        QTX_WITH(trail) {
          sprite_index = look;
          __depth = base;
          depth = base;
          if (plain) image_index += 1;
        }
      }
      left_trail = true;
    }
  }
  return V();
}

// Left mouse pressed on the item: a debug throw.
QTX_EVENT(obj_item, Mouse_4) {
  if (debugging && !is_online_play()) midair_launch_3tilehop_arc(irandom_range(0, 3));
  return V();
}

QTX_EVENT(obj_item, Draw_76) {
  if (grabbed_by > -1) grabby_generic_be_grabbed_by();
  event_inherited();
  return V();
}

// --- drawing style ----------------------------------------------------------------

// The style of anim_type: 0 basic, 1 saturn, 2 power, 3 tsa. A value
// between two styles takes the nearest, so every item has its scripts.
QTX_EVENT(obj_item, Other_22) {
  trail_item = true;
  const V style = clamp(round(anim_type), 0, 3);
  if (style == 0 || style == 1) {
    scr_draw = style == 0 ? V(item_basic_draw_index) : V(item_saturn_draw_index);
    scr_animate = style == 0 ? V(item_basic_animate_index) : V(item_saturn_animate_index);
    item_spr = sprite_asset(SPR_ITEM_SHEET);
    frame_spr = array(sprite_asset(SPR_ITEM_FRAME), sprite_asset(SPR_ITEM_FRAME_HARD));
  } else if (style == 2) {
    scr_draw = item_power_draw_index;
    scr_animate = item_power_animate_index;
    item_spr = sprite_asset(SPR_ITEM_SHEET);
    frame_spr = array(sprite_asset(SPR_ITEM_FRAME_POWER), sprite_asset(SPR_ITEM_FRAME_POWER_HARD));
  } else {
    scr_draw = item_tsa_draw_index;
    scr_animate = item_tsa_animate_index;
    item_spr = sprite_asset(SPR_ITEM_SHEET_TSA);
    frame_spr = array(sprite_asset(SPR_ITEM_FRAME_TSA), sprite_asset(SPR_ITEM_FRAME_TSA));
    tsa_outline = 0;
    if (ds_map_exists(db_item_tsa_outline, item)) tsa_outline = ds_map_find_value(db_item_tsa_outline, item);
  }
  if (item == kEgg || item == kCrown) {
    trail_item = false;
    scr_draw = item_egg_draw_index;
    scr_animate = item_egg_animate_index;
  }
  return V();
}

QTX_EVENT(obj_item, Draw_0) {
  if (z > 9998) return V();
  if (left_trail) {
    draw_sprite_ext(item_spr, item_frame, round(x + 8), floor(y + 4 - z * z_scalar), scx, scy, 0, 16777215, 0.75);
    return V();
  }
  item_frame = item;
  if (state == 0 && timer > 0) {
    if (nes_mode) {
      draw_sprite(sprite_asset(SPR_ITEM_SHEET_CLASSIC), item_frame, x + 8, y + 8);
    } else {
      draw_sprite_ext(frame_spr[hard_item ? V(1) : V(0)], floor(border_frame), x + 8, y + 8, scx, scy, 0, 16777215, 1);
      draw_sprite_ext(item_spr, item_frame, x + 8, y + 8, scx, scy, 0, 16777215, 1);
    }
    return V();
  }
  script_execute(scr_draw);
  return V();
}

// --- the simulation step ----------------------------------------------------------

namespace {

// A surplus orb or crown bursts into sparkles (presentation) and goes.
void surplus_burst_and_go() {
  target_item_number -= 1;
  for (int i = 0; i < 8; ++i) {
    V bit = instance_create_depth(x + push_x, y + push_y - push_z, depth - 2, V(obj_sparkle));
    const V dx = fx_irandom_range(0, 15), dy = fx_irandom_range(0, 15), dir = fx_random(360), spd = fx_random(1);
    QTX_WITH(bit) {
      x += dx;
      y += dy;
      direction = dir;
      speed = spd;
    }
  }
  instance_destroy();
}

// Once in an item's second step, every 3 steps for orbs and crowns.
bool period_check_removes() {
  if (period_check < 0) return false;
  period_check -= 1;
  if (period_check != 0) return false;
  if (!registered) netsec_item_inst_register();
  if (item == kOrb) {
    period_check = 3;
    if (target_item_number_overflow >= 1 && target_item_number > hyper_target) {
      surplus_burst_and_go();
      return true;
    }
  } else if (item == kCrown) {
    period_check = 3;
    if (target_item_number_overflow >= 1 && target_item_number > 1) {
      surplus_burst_and_go();
      return true;
    }
  }
  return false;
}

// The item lies on its tile from now on.
void settle_on_tile() {
  state = 1;
  timer = 0;
  event_user(12);
  netsec_item_inst_register();
  tilesy_set_layer2_ex(gx, gy, kOnLayer, item, 0, id);
}

void hidden_step() {
  border_frame = 0;
  timer += dt;
  scx = ease_inout_cubic(0, 1, min(timer / 24.0, 1));
  scy = ease_inout_sine(0, 1, min(timer / 24.0, 1));
  if (tile_map_kind1[gx][gy] == 0) {
    depth_update = 1;
    settle_on_tile();
  }
}

// Knocked off its tile, a hard item hops on in the direction of what took
// the tile; any other item burns or vanishes.
void resting_step() {
  const bool disturbed = tile_map_kind2[gx][gy] != kOnLayer || !accessible_item(gx, gy);
  if (disturbed) {
    if (hard_item) {
      alpha = 1;
      image_blend = 16777215;
      V d;
      if (tile_map_kind2[gx][gy] == 512) {
        V b = tile_map_object2[gx][gy];
        if (dot(b, kicked) >= 0) {
          d = dot(b, kicked) % 4;
        } else if (dot(b, midair_last_dir) >= 0) {
          d = dot(b, midair_last_dir);
        } else {
          d = dirandom_range(0, 3);
        }
      } else if (tile_map_dir2[gx][gy] < 0) {
        d = dirandom_range(0, 3);
      } else {
        d = tile_map_dir2[gx][gy];
      }
      midair_launch_1tilehop_arc(d);
    } else {
      if (!nes_mode && explodible_item(gx, gy)) {
        item_blow_up_effect();
      } else {
        item_vanish_effect();
      }
      instance_destroy();
    }
  }
  script_execute(scr_animate);
}

void airborne_step() {
  shx = 0;
  shy = -8;
  scx = 1;
  scy = 1;
  depth_update = 1;
  plate_rotation = (plate_rotation + 20 * dt) % 360;
  if (leave_trail > 0) leave_trail = 2;
  if (midair_pr_light) leave_trail = 0;
  if (grabbed_by != -1) return;
  if (tile_map_kind0[gx][gy] == 273 && z < 10 && abs(x - gx * 16) < 4 && abs(y - gy * 16) < 4) {
    x = gx * 16;
    y = gy * 16;
    if (!nes_mode) item_blow_up_effect();
    instance_destroy();
    return;
  }
  if (midair_behave()) {
    x = gx * 16;
    y = gy * 16;
    if (!hard_item && explodible_item(gx, gy)) {
      if (!nes_mode) item_blow_up_effect();
      instance_destroy();
    }
  }
}

void marked_step() {
  timer += dt;
  time = (gx % 3) + 4 + ((gy + 3) % 2);
  if (timer < time) return;
  timer = 0;
  time = 14;
  state = 5;
  cling_x = x + push_x;
  cling_y = y + push_y - push_z;
  cling_depth = depth;
  x = cling_x;
  y = cling_y;
  depth = cling_depth;
  push_x = 0;
  push_y = 0;
  push_z = 0;
  const V wanted = target_player;
  V found = -4;
  QTX_WITH(V{obj_remote_bomber}) {
    if (player == wanted) {
      found = id;
      break;
    }
  }
  QTX_WITH(V{obj_bomber}) {
    if (player == wanted) {
      found = id;
      break;
    }
  }
  target = found;
}

void homing_step() {
  timer += dt;
  V tx = x, ty = y, td = depth;
  if (instance_exists(target)) {
    const V t = target;
    tx = dot(t, x) + dot(t, push_x);
    ty = dot(t, y) + dot(t, push_y) - dot(t, push_z) - dot(t, z);
    td = dot(t, depth);
  }
  push_x = 0;
  push_y = 0;
  push_z = 0;
  V t = min(1, timer / time);
  x = lerp(cling_x, tx, t);
  y = lerp(cling_y, ty, t);
  depth = lerp(cling_depth, td, t);
  if (timer < time) return;
  const V kind = item, hard = hard_item;
  if (instance_exists(target) && dot(target, object_index) == obj_bomber) {
    QTX_WITH(target) {
      V n = create_thrown_item_no_safety(0, 0, kind, 0, 0, 9999);
      dot(n, hard_item) = hard;
      bmbr_pick_item(n, 0);
      netpro_add(11, kind, hard, 0);
    }
  }
  instance_create_depth(x, y, depth, V(obj_item_get_gfx));
  instance_destroy();
}

void hopping_step() {
  timer += dt;
  shx = 0;
  shy = -8;
  scx = 1;
  scy = 1;
  plate_rotation = (plate_rotation + 20 * dt) % 360;
  V t = min(timer / time, 1);
  x = lerp(x1, x2, t);
  y = lerp(y1, y2, t);
  depth_update = 1;
  z = lerp(z1, z2, t) + lengthdir_y(-jump_z, t * 180);
  if (t < 1) return;
  midair_mode = false;
  z = 0;
  gx = tilesy_x(x);
  gy = tilesy_y(y);
  x = gx * 16;
  y = gy * 16;
  if (!accessible_item(gx, gy)) {
    V d = (round(point_direction(x1, y1, x2, y2) * (1 / 90.0)) + 1) % 4;
    midair_launch_1tilehop_arc(d);
  } else {
    plate_rotation = 0;
    settle_on_tile();
  }
}

}  // namespace

QTX_EVENT(obj_item, Other_10) {
  if (period_check_removes()) return V();
  if (state == 0) {
    hidden_step();
  } else if (resting(state)) {
    resting_step();
  } else if (state == 2) {
    airborne_step();
  } else if (state == 4) {
    marked_step();
  } else if (state == 5) {
    homing_step();
  } else if (state == 6) {
    hopping_step();
  }
  return V();
}
