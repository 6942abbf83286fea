#include "tools/imagewrite/ImageWrite.h"

#include <bzlib.h>
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

namespace imagewrite {

namespace {

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void PngFlush(png_structp) {}

int PngChannels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
  Bytes* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

void Put32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

Bytes PngEncode(const PngImage& image) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Bytes();
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
               image.bitDepth, image.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty())
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(image.palette.data()),
                 static_cast<int>(image.palette.size() / 3));
  if (!image.trns.empty()) {
    if (image.colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, image.trns.data(), static_cast<int>(image.trns.size()), nullptr);
    } else {
      png_color_16 key = {};
      if (image.colourType == PNG_COLOR_TYPE_GRAY) {
        key.gray = static_cast<png_uint_16>(image.trns[0] << 8 | image.trns[1]);
      } else {
        key.red = static_cast<png_uint_16>(image.trns[0] << 8 | image.trns[1]);
        key.green = static_cast<png_uint_16>(image.trns[2] << 8 | image.trns[3]);
        key.blue = static_cast<png_uint_16>(image.trns[4] << 8 | image.trns[5]);
      }
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_write_info(png, info);
  const size_t rowBytes =
      (static_cast<size_t>(image.width) * PngChannels(image.colourType) * image.bitDepth + 7) / 8;
  for (int32_t y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.samples.data() + rowBytes * static_cast<size_t>(y)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes JpegEncode(const uint8_t* samples, int32_t width, int32_t height, int components, int quality) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples + static_cast<size_t>(info.next_scanline) * width * components);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  free(buffer);
  return out;
}

Bytes GifEncode(const GifImage& image) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, GifWrite, &error);
  if (gif == nullptr) return out;
  EGifSetGifVersion(gif, true);
  const int entries = static_cast<int>(image.palette.size() / 3);
  ColorMapObject* map = GifMakeMapObject(entries, reinterpret_cast<const GifColorType*>(image.palette.data()));
  EGifPutScreenDesc(gif, image.screenWidth, image.screenHeight, 8, 0, map);
  for (int frame = 0; frame < (image.secondFrame ? 2 : 1); ++frame) {
    if (image.control >= 0) {
      const GifByteType control[4] = {static_cast<GifByteType>(image.control), 0, 0,
                                      static_cast<GifByteType>(image.transparent)};
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlace, nullptr);
    std::vector<int> order;
    if (image.interlace) {
      static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < image.height; y += kStep[pass]) order.push_back(y);
    } else {
      for (int y = 0; y < image.height; ++y) order.push_back(y);
    }
    for (int y : order)
      EGifPutLine(gif, const_cast<GifPixelType*>(image.indices.data() + static_cast<size_t>(y) * image.width),
                  image.width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

Bytes PageEncode(const uint8_t* rgba, int32_t width, int32_t height) {
  Bytes out = {'f', 'i', 'o', 'q'};
  out.push_back(static_cast<uint8_t>(width));
  out.push_back(static_cast<uint8_t>(width >> 8));
  out.push_back(static_cast<uint8_t>(height));
  out.push_back(static_cast<uint8_t>(height >> 8));
  Put32(out, 0);
  uint8_t px[4] = {0, 0, 0, 255};
  const int64_t count = static_cast<int64_t>(width) * height;
  int64_t run = 0;
  auto flush = [&]() {
    while (run > 0) {
      if (run >= 33) {
        int64_t n = run > 8224 ? 8224 : run;
        out.push_back(static_cast<uint8_t>(0x60 | ((n - 33) >> 8)));
        out.push_back(static_cast<uint8_t>(n - 33));
        run -= n;
      } else {
        out.push_back(static_cast<uint8_t>(0x40 | (run - 1)));
        run = 0;
      }
    }
  };
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* p = rgba + 4 * i;
    if (memcmp(p, px, 4) == 0) {
      ++run;
      continue;
    }
    flush();
    uint8_t op = 0xF0;
    Bytes channels;
    for (int c = 0; c < 4; ++c) {
      if (p[c] == px[c]) continue;
      op |= static_cast<uint8_t>(8 >> c);
      channels.push_back(p[c]);
    }
    out.push_back(op);
    out.insert(out.end(), channels.begin(), channels.end());
    memcpy(px, p, 4);
  }
  flush();
  return out;
}

Bytes PagePack(const Bytes& page) {
  Bytes out = {'2', 'z', 'o', 'q'};
  out.insert(out.end(), page.begin() + 4, page.begin() + 8);
  Put32(out, static_cast<uint32_t>(page.size()));
  unsigned int packedSize = static_cast<unsigned int>(page.size() + page.size() / 100 + 600);
  Bytes packed(packedSize);
  if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(packed.data()), &packedSize,
                               const_cast<char*>(reinterpret_cast<const char*>(page.data())),
                               static_cast<unsigned int>(page.size()), 9, 0, 0) != BZ_OK)
    return Bytes();
  out.insert(out.end(), packed.begin(), packed.begin() + packedSize);
  return out;
}

}  // namespace imagewrite
