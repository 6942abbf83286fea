#include "game/core/Assets.h"
#include "game/core/Battle.h"
#include "game/core/Controls.h"
#include "game/core/Gamevar.h"
#include "game/core/Joystick.h"
#include "game/core/Lang.h"
#include "game/core/Objects.h"
#include "game/core/Registry.h"
#include "game/core/Settings.h"
#include "game/core/Strings.h"
#include "game/core/Window.h"
#include "game/items/FieldItems.h"
#include "game/menus/Menus.h"
#include "game/online/Online.h"
#include "game/render/Render.h"
#include "game/roster/Roster.h"
#include "game/root/Root.h"
#include "game/sound/Sound.h"
#include "game/stage/Stage.h"

// The persistent root object: the game's one-time start-up (Create), the
// staged loading, input polling, function keys and frame skipping of its
// begin step, the settings written back at game end, and its room, window,
// destroy and draw events.

// Instance variables of the root object.
QTX_SELF(initialized);
QTX_SELF(fullscreenable);
QTX_SELF(auto_frameskip);
QTX_SELF(auto_frameskip_count);
QTX_SELF(frameskip_manual);
QTX_SELF(surface_aid);
QTX_SELF(tex_init);
QTX_SELF(char_init);
QTX_SELF(uni_resolution_hoz);
QTX_SELF(uni_resolution_vert);
QTX_SELF(var_resolution_x);
QTX_SELF(var_resolution_y);
QTX_SELF(uni_h_time);
QTX_SELF(uni_h_mouse_pos);
QTX_SELF(uni_h_resolution);
QTX_SELF(uni_h_wave_amount);
QTX_SELF(uni_h_wave_distortion);
QTX_SELF(uni_h_wave_speed);
QTX_SELF(loading_done);
QTX_SELF(loading_progress);
QTX_SELF(loading_timer);
QTX_SELF(loading_inbetween);
QTX_SELF(view_x);
QTX_SELF(view_y);
// Variables of other instances reached from here.
QTX_SELF(connected);
QTX_SELF(chat_typing);
QTX_SELF(overlay_surf);
QTX_SELF(reset_fullscreen_too);
QTX_SELF(input);
QTX_SELF(freeze);
QTX_SELF(keyb);
QTX_SELF(keyb_consumed);
QTX_SELF(disease);
QTX_SELF(dir);
QTX_SELF(player);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(coverup);
QTX_SELF(coverup_lock_explosion);
QTX_SELF(coverup_bomb);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(depth);
QTX_BUILTIN_VAR(alarm);
QTX_BUILTIN_VAR(visible);
QTX_BUILTIN_VAR(image_blend);
QTX_BUILTIN_VAR(game_save_id);
QTX_BUILTIN_VAR(working_directory);
QTX_BUILTIN_VAR(current_time);
QTX_BUILTIN_VAR(delta_time);
QTX_BUILTIN_VAR(room);
QTX_BUILTIN_VAR(view_current);
QTX_BUILTIN_VAR(view_camera);
QTX_BUILTIN_VAR(application_surface);

