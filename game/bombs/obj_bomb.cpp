#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"
#include "game/core/Assets.h"
#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/render/Render.h"
#include "game/sound/Sound.h"

// The bomb: created by bomb_create, it burns its fuse, slides, rests and
// detonates in phase 1 of the update queue (user event 1) and marks its
// coming explosion on the threat grid in phase 2 (user event 2). Its
// Destroy event gives back everything it holds.

// Update queue, grid and tiles.
QTX_SELF(ev_priority);
QTX_SELF(dt);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(first_gx);
QTX_SELF(first_gy);
QTX_SELF(last_gx);
QTX_SELF(last_gy);
QTX_SELF(last_warp_gx);
QTX_SELF(last_warp_gy);
QTX_SELF(grid_x);
QTX_SELF(grid_y);
QTX_SELF(collided_tile);
QTX_SELF(pipe_draw);
QTX_SELF(launched);
QTX_SELF(detonate_gx);
QTX_SELF(detonate_gy);
QTX_SELF(action_list);
// Fuse and states.
QTX_SELF(countdown);
QTX_SELF(original_countdown);
QTX_SELF(reduce_countdown);
QTX_SELF(reduce_countdown_timer);
QTX_SELF(fuse_script);
QTX_SELF(update_script);
QTX_SELF(state);
QTX_SELF(ptimer);
QTX_SELF(timer);
QTX_SELF(time);
QTX_SELF(anime_state);
QTX_SELF(anime_ptimer);
QTX_SELF(anime_timer);
QTX_SELF(anime_time);
QTX_SELF(anime_param);
QTX_SELF(activation_delay);
QTX_SELF(initial_tuning);
QTX_SELF(fresh);
QTX_SELF(touched);
QTX_SELF(ruse);
QTX_SELF(force_stop);
// Explosion.
QTX_SELF(player);
QTX_SELF(fire_range);
QTX_SELF(prediction_range);
QTX_SELF(spread_timer);
QTX_SELF(still_time);
QTX_SELF(still_delta);
QTX_SELF(disappear_time);
QTX_SELF(damage_multiplier);
QTX_SELF(can_paint);
QTX_SELF(pile_power);
QTX_SELF(pr_revenge);
QTX_SELF(forced_type);
QTX_SELF(score_chain);
QTX_SELF(skip_wing);
QTX_SELF(pbomb_danger_frame);
QTX_SELF(first_frame);
// Threat marking.
QTX_SELF(threat_delay);
QTX_SELF(threat_update_max);
QTX_SELF(threat_update);
// Movement after a kick.
QTX_SELF(kicked);
QTX_SELF(kicked_speed);
QTX_SELF(kicked_player);
QTX_SELF(kicked_magnet);
QTX_SELF(kicked_lock);
QTX_SELF(kicked_turn_lock);
QTX_SELF(kicked_stop_next);
QTX_SELF(kicked_start);
QTX_SELF(kicked_warn);
QTX_SELF(kick_stop);
QTX_SELF(stop_speed);
QTX_SELF(soft_kick);
QTX_SELF(chain_kick);
QTX_SELF(chain_kick_timer);
QTX_SELF(chain_kick_timer_default);
QTX_SELF(chain_kick_last);
QTX_SELF(glove_guy);
QTX_SELF(cling_player);
QTX_SELF(throw_player);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(zs);
QTX_SELF(z);
QTX_SELF(x1);
QTX_SELF(y1);
QTX_SELF(z1);
QTX_SELF(x2);
QTX_SELF(y2);
QTX_SELF(z2);
QTX_SELF(midair_land_kick);
QTX_SELF(midair_last_dir);
QTX_SELF(soft_land);
QTX_SELF(punched);
QTX_SELF(invisible);
QTX_SELF(last_trail_x);
QTX_SELF(last_trail_y);
// Homing, missiles and propelled bombs.
QTX_SELF(tracing_target);
QTX_SELF(tracing_stall);
QTX_SELF(tracing_rot);
QTX_SELF(tracing_yt);
QTX_SELF(missile_dir);
QTX_SELF(propel_dir);
QTX_SELF(bottled_coord);
// Cover-ups and returns.
QTX_SELF(coverup);
QTX_SELF(coverup_bomb);
QTX_SELF(coverup_parent);
QTX_SELF(coverup_delay_explosion);
QTX_SELF(coverup_visible);
QTX_SELF(count_return);
QTX_SELF(override_push_and_depth_set);
QTX_SELF(snap_display);
QTX_SELF(snap_display_x);
QTX_SELF(snap_display_y);
QTX_SELF(keep_watch);
QTX_SELF(keep_watch_countdown);
QTX_SELF(pr_bombs);
// Presentation.
QTX_SELF(sprite);
QTX_SELF(fuse_tense);
QTX_SELF(pulse_divider);
QTX_SELF(sindex);
QTX_SELF(sindex_air);
QTX_SELF(countdown_air);
QTX_SELF(shx);
QTX_SELF(shy);
QTX_SELF(scx);
QTX_SELF(scy);
QTX_SELF(shcx);
QTX_SELF(shcy);
QTX_SELF(pile_scale);
QTX_SELF(draw_shadow);
QTX_SELF(draw_trail);
QTX_SELF(trail_progress);
QTX_SELF(trail_angle);
QTX_SELF(trail_delta);
QTX_SELF(notification);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);
QTX_SELF(__depth);
// Zone carrying.
QTX_SELF(zone_lerp_use);
QTX_SELF(zone_lerp);
QTX_SELF(zone_lerp_x1);
QTX_SELF(zone_lerp_y1);
QTX_SELF(zone_lerp_x2);
QTX_SELF(zone_lerp_y2);
QTX_SELF(zone_lerp_pushx1);
QTX_SELF(zone_lerp_pushy1);
QTX_SELF(zone_lerp_pushz1);
QTX_SELF(zone_lerp_depth);
// Midair hooks.
QTX_SELF(midair_scr_landontop);
QTX_SELF(midair_scr_accessible);
QTX_SELF(midair_scr_launch);
QTX_SELF(midair_scr_land);
// Kind flags read here.
QTX_SELF(pr_remocon);
QTX_SELF(pr_remocon_detonated);
QTX_SELF(pr_power);
QTX_SELF(pr_trace);
QTX_SELF(pr_rc);
QTX_SELF(pr_propel);
QTX_SELF(pr_heavy);
QTX_SELF(pr_vacuum);
QTX_SELF(pr_salt);
QTX_SELF(pr_light);
QTX_SELF(pr_lighting);
QTX_SELF(pr_danger);
QTX_SELF(pr_pene);
QTX_SELF(pr_cherry);
QTX_SELF(pr_missile);
QTX_SELF(pr_pile);
QTX_SELF(pr_bubble);
QTX_SELF(pr_crumble);
QTX_SELF(pr_bowling);
QTX_SELF(pr_rubber);
QTX_SELF(pr_magnet);
// Effect objects and bombers.
QTX_SELF(anime_sprite);
QTX_SELF(anime_speed);
QTX_SELF(anime_offy);
QTX_SELF(anime_xscale);
QTX_SELF(anime_yscale);
QTX_SELF(active_part);
QTX_SELF(multiplier);
QTX_SELF(part_frame_speed);
QTX_SELF(width);
QTX_SELF(height);
QTX_SELF(anim_speed);
QTX_SELF(target_x);
QTX_SELF(target_y);
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(pr_bomb_pass);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(id);
QTX_BUILTIN_VAR(alarm);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(sprite_index);
QTX_BUILTIN_VAR(image_index);
QTX_BUILTIN_VAR(image_angle);
QTX_BUILTIN_VAR(speed);
QTX_BUILTIN_VAR(direction);

