// GIF through giflib: the first frame drawn on the logical screen.
#include <gif_lib.h>

#include <cstring>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Graphics_API/Image_Decode.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#define GIF_TAG "VU_Raveru\\Files\\Graphics_API\\Image_Gif"

namespace {

struct MemoryCursor {
  const uint8_t* m_pData;
  int32_t m_size;
  int32_t m_position;
};

// Copies the bytes asked for when that many remain, else none.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  MemoryCursor* c = static_cast<MemoryCursor*>(gif->UserData);
  if (length < 0 || length > c->m_size - c->m_position) return 0;
  memcpy(out, c->m_pData + c->m_position, static_cast<size_t>(length));
  c->m_position += length;
  return length;
}

GifFileType* Open(MemoryCursor* cursor) {
  int error = 0;
  return DGifOpen(cursor, ReadFromMemory, &error);
}

void Close(GifFileType* gif) {
  int error = 0;
  DGifCloseFile(gif, &error);
}

// Reads the records up to and including the first image's descriptor;
// the transparent index of its graphics-control blocks (the last one that
// has the flag counts), -1 for none. False on a giflib error or when the
// file has no image.
bool ReadToFirstImage(GifFileType* gif, int32_t* transparent) {
  *transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
    if (type == TERMINATE_RECORD_TYPE) return false;
    if (type != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    while (block != nullptr) {
      if (code == GRAPHICS_EXT_FUNC_CODE && block[0] == 4 && (block[1] & 1) != 0) *transparent = block[4];
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
      code = 0;  // only the block's first piece is the control block
    }
  }
}

// Transparent pixels take the mean colour of the opaque ones around them.
void Bleed(uint8_t* pixels, int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = pixels + 4 * (static_cast<size_t>(y) * width + x);
      if (p[3] != 0) continue;
      int32_t sum[3] = {0, 0, 0}, n = 0;
      for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          int32_t nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const uint8_t* q = pixels + 4 * (static_cast<size_t>(ny) * width + nx);
          if (q[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += q[c];
          ++n;
        }
      }
      if (n > 0)
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / n);
    }
  }
}

// The GIF job reads with bleeding.
uint8_t* DecodeForJob(const uint8_t* data, int32_t size, int32_t* width, int32_t* height, bool) {
  return ReadGIF(data, size, width, height, false, true);
}

}  // namespace

bool GIF_GetSize(const uint8_t* data, int32_t size, int32_t* width, int32_t* height) {
  *width = *height = -1;
  if (data == nullptr) return false;
  MemoryCursor cursor = {data, size, 0};
  GifFileType* gif = Open(&cursor);
  if (gif == nullptr) return false;
  *width = gif->SWidth;
  *height = gif->SHeight;
  Close(gif);
  return true;
}

uint8_t* ReadGIF(const uint8_t* data, int32_t size, int32_t* width, int32_t* height, bool, bool bleed) {
  *width = *height = -1;
  if (data == nullptr) return nullptr;
  MemoryCursor cursor = {data, size, 0};
  GifFileType* gif = Open(&cursor);
  int32_t transparent = -1;
  if (gif == nullptr || !ReadToFirstImage(gif, &transparent)) {
    if (gif != nullptr) Close(gif);
    g_pDebugConsole->Output("ReadGIF :: a GIF error occured\n");
    return nullptr;
  }
  const int32_t w = gif->SWidth, h = gif->SHeight;
  uint8_t* pixels = static_cast<uint8_t*>(
      MemoryManager::Alloc(static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + 4, GIF_TAG, __LINE__, true));
  const ColorMapObject* map = gif->SColorMap != nullptr ? gif->SColorMap : gif->Image.ColorMap;
  if (pixels == nullptr || map == nullptr) {
    Close(gif);
    *width = w;
    *height = h;
    return pixels;
  }
  // The frame is read line by line and drawn at its place on the screen;
  // what falls outside the screen, and indices past the colour map, are
  // left out.
  const GifImageDesc& frame = gif->Image;
  GifPixelType* line = static_cast<GifPixelType*>(
      MemoryManager::Alloc(static_cast<size_t>(frame.Width) + 1, GIF_TAG, __LINE__, false));
  static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  bool ok = line != nullptr;
  for (int pass = 0; ok && pass < passes; ++pass) {
    const int start = frame.Interlace ? kStart[pass] : 0, step = frame.Interlace ? kStep[pass] : 1;
    for (int row = start; ok && row < frame.Height; row += step) {
      if (DGifGetLine(gif, line, frame.Width) == GIF_ERROR) {
        ok = false;
        break;
      }
      const int y = frame.Top + row;
      if (y < 0 || y >= h) continue;
      for (int col = 0; col < frame.Width; ++col) {
        const int x = frame.Left + col;
        const int index = line[col];
        if (x < 0 || x >= w || index >= map->ColorCount) continue;
        uint8_t* p = pixels + 4 * (static_cast<size_t>(y) * w + x);
        p[0] = map->Colors[index].Red;
        p[1] = map->Colors[index].Green;
        p[2] = map->Colors[index].Blue;
        p[3] = index == transparent ? 0 : 255;
      }
    }
  }
  if (line != nullptr) MemoryManager::Free(line);
  Close(gif);
  if (!ok) {
    MemoryManager::Free(pixels);
    g_pDebugConsole->Output("ReadGIF :: a GIF error occured\n");
    return nullptr;
  }
  if (bleed) Bleed(pixels, w, h);
  *width = w;
  *height = h;
  return pixels;
}

bool ReadGIF_Async(const uint8_t* data, int32_t size, TImageDecoded completion, void* user, int32_t taskToken,
                   bool flag) {
  return Image_SubmitDecode(data, size, flag, DecodeForJob, completion, nullptr, user, taskToken);
}
