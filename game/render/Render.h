// Scripts of the rendering support that other subsystems call: the CRT
// filter and the palette shader, the screen matrix, the internal
// resolution and instance creation.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(trellum_crt_init)
QTX_DECLARE_SCRIPT(palette_init)
QTX_DECLARE_SCRIPT(set_screen_matrix)
QTX_DECLARE_SCRIPT(reset_screen_matrix)
QTX_DECLARE_SCRIPT(switch_internal_resolution)
QTX_DECLARE_SCRIPT(instance_create)
QTX_DECLARE_SCRIPT(instance_create_guo)
QTX_DECLARE_SCRIPT(set_depth)
QTX_DECLARE_SCRIPT(gfx_create)
QTX_DECLARE_SCRIPT(null_script)
QTX_DECLARE_SCRIPT(set_depth_lerp)
QTX_DECLARE_SCRIPT(major_screen_shake)
QTX_DECLARE_SCRIPT(minor_screen_shake)
QTX_DECLARE_SCRIPT(make_bombers_static)
QTX_DECLARE_SCRIPT(set_up_bomber_start_sprites)
QTX_DECLARE_SCRIPT(shader_set_palette)

// Depth of a standing object and creation into the update queue.