static const qtx::Global g_score_chain("score_chain");
QTX_GLOBAL(score_chain_i);
QTX_GLOBAL(obj_priority_iter);
QTX_GLOBAL(obj_priority_iter_delta);
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);
QTX_GLOBAL(active_map_w_minus_1);
QTX_GLOBAL(active_map_h_minus_1);
QTX_GLOBAL(col_list);
QTX_GLOBAL(bomber_list);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(gfx_aesthetic);
QTX_GLOBAL(sfx_aesthetic);
QTX_GLOBAL(fxquality);
QTX_GLOBAL(bomb_flash);
QTX_GLOBAL(gfx_aesthetic_bomb_trail);
QTX_GLOBAL(battle_cpu_level);
QTX_GLOBAL(game_rule);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_dir0);
QTX_GLOBAL(tile_map_dir2);
QTX_GLOBAL(tile_map_object1);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(tile_online_block);
QTX_GLOBAL(tile_online_block_object);
QTX_GLOBAL(bomb_chain_fuse);
QTX_GLOBAL(bomb_nonblocking_state);
QTX_GLOBAL(power_fire_range);
QTX_GLOBAL(rain_state_down);
QTX_GLOBAL(max_fire_range);
QTX_GLOBAL(snd_nes_explosion);
QTX_GLOBAL(snd_explosionlight);
QTX_GLOBAL(snd_explosionelec);
QTX_GLOBAL(snd_explosionsalt);
QTX_GLOBAL(snd_explosion);
QTX_GLOBAL(snd_kickstop);
QTX_GLOBAL(snd_magnetbomb);
QTX_GLOBAL(sfx_aesthetic_explosion_type);
QTX_GLOBAL(gfx_aesthetic_explosion_type);
QTX_GLOBAL(bombsoundlock);
QTX_GLOBAL(bombsoundlock_time);
QTX_GLOBAL(bomb_burst_sprite_map);
QTX_GLOBAL(bomb_explosion_particle_sprite_map);
QTX_GLOBAL(bomb_explosion_additional_scr);
QTX_GLOBAL(low_gravity_mode);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);

QTX_SCRIPT_INDEX(bomb_fuse_script);
QTX_SCRIPT_INDEX(bomb_land_on_top);
QTX_SCRIPT_INDEX(bomb_midair_launch);
QTX_SCRIPT_INDEX(bomb_midair_land);
QTX_SCRIPT_INDEX(accessible_bomb);
QTX_SCRIPT_INDEX(accessible_bomb_nobomber);
QTX_SCRIPT_INDEX(accessible_bomb_ground);
QTX_SCRIPT_INDEX(rule_battle_dodge);
QTX_SCRIPT_INDEX(bomb_anime_plant);
QTX_SCRIPT_INDEX(bomb_anime_kickstop);
QTX_SCRIPT_INDEX(bomb_anime_pilepower);
QTX_SCRIPT_INDEX(bomb_state_post_land);

namespace {

constexpr int kChainSlots = 256;

// The tile code of an action record.
V tile_code() { return net_acord_single(gx, gy); }

// The priority fraction of a new bomb: the shared fraction advanced as
// every queued creation advances it. When it would wrap past 1, the bombs
// alive are first given the fractions 1, 2, 3 ... steps in their order, so
// that a new bomb still runs after every older one and below 65.
V take_priority_fraction() {
  V next = obj_priority_iter + obj_priority_iter_delta;
  if (next >= 1) {
    const V me = id;
    V order = ds_priority_create();
    QTX_WITH(V{obj_bomb}) {
      if (id != me) ds_priority_add(order, id, ev_priority[1]);
    }
    V k = 0;
    while (ds_priority_size(order) > 0) {
      V bomb = ds_priority_delete_min(order);
      k += 1;
      V p = 64 + k * obj_priority_iter_delta;
      QTX_WITH(bomb) {
        ev_priority[1] = p;
        ev_priority[2] = p;
      }
    }
    ds_priority_destroy(order);
    next = (k + 1) * obj_priority_iter_delta;
  }
  obj_priority_iter = next % 1;
  return obj_priority_iter;
}

// A chain slot: the cursor's slot, or the next slot of the ring that no
// living bomb holds (the cursor's own when every slot is held); the slot
// is zeroed and the cursor moves on behind it.
V take_chain_slot() {
  V length = array_length(g_score_chain);
  V slot = score_chain_i;
  const V me = id;
  for (V tries = 0; tries < length; tries += 1) {
    V candidate = (score_chain_i + tries) % length;
    bool held = false;
    QTX_WITH(V{obj_bomb}) {
      if (id != me && score_chain == candidate) held = true;
    }
    if (!held) {
      slot = candidate;
      break;
    }
  }
  g_score_chain[slot] = 0;
  score_chain_i = (slot + 1) % length;
  return slot;
}

}  // namespace

