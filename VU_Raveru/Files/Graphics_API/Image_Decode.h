// Decoding encoded images held in memory into 32-bit pixels: R, G, B, A
// bytes, rows top to bottom, no padding. PNG (libpng), JPEG (libjpeg), GIF
// (giflib) and the engine's texture pages, plain ("fioq") and bzip2-packed
// ("2zoq"). Each has a size query, a decode and a decode job that hands the
// pixels to a completion routine on a job worker. Failures give null with
// width and height -1. Pixels come from the engine allocator; the caller
// owns them (except DecodePNG's, see there).
#pragma once
#include <cstdint>

// What the first four bytes say the data is.
enum eImageKind : int32_t {
  IMAGE_NONE = 0,
  IMAGE_RAW,
  IMAGE_PNG,
  IMAGE_GIF,
  IMAGE_PAGE,
  IMAGE_PAGE_BZ2,
  IMAGE_DDS,
  IMAGE_JPEG,
};
eImageKind Image_Recognise(const uint8_t* data, int32_t size);

// Completion of the PNG and GIF jobs, and of the page and JPEG jobs.
typedef void (*TImageDecoded)(uint8_t* pixels, int32_t width, int32_t height, void* user);
typedef void (*TImageDecodedFlag)(uint8_t* pixels, int32_t width, int32_t height, void* user, bool flag);

// The global texture scale: a power of two (1 at start) by which the PNG
// decoders shrink images when asked to.
extern int32_t g_TextureScale;
// Halves a 32-bit image in place: each new pixel the average of a 2 x 2
// block of the old one.
void Image_Halve(int32_t newWidth, int32_t newHeight, uint8_t* destination, int32_t oldWidth, int32_t oldHeight,
                 const uint8_t* source);

// The decode jobs: decode (data, size, out width, out height, flag) runs on
// a job worker and its result goes to the completion given (one of the
// two forms). False when the data is null or empty, no completion is
// given or the job cannot be queued.
typedef uint8_t* (*TImageDecode)(const uint8_t* data, int32_t size, int32_t* width, int32_t* height, bool flag);
bool Image_SubmitDecode(const uint8_t* data, int32_t size, bool flag, TImageDecode decode, TImageDecoded completion,
                        TImageDecodedFlag completionFlag, void* user, int32_t taskToken);

// Texture pages. A packed page must unpack to a page of its own size.
uint8_t* DecodeQoiTexturePage(const uint8_t* data, int32_t size, int32_t* width, int32_t* height);
bool QoiTexturePage_GetSize(const uint8_t* data, int32_t size, int32_t* width, int32_t* height);
bool DecodeQoiTexturePage_Async(const uint8_t* data, int32_t size, TImageDecodedFlag completion, void* user,
                                int32_t taskToken, bool flag);

// PNG. DecodePNG keeps its result in a process-wide reader until
// DecodePNG_Release (main thread only); a second call for the same data
// gives the kept result.
uint8_t* DecodePNG(const uint8_t* data, int32_t size, int32_t* width, int32_t* height, bool scale);
void DecodePNG_Release();
bool PNG_GetSize(const uint8_t* data, int32_t size, int32_t* width, int32_t* height);
bool DecodePNG_Async(const uint8_t* data, int32_t size, TImageDecoded completion, void* user, int32_t taskToken,
                     bool scale);

// GIF: the first frame on the logical screen. bleed gives transparent
// pixels the mean colour of their opaque neighbours.
uint8_t* ReadGIF(const uint8_t* data, int32_t size, int32_t* width, int32_t* height, bool ignored, bool bleed);
bool GIF_GetSize(const uint8_t* data, int32_t size, int32_t* width, int32_t* height);
bool ReadGIF_Async(const uint8_t* data, int32_t size, TImageDecoded completion, void* user, int32_t taskToken,
                   bool flag);

// JPEG.
uint8_t* ReadJPEG(const uint8_t* data, int32_t size, int32_t* width, int32_t* height);
bool JPEG_GetSize(const uint8_t* data, int32_t size, int32_t* width, int32_t* height);
bool ReadJPEG_Async(const uint8_t* data, int32_t size, TImageDecodedFlag completion, void* user, int32_t taskToken,
                    bool flag);