// Developer switches and start-up state.
QTX_GLOBAL(debugging);
QTX_GLOBAL(online_debugging);
QTX_GLOBAL(online_multi_debug);
QTX_GLOBAL(online_multi_debug_id);
QTX_GLOBAL(controls_quick_setup);
QTX_GLOBAL(gripwire_enabled);
QTX_GLOBAL(demo_sequence);
QTX_GLOBAL(credits_time);
QTX_GLOBAL(diagnosis_mode);
QTX_GLOBAL(netdebug);
QTX_GLOBAL(layer_c_iterator);
QTX_GLOBAL(is_online_mode);
// Sprite fonts.
QTX_GLOBAL(font_normal_stringmap);
QTX_GLOBAL(font_tiny_stringmap);
QTX_GLOBAL(font_big_stringmap);
QTX_GLOBAL(font_normal);
QTX_GLOBAL(font_tiny);
QTX_GLOBAL(font_big);
QTX_GLOBAL(font_big_red);
QTX_GLOBAL(font_8x8_numbers);
QTX_GLOBAL(font_5x8_numbers);
QTX_GLOBAL(font_4x8_numbers);
QTX_GLOBAL(font_small_numbers);
QTX_GLOBAL(font_8x8);
// Input tables.
QTX_GLOBAL(in_type);
QTX_GLOBAL(in_type2);
QTX_GLOBAL(in_sensitivity);
QTX_GLOBAL(in_button);
QTX_GLOBAL(in_error);
QTX_GLOBAL(in_held);
QTX_GLOBAL(in_prev);
QTX_GLOBAL(in_combo);
QTX_GLOBAL(ig_held);
QTX_GLOBAL(ig_prev);
QTX_GLOBAL(ig_combo);
QTX_GLOBAL(ig_no_players);
QTX_GLOBAL(ig_pad_error);
QTX_GLOBAL(in_keyboard_ban_map);
QTX_GLOBAL(in_keyboard_ban_list);
QTX_GLOBAL(in_version);
// Settings of "config.ini".
QTX_GLOBAL(pad_sprite_arr);
QTX_GLOBAL(pad_sprite);
QTX_GLOBAL(status_bar_toggle);
QTX_GLOBAL(revenge_reload_display_toggle);
QTX_GLOBAL(easy_cornering);
QTX_GLOBAL(scaling_type);
QTX_GLOBAL(frameskip);
QTX_GLOBAL(vsync);
QTX_GLOBAL(fullscreen);
QTX_GLOBAL(window_size);
QTX_GLOBAL(fxquality);
QTX_GLOBAL(border_type);
QTX_GLOBAL(gfx_aesthetic);
QTX_GLOBAL(item_aesthetic);
QTX_GLOBAL(sfx_aesthetic);
QTX_GLOBAL(bomb_flash);
QTX_GLOBAL(sfx_volume);
QTX_GLOBAL(vc_volume);
QTX_GLOBAL(vc_type);
QTX_GLOBAL(bgm_volume);
QTX_GLOBAL(bgm_fadeout);
QTX_GLOBAL(bgm_show_title);
QTX_GLOBAL(gfx_aesthetic_list);
QTX_GLOBAL(item_aesthetic_list);
QTX_GLOBAL(sfx_aesthetic_list);
// Run-time structures and presentation.
QTX_GLOBAL(custom_status_bar);
QTX_GLOBAL(custom_border);
QTX_GLOBAL(used_logo_spr);
QTX_GLOBAL(asia_swap);
QTX_GLOBAL(ai_stage_specific_norm);
QTX_GLOBAL(ai_stage_specific_after);
QTX_GLOBAL(col_queue);
QTX_GLOBAL(update_queue);
QTX_GLOBAL(col_list);
QTX_GLOBAL(bomber_list);
QTX_GLOBAL(temp_queue);
// Read by the developer tools of the begin step.
QTX_GLOBAL(tsnd_accept);
QTX_GLOBAL(tsnd_back);
QTX_GLOBAL(tsnd_disabled);
QTX_GLOBAL(snd_password);
QTX_GLOBAL(db_character_list);
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_online_block);