// --- creation ----------------------------------------------------------------

QTX_EVENT(obj_bomb, Create_0) {
  event_inherited();
  // Bombs run in phases 1 and 2 after every queued object below 64, among
  // themselves in creation order.
  const V priority = 64 + take_priority_fraction();
  ev_priority = array(-1, priority, priority);

  grabby_prepare_receiver();
  midair_init();
  midair_scr_landontop = bomb_land_on_top_index;
  midair_scr_accessible = is_online_play() ? V(accessible_bomb_nobomber_index) : V(accessible_bomb_index);
  midair_scr_launch = bomb_midair_launch_index;
  midair_scr_land = bomb_midair_land_index;
  midair_land_kick = -1;
  soft_land = 0;
  punched = 0;

  gx = tilesy_x(x);
  gy = tilesy_y(y);
  pipe_draw = tilesy_is_pipe_tile(gx, gy);
  first_gx = gx;
  first_gy = gy;
  last_warp_gx = 0;
  last_warp_gy = 0;
  last_trail_x = x;
  last_trail_y = y;
  tilesy_soft_render(gx, gy);

  score_chain = take_chain_slot();

  // Presentation.
  sprite = sprite_asset(1357);
  fuse_tense = -1;
  pulse_divider = 50;
  sindex = 0;
  sindex_air = 0;
  countdown_air = 0;
  shx = 0;
  shy = 0;
  scx = 1;
  scy = 1;
  shcx = 1;
  shcy = 1;
  pile_scale = 1;
  trail_progress = 0;
  trail_angle = 0;
  trail_delta = 0.1;
  if (nes_mode) {
    draw_shadow = false;
    draw_trail = false;
  } else {
    draw_shadow = true;
    draw_trail = ds_map_find_value(gfx_aesthetic_bomb_trail, gfx_aesthetic) && fxquality;
  }

  // Fuse and states.
  countdown = 150;
  original_countdown = 150;
  reduce_countdown = 150;
  reduce_countdown_timer = 0;
  state = -1;
  ptimer = 0;
  timer = 0;
  time = 1;
  anime_state = -1;
  anime_ptimer = 0;
  anime_timer = 0;
  anime_time = 1;
  anime_param = 0;
  initial_tuning = false;
  fresh = 6;
  touched = 0;
  ruse = 0;
  force_stop = false;
  threat_delay = 0;

  // Bombers crowding a new bomb delay its threat for the CPU players.
  if (!is_online_play()) {
    ds_list_clear(col_list);
    collision_rectangle_list(x - 40, y - 40, x + 16 + 40, y + 16 + 40, V(obj_bomber), false, true, col_list, false);
    V n = ds_list_size(col_list);
    ds_list_clear(col_list);
    if (n >= 2) {
      V level = clamp(round(battle_cpu_level), 1, 4);
      if (level == 1) {
        threat_delay = irandom_range(14, 40);
      } else if (level == 2) {
        threat_delay = irandom_range(8, 20);
      } else if (level == 3) {
        threat_delay = irandom_range(4, 10);
      } else {
        threat_delay = 0;
      }
    }
  }

  threat_update_max = 4;
  threat_update = 1;
  tracing_target = -4;
  tracing_stall = 10;
  tracing_rot = fx_random(360);
  tracing_yt = 0;
  missile_dir = 0;
  propel_dir = -1;
  bottled_coord = array(0, 0);
  tilesy_movement_init();
  kicked = -1;
  kicked_speed = 0;
  kicked_player = -1;
  kicked_magnet = 0;
  kicked_lock = 0;
  kicked_turn_lock = 0;
  kicked_stop_next = 0;
  kicked_start = array(0, 0);
  kicked_warn = -1;
  kick_stop = -1;
  stop_speed = 1;
  soft_kick = 0;
  chain_kick = -1;
  chain_kick_timer = 0;
  chain_kick_timer_default = 20;
  chain_kick_last = false;
  glove_guy = -4;
  cling_player = -1;
  throw_player = -1;
  xs = 0;
  ys = 0;
  zs = 0;
  z = 0;
  x1 = 0;
  y1 = 0;
  z1 = 0;
  x2 = 0;
  y2 = 0;
  z2 = 0;
  invisible = 0;
  coverup = 0;
  coverup_bomb = -4;
  coverup_parent = -4;
  coverup_delay_explosion = false;
  count_return = -4;
  snap_display = 0;
  snap_display_x = 0;
  snap_display_y = 0;
  player = -1;
  fire_range = 6;
  prediction_range = 6;
  spread_timer = 4;
  still_time = 30;
  still_delta = spread_timer;
  disappear_time = 16;
  can_paint = 1;
  pile_power = 0;
  skip_wing = -1;
  launched = 0;

  activation_delay = game_rule == rule_battle_dodge_index ? V(16) : V(4);
  action_list = is_online_play() ? ds_list_create() : V(-1);

  // A new bomb flashes in front of the bombers that crowd it.
  notification = 0;
  if (bomb_flash != 0 && !tilesy_is_pipe_tile(gx, gy)) {
    if (bomb_flash == 2) {
      notification = 10;
    } else {
      ds_list_clear(col_list);
      const V bombers = is_online_play() ? V(obj_remote_bomber) : V(obj_bomber);
      collision_rectangle_list(x, y, x + 16, y + 16, bombers, false, true, col_list, false);
      if (ds_list_size(col_list) >= 2) notification = 10;
      ds_list_clear(col_list);
    }
  }

  override_push_and_depth_set = false;
  pr_revenge = false;
  damage_multiplier = 1;
  bomb_reset_type();
  forced_type = false;
  detonate_gx = 0;
  detonate_gy = 0;

  alarm[0] = 3;
  pbomb_danger_frame = 0;

  zone_lerp = 0;
  zone_lerp_x1 = x;
  zone_lerp_y1 = y;
  zone_lerp_x2 = x;
  zone_lerp_y2 = y;
  zone_lerp_pushx1 = 0;
  zone_lerp_pushy1 = 0;
  zone_lerp_pushz1 = 0;
  zone_lerp_depth = -y;
  zone_lerp_use = false;
  return V();
}

