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
QTX_BUILTIN(point_direction)
QTX_BUILTIN(point_distance_3d)
QTX_BUILTIN(power)
QTX_BUILTIN(sqrt)
QTX_BUILTIN(sin)
QTX_BUILTIN(cos)
QTX_BUILTIN(dsin)
QTX_BUILTIN(dcos)
QTX_BUILTIN(arcsin)
QTX_BUILTIN(point_distance)
QTX_BUILTIN(math_get_epsilon)
QTX_BUILTIN(is_real)
QTX_BUILTIN(real)
// The engine's random generator.
QTX_BUILTIN(random)
QTX_BUILTIN(random_range)
QTX_BUILTIN(irandom)
QTX_BUILTIN(irandom_range)
QTX_BUILTIN(random_get_seed)
QTX_BUILTIN(random_set_seed)
// Arrays, scripts and events.
QTX_BUILTIN(array_length)
QTX_BUILTIN(array_create)
QTX_BUILTIN(array_push)
QTX_BUILTIN(array_set)
QTX_BUILTIN(array_sort)
QTX_BUILTIN(script_execute)
QTX_BUILTIN(script_exists)
QTX_BUILTIN(is_callable)
QTX_BUILTIN(event_user)
QTX_BUILTIN(event_perform)
QTX_BUILTIN(is_string)
QTX_BUILTIN(is_array)
QTX_BUILTIN(is_struct)
QTX_BUILTIN(is_undefined)
QTX_BUILTIN(method)
QTX_BUILTIN(method_get_self)
QTX_BUILTIN(static_get)
QTX_BUILTIN(static_set)
QTX_BUILTIN(variable_global_exists)
QTX_BUILTIN(variable_global_get)
QTX_BUILTIN(variable_struct_exists)
QTX_BUILTIN(variable_struct_set)
// Strings.
QTX_BUILTIN(string)
QTX_BUILTIN(string_length)
QTX_BUILTIN(string_char_at)
QTX_BUILTIN(string_copy)
QTX_BUILTIN(string_delete)
QTX_BUILTIN(string_pos)
QTX_BUILTIN(string_last_pos)
QTX_BUILTIN(string_replace)
QTX_BUILTIN(string_replace_all)
QTX_BUILTIN(string_digits)
QTX_BUILTIN(string_count)
QTX_BUILTIN(string_upper)
QTX_BUILTIN(ord)
QTX_BUILTIN(chr)
// Lists and maps.
QTX_BUILTIN(ds_list_create)
QTX_BUILTIN(ds_list_destroy)
QTX_BUILTIN(ds_list_add)
QTX_BUILTIN(ds_list_size)
QTX_BUILTIN(ds_list_empty)
QTX_BUILTIN(ds_list_find_value)
QTX_BUILTIN(ds_list_find_index)
QTX_BUILTIN(ds_list_delete)
QTX_BUILTIN(ds_map_create)
QTX_BUILTIN(ds_map_add)
QTX_BUILTIN(ds_map_set)
QTX_BUILTIN(ds_map_delete)
QTX_BUILTIN(ds_map_exists)
QTX_BUILTIN(ds_map_find_value)
QTX_BUILTIN(ds_list_clear)
QTX_BUILTIN(ds_grid_get)
QTX_BUILTIN(ds_grid_set)
QTX_BUILTIN(ds_queue_create)
QTX_BUILTIN(ds_queue_enqueue)
QTX_BUILTIN(ds_queue_dequeue)
QTX_BUILTIN(ds_queue_empty)
QTX_BUILTIN(ds_priority_create)
QTX_BUILTIN(ds_priority_add)
QTX_BUILTIN(ds_priority_delete_min)
QTX_BUILTIN(ds_priority_size)
QTX_BUILTIN(ds_priority_destroy)
// Files and ini files.
QTX_BUILTIN(file_exists)
QTX_BUILTIN(file_find_first)
QTX_BUILTIN(file_find_next)
QTX_BUILTIN(file_find_close)
QTX_BUILTIN(file_text_open_read)
QTX_BUILTIN(file_text_read_string)
QTX_BUILTIN(file_text_read_real)
QTX_BUILTIN(file_text_readln)
QTX_BUILTIN(file_text_eof)
QTX_BUILTIN(file_text_close)
QTX_BUILTIN(file_text_write_string)
QTX_BUILTIN(file_text_writeln)
QTX_BUILTIN(ini_open)
QTX_BUILTIN(ini_close)
QTX_BUILTIN(ini_read_real)
QTX_BUILTIN(ini_write_string)
QTX_BUILTIN(ini_key_exists)
QTX_BUILTIN(filename_dir)
// Dialogs, input and instances.
QTX_BUILTIN(show_message)
QTX_BUILTIN(show_debug_message)
QTX_BUILTIN(show_question)
QTX_BUILTIN(get_integer)
QTX_BUILTIN(keyboard_check)
QTX_BUILTIN(keyboard_clear)
QTX_BUILTIN(keyboard_check_pressed)
QTX_BUILTIN(instance_activate_object)
QTX_BUILTIN(instance_deactivate_all)
QTX_BUILTIN(instance_deactivate_object)
QTX_BUILTIN(instance_deactivate_region)
QTX_BUILTIN(room_goto)
QTX_BUILTIN(room_get_name)
QTX_BUILTIN(instance_number)
QTX_BUILTIN(instance_exists)
QTX_BUILTIN(instance_find)
QTX_BUILTIN(instance_destroy)
QTX_BUILTIN(instance_create_depth)
QTX_BUILTIN(instance_create_layer)
QTX_BUILTIN(collision_point_list)
QTX_BUILTIN(collision_rectangle_list)
QTX_BUILTIN(instance_nearest)
QTX_BUILTIN(collision_point)
QTX_BUILTIN(collision_rectangle)
QTX_BUILTIN(object_get_persistent)
QTX_BUILTIN(game_end)
QTX_BUILTIN(game_set_speed)
QTX_BUILTIN(gc_enable)
QTX_BUILTIN(gc_collect)
QTX_BUILTIN(gc_target_frame_time)
QTX_BUILTIN(parameter_count)
QTX_BUILTIN(parameter_string)
QTX_BUILTIN(os_get_region)
QTX_BUILTIN(window_has_focus)
QTX_BUILTIN(application_surface_draw_enable)
QTX_BUILTIN(display_set_sleep_margin)
QTX_BUILTIN(display_get_sleep_margin)
QTX_BUILTIN(dll_exists)
QTX_BUILTIN(gamepad_button_check)
QTX_BUILTIN(gamepad_is_connected)
QTX_BUILTIN(gamepad_button_count)
QTX_BUILTIN(gamepad_button_check_pressed)
QTX_BUILTIN(gamepad_axis_count)
QTX_BUILTIN(gamepad_axis_value)
// Buffers.
QTX_BUILTIN(buffer_tell)
QTX_BUILTIN(buffer_seek)
QTX_BUILTIN(buffer_read)
QTX_BUILTIN(buffer_write)
QTX_BUILTIN(buffer_get_size)
QTX_BUILTIN(buffer_sizeof)
QTX_BUILTIN(buffer_save)
// External functions.
QTX_BUILTIN(external_define)
QTX_BUILTIN(external_call)
// Bombs and flames: point queries, list and array tests, directions,
// the inherited event and sprites.
QTX_BUILTIN(ds_exists)
QTX_BUILTIN(array_equals)
QTX_BUILTIN(lengthdir_y)
QTX_BUILTIN(choose)
QTX_BUILTIN(event_inherited)

