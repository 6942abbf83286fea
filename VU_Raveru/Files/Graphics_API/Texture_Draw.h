// Drawing texture-page entries into the draw batch.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Sprite/Sprite_TPE.h"

// Draws part of a page entry's frame (left, top, width, height in the
// untrimmed frame's pixels) at (x, y) with scales, angle in radians, four
// corner colours and alpha: the part is clipped to the trimmed rectangle and
// queued as two triangles with the entry as the texture. Texture
// coordinates are page pixels until textures give the page sizes. False
// for a null entry.
bool GR_Texture_Draw_General_TPE(const TPE* entry, float left, float top, float width, float height, float x,
                                 float y, float xscale, float yscale, float angle, uint32_t c1, uint32_t c2,
                                 uint32_t c3, uint32_t c4, float alpha);
