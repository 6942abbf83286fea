#include "VU_Raveru/Files/Function/Function_Stubs.h"

#include <unordered_set>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

namespace {

// The builtins the game calls that are not built yet, in name order.
constexpr const char* kStubNames[] = {
    "camera_get_view_height",
    "camera_get_view_width",
    "camera_get_view_x",
    "camera_get_view_y",
    "camera_set_view_pos",
    "camera_set_view_size",
    "clipboard_get_text",
    "clipboard_has_text",
    "clipboard_set_text",
    "dbg_add_font_glyphs",
    "dbg_button",
    "dbg_section",
    "dbg_set_view",
    "dbg_sprite_button",
    "dbg_view",
    "display_reset",
    "draw_circle_color",
    "draw_clear",
    "draw_clear_alpha",
    "draw_enable_drawevent",
    "draw_line",
    "draw_rectangle",
    "draw_self",
    "draw_set_alpha",
    "draw_set_colour",
    "draw_set_font",
    "draw_set_halign",
    "draw_set_valign",
    "draw_sprite",
    "draw_sprite_ext",
    "draw_sprite_part_ext",
    "draw_sprite_tiled",
    "draw_sprite_tiled_ext",
    "draw_surface",
    "draw_surface_ext",
    "draw_text",
    "draw_text_ext",
    "draw_triangle_color",
    "font_add_sprite",
    "font_add_sprite_ext",
    "gpu_set_alphatestref",
    "gpu_set_blendmode",
    "gpu_set_blendmode_ext",
    "gpu_set_fog",
    "gpu_set_texfilter",
    "is_keyboard_used_debug_overlay",
    "is_mouse_over_debug_overlay",
    "make_color_hsv",
    "matrix_build",
    "matrix_build_identity",
    "matrix_get",
    "matrix_multiply",
    "matrix_set",
    "merge_color",
    "part_particles_create",
    "part_type_alpha2",
    "part_type_alpha3",
    "part_type_blend",
    "part_type_create",
    "part_type_direction",
    "part_type_life",
    "part_type_scale",
    "part_type_size",
    "part_type_speed",
    "part_type_sprite",
    "shader_get_uniform",
    "shader_reset",
    "shader_set",
    "shader_set_uniform_f",
    "sprite_add",
    "sprite_delete",
    "sprite_get_height",
    "sprite_get_number",
    "sprite_get_width",
    "sprite_set_offset",
    "string_width",
    "surface_create",
    "surface_exists",
    "surface_free",
    "surface_get_height",
    "surface_get_width",
    "surface_getpixel_ext",
    "surface_reset_target",
    "surface_save",
    "surface_set_target",
    "texture_prefetch",
    "texturegroup_get_textures",
    "texturegroup_set_mode",
    "view_get_camera",
    "window_center",
    "window_set_fullscreen",
    "window_set_min_height",
    "window_set_min_width",
};

BUILTIN(F_Stub) {
  // Once per builtin, so that a call every frame does not flood the console.
  static std::unordered_set<const BuiltinFunctionEntry*>* reported = new std::unordered_set<const BuiltinFunctionEntry*>;
  if (reported->insert(g_pCurrentBuiltin).second)
    g_pDebugConsole->Output("%s is not built yet: the call does nothing and returns undefined\n", Builtin_GetName());
  RValue_Release(result);
  *result = RValue_Undefined();
}

}  // namespace

void Stubs_AddBuiltins() {
  for (const char* name : kStubNames)
    if (Function_FindBuiltin(name) < 0) Function_Add(name, F_Stub, -1);
}

const char* const* Stubs_Names(int32_t* count) {
  *count = static_cast<int32_t>(sizeof kStubNames / sizeof kStubNames[0]);
  return kStubNames;
}

bool Stubs_IsStub(int32_t builtinIndex) {
  return builtinIndex >= 0 && builtinIndex < g_BuiltinFunctionCount &&
         g_pBuiltinFunctions[builtinIndex].m_pFunction == F_Stub;
}

std::vector<const char*> Stubs_LinkedByTheGame() {
  std::vector<const char*> out;
  if (g_pCompiledCodeLink == nullptr) return out;
  for (NameRecord** record = g_pCompiledCodeLink->m_ppFunctions; *record != nullptr; ++record)
    if (Stubs_IsStub(Function_FindBuiltin((*record)->m_pName))) out.push_back((*record)->m_pName);
  return out;
}
