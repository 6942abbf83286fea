// Images of every kind the engine decodes, picked by their first bytes.
// Images whose header asks for more than 16M pixels are passed over: the
// formats allow 65535 x 65535, whose pixels alone exceed the harness's
// memory limit.
#include "VU_Raveru/Files/Graphics_API/Image_Decode.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr int64_t kMaxPixels = int64_t{1} << 24;
bool Small(bool ok, int32_t w, int32_t h) { return ok && static_cast<int64_t>(w) * h <= kMaxPixels; }
void Drop(uint8_t* pixels) {
  if (pixels != nullptr) MemoryManager::Free(pixels);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t n = static_cast<int32_t>(size);
  int32_t w = 0, h = 0;
  Fuzz_Guard([&] {
    switch (Image_Recognise(data, n)) {
      case IMAGE_PNG:
        if (Small(PNG_GetSize(data, n, &w, &h), w, h)) {
          DecodePNG(data, n, &w, &h, true);
          DecodePNG_Release();
        }
        break;
      case IMAGE_GIF:
        if (Small(GIF_GetSize(data, n, &w, &h), w, h)) {
          Drop(ReadGIF(data, n, &w, &h, false, false));
          Drop(ReadGIF(data, n, &w, &h, false, true));
        }
        break;
      case IMAGE_JPEG:
        if (Small(JPEG_GetSize(data, n, &w, &h), w, h)) Drop(ReadJPEG(data, n, &w, &h));
        break;
      case IMAGE_PAGE:
      case IMAGE_PAGE_BZ2:
        if (Small(QoiTexturePage_GetSize(data, n, &w, &h), w, h)) Drop(DecodeQoiTexturePage(data, n, &w, &h));
        break;
      default:
        break;
    }
  });
  return 0;
}