// --- removal -------------------------------------------------------------------

QTX_EVENT(obj_bomb, Other_5) {
  instance_destroy();
  return V();
}

namespace {

// Every tile (i, j) of the arena, column by column, whose entry of the grid
// array names this instance.
template <class F>
void for_tiles_naming_self(const qtx::Global& grid, F&& f) {
  for (V i = 0; i < active_map_w; i += 1)
    for (V j = 0; j < active_map_h; j += 1)
      if (grid[i][j] == id) f(i, j);
}

}  // namespace

QTX_EVENT(obj_bomb, Destroy_0) {
  event_inherited();
  if (action_list != -1) ds_list_destroy(action_list);
  if (launched) for_tiles_naming_self(tile_map_object2, [](const V& i, const V& j) { tilesy_set_layer2(i, j, 0); });

  // A cover-up copy going away hands its bomber to a returner that watches
  // the bomb it stood in for.
  if (coverup && instance_exists(coverup_parent)) {
    const V copy = id, parent = coverup_parent;
    if (state == bomb_state_post_land_index) {
      dot(parent, snap_display_x) = x + push_x;
      dot(parent, snap_display_y) = y + push_y - push_z;
      dot(parent, snap_display) = 6;
    }
    V returner = instance_create_depth(0, 0, 0, V(obj_coverup_bomb_returner));
    dot(returner, keep_watch) = parent;
    dot(returner, keep_watch_countdown) = dot(parent, countdown);
    dot(returner, count_return) = dot(copy, count_return);
    dot(returner, countdown) = dot(copy, countdown);
    count_return = -4;
  }

  if (ruse) {
    V effect = instance_create_depth(x, y, 0, ruse == 4 ? V(obj_bomb_squirted) : V(obj_ruse_disappear));
    dot(effect, sprite) = sprite;
  }

  if (tile_map_object2[gx][gy] == id) tilesy_set_layer2(gx, gy, 0);
  if (instance_exists(count_return)) dot(count_return, pr_bombs) = dot(count_return, pr_bombs) + 1;

  if (coverup) {
    for_tiles_naming_self(tile_online_block_object,
                          [](const V& i, const V& j) { tilesy_set_online_block(i, j, -1, -4); });
  } else {
    if (instance_exists(coverup_bomb)) instance_destroy(coverup_bomb);
    const V me = id;
    QTX_WITH(V{obj_coverup_bomb}) {
      if (coverup_parent == me) instance_destroy();
    }
  }
  return V();
}

// --- detonation ----------------------------------------------------------------

namespace {

// The pitched, rate-limited explosion sound of a range: one play per range
// bucket in three frames.
void play_pitched_explosion(const V& range) {
  V k = clamp(round(range - 1), 0, 9);
  if (bombsoundlock[k] < bombsoundlock_time - 2) {
    sfx_play_pitch(snd_explosion, lerp(1, 0.7, clamp((range - 2) / 8.0, 0, 1)));
    bombsoundlock[k] = bombsoundlock_time;
  }
}

void play_explosion_sound(const V& range) {
  if (nes_mode) {
    sfx_play_ex(snd_nes_explosion);
  } else if (pr_light) {
    sfx_play_ex(snd_explosionlight);
  } else if (pr_lighting) {
    sfx_play_ex(snd_explosionelec);
  } else if (pr_salt) {
    sfx_play_ex(snd_explosionsalt);
  } else if (ds_map_find_value(sfx_aesthetic_explosion_type, sfx_aesthetic) == 0) {
    sfx_play_ex(snd_explosion);
  } else {
    play_pitched_explosion(range);
  }
}

// The burst animation and the blow-up particles (presentation). A bomb
// sprite without a particle sprite makes no particles.
void show_burst(const V& range) {
  V burst = ds_map_find_value(bomb_burst_sprite_map, sprite);
  if (nes_mode || burst.IsUndefined() || tilesy_is_pipe_tile(gx, gy)) return;
  if (pile_power) pile_scale = 2;
  V anime = instance_create_guo(gx * 16, gy * 16 + 4 - 6 * (pile_scale - 1), V(obj_sprite_anime));
  if (instance_exists(anime)) {
    const V scale = pile_scale;
    QTX_WITH(anime) {
      anime_sprite = burst;
      anime_speed = 0.25;
      anime_offy -= 4;
      anime_xscale = scale;
      anime_yscale = scale;
    }
  }
  if (!fxquality || ds_map_find_value(gfx_aesthetic_explosion_type, gfx_aesthetic) != 1 ||
      instance_exists(V(obj_darkness)))
    return;
  V particle = ds_map_find_value(bomb_explosion_particle_sprite_map, sprite);
  if (particle.IsUndefined()) return;
  V alive = instance_number(V(obj_bomb_blowup_gfx));
  if (!(alive < 32 || (alive < 48 && fx_random(2) < 1))) return;
  V blowup = instance_create_new_depth(gx * 16 + 8, gy * 16 + 8 - 6 * (pile_scale - 1), __depth - 1,
                                       V(obj_bomb_blowup_gfx));
  if (!instance_exists(blowup)) return;
  const bool danger = static_cast<bool>(pr_danger);
  QTX_WITH(blowup) {
    if (danger) {
      active_part = 10;
      multiplier = 1.25;
      for (V i = 0; i < active_part; i += 1) part_frame_speed[i] = part_frame_speed[i] * 0.7;
    } else {
      active_part = round(lerp(4, 8, range / 8.0));
      multiplier = lerp(0.45, 0.9, min(1, range / 8.0));
    }
    sprite_index = particle;
    event_user(0);
  }
}

// The plain explosion: the centre and a wing in every direction but the
// skipped one and those whose next tile holds a flame in its first frame.
void plain_explosion(const V& range) {
  bomb_tune_timers();
  V h = explosion_create(gx, gy, 0, -1, player, pr_pene, pr_cherry, still_time - spread_timer, disappear_time, coverup,
                         coverup_visible);
  if (instance_exists(h)) {
    dot(h, damage_multiplier) = damage_multiplier;
    dot(h, pr_revenge) = pr_revenge;
    dot(h, score_chain) = score_chain;
  }
  for (V i = 0; i <= 3; i += 1) {
    if (i == skip_wing) continue;
    V n = tneighd(array(gx, gy), i);
    V flame = collision_point(n[0] * 16 + 8, n[1] * 16 + 8, V(obj_explosion), false, true);
    if (instance_exists(flame) && dot(flame, first_frame)) continue;
    V w = explosion_wing_create(gx, gy, i, player, pr_pene, pr_cherry, still_time, disappear_time, still_delta, range,
                                spread_timer);
    if (instance_exists(w)) {
      dot(w, damage_multiplier) = damage_multiplier;
      dot(w, pr_revenge) = pr_revenge;
      dot(w, score_chain) = score_chain;
      dot(w, coverup) = coverup;
      dot(w, coverup_visible) = coverup_visible;
    }
  }
}

// The bomb's fuse has run out: tile, paint, range, sound, burst, explosion;
// then the bomb is gone.
void detonate() {
  if (ruse) {
    instance_destroy();
    return;
  }
  coverup_visible = true;
  tilesy_set_layer2(gx, gy, 0);
  if (can_paint) {
    tilesy_panel_paint(gx, gy, player, V());
    if (pr_salt) {
      for (V i = 0; i <= 3; i += 1) {
        V n = tneighd(array(gx, gy), i);
        if (accessible_explosion_unsafe(n[0], n[1], 1)) tilesy_panel_paint(n[0], n[1], player, V());
      }
    }
  }
  if (is_callable(bomb_explosion_additional_scr)) call_value(bomb_explosion_additional_scr, id, gx, gy);

  bomb_tune_timers();
  if (pr_power) {
    fire_range = power_fire_range;
  } else if (rain_state_down) {
    fire_range = 1;
  }
  if (tile_map_kind0[gx][gy] == 259) fire_range = max_fire_range;
  if (tile_map_kind0[gx][gy] == 272) fire_range = max_fire_range;
  const V range = fire_range;

  play_explosion_sound(range);
  show_burst(range);
  plain_explosion(range);
  instance_destroy();
}

}  // namespace

