// Saving 32-bit RGBA pixels as a PNG file in the save area.
#pragma once
#include <cstdint>

// pixels: height rows of width x 4 bytes (R, G, B, A), top row first, no
// padding. True when the whole file was written.
bool write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height);
