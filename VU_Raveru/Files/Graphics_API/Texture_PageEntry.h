// Texture-page entries (TPAG records): where an image lies on a texture
// page. Records of the game data file are read in place; sprites and
// tilesets made at run time own theirs. No textures exist yet: the page
// field stays the page index of the file.
#pragma once
#include <cstddef>
#include <cstdint>

// Eleven signed 16-bit little-endian values, 22 bytes, 2-byte aligned.
struct TPE {
  int16_t x, y, w, h;                          // source rectangle on the page
  int16_t x_offset, y_offset;                  // trimmed image inside the frame
  int16_t crop_width, crop_height;             // trimmed size in the frame
  int16_t original_width, original_height;     // untrimmed frame size
  int16_t texture;                             // page (texture id once pages load)
};
static_assert(sizeof(TPE) == 22 && alignof(TPE) == 2, "a texture-page entry is 22 bytes");

constexpr uint32_t TPE_RECORD_SIZE = 22;

// The entry at a file offset, read in place: null for offset 0. Sets *bad
// (when given) for an entry that does not lie inside the file or does not
// start on an even offset (entries are read as 16-bit fields in place).
const TPE* TPE_InFile(const uint8_t* fileStart, size_t fileSize, uint32_t offset, bool* bad);

// Draws part of a page entry's frame (left, top, width, height in the
// untrimmed frame's pixels) at (x, y) with scales, angle in radians, four
// corner colours and alpha: the part is clipped to the trimmed rectangle and
// queued as two triangles with the entry as the texture. Texture
// coordinates are page pixels until textures give the page sizes. False
// for a null entry.
bool GR_Texture_Draw_General_TPE(const TPE* entry, float left, float top, float width, float height, float x,
                                 float y, float xscale, float yscale, float angle, uint32_t c1, uint32_t c2,
                                 uint32_t c3, uint32_t c4, float alpha);