// --- movement --------------------------------------------------------------------

namespace {

// The impact puffs of a stopped slide and the rolling frames of the
// bowling bomb: the centre, then for +x, -x, +y, -y a small and a large
// offset.
constexpr int kPuffChainKick = 1060, kPuffSoftKick = 1061, kPuffLaunched = 1062, kPuffPlain = 1063;
constexpr int kBowlingCentre = 1064;

bool nonblocking(const V& s) { return static_cast<bool>(ds_map_find_value(bomb_nonblocking_state, s)); }

// The step of direction d (0 south, 1 east, 2 north, 3 west) on each axis.
V step_dx(const V& d) { return V(d == 1) - V(d == 3); }
V step_dy(const V& d) { return V(d == 0) - V(d == 2); }

// The after-image left where a fast slide passes a tile centre.
void leave_after_image() {
  if (nes_mode || sprite_get_width(sprite) != 16 || sprite_get_height(sprite) != 16 || instance_exists(coverup_bomb))
    return;
  if (kicked_speed < 3.5) return;
  V image = instance_create_new_depth(x + push_x, y + push_y - push_z, __depth + 1, V(obj_after_image));
  if (!instance_exists(image)) return;
  const V spr = sprite, frame = sindex, speed_now = kicked_speed, dir = kicked;
  QTX_WITH(image) {
    x += 8;
    y += 16;
    sprite_index = spr;
    image_index = frame;
    width = 16;
    height = 16;
    if (speed_now < 5) {
      time = 2;
    } else {
      time = 7;
      speed = -3;
      direction = dir * 90 - 90;
    }
  }
}

// The impact puff where a slide is stopped (presentation).
void leave_impact_puff() {
  if (instance_exists(coverup_bomb) || !fxquality) return;
  if (!(kicked >= 0 && (kicked < 4 || (kicked < 8 && !pr_trace)))) return;
  V d = floor(kicked) % 4;
  V puff = instance_create_depth(gx * 16 + dir_to_dx[d] * 8, gy * 16 + dir_to_dy[d] * 8, 0, V(obj_bomb_impact_gfx));
  if (!instance_exists(puff)) return;
  V look = chain_kick_timer > 0 || chain_kick_last ? sprite_asset(kPuffChainKick)
           : soft_kick > 0                         ? sprite_asset(kPuffSoftKick)
           : launched                              ? sprite_asset(kPuffLaunched)
                                                   : sprite_asset(kPuffPlain);
  const V angle = (90 * kicked) % 360;
  QTX_WITH(puff) {
    sprite_index = look;
    image_angle = angle;
    anim_speed = 1;
  }
}

// The rolling frame of a bowling bomb by its offset from the tile line
// across which it rolls (presentation).
int roll_frame(const V& at, int plus) {
  V c = round(at / 16.0) * 16;
  if (at >= c + 6) return kBowlingCentre + plus + 1;
  if (at >= c + 2.5) return kBowlingCentre + plus;
  if (at <= c - 6) return kBowlingCentre + plus + 3;
  if (at <= c - 2.5) return kBowlingCentre + plus + 2;
  return kBowlingCentre;
}
void roll_look() {
  if (kicked < 0) {
    sprite = sprite_asset(kBowlingCentre);
  } else if (kicked % 2 != 0) {
    sprite = sprite_asset(roll_frame(x, 1));
  } else {
    sprite = sprite_asset(roll_frame(y, 5));
  }
}

// The sliding branch; false when the bomb's step ends here.
bool slide() {
  V f = 1;
  if (pr_missile) kicked_speed = min(4, kicked_speed + 0.1);
  snap_display = 0;
  if (pr_pile) f = 4.0 / 3.0;
  if (pr_bubble) f = 2;
  if (pr_crumble || pr_bowling) f = 2.0 / 3.0;
  if (low_gravity_mode) f = min(2, f * 2);

  if (kicked > 3) {
    if (abs(x - grid_x) < 2 && abs(y - grid_y) < 2) {
      bomb_tracing_update_path();
      bomb_register_action(array(11, tile_code()));
    }
  } else if (abs(x - grid_x) < kicked_speed && abs(y - grid_y) < kicked_speed) {
    bomb_register_action(array(12, tile_code(), kicked));
    leave_after_image();
  }
  tracing_target = -4;

  if (kicked_turn_lock == 0 && abs(x - grid_x) < kicked_speed * f && abs(y - grid_y) < kicked_speed * f &&
      tile_map_kind0[gx][gy] == 257) {
    kicked = clamp(round(tile_map_dir0[gx][gy]), 0, 3);
    chain_kick = kicked;
  }

  if (!tilesy_movement_move_lite(kicked % 4, kicked_speed * dt * f)) {
    V cx = collided_tile[0], cy = collided_tile[1];
    force_stop = true;
    kick_stop = kicked;
    if (kicked < 4 && !instance_exists(coverup_bomb) && !nes_mode && !launched && !pr_missile) sfx_play_ex(snd_kickstop);
    leave_impact_puff();
    bomb_register_action(array(2, tile_code()));
    if (tile_map_kind1[gx][gy] == 32 && gx != last_warp_gx && gy != last_warp_gy) {
      V warp = tile_map_object1[gx][gy];
      if (instance_exists(warp) && dot(warp, object_index) == obj_chocolate_warp) {
        V tx = tilesy_x(dot(warp, target_x)), ty = tilesy_y(dot(warp, target_y));
        if (accessible_bomb(tx, ty)) {
          cx = -1;
          cy = -1;
          force_stop = false;
        }
      }
    }
    const bool steering = pr_trace && kicked >= 4 && kicked <= 7;
    if (cx != -1 && !steering) {
      if (!bomb_get_kicked_into(id, cx, cy)) return false;
    }
    if (force_stop) {
      if (launched || pr_crumble) {
        if (coverup) {
          kicked = -1;
          state = bomb_state_post_land_index;
          return false;
        }
        countdown = 1;
        kicked = -1;
        stop_speed = kicked_speed;
        kicked_player = -1;
        kicked_magnet = 0;
      } else if (pr_rubber) {
        kicked = (kicked + 2) % 4;
      } else {
        stop_speed = kicked_speed;
        if (!steering && anime_state != bomb_anime_pilepower_index)
          bomb_activate_anime(bomb_anime_kickstop_index, kicked % 4);
        kicked = -1;
        kicked_player = -1;
        kicked_magnet = 0;
      }
    }
  }
  tilesy_movement_snap_to_other_axis(kicked % 4, dt);
  if (pr_bowling && ds_map_find_value(sfx_aesthetic_explosion_type, gfx_aesthetic) == 1 && !nes_mode) roll_look();
  return true;
}

// The magnet: the first enemy bomber on the ground in line with the bomb,
// counting the four directions on from one drawn from the game's
// generator, starts the bomb sliding towards it.
void magnet_pull() {
  V cxp = grid_x + 8, cyp = grid_y + 8;
  V found = -1;
  V d = dirandom_range(0, 3);
  for (int n = 0; n < 4 && found == -1; ++n) {
    d = (d + 1) % 4;
    V reach = 8;
    V pos = array(gx, gy);
    for (int t = 0; t < 16; ++t) {
      pos = tneigh(pos, step_dx(d), step_dy(d));
      if (!accessible_bomb_nobomber(pos[0], pos[1])) break;
      reach += 16;
    }
    V x1s = cxp + 8 * dir_to_dx[d], y1s = cyp + 8 * dir_to_dy[d];
    V x2s = cxp + reach * dir_to_dx[d], y2s = cyp + reach * dir_to_dy[d];
    ds_list_clear(col_list);
    if (is_online_play()) {
      collision_line_list(x1s, y1s, x2s, y2s, V(obj_remote_bomber), false, true, col_list, false);
      if (coverup) collision_line_list(x1s, y1s, x2s, y2s, V(obj_bomber), false, true, col_list, false);
    } else {
      collision_line_list(x1s, y1s, x2s, y2s, V(obj_bomber), false, true, col_list, false);
    }
    for (V i = 0; i < ds_list_size(col_list); i += 1) {
      V b = ds_list_find_value(col_list, i);
      if (dot(b, can_ground) && dot(b, player) != player) {
        found = d;
        break;
      }
    }
  }
  ds_list_clear(col_list);
  if (found == -1) return;
  V next = tneigh(array(gx, gy), step_dx(found), step_dy(found));
  if (!accessible_bomb(next[0], next[1])) return;
  if (!(instance_exists(coverup_bomb) && !coverup)) sfx_play_ex(snd_magnetbomb);
  kicked = clamp(found, 0, 3);
  kicked_speed = 3;
  kicked_player = -1;
  kicked_magnet = 0;
  bomb_register_action(array(1, tile_code(), kicked, kicked_speed));
}

// The rest branch: conveyors or settling, the activation delay, tracing,
// magnets and chain kicks.
void rest() {
  if (tile_map_kind0[gx][gy] == 256 && !pr_heavy) {
    tilesy_movement_conveyor_lite(-1);
    tilesy_movement_step_lite();
    midair_last_dir = clamp(round(tile_map_dir0[gx][gy]), 0, 3);
  } else {
    x = approach(x, grid_x, stop_speed * dt);
    y = approach(y, grid_y, stop_speed * dt);
    if (x == grid_x && y == grid_y) stop_speed = 1;
  }
  activation_delay = max(activation_delay - 1, 0);
  if (pr_trace && !coverup && activation_delay == 0) bomb_tracing_update_path();
  if (pr_magnet && !coverup && activation_delay == 0 && !is_bomber_on_spot(gx, gy)) magnet_pull();
  if (chain_kick_timer > 0) {
    chain_kick_timer -= 1;
    V t = tneighd(array(gx, gy), chain_kick);
    if (accessible_bomb(t[0], t[1])) {
      kicked = chain_kick;
      chain_kick_timer = chain_kick_timer_default;
    } else if (is_bomb_on_spot(t[0], t[1])) {
      V other_bomb = tile_map_object2[t[0]][t[1]];
      if (instance_exists(other_bomb) && dot(other_bomb, object_index) == obj_bomb && !dot(other_bomb, pr_heavy))
        chain_kick_timer = max(chain_kick_timer, dot(other_bomb, chain_kick_timer));
    } else {
      chain_kick_timer = 0;
    }
  }
}

// The movement of the step; false when the bomb's step ends here.
bool move() {
  tilesy_movement_clear_lite(accessible_bomb_ground_index);
  if (!pr_heavy && kicked > -1) {
    if (!slide()) return false;
  } else {
    rest();
  }
  if (tilesy_movement_post() && !ruse) {
    bomb_entered_tile(gx, gy, last_gx, last_gy);
    kicked_turn_lock = 0;
    if (coverup) {
      tilesy_clear_my_online_block(last_gx, last_gy);
    } else {
      tilesy_set_layer2(last_gx, last_gy, 0);
    }
    if (!instance_exists(id) || (state > 0 && !nonblocking(state))) return false;
    if (coverup) {
      tilesy_set_online_block(gx, gy, 512, id);
    } else {
      V holder = tile_online_block_object[gx][gy];
      if (tile_online_block[gx][gy] == 512 && instance_exists(holder) && holder != coverup_bomb)
        tilesy_set_online_block(gx, gy, 0, -4);
      tilesy_set_layer2_ex(gx, gy, 512, player, -1, id);
    }
    bomb_register_action(array(0, tile_code()));
  }
  return true;
}

// The first step: timers, sprite, tile, the first action and the tile's
// marks of this bomb elsewhere.
void first_step() {
  bomb_tune_timers();
  sprite = bomb_get_sprite(id);
  initial_tuning = true;
  gx = clamp(round(gx), 0, active_map_w - 1);
  gy = clamp(round(gy), 0, active_map_h - 1);
  bomb_register_action(array(0, tile_code()));
  if (state < 0) {
    if (explodible_bomb(gx, gy)) {
      threat_update = 0;
      countdown = min(countdown, 2);
    }
    bomb_entered_tile(gx, gy, first_gx, first_gy);
  }
  for (V a = 0; a < active_map_w; a += 1)
    for (V b = 0; b < active_map_h; b += 1) {
      if (a == gx && b == gy) continue;
      if (tile_map_object2[a][b] == id) tilesy_set_layer2(a, b, 0);
      tilesy_clear_my_online_block(a, b);
    }
  if (state < 0 && kicked < 0 && notification == 0 && !tilesy_is_pipe_tile(gx, gy))
    bomb_activate_anime(bomb_anime_plant_index, 0);
}

// Whether the fuse burns this step: not under a block of kind 36 above
// the chain fuse, unless a conveyor there pushes the bomb against a wall.
bool fuse_burns() {
  if (!(tile_map_kind1[gx][gy] == 36 && countdown > bomb_chain_fuse)) return true;
  if (tile_map_kind0[gx][gy] != 256) return false;
  V next = tneighd(array(gx, gy), tile_map_dir0[gx][gy]);
  return !accessible_bomb_unsafe(next[0], next[1]);
}

// The look of the step (presentation).
void look() {
  if (pr_remocon_detonated) {
    sindex = (sindex + 0.5) % 4;
  } else if (pr_remocon) {
    sindex = (sindex + 0.1) % 4;
  } else {
    V p = pr_power ? pulse_divider * 0.75 : V(pulse_divider);
    sindex = floor((countdown % p) / p * sprite_get_number(sprite));
  }
  shx = 0;
  shy = 0;
  scx = 1;
  scy = 1;
  shcx = 1;
  shcy = 1;
  if (anime_state > 0) {
    tracing_yt = 0;
    anime_ptimer = anime_timer;
    anime_timer += dt;
    script_execute(anime_state);
  } else if (pr_trace || pr_rc || pr_propel) {
    if (z > 0) {
      if (!instance_exists(coverup_bomb)) tracing_yt = 0;
    } else {
      tracing_yt = min(tracing_yt + dt * 0.07, 1);
      tracing_rot = (tracing_rot + fx_choose({V(3), V(4)}) * dt) % 360;
      shy = ease_out_sine(0, -6, tracing_yt) + lengthdir_y(lerp(0, 2, tracing_yt), tracing_rot);
    }
  }
}

}  // namespace