namespace {

// Shaders of the game data by their role.
constexpr int kShaderFilterHoz = 7;
constexpr int kShaderFilterVert = 8;
constexpr int kShaderWaveHori = 9;
// The loading picture and the built-in status bar.
constexpr int kSpriteLoading = 1669;
constexpr int kSpriteStatusBar = 2984;
// The character-unlock test room and the room that keeps its own view.
constexpr int kRoomCharUnlockTest = 1053;
constexpr int kRoomOwnView = 1069;

// --- Create: the first steps ---------------------------------------------------

// Whether the joystick library may be used: the library file in the game's
// folder (the save folder is never looked at, so nothing placed there
// turns the library on). Its SDL2 is a library of the system that the
// binding finds or fails on, with the binding's own fallback.
V joystick_library_present() { return V(bool(dll_exists("gripwire.dll"))); }

// --- Create: the fixed pseudo-random table -------------------------------------

void pseudo_random_table() {
  V seed = random_get_seed();
  demo_sequence = 0;
  random_set_seed(seed);
  credits_time = 0;
  pseudoran_build();
}

// --- Create: screen defaults, texture prefetch, sprite fonts -------------------

void screen_defaults() {
  auto_frameskip = 0;
  auto_frameskip_count = 0;
  frameskip_manual = 0;
  application_surface_draw_enable(0);
  surface_aid = -1;
}

void texture_prefetch_queue() {
  tex_init = ds_queue_create();
  V list = array("Character1", "Character2", "Character3", "Character4", "Character5", "Character6",
                 "Character7", "Character8", "Character9", "Character10", "Character11", "Character12",
                 "Character13", "Character14", "Character15", "Character16", "Character17", "Character18",
                 "Character19", "Character20", "Character21", "Character22", "Character23", "Character24",
                 "Steed1", "Steed2", "StagePreview", "Menu", "SuperFont1", "SuperFont2", "SuperFont3");
  for (V i = 0; i < array_length(list); ++i) {
    V textures = texturegroup_get_textures(list[i]);
    for (V j = 0; j < array_length(textures); ++j) ds_queue_enqueue(tex_init, textures[j]);
  }
  char_init = 1;
}

// A font from a glyph sprite; -1 (no font) when the font call fails, so a
// data file without one glyph sprite still starts.
template <class Make>
V sprite_font(Make&& make) {
  V font = -1;
  Try([&] { font = make(); }, [&](const V& e) { show_debug_message("Sprite font not made: " + string(e)); });
  return font;
}
V font_ext(int32_t sprite, const V& map, const V& proportional, const V& separation) {
  return sprite_font([&] { return font_add_sprite_ext(sprite_asset(sprite), map, proportional, separation); });
}
V font_first(int32_t sprite, const V& first, const V& proportional, const V& separation) {
  return sprite_font([&] { return font_add_sprite(sprite_asset(sprite), first, proportional, separation); });
}

void sprite_fonts() {
  V map = get_shared_stringmap();
  font_normal_stringmap = map;
  font_normal = font_ext(3100, font_normal_stringmap, true, 1);
  font_tiny_stringmap = map;
  font_tiny = font_ext(3101, font_tiny_stringmap, true, 0);
  font_big_stringmap = map;
  font_big = font_ext(3102, font_big_stringmap, true, 1);
  font_big_red = font_ext(3103, font_big_stringmap, true, 1);
  font_8x8_numbers = font_first(3104, ord("0"), false, 0);
  font_5x8_numbers = font_ext(3105, "0123456789-", true, 0);
  font_4x8_numbers = font_ext(3106, "0123456789-", true, 0);
  font_small_numbers = font_first(3107, ord("0"), false, 0);
  font_8x8 = font_first(3108, ord(" "), false, 0);
}

// --- Create: registries and shader uniforms ------------------------------------

void registries() {
  register_particle_types();
  register_tiles();
  register_characters();
  register_stages();
  register_items();
  register_steeds();
  register_music();
  palette_init();
}

void shader_uniforms() {
  uni_resolution_hoz = shader_get_uniform(kShaderFilterHoz, "resolution");
  uni_resolution_vert = shader_get_uniform(kShaderFilterVert, "resolution");
  var_resolution_x = 320;
  var_resolution_y = 224;
  uni_h_time = shader_get_uniform(kShaderWaveHori, "time");
  uni_h_mouse_pos = shader_get_uniform(kShaderWaveHori, "mouse_pos");
  uni_h_resolution = shader_get_uniform(kShaderWaveHori, "resolution");
  uni_h_wave_amount = shader_get_uniform(kShaderWaveHori, "wave_amount");
  uni_h_wave_distortion = shader_get_uniform(kShaderWaveHori, "wave_distortion");
  uni_h_wave_speed = shader_get_uniform(kShaderWaveHori, "wave_speed");
}

// --- Create: player input tables -----------------------------------------------

void input_tables() {
  for (V p = 0; p < 16; ++p) {
    in_type[p] = 0;
    in_type2[p] = 0.0;
    in_sensitivity[p] = 0.3;
    in_error[p] = false;
    for (V b = 0; b < 11; ++b) {
      in_button[p][b] = array(0.0);
      in_held[p][b] = 0;
      in_prev[p][b] = 0;
      in_combo[p][b] = 0;
    }
  }
  in_type[0] = 1;
  V keys = array(40, 39, 38, 37, 13, 65, 83, 68, 87, 81, 69);
  for (V b = 0; b < 11; ++b) in_button[0][b] = array(keys[b]);
  for (V b = 0; b < 11; ++b) {
    ig_held[b] = 0;
    ig_prev[b] = 0;
    ig_combo[b] = 0;
  }
  ig_no_players = false;
  ig_pad_error = false;
  in_keyboard_ban_map = ds_map_create();
  in_keyboard_ban_list = ds_list_create();
}

// --- Create: the settings file ---------------------------------------------------

// 1 in the Americas where the second picture set is usual, else 0.
V pad_sprite_region_default() {
  V region = string_upper(os_get_region());
  V americas = array("US", "USA", "CAN", "CA", "MX", "MEX", "BR", "BRA");
  for (V i = 0; i < array_length(americas); ++i)
    if (region == americas[i]) return 1;
  return 0;
}

V read_bound(const char* section, const char* key, const V& def, const V& low, const V& high) {
  return clamp(ini_read_real(section, key, def), low, high);
}
V read_rounded(const char* section, const char* key, const V& def, const V& low, const V& high) {
  return clamp(round(ini_read_real(section, key, def)), low, high);
}

void read_settings() {
  ini_open(game_save_id + "config.ini");
  V region_default = pad_sprite_region_default();
  pad_sprite_arr = array(sprite_asset(3110), sprite_asset(3111), sprite_asset(3112));
  pad_sprite = read_bound("MISC", "pad_sprite", region_default, 0, array_length(pad_sprite_arr) - 1);
  status_bar_toggle = read_bound("MISC", "status_bar", 1, 0, 1);
  revenge_reload_display_toggle = read_bound("MISC", "revenge_reload_display", 1, 0, 1);
  easy_cornering = read_bound("MISC", "easy_cornering", 1, 0, 1);

  scaling_type = read_bound("VIDEO", "scaling", 3, 0, 4);
  frameskip = read_bound("VIDEO", "frameskip", 0, -1, 1);
  vsync = read_bound("VIDEO", "vsync", 0, 0, 1);
  fullscreen = read_bound("VIDEO", "fullscreen", 0, 0, 1);
  window_size = read_bound("VIDEO", "windowsize", 2, 2, 8);
  fxquality = read_bound("VIDEO", "fxquality", 1, 0, 1);
  border_type = read_bound("VIDEO", "bordertype", 1, 0, 2);
  display_set_sleep_margin(read_rounded("VIDEO", "sleepmargin", 4, 1, 10));

  gfx_aesthetic = read_bound("GAMEFX", "gfxstyle", 0, 0, array_length(gfx_aesthetic_list) - 1);
  item_aesthetic = read_bound("GAMEFX", "itemstyle", 2, 0, array_length(item_aesthetic_list) - 1);
  sfx_aesthetic = read_bound("GAMEFX", "sfxstyle", 0, 0, array_length(sfx_aesthetic_list) - 1);
  bomb_flash = read_bound("GAMEFX", "bombflash", 1, 0, 2);

  sfx_volume = read_bound("AUDIO", "sfx_volume", 0.5, 0, 1);
  vc_volume = read_bound("AUDIO", "vc_volume", 0.5, 0, 1);
  vc_type = read_rounded("AUDIO", "vc_type", 0, 0, 2);
  bgm_volume = read_bound("AUDIO", "bgm_volume", 0.3, 0, 1);
  bgm_fadeout = read_rounded("AUDIO", "bgm_fadeout", 1, 0, 1);
  bgm_show_title = read_rounded("AUDIO", "bgm_show_title", 1, 0, 1);

  in_version = ini_read_sane_int("INPUT", "new_input", 0, array(0, 1));
}

// --- Create: player control settings ----------------------------------------------

void read_player_controls() {
  V without_device = 0;
  for (V p = 0; p < 16; ++p) {
    controls_read_player_section(p);
    if (in_type[p] == 0) ++without_device;
  }
  if (without_device >= 16) {
    in_version = 0;
    in_type[0] = 1;
    V keys = array(40, 39, 38, 37, 13, 65, 83, 68, 81);
    for (V b = 0; b < 9; ++b) in_button[0][b] = array(keys[b]);
  }
  ini_close();
}

// --- Create: run-time queues, menus and loading state -----------------------------

void saved_state_and_language() {
  online_settings_load();
  bombercoin_load();
  charunlock_load();
  itemhint_load();
  custom_status_bar = -1.0;
  custom_border = -1.0;
  load_language(0);
  used_logo_spr = 1672.0;
  asia_swap = 0.0;
}

void tables_and_structures() {
  ai_stage_specific_norm = ds_list_create();
  ai_stage_specific_after = ds_list_create();
  gamevar_define();
  image_menu_system_init();
  gamevar_init();
  col_queue = ds_priority_create();
  update_queue[0] = ds_priority_create();
  update_queue[1] = ds_priority_create();
  update_queue[2] = ds_priority_create();
  col_list = ds_list_create();
  bomber_list = ds_list_create();
  temp_queue = ds_queue_create();
  is_online_mode = 0.0;
}

void window_and_loading_state() {
  window_set_min_width(640);
  window_set_min_height(448);
  window_set_size_from_config();
  alarm[0] = 2;
  loading_done = 0.0;
  loading_progress = 0.0;
  loading_timer = 16.0;
  loading_inbetween = 4.0;
  diagnosis_mode = 0.0;
  netdebug = 0.0;
}

// --- Create: command-line words --------------------------------------------------

void command_line_words() {
  if (parameter_count() == 2 && parameter_string(1) == "diagnose") {
    show_message(
        "Diagnosis mode activated. Diagnosis mode is meant for finding out DLL-related crashes. Please pay "
        "attention to what messageboxes say and remember the last one you see before the game shuts down.");
    diagnosis_mode = true;
  }
  if (parameter_count() == 2 && parameter_string(1) == "netdebug") {
    show_message("Netdebug mode activated. Additional information will be displayed in the chat during netplay.");
    netdebug = true;
  }
}

// --- Begin step: staged loading ---------------------------------------------------

void diagnose(const char* text) {
  if (diagnosis_mode) show_message(text);
}

void load_player_pictures() {
  custom_status_bar = -1;
  if (file_exists(working_directory + "status.png")) {
    V s = sprite_add(working_directory + "status.png", 1, false, false, 0, 0);
    V w = sprite_get_width(kSpriteStatusBar), h = sprite_get_height(kSpriteStatusBar);
    if (sprite_get_width(s) != w || sprite_get_height(s) != h) {
      show_message("status.png has incorrect dimensions and won't replace default status bar. Use a PNG file with " +
                   string(w) + "x" + string(h) + " pixel size.");
      sprite_delete(s);
    } else {
      custom_status_bar = s;
    }
  }
  custom_border = -1;
  if (file_exists(working_directory + "border.png")) {
    custom_border = sprite_add(working_directory + "border.png", 1, false, false, 0, 0);
    sprite_set_offset(custom_border, sprite_get_width(custom_border) * 0.5, sprite_get_height(custom_border) * 0.5);
  }
}

// One page of the prefetch queue a run; the stage stays current until the
// queue is found empty.
void prefetch_textures() {
  if (char_init) {
    if (ds_queue_empty(tex_init))
      char_init = false;
    else
      texture_prefetch(ds_queue_dequeue(tex_init));
  }
  if (char_init) loading_progress -= 1;
}

void run_loading_stage(const V& stage) {
  if (stage == 0) {
    event_user(0);
    fullscreenable = false;
  } else if (stage == 1) {
    if (gripwire_enabled) {
      diagnose("Loading gripwire...");
      joy_init();
    }
  } else if (stage == 2) {
    diagnose("Loading fmod...");
    instance_create_depth(0, 0, 0, obj_fmod);
  } else if (stage == 3) {
    load_player_pictures();
  } else if (stage == 4) {
    prefetch_textures();
  } else if (stage == 5) {
    diagnose("Loading scunthorpe...");
    init_scunthorpe("en");
  } else if (stage == 6) {
    diagnose("Done.");
    loading_done = 1;
    initial_next_room();
  }
}

void staged_loading() {
  loading_timer -= 1;
  if (loading_timer <= 0) {
    V stage = loading_progress;
    run_loading_stage(stage);
    if (stage != 6) {
      loading_progress += 1;
      loading_timer = loading_inbetween;
    }
  }
}

// --- Begin step: input polling ---------------------------------------------------

// The repeat clock of a held key: 0, 1, ... 23, then 21, 22, 23, 21 ...
V next_combo(const V& combo) {
  V c = combo + 1;
  return c >= 24 ? V(21) : c;
}

void roll_over_any_player() {
  for (V k = 0; k < 11; ++k) {
    ig_prev[k] = ig_held[k];
    if (ig_held[k])
      ig_combo[k] = next_combo(ig_combo[k]);
    else
      ig_combo[k] = 0;
    ig_held[k] = 0;
  }
}

void roll_over_slot(const V& i) {
  for (V k = 0; k < 11; ++k) {
    in_prev[i][k] = in_held[i][k];
    if (in_held[i][k] == 0)
      in_combo[i][k] = 0;
    else
      in_combo[i][k] = next_combo(in_combo[i][k]);
    in_held[i][k] = 0;
  }
}

// An axis binding: n = -code; axis (n - 1) div 3, mode (n - 1) mod 3.
V axis_of(const V& code) { return floor((-code - 1) / 3); }
V mode_of(const V& code) { return (-code - 1) % 3; }

V keyboard_hit(const V& code, const V& chat) {
  return V(keyboard_check(code) && !chat && !ds_map_exists(in_keyboard_ban_map, code));
}

V gamepad_hit(const V& d, const V& s, const V& code) {
  if (code >= 0) return V(bool(gamepad_button_check(d, code)));
  V v = gamepad_axis_value(d, axis_of(code)), m = mode_of(code);
  if (m == 0) return V(v > s);
  if (m == 1) return V(v < -s);
  return V(v > 2 * s - 1);
}

V joystick_hit(const V& d, const V& s, const V& code) {
  if (code >= 0) return V(bool(joy_button(d, code)));
  V a = axis_of(code), m = mode_of(code);
  V v = joy_axis(d, a), h = floor(a / 2);
  if (m == 2) return V(v > 2 * s - 1);
  V hat = a % 2 == 0 ? joy_hat_x(d, h) : joy_hat_y(d, h);
  if (m == 0) return V(v > s || hat > 0);
  return V(v < -s || hat < 0);
}

void read_slot(const V& i, const V& chat) {
  V type = in_type[i], d = in_type2[i], s = in_sensitivity[i];
  if (type == 2 && !gamepad_is_connected(d)) {
    in_error[i] = true;
    ig_pad_error = true;
  }
  if (type == 3 && !gripwire_enabled) return;
  for (V k = 0; k < 11; ++k) {
    V codes = in_button[i][k];
    for (V j = 0; j < array_length(codes); ++j) {
      V code = codes[j];
      V hit = false;
      if (type == 1) hit = keyboard_hit(code, chat);
      if (type == 2) hit = gamepad_hit(d, s, code);
      if (type == 3) hit = joystick_hit(d, s, code);
      if (hit) {
        in_held[i][k] = 1;
        ig_held[k] = 1;
      }
    }
  }
}

// With no device in any slot the keyboard drives the any-player keys.
void keyboard_fallback() {
  if (keyboard_check(40)) ig_held[0] = 1;
  if (keyboard_check(39)) ig_held[1] = 1;
  if (keyboard_check(38)) ig_held[2] = 1;
  if (keyboard_check(37)) ig_held[3] = 1;
  if (keyboard_check(13)) ig_held[4] = 1;
  if (keyboard_check(27) || keyboard_check(83)) ig_held[6] = 1;
  if (keyboard_check(65)) ig_held[5] = 1;
}

// The keys of the driving slot into the running instance's key record,
// opposite directions cancelling.
void stamp_keys() {
  for (V k = 0; k < 11; ++k) {
    if (in_held[input][k])
      keyb[k] = current_time;
    else if (keyb_consumed)
      keyb[k] = -100;
  }
  if (keyb[0] && keyb[2]) {
    keyb[0] = -100;
    keyb[2] = -100;
  }
  if (keyb[1] && keyb[3]) {
    keyb[1] = -100;
    keyb[3] = -100;
  }
}

void exchange_keys(const V& a, const V& b) {
  V t = keyb[a];
  keyb[a] = keyb[b];
  keyb[b] = t;
}

void stamp_bombers() {
  if (instance_exists(obj_online_pause)) return;
  QTX_WITH(obj_bomber) {
    if (input >= 0 && freeze <= 0) {
      stamp_keys();
      if (disease[9]) {
        exchange_keys(0, 2);
        exchange_keys(1, 3);
      }
      if (disease[10] && keyb[0] + keyb[1] + keyb[2] + keyb[3] <= 0) keyb[dir] = current_time;
    }
    keyb_consumed = false;
  }
}

void stamp_revenge_carts() {
  QTX_WITH(obj_revenge_cart) {
    if (input >= 0) stamp_keys();
    keyb_consumed = false;
  }
}

void release_banned_keys() {
  for (V j = ds_list_size(in_keyboard_ban_list) - 1; j >= 0; --j) {
    V key = ds_list_find_value(in_keyboard_ban_list, j);
    if (!keyboard_check(key)) {
      ds_list_delete(in_keyboard_ban_list, j);
      ds_map_delete(in_keyboard_ban_map, key);
    }
  }
}

void poll_input() {
  if (gripwire_enabled) joy_update();
  roll_over_any_player();
  V without_device = 0;
  V chat = V(instance_exists(obj_online) && dot(obj_online, chat_typing));
  if (!controls_quick_setup) {
    for (V i = 0; i < 16; ++i) {
      roll_over_slot(i);
      if (in_type[i] == 0) {
        ++without_device;
        continue;
      }
      read_slot(i, chat);
    }
  }
  ig_no_players = false;
  if (without_device >= 16) {
    ig_no_players = true;
    keyboard_fallback();
  }
  stamp_bombers();
  stamp_revenge_carts();
  release_banned_keys();
}

// --- Begin step: function keys, screenshots, frame skipping ----------------------

void toggle_sound(const V& on) { tsfx_play_ex(on ? tsnd_accept : tsnd_back); }

void fullscreen_key() {
  if (fullscreenable && keyboard_check(18) && keyboard_check_pressed(13)) {
    keyboard_clear(13);
    fullscreen = !fullscreen;
    window_set_fullscreen(fullscreen);
    window_set_size_from_config();
    alarm[0] = 2;
  }
}

void frameskip_key() {
  if (keyboard_check_pressed(116)) {
    frameskip = !frameskip;
    toggle_sound(frameskip);
    keyboard_clear(116);
  }
}

void fxquality_key() {
  if (keyboard_check_pressed(117)) {
    fxquality = !fxquality;
    toggle_sound(fxquality);
    keyboard_clear(117);
  }
}

void status_bar_key() {
  if (keyboard_check_pressed(123) && !instance_exists(obj_battle_map_crawler)) {
    V w = window_is_size_from_config();
    status_bar_toggle = !status_bar_toggle;
    toggle_sound(status_bar_toggle);
    if (w) window_set_size_from_config();
    QTX_WITH(obj_sidepanel) visible = status_bar_toggle;
  }
}

// The game picture into file f: twice the size in an online match, with
// the online overlay over it.
void take_picture(const V& f) {
  V k = is_online_mode && instance_exists(obj_control) ? V(2) : V(1);
  V surface = surface_create(k * surface_get_width(application_surface), k * surface_get_height(application_surface));
  if (!surface_exists(surface)) {
    surface_save(application_surface, f);
    return;
  }
  surface_set_target(surface);
  draw_clear(0);
  gpu_set_blendmode_ext(2, 6);
  draw_surface_ext(application_surface, 0, 0, k, k, 0, 16777215, 1);
  if (instance_exists(obj_online) && surface_exists(dot(obj_online, overlay_surf)))
    draw_surface(dot(obj_online, overlay_surf), 0, 0);
  gpu_set_blendmode(0);
  surface_reset_target();
  surface_save(surface, f);
  surface_free(surface);
}

// Numbered pictures "screenshot001.png" ... in the save folder, the first
// free number.
void screenshot() {
  for (V n = 1; n <= 998; ++n) {
    V t = string(n);
    if (string_length(t) < 3) t = "0" + t;
    if (string_length(t) < 3) t = "0" + t;
    V f = game_save_id + "screenshot" + t + ".png";
    if (!file_exists(f)) {
      take_picture(f);
      tsfx_play_ex(tsnd_back);
      return;
    }
  }
  tsfx_play_ex(tsnd_disabled);
}

void frame_skipping() {
  if (frameskip) {
    draw_enable_drawevent(frameskip_manual);
    frameskip_manual = !frameskip_manual;
    return;
  }
  if (frameskip != 0) {
    draw_enable_drawevent(true);
    return;
  }
  V d = delta_time;
  draw_enable_drawevent(true);
  if (d > 16900 && auto_frameskip_count <= 0) {
    auto_frameskip_count -= 1;
    if (auto_frameskip_count <= -5) auto_frameskip_count = 20;
  }
  if (auto_frameskip_count > 0) {
    if (d > 18400)
      auto_frameskip_count = min(60, auto_frameskip_count + 1);
    else if (d < 17600)
      auto_frameskip_count -= 1;
    frameskip_manual = !frameskip_manual;
    draw_enable_drawevent(!frameskip_manual);
  } else {
    if (d < 16900) auto_frameskip_count = min(0, auto_frameskip_count + 1);
    frameskip_manual = 0;
  }
}

void tile_inspector() {
  QTX_WITH(obj_bomber) {
    V rgx = round(x / 16), rgy = round(y / 16);
    V text = "player " + string(player) + "\n (0-11)\nx: " + string(x) + "\ny: " + string(y) + "\ngx: " +
             string(gx) + "\ngy: " + string(gy) + "\nrgx: " + string(rgx) + "\nrgy: " + string(rgy) +
             "\n\ncan_walk: " + string(can_walk) + "\ncan_bomb: " + string(can_bomb) + "\ncan_ground: " +
             string(can_ground) + "\ncan_interact: " + string(can_interact);
    if (rgx < 0 || rgy < 0 || rgx >= active_map_w || rgy >= active_map_h)
      text += "\n\noutside tilemap arena";
    else
      text += "\n\ntile0: " + string(tile_map_kind0[rgx][rgy]) + "\ntile1: " + string(tile_map_kind1[rgx][rgy]) +
              "\n" + "tile2: " + string(tile_map_kind2[rgx][rgy]) + "\notile: " + string(tile_online_block[rgx][rgy]);
    show_message(text);
  }
}

// F8 held and the other key going down, or the other way round.
V chord(const V& key) {
  return V((keyboard_check(119) && keyboard_check_pressed(key)) || (keyboard_check_pressed(119) && keyboard_check(key)));
}

// true when the frame's begin step ends here.
bool character_unlock() {
  if (!show_question("Click Yes to unlock all characters.")) {
    if (debugging && show_question("Run the character unlock window test?")) {
      room_goto(kRoomCharUnlockTest);
      return true;
    }
    return false;
  }
  if (show_question("Click Yes to unlock all characters temporarily (characters that haven't been unlocked "
                    "naturally won't be unlocked after booting the game again) or No to unlock them until save "
                    "clear.")) {
    chara_unlock_all();
    sfx_play_ex(snd_password);
    show_message("Done. All unlockable characters have been unlocked until game reboot.");
  } else {
    for (V i = 0; i < ds_list_size(db_character_list); ++i) chara_unlock(ds_list_find_value(db_character_list, i), 1, 0);
    sfx_play_ex(snd_password);
    show_message("Done. All unlockable characters have been unlocked until save clear.");
  }
  return false;
}

void free_coins() {
  V n = get_integer("Enter the amount of freebie coins.", 0);
  bombercoin_add_coins(n);
  show_message("Added " + string(n) +
               " coin(s). Note that you'll probably have to leave and reenter the screen you're on to see the change.");
}

// The developer tools: tile inspector, character unlock, free coins. All
// of them act only in developer mode.
void developer_tools() {
  if (keyboard_check_pressed(114) && debugging) tile_inspector();
  if (debugging && chord(121) && character_unlock()) return;
  if (debugging && chord(123)) free_coins();
}

void frame_work() {
  is_online_mode = instance_exists(obj_online) && dot(obj_online, connected) ? 1 : 0;
  fullscreen_key();
  frameskip_key();
  fxquality_key();
  status_bar_key();
  if (keyboard_check_pressed(120) || (debugging && keyboard_check_pressed(49))) screenshot();
  poll_input();
  frame_skipping();
  developer_tools();
}

// --- Game end ----------------------------------------------------------------------

void write_settings() {
  ini_open(game_save_id + "config.ini");
  ini_write_string("MISC", "pad_sprite", string(pad_sprite));
  ini_write_string("MISC", "status_bar", string(status_bar_toggle));
  ini_write_string("MISC", "revenge_reload_display", string(revenge_reload_display_toggle));
  ini_write_string("MISC", "easy_cornering", string(easy_cornering));
  ini_write_string("VIDEO", "scaling", string(scaling_type));
  ini_write_string("VIDEO", "frameskip", string(frameskip));
  ini_write_string("VIDEO", "vsync", string(vsync));
  ini_write_string("VIDEO", "windowsize", string(window_size));
  ini_write_string("VIDEO", "fullscreen", string(fullscreen));
  ini_write_string("VIDEO", "fxquality", string(fxquality));
  ini_write_string("VIDEO", "bordertype", string(border_type));
  if (!online_multi_debug) ini_write_string("VIDEO", "sleepmargin", string(display_get_sleep_margin()));
  ini_write_string("GAMEFX", "gfxstyle", string(gfx_aesthetic));
  ini_write_string("GAMEFX", "itemstyle", string(item_aesthetic));
  ini_write_string("GAMEFX", "sfxstyle", string(sfx_aesthetic));
  ini_write_string("GAMEFX", "bombflash", string(bomb_flash));
  ini_write_string("AUDIO", "sfx_volume", string(sfx_volume));
  ini_write_string("AUDIO", "vc_volume", string(vc_volume));
  ini_write_string("AUDIO", "vc_type", string(vc_type));
  ini_write_string("AUDIO", "bgm_volume", string(bgm_volume));
  ini_write_string("AUDIO", "bgm_fadeout", string(bgm_fadeout));
  ini_write_string("AUDIO", "bgm_show_title", string(bgm_show_title));
  ini_write_string("INPUT", "new_input", string(in_version));
  ini_close();
}

// The player's pictures are freed; the settings and the other stores are
// saved.
void game_end_saves() {
  if (custom_status_bar >= 0) sprite_delete(custom_status_bar);
  if (custom_border >= 0) sprite_delete(custom_border);
  online_settings_save();
  itemhint_save();
  write_settings();
  bombercoin_save();
  charunlock_save();
}

}  // namespace