// Collisions, room layers and tilemaps.
QTX_BUILTIN(layer_get_id)
QTX_BUILTIN(layer_get_depth)
QTX_BUILTIN(tilemap_set)
QTX_BUILTIN(tilemap_get_tileset)
QTX_BUILTIN(ds_list_shuffle)
// Bombers: numbers, choices, lists, maps, instances at a point.
QTX_BUILTIN(frac)
// Grids, maps, geometry and events of the bombers.
QTX_BUILTIN(ds_grid_create)
QTX_BUILTIN(ds_grid_clear)
QTX_BUILTIN(ds_grid_destroy)
QTX_BUILTIN(ds_map_destroy)
QTX_BUILTIN(ds_queue_destroy)
QTX_BUILTIN(event_perform_object)

// Stubs of the engine until their families land (the stub list of
// Function_Stubs.cpp): each call is a logged no-op returning undefined.
QTX_BUILTIN(instance_deactivate_layer)
QTX_BUILTIN(string_width)
QTX_BUILTIN(merge_color)
QTX_BUILTIN(part_type_create)
QTX_BUILTIN(part_type_sprite)
QTX_BUILTIN(part_type_size)
QTX_BUILTIN(part_type_scale)
QTX_BUILTIN(part_type_alpha2)
QTX_BUILTIN(part_type_alpha3)
QTX_BUILTIN(part_type_life)
QTX_BUILTIN(part_type_blend)
QTX_BUILTIN(part_type_speed)
QTX_BUILTIN(part_type_direction)
QTX_BUILTIN(texturegroup_get_textures)
QTX_BUILTIN(texture_prefetch)
QTX_BUILTIN(font_add_sprite)
QTX_BUILTIN(font_add_sprite_ext)
QTX_BUILTIN(sprite_add)
QTX_BUILTIN(sprite_delete)
QTX_BUILTIN(sprite_get_width)
QTX_BUILTIN(sprite_get_height)
QTX_BUILTIN(sprite_set_offset)
QTX_BUILTIN(shader_get_uniform)
QTX_BUILTIN(window_set_min_width)
QTX_BUILTIN(window_set_min_height)
QTX_BUILTIN(window_set_fullscreen)
QTX_BUILTIN(window_center)
QTX_BUILTIN(display_reset)
QTX_BUILTIN(view_get_camera)
QTX_BUILTIN(camera_set_view_pos)
QTX_BUILTIN(camera_set_view_size)
QTX_BUILTIN(camera_get_view_x)
QTX_BUILTIN(camera_get_view_y)
QTX_BUILTIN(camera_get_view_width)
QTX_BUILTIN(gpu_set_texfilter)
QTX_BUILTIN(gpu_set_alphatestref)
QTX_BUILTIN(gpu_set_blendmode)
QTX_BUILTIN(gpu_set_blendmode_ext)
QTX_BUILTIN(draw_enable_drawevent)
QTX_BUILTIN(draw_sprite)
QTX_BUILTIN(draw_clear)
QTX_BUILTIN(draw_set_colour)
QTX_BUILTIN(draw_set_alpha)
QTX_BUILTIN(draw_rectangle)
QTX_BUILTIN(draw_surface)
QTX_BUILTIN(draw_surface_ext)
QTX_BUILTIN(surface_create)
QTX_BUILTIN(surface_exists)
QTX_BUILTIN(surface_free)
QTX_BUILTIN(surface_get_width)
QTX_BUILTIN(surface_get_height)
QTX_BUILTIN(surface_set_target)
QTX_BUILTIN(surface_reset_target)
QTX_BUILTIN(surface_save)
QTX_BUILTIN(layer_exists)
QTX_BUILTIN(layer_destroy)
QTX_BUILTIN(layer_tilemap_get_id)
QTX_BUILTIN(tilemap_get)
QTX_BUILTIN(sprite_get_number)
QTX_BUILTIN(draw_self)
QTX_BUILTIN(draw_sprite_ext)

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

// The struct literal {}: a new empty struct, its fields written with
// dot(s, var) = value.
inline NameRecord* const qtx_fn_new_struct = FunctionRecord("@@NewQTXObject@@");
inline V new_struct() { return CallBuiltin(qtx_fn_new_struct, 0, nullptr); }

}  // namespace qtx