// --- the simulation step -----------------------------------------------------------

QTX_EVENT(obj_bomb, Other_11) {
  if (!initial_tuning) first_step();
  fresh = max(fresh - dt, 0);
  if (snap_display < 0) {
    snap_display += dt;
    if (snap_display >= 0) {
      instance_destroy();
      return V();
    }
  } else {
    snap_display = max(0, snap_display - dt);
  }
  if (ruse && tile_map_kind2[gx][gy] != 0) {
    instance_destroy();
    return V();
  }
  if (state < 0 && explodible_bomb_advanced(gx, gy)) {
    V d = tile_map_dir2[gx][gy];
    if (d >= 0 && skip_wing >= -1) skip_wing = (d + 2) % 4;
    threat_update = 0;
    countdown = min(countdown, 2);
    if (coverup && tile_map_kind2[gx][gy] == 513 && tile_online_block[gx][gy] != 513) coverup_delay_explosion = true;
  }
  if (state < 0) {
    if (fuse_burns()) script_execute(fuse_script);
    if (coverup) {
      if (coverup_parent > 0 && !instance_exists(coverup_parent)) {
        instance_destroy();
        return V();
      }
      countdown = max(countdown, 5);
      if (countdown <= 5) {
        if (kicked < 0) {
          QTX_WITH(coverup_parent) { bomb_register_action(array(-1)); }
        } else {
          bomb_coverup_lock_in();
        }
        return V();
      }
    }
    if (countdown <= 0) {
      detonate();
      return V();
    }
  }
  look();
  if (update_script > -1) script_execute(update_script);
  if (state < 0 || nonblocking(state)) {
    if (!move()) return V();
  }
  if (pr_vacuum) bomb_execute_vacuum();
  if (state >= 0) {
    script_execute(state);
    ptimer = timer;
    timer += dt;
  }
  return V();
}

