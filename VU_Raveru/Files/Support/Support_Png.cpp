#include "VU_Raveru/Files/Support/Support_Png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  FILE* file = static_cast<FILE*>(png_get_io_ptr(png));
  if (fwrite(data, 1, length, file) != length) png_error(png, "write failed");
}

void Flush(png_structp) {}

// The stages that can fail; each keeps its own long-jump target so that a
// libpng error returns to the stage that raised it.
bool WriteStages(png_structp png, png_infop info, FILE* file, const uint8_t* pixels, int32_t width,
                 int32_t height, png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) {
    g_pDebugConsole->Output("[write_png_file] Error during init_io\n");
    return false;
  }
  png_set_write_fn(png, file, WriteBytes, Flush);

  if (setjmp(png_jmpbuf(png))) {
    g_pDebugConsole->Output("[write_png_file] Error during writing header\n");
    return false;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);

  if (setjmp(png_jmpbuf(png))) {
    g_pDebugConsole->Output("[write_png_file] Error during writing bytes");
    return false;
  }
  for (int32_t y = 0; y < height; ++y)
    rows[y] = const_cast<png_bytep>(pixels + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
  png_write_image(png, rows);

  if (setjmp(png_jmpbuf(png))) {
    g_pDebugConsole->Output("[write_png_file] Error during end of write");
    return false;
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  char path[2048];
  if (LoadSave_MapSavePath(path, sizeof path, name) != 0 || path[0] == '\0') return false;
  File_CreateParentDirectories(path);
  FILE* file = LoadSave_fopen(path, "wb");
  if (file == nullptr) return false;

  bool ok = false;
  png_bytep* rows = nullptr;
  png_infop info = nullptr;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    g_pDebugConsole->Output("[write_png_file] png_create_write_struct failed\n");
  } else {
    info = png_create_info_struct(png);
    if (info == nullptr) {
      g_pDebugConsole->Output("[write_png_file] png_create_info_struct failed\n");
    } else {
      rows = static_cast<png_bytep*>(
          MemoryManager::Alloc(sizeof(png_bytep) * static_cast<size_t>(height),
                               "VU_Raveru\\Files\\Support\\Support_Png", 0, true));
      if (rows != nullptr) ok = WriteStages(png, info, file, pixels, width, height, rows);
    }
  }
  if (rows != nullptr) MemoryManager::Free(rows);
  if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  if (fclose(file) != 0) ok = false;
  return ok;
}