// --- Events --------------------------------------------------------------------------

QTX_EVENT(obj_global, Create_0) {
  initialized = false;
  if (instance_number(obj_global) > 1) {
    show_message("global created\n" + string(x) + "\n" + string(y) + "\n" + string(depth));
    instance_destroy();
    return V();
  }
  initialized = true;
  fullscreenable = false;
  debugging = 0.0;
  online_debugging = 0.0;
  online_multi_debug = 0.0;
  online_multi_debug_id = 0.0;
  controls_quick_setup = 0.0;
  gripwire_enabled = joystick_library_present();
  register_aesthetic_types();
  trellum_crt_init();
  pseudo_random_table();
  screen_defaults();
  texture_prefetch_queue();
  sprite_fonts();
  registries();
  shader_uniforms();
  input_tables();
  read_settings();
  read_player_controls();
  saved_state_and_language();
  tables_and_structures();
  window_and_loading_state();
  command_line_words();
  layer_c_iterator = 0.0;
  return V();
}

QTX_EVENT(obj_global, Step_1) {
  if (loading_done < 1)
    staged_loading();
  else
    frame_work();
  return V();
}

QTX_EVENT(obj_global, Other_3) {
  game_end_saves();
  return V();
}

QTX_EVENT(obj_global, Other_4) {
  if (!instance_exists(obj_battle_map_crawler)) {
    game_set_speed(16666, 1);
    gc_enable(true);
    gc_target_frame_time(40);
  }
  if (room != room_asset(kRoomOwnView)) {
    if (!instance_exists(obj_control)) {
      switch_internal_resolution(320, 224);
      V camera = view_get_camera(0);
      camera_set_view_pos(camera, 0, 0);
      camera_set_view_size(camera, 320, 224);
    } else {
      gc_target_frame_time(96000);
    }
  }
  auto_frameskip_count = 0;
  return V();
}

