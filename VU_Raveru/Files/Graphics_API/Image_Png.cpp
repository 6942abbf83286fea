// PNG through libpng: every colour type read as 8-bit RGBA.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Graphics_API/Image_Decode.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#define PNG_TAG "VU_Raveru\\Files\\Graphics_API\\Image_Png"

int32_t g_TextureScale = 1;

namespace {

struct PngReader {
  bool m_fError;
  const uint8_t* m_pData;
  size_t m_size;
  size_t m_cursor;
  int32_t m_width;
  int32_t m_height;
  png_structp m_png;
  png_infop m_info;
  png_infop m_endInfo;
  uint8_t* m_pPixels;
  png_bytep* m_pRows;
  bool m_fOwnsPixels;
};

// The reader that holds DecodePNG's result until DecodePNG_Release.
PngReader* s_pKept = nullptr;

PngReader* NewReader(const uint8_t* data, int32_t size) {
  PngReader* r = static_cast<PngReader*>(MemoryManager::Alloc(sizeof(PngReader), PNG_TAG, __LINE__, true));
  r->m_pData = data;
  r->m_size = size > 0 ? static_cast<size_t>(size) : 0;
  r->m_width = r->m_height = -1;
  return r;
}

void DestroyStructs(PngReader* r) {
  if (r->m_png != nullptr) png_destroy_read_struct(&r->m_png, &r->m_info, &r->m_endInfo);
  r->m_png = nullptr;
  r->m_info = r->m_endInfo = nullptr;
}

// Frees the reader, its rows and (when it owns them) its pixels.
void FreeReader(PngReader* r) {
  if (r == nullptr) return;
  DestroyStructs(r);
  if (r->m_pRows != nullptr) MemoryManager::Free(r->m_pRows);
  if (r->m_fOwnsPixels && r->m_pPixels != nullptr) MemoryManager::Free(r->m_pPixels);
  MemoryManager::Free(r);
}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  PngReader* r = static_cast<PngReader*>(png_get_io_ptr(png));
  if (length > r->m_size - r->m_cursor) png_error(png, "read past the end of the data");
  memcpy(out, r->m_pData + r->m_cursor, length);
  r->m_cursor += length;
}

// Steps up to png_read_update_info: the structures made, the header read
// and the transformations to RGBA set. False (structures destroyed) on a
// bad signature or a libpng error.
bool ReadHeader(PngReader* r) {
  if (r->m_size < 8 || png_sig_cmp(r->m_pData, 0, 8) != 0) {
    g_pDebugConsole->Output("Not a PNG\n");
    return false;
  }
  r->m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (r->m_png == nullptr) return false;
  r->m_info = png_create_info_struct(r->m_png);
  r->m_endInfo = png_create_info_struct(r->m_png);
  if (r->m_info == nullptr || r->m_endInfo == nullptr) return false;
  if (setjmp(png_jmpbuf(r->m_png))) return false;
  r->m_cursor = 8;
  png_set_read_fn(r->m_png, r, ReadFromMemory);
  png_set_sig_bytes(r->m_png, 8);
  png_read_info(r->m_png, r->m_info);
  const int depth = png_get_bit_depth(r->m_png, r->m_info);
  const int type = png_get_color_type(r->m_png, r->m_info);
  bool paletteAlpha = false;
  if (type == PNG_COLOR_TYPE_PALETTE) paletteAlpha = png_get_valid(r->m_png, r->m_info, PNG_INFO_tRNS) != 0;
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r->m_png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB || (type == PNG_COLOR_TYPE_PALETTE && !paletteAlpha))
    png_set_filler(r->m_png, 255, PNG_FILLER_AFTER);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_expand(r->m_png);
  if (depth == 16) png_set_strip_16(r->m_png);
  png_read_update_info(r->m_png, r->m_info);
  r->m_width = static_cast<int32_t>(png_get_image_width(r->m_png, r->m_info));
  r->m_height = static_cast<int32_t>(png_get_image_height(r->m_png, r->m_info));
  return true;
}

