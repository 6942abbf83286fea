// Encoders of test images, all into memory.
#pragma once
#include <cstdint>
#include <vector>

namespace imagewrite {

typedef std::vector<uint8_t> Bytes;

// A PNG: rows of samples as the colour type and bit depth lay them out
// (libpng's PNG_COLOR_TYPE_* numbers), an optional palette (RGB triples)
// and transparency chunk.
struct PngImage {
  int32_t width = 0, height = 0;
  int colourType = 6;  // RGBA
  int bitDepth = 8;
  Bytes samples;  // height rows, packed, no filter bytes
  Bytes palette;  // 3 bytes an entry
  Bytes trns;     // palette alphas, or a 2-byte grey / 6-byte RGB key
};
Bytes PngEncode(const PngImage& image);

// A baseline JPEG of 1 (grey) or 3 (RGB) components.
Bytes JpegEncode(const uint8_t* samples, int32_t width, int32_t height, int components, int quality);

// A GIF: one frame of palette indices placed at (left, top) on the screen,
// a global palette (RGB triples, a power of two entries), and a graphics
// control block before the frame when control >= 0 (its flags byte; the
// transparent index goes with it). A second frame is added when
// secondFrame is set.
struct GifImage {
  int32_t screenWidth = 0, screenHeight = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool interlace = false;
  Bytes palette;
  Bytes indices;  // width x height
  int control = -1;
  int transparent = 0;
  bool secondFrame = false;
};
Bytes GifEncode(const GifImage& image);

// A plain texture page of RGBA pixels (runs and channel-replacing ops),
// and a packed page holding a page in a bzip2 stream.
Bytes PageEncode(const uint8_t* rgba, int32_t width, int32_t height);
Bytes PagePack(const Bytes& page);

}  // namespace imagewrite