QTX_EVENT(obj_global, Other_5) {
  if (!instance_exists(obj_battle_map_crawler)) gc_collect();
  if (initialized) {
    ds_list_clear(ai_stage_specific_norm);
    ds_list_clear(ai_stage_specific_after);
  }
  return V();
}

// The window set-up; without the focus it waits for the focus.
QTX_EVENT(obj_global, Other_10) {
  fullscreenable = true;
  if (!window_has_focus()) {
    if (instance_exists(obj_scheduled_display_reset))
      dot(obj_scheduled_display_reset, reset_fullscreen_too) = true;
    else
      dot(instance_create_depth(0, 0, 0, obj_scheduled_display_reset), reset_fullscreen_too) = true;
    return V();
  }
  window_set_min_width(640);
  window_set_min_height(448);
  window_set_size_from_config();
  window_set_fullscreen(fullscreen);
  display_reset(0, vsync);
  alarm[0] = 2;
  return V();
}

QTX_EVENT(obj_global, Alarm_0) {
  window_center();
  return V();
}

// Losing the root object ends the game; its settings and saves are written
// first, since its game end event no longer runs.
QTX_EVENT(obj_global, Destroy_0) {
  if (initialized) {
    show_message("FATAL ERROR: obj_global was destroyed");
    game_end_saves();
    game_end();
  }
  return V();
}