// --- threat propagation ---------------------------------------------------------

namespace {

// Bombers in front of a stopped kicked bomb are snapped onto the tile in
// front of it when they stand on the bomb's side of that tile.
void push_bombers_in_front() {
  const V dir = kick_stop % 4;
  V t = tneighd(array(gx, gy), dir);
  const V tx = t[0], ty = t[1];
  if (!bomber_grid_read_any(tx, ty)) return;
  ds_list_clear(bomber_list);
  for (V p = 0; p <= 31; p += 1)
    if (bomber_grid_read(tx, ty, p)) ds_list_add(bomber_list, p);
  for (V i = 0; i < ds_list_size(bomber_list); i += 1) {
    const V p = ds_list_find_value(bomber_list, i);
    V bomber = -4;
    QTX_WITH(V{obj_bomber}) {
      if (player == p) {
        bomber = id;
        break;
      }
    }
    if (!instance_exists(bomber)) continue;
    QTX_WITH(bomber) {
      if (!(can_ground && can_interact && !pr_bomb_pass && (gx != tx || gy != ty))) continue;
      V ox = abs(x - tx * 16), oy = abs(y - ty * 16);
      if (ox > 8 && oy > 8 && (ox >= 32 || oy >= 32)) continue;
      const bool behind = (dir == 0 && y < ty * 16) || (dir == 1 && x < tx * 16) || (dir == 2 && y > ty * 16) ||
                          (dir == 3 && x > tx * 16);
      if (behind && accessible_bomber(tx, ty)) {
        x = tx * 16;
        y = ty * 16;
        gx = tx;
        gy = ty;
        last_gx = tx;
        last_gy = ty;
      }
    }
  }
}

// Every tile of the square of half-width half around the bomb, stretched
// by stretch tiles along direction k, marked with time.
void mark_square(const V& half, const V& k, const V& stretch, const V& time_mark) {
  const V dx = dir_to_dx[k], dy = dir_to_dy[k];
  V x_lo = gx - half + min(0, dx * stretch), x_hi = gx + half + max(0, dx * stretch);
  V y_lo = gy - half + min(0, dy * stretch), y_hi = gy + half + max(0, dy * stretch);
  for (V i = x_lo; i <= x_hi; i += 1)
    for (V j = y_lo; j <= y_hi; j += 1) tilesy_set_threat(tilesy_gx(i), tilesy_gy(j), time_mark, -1);
}

// The four wings of a resting bomb from the neighbours of (cx, cy): east,
// west, south, north.
void rest_wings(const V& cx, const V& cy, const V& c, const V& r) {
  static const int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& side : kSides) {
    V start = tneigh(array(cx, cy), side[0], side[1]);
    bomb_send_threat_wing(start[0], start[1], side[0], side[1], spread_timer, c, r, pr_pene);
  }
}

