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
// Dialogs, input and instances.
QTX_BUILTIN(show_message)
QTX_BUILTIN(show_debug_message)
QTX_BUILTIN(keyboard_check_pressed)
QTX_BUILTIN(instance_activate_object)
QTX_BUILTIN(instance_deactivate_all)
QTX_BUILTIN(instance_deactivate_object)
QTX_BUILTIN(instance_deactivate_region)
QTX_BUILTIN(room_goto)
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