// The whole decode into block (or a new one). False on failure, reported.
bool ReadPNG(PngReader* r, uint8_t* block) {
  if (!ReadHeader(r)) {
    DestroyStructs(r);
    r->m_fError = true;
    g_pDebugConsole->Output("ReadPNG :: a PNG error occured\n");
    return false;
  }
  if (setjmp(png_jmpbuf(r->m_png))) {
    DestroyStructs(r);
    r->m_fError = true;
    g_pDebugConsole->Output("ReadPNG :: a PNG error occured\n");
    return false;
  }
  const size_t rowBytes = png_get_rowbytes(r->m_png, r->m_info);
  // Every transformation above ends in four bytes a pixel.
  if (rowBytes != static_cast<size_t>(r->m_width) * 4) png_error(r->m_png, "unexpected row size");
  if (block != nullptr) {
    r->m_pPixels = block;
  } else {
    r->m_pPixels = static_cast<uint8_t*>(
        MemoryManager::Alloc(rowBytes * static_cast<size_t>(r->m_height), PNG_TAG, __LINE__, false));
    r->m_fOwnsPixels = true;
    if (r->m_pPixels == nullptr) png_error(r->m_png, "out of memory");
  }
  r->m_pRows = static_cast<png_bytep*>(
      MemoryManager::Alloc(sizeof(png_bytep) * static_cast<size_t>(r->m_height), PNG_TAG, __LINE__, false));
  if (r->m_pRows == nullptr) png_error(r->m_png, "out of memory");
  for (int32_t y = 0; y < r->m_height; ++y) r->m_pRows[y] = r->m_pPixels + rowBytes * static_cast<size_t>(y);
  png_read_image(r->m_png, r->m_pRows);
  DestroyStructs(r);
  return true;
}

// Halves while the scale asks for it and both sides are at least 2.
void ApplyScale(uint8_t* pixels, int32_t* width, int32_t* height) {
  for (int32_t s = g_TextureScale; s > 1 && *width >= 2 && *height >= 2; s /= 2) {
    int32_t w = *width / 2, h = *height / 2;
    Image_Halve(w, h, pixels, *width, *height, pixels);
    *width = w;
    *height = h;
  }
}

// The PNG job: the header gives the size, then the whole image is read
// straight into a block of that size, which the completion owns.
uint8_t* DecodeForJob(const uint8_t* data, int32_t size, int32_t* width, int32_t* height, bool scale) {
  if (!PNG_GetSize(data, size, width, height) || *width <= 0 || *height <= 0) return nullptr;
  uint8_t* pixels = static_cast<uint8_t*>(
      MemoryManager::Alloc(static_cast<size_t>(*width) * static_cast<size_t>(*height) * 4, PNG_TAG, __LINE__, false));
  PngReader* r = NewReader(data, size);
  if (pixels == nullptr || !ReadPNG(r, pixels) || r->m_width != *width || r->m_height != *height) {
    if (pixels != nullptr) MemoryManager::Free(pixels);
    pixels = nullptr;
  }
  FreeReader(r);
  if (pixels != nullptr && scale) ApplyScale(pixels, width, height);
  return pixels;
}

}  // namespace

void Image_Halve(int32_t newWidth, int32_t newHeight, uint8_t* destination, int32_t oldWidth, int32_t oldHeight,
                 const uint8_t* source) {
  (void)oldHeight;
  for (int32_t y = 0; y < newHeight; ++y) {
    const uint8_t* row0 = source + static_cast<size_t>(2 * y) * static_cast<size_t>(oldWidth) * 4;
    const uint8_t* row1 = row0 + static_cast<size_t>(oldWidth) * 4;
    uint8_t* out = destination + static_cast<size_t>(y) * static_cast<size_t>(newWidth) * 4;
    for (int32_t x = 0; x < newWidth; ++x)
      for (int c = 0; c < 4; ++c)
        out[4 * x + c] = static_cast<uint8_t>(
            (row0[8 * x + c] + row0[8 * x + 4 + c] + row1[8 * x + c] + row1[8 * x + 4 + c]) / 4);
  }
}

bool PNG_GetSize(const uint8_t* data, int32_t size, int32_t* width, int32_t* height) {
  *width = *height = -1;
  if (data == nullptr) return false;
  PngReader* r = NewReader(data, size);
  bool ok = ReadHeader(r);
  if (ok) {
    *width = r->m_width;
    *height = r->m_height;
  }
  FreeReader(r);
  return ok;
}

uint8_t* DecodePNG(const uint8_t* data, int32_t size, int32_t* width, int32_t* height, bool scale) {
  // A result still held is handed out again only for the same data.
  if (s_pKept != nullptr && (s_pKept->m_pData != data || s_pKept->m_size != static_cast<size_t>(size)))
    DecodePNG_Release();
  if (s_pKept == nullptr) {
    if (data == nullptr) {
      *width = *height = -1;
      return nullptr;
    }
    PngReader* r = NewReader(data, size);
    if (!ReadPNG(r, nullptr)) {
      FreeReader(r);
      *width = *height = -1;
      return nullptr;
    }
    if (scale) ApplyScale(r->m_pPixels, &r->m_width, &r->m_height);
    s_pKept = r;
  }
  *width = s_pKept->m_width;
  *height = s_pKept->m_height;
  return s_pKept->m_pPixels;
}

void DecodePNG_Release() {
  FreeReader(s_pKept);
  s_pKept = nullptr;
}

bool DecodePNG_Async(const uint8_t* data, int32_t size, TImageDecoded completion, void* user, int32_t taskToken,
                     bool scale) {
  return Image_SubmitDecode(data, size, scale, DecodeForJob, completion, nullptr, user, taskToken);
}
