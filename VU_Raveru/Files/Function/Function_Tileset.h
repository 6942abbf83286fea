// The tileset builtins: tileset_get_info, tileset_get_name,
// tileset_get_uvs, tileset_get_texture.
#pragma once

void Tileset_AddBuiltins();
