// Texture-page entries (TPAG records): where an image lies on a texture
// page. Records of the game data file are read in place; sprites and
// tilesets made at run time own theirs. No textures exist yet: the page
// field stays the page index of the file. The device layer draws them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "VU_Raveru/Platform/ByteRead.h"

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
inline const TPE* TPE_InFile(const uint8_t* fileStart, size_t fileSize, uint32_t offset, bool* bad) {
  if (offset == 0) return nullptr;
  if ((offset & 1u) != 0 || !ByteRangeFits(fileSize, offset, TPE_RECORD_SIZE)) {
    if (bad) *bad = true;
    return nullptr;
  }
  return reinterpret_cast<const TPE*>(fileStart + offset);
}
