// Drawing tiles of a tileset: one tile word (draw_tile) and the cells of a
// tilemap element (draw_tilemap, the layers' tilemaps), each tile a part of
// the tileset image, mirrored, flipped and turned as its word says.
#pragma once
#include <cstdint>

class CTileset;
struct RoomLayer;
struct TilemapElement;

// The tile a tile index shows at an animation frame (frame wrapped into the
// tileset's frames), 0 when none.
uint32_t Tileset_TileAt(const CTileset* tileset, uint32_t index, int32_t frame);
// One tile word at (x, y) in the current draw colour and alpha, at a depth;
// the global tile mask applies to the word.
void Tile_Draw(const CTileset* tileset, uint32_t word, int32_t frame, float x, float y, float depth);
// The cells of a tilemap in white: with a layer at the element's place on
// it and the current drawing depth, else at (x, y) and the depth given.
void Tilemap_Draw(const RoomLayer* layer, const TilemapElement* element, float x, float y, float depth);