void refresh_threat() {
  V r = round(prediction_range);
  if (pr_power) r = power_fire_range;
  if (rain_state_down) r = 1;
  V c = countdown;
  if (reduce_countdown_timer > 0) {
    c = min(reduce_countdown, countdown);
    reduce_countdown_timer -= 1;
  }
  tilesy_set_threat(gx, gy, c + 6, -1);

  const bool moving = kicked >= 0 || kicked_warn >= 0;
  if (pr_danger || pr_light) {
    V k = kicked < 0 ? max(0, kicked_warn % 4) : max(0, kicked % 4);
    V stretch = 0;
    if (moving) stretch = kicked_speed <= 2.5 ? V(3) : V(6);
    if (pr_danger) {
      mark_square(2, k, stretch, c + 6);
      return;
    }
    mark_square(1, k, stretch, c + 6);
    static const int kDiagonals[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const auto& diag : kDiagonals)
      bomb_send_diagonal_threat_wing(gx, gy, diag[0], diag[1], c + 6, 10, min(8, r), 0);
    return;
  }
  if (moving) {
    const V k = kicked >= 0 ? V(kicked) : V(kicked_warn);
    V w = r;
    if (tile_map_kind0[gx][gy] == 259) w = max_fire_range;
    if (pr_lighting) w = 7;
    const V back = (k + 2) % 4, front = k % 4;
    V start = tneigh(array(gx, gy), dir_to_dx[back], dir_to_dy[back]);
    bomb_send_threat_wing(start[0], start[1], dir_to_dx[back], dir_to_dy[back], spread_timer, c, w, pr_pene);
    start = tneigh(array(gx, gy), dir_to_dx[front], dir_to_dy[front]);
    bomb_send_threat_wing(start[0], start[1], dir_to_dx[front], dir_to_dy[front], spread_timer, c, w + 6, pr_pene);
    V path = array(gx, gy);
    const V last = kicked_speed < 2.5 ? V(3) : V(6);
    for (V i = 0; i <= last; i += 1) {
      V wp = tile_map_kind0[path[0]][path[1]] == 259 ? V(max_fire_range) : r;
      for (const V& side : {(k + 1) % 4, (k + 3) % 4}) {
        V s = tneigh(path, dir_to_dx[side], dir_to_dy[side]);
        bomb_send_threat_wing(s[0], s[1], dir_to_dx[side], dir_to_dy[side], spread_timer, c + 8, wp, pr_pene);
      }
      path = tneigh(path, dir_to_dx[front], dir_to_dy[front]);
      if (!accessible_bomb(path[0], path[1])) break;
    }
    return;
  }
  if (tile_map_kind0[gx][gy] == 259) r = max_fire_range;
  if (pr_lighting) r = 6;
  rest_wings(gx, gy, c, r);
  if (stop_speed <= 0.5) {
    const bool off[4] = {y > gy * 16, x > gx * 16, y < gy * 16, x < gx * 16};  // south, east, north, west
    for (int side = 0; side < 4; ++side) {
      if (!off[side]) continue;
      V n = tneighd(array(gx, gy), side);
      rest_wings(n[0], n[1], c, r);
    }
  }
}

}  // namespace

QTX_EVENT(obj_bomb, Other_12) {
  kicked_lock = max(kicked_lock - dt, 0);
  if (invisible > 0) invisible = max(invisible - dt, 0);
  if (kick_stop >= 0) {
    if (!coverup && !instance_exists(coverup_bomb) && !ruse) push_bombers_in_front();
    kick_stop = -1;
  }
  if (state == -1 && z == 0 && !ruse && !coverup) {
    gx = tilesy_gx(gx);
    gy = tilesy_gy(gy);
    threat_update -= 1;
    if (threat_update <= 0 && threat_delay > 0) {
      threat_update = 1;
      threat_delay -= 1;
    }
    if (threat_update <= 0) {
      refresh_threat();
      threat_update = threat_update_max;
    }
  }
  return V();
}