QTX_EVENT(obj_global, Draw_72) {
  gpu_set_texfilter(false);
  gpu_set_alphatestref(30);
  if (online_multi_debug) {
    QTX_WITH(obj_bomb) {
      if (coverup)
        image_blend = 255;
      else if (coverup_lock_explosion)
        image_blend = 65535;
      else if (instance_exists(coverup_bomb))
        image_blend = 65280;
      else
        image_blend = 16711680;
    }
    QTX_WITH(obj_explosion) image_blend = coverup ? V(255) : V(16711680);
  }
  return V();
}

QTX_EVENT(obj_global, Draw_0) {
  gpu_set_texfilter(false);
  return V();
}

// The loading picture over the screen while loading, one frame more after
// it, and while the layout crawler runs.
QTX_EVENT(obj_global, Draw_73) {
  gpu_set_texfilter(false);
  view_x = camera_get_view_x(view_camera[view_current]);
  view_y = camera_get_view_y(view_camera[view_current]);
  if (loading_done <= 1 || instance_exists(obj_battle_map_crawler)) {
    set_screen_matrix();
    draw_sprite(sprite_asset(kSpriteLoading), loading_progress < 1 ? 1 : 0, 0, 0);
    reset_screen_matrix();
    if (loading_done == 1) loading_done = 2;
  }
  return V();
}
