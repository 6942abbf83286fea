// Image decoding: the texture-page op stream vector by vector, packed
// pages, PNG of every colour type (the project's PNG writer for RGBA, the
// encoders of tools/imagewrite for the rest), GIF first frames and JPEG,
// with known pixel values; the decode jobs.
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "VU_Raveru/Files/Graphics_API/Image_Decode.h"
#include "VU_Raveru/Files/Run/JobManager.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Support/Support_Png.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tools/imagewrite/ImageWrite.h"

namespace {

using imagewrite::Bytes;

// Decoded pixels that free themselves.
struct Image {
  uint8_t* pixels = nullptr;
  int32_t width = -1, height = -1;
  ~Image() {
    if (pixels != nullptr) MemoryManager::Free(pixels);
  }
  std::vector<uint8_t> Pixel(int32_t x, int32_t y) const {
    const uint8_t* p = pixels + 4 * (static_cast<size_t>(y) * width + x);
    return {p[0], p[1], p[2], p[3]};
  }
};

typedef std::vector<uint8_t> Px;

class ImageTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    Run_MarkMainThread();
    g_TextureScale = 1;
  }
  void TearDown() override {
    DecodePNG_Release();
    g_TextureScale = 1;
    FileSandbox::TearDown();
  }

  static Bytes Page(uint16_t w, uint16_t h, const Bytes& ops, const char* magic = "fioq") {
    Bytes page(magic, magic + 4);
    for (uint16_t v : {w, h}) {
      page.push_back(static_cast<uint8_t>(v));
      page.push_back(static_cast<uint8_t>(v >> 8));
    }
    page.insert(page.end(), 4, 0);
    page.insert(page.end(), ops.begin(), ops.end());
    return page;
  }
  static void DecodePage(const Bytes& data, Image* out) {
    out->pixels = DecodeQoiTexturePage(data.data(), static_cast<int32_t>(data.size()), &out->width, &out->height);
  }
  static bool ConsoleSaid(const char* text) { return Texts().find(text) != std::string::npos; }
};

// The op stream, op by op: each vector decodes to the pixels listed
// (pixels past the list must be the last one listed, or zero when the
// stream ends early).
TEST_F(ImageTest, PageOpsDecodeAsTheFormatSays) {
  const struct {
    const char* what;
    uint16_t w;
    Bytes ops;
    std::vector<Px> pixels;
  } cases[] = {
      {"masked op without channels", 1, {0xF0}, {{0, 0, 0, 255}}},
      {"index 0 starts all zero", 1, {0x00}, {{0, 0, 0, 0}}},
      {"small difference", 1, {0xB4}, {{255, 1, 0, 255}}},
      {"13-bit difference", 1, {0xC1, 0x2F}, {{1, 2, 255, 255}}},
      {"20-bit difference", 1, {0xEF, 0x84, 0x10}, {{255, 1, 0, 239}}},
      {"masked channels", 1, {0xF5, 0x11, 0x22}, {{0, 0x11, 0, 0x22}}},
      {"index after a masked op", 3, {0xF8, 0x10, 0xF8, 0x00, 0x2F}, {{16, 0, 0, 255}, {0, 0, 0, 255}, {16, 0, 0, 255}}},
      {"run", 4, {0xF4, 0x07, 0x42}, {{0, 7, 0, 255}, {0, 7, 0, 255}, {0, 7, 0, 255}, {0, 7, 0, 255}}},
      {"run cut at the last pixel", 2, {0x5F}, {{0, 0, 0, 255}, {0, 0, 0, 255}}},
      {"stream ends early", 3, {0xF0}, {{0, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {"op cut short", 2, {0xF0, 0xF8}, {{0, 0, 0, 255}, {0, 0, 0, 0}}},
      {"two-byte op cut short", 2, {0xF0, 0xC1}, {{0, 0, 0, 255}, {0, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Image image;
    DecodePage(Page(c.w, 1, c.ops), &image);
    ASSERT_NE(image.pixels, nullptr);
    ASSERT_EQ(image.width, c.w);
    ASSERT_EQ(image.height, 1);
    for (int32_t x = 0; x < c.w; ++x) EXPECT_EQ(image.Pixel(x, 0), c.pixels[x]) << x;
    // The same page packed decodes the same.
    Image packed;
    DecodePage(imagewrite::PagePack(Page(c.w, 1, c.ops)), &packed);
    ASSERT_NE(packed.pixels, nullptr);
    EXPECT_EQ(memcmp(packed.pixels, image.pixels, static_cast<size_t>(c.w) * 4), 0);
  }
}

TEST_F(ImageTest, LongRunsCoverTheirLength) {
  const struct {
    Bytes ops;
    int32_t covered;
  } cases[] = {{{0x60, 0x00}, 33}, {{0x7F, 0xFF}, 8224}, {{0x61, 0x02}, 256 + 2 + 33}};
  for (const auto& c : cases) {
    Image image;
    DecodePage(Page(9000, 1, c.ops), &image);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.Pixel(c.covered - 1, 0), (Px{0, 0, 0, 255}));
    EXPECT_EQ(image.Pixel(c.covered, 0), (Px{0, 0, 0, 0}));
  }
}

TEST_F(ImageTest, EncodedPagesRoundTrip) {
  std::vector<uint8_t> rgba(37 * 23 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>((i / 4 % 7 == 0) ? i * 13 : i / 40);
  Bytes page = imagewrite::PageEncode(rgba.data(), 37, 23);
  for (const Bytes& data : {page, imagewrite::PagePack(page)}) {
    Image image;
    DecodePage(data, &image);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.width, 37);
    EXPECT_EQ(image.height, 23);
    EXPECT_EQ(memcmp(image.pixels, rgba.data(), rgba.size()), 0);
  }
  int32_t w = 0, h = 0;
  EXPECT_TRUE(QoiTexturePage_GetSize(page.data(), 8, &w, &h));
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 23);
  EXPECT_FALSE(QoiTexturePage_GetSize(page.data(), 7, &w, &h));
  EXPECT_EQ(Image_Recognise(page.data(), 4), IMAGE_PAGE);
}

TEST_F(ImageTest, BadPagesAreRefused) {
  Bytes good = Page(2, 2, {0xF0});
  Bytes inner = Page(2, 2, {0xF0});
  Bytes notPlain = inner;
  memcpy(notPlain.data(), "fiox", 4);
  Bytes badStream = imagewrite::PagePack(inner);
  badStream[14] ^= 0x55;
  Bytes cutStream = imagewrite::PagePack(inner);
  cutStream.resize(12 + (cutStream.size() - 12) / 2);
  const struct {
    const char* what;
    Bytes data;
  } cases[] = {
      {"shorter than a header", Bytes(good.begin(), good.begin() + 11)},
      {"unknown magic", Page(2, 2, {0xF0}, "qoif")},
      {"no width", Page(0, 2, {0xF0})},
      {"no height", Page(2, 0, {0xF0})},
      {"packed page not plain inside", imagewrite::PagePack(notPlain)},
      {"bzip2 stream damaged", badStream},
      {"bzip2 stream cut short", cutStream},
  };
  for (const auto& c : cases) {
    Image image;
    DecodePage(c.data, &image);
    EXPECT_EQ(image.pixels, nullptr) << c.what;
    EXPECT_EQ(image.width, -1) << c.what;
  }
}

// The pixels are made for the outer header's size; an inner page of
// another size must not be decoded into them.
TEST_F(ImageTest, APackedPageMustUnpackToItsOwnSize) {
  std::vector<uint8_t> rgba(64 * 64 * 4, 0x7F);
  Bytes big = imagewrite::PagePack(imagewrite::PageEncode(rgba.data(), 64, 64));
  big[4] = 1;  // outer header: 1 x 1
  big[5] = 0;
  big[6] = 1;
  big[7] = 0;
  Image image;
  DecodePage(big, &image);
  EXPECT_EQ(image.pixels, nullptr);
  // A declared size far beyond what the page can use is not allocated.
  Bytes huge = imagewrite::PagePack(Page(1, 1, {0xF0}));
  huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
  DecodePage(huge, &image);
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(image.Pixel(0, 0), (Px{0, 0, 0, 255}));
}

// --- PNG ----------------------------------------------------------------------

TEST_F(ImageTest, PngFromTheProjectWriterKeepsItsPixels) {
  const uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};
  ASSERT_TRUE(write_png_file("known.png", pixels, 2, 2));
  int32_t size = 0;
  char* file = LoadSave_ReadSaveFile("known.png", &size);
  ASSERT_NE(file, nullptr);
  const uint8_t* data = reinterpret_cast<uint8_t*>(file);
  EXPECT_EQ(Image_Recognise(data, size), IMAGE_PNG);
  int32_t w = 0, h = 0;
  ASSERT_TRUE(PNG_GetSize(data, size, &w, &h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  uint8_t* decoded = DecodePNG(data, size, &w, &h, false);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(memcmp(decoded, pixels, sizeof pixels), 0);
  // The same data again: the kept result.
  EXPECT_EQ(DecodePNG(data, size, &w, &h, false), decoded);
  MemoryManager::Free(file);
}

TEST_F(ImageTest, PngColourTypesBecomeRgba) {
  imagewrite::PngImage palette;
  palette.width = 3;
  palette.height = 1;
  palette.colourType = PNG_COLOR_TYPE_PALETTE;
  palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  palette.samples = {0, 1, 2};
  imagewrite::PngImage paletteAlpha = palette;
  paletteAlpha.trns = {0, 128};
  imagewrite::PngImage rgbKey;
  rgbKey.width = 2;
  rgbKey.height = 1;
  rgbKey.colourType = PNG_COLOR_TYPE_RGB;
  rgbKey.samples = {1, 2, 3, 4, 5, 6};
  rgbKey.trns = {0, 1, 0, 2, 0, 3};
  imagewrite::PngImage grey;
  grey.width = 2;
  grey.height = 1;
  grey.colourType = PNG_COLOR_TYPE_GRAY;
  grey.samples = {7, 200};
  imagewrite::PngImage greyAlpha = grey;
  greyAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
  greyAlpha.samples = {7, 9, 200, 100};
  imagewrite::PngImage grey1 = grey;
  grey1.bitDepth = 1;
  grey1.samples = {0x40};  // 0, 1
  imagewrite::PngImage wide;
  wide.width = 1;
  wide.height = 1;
  wide.colourType = PNG_COLOR_TYPE_RGB;
  wide.bitDepth = 16;
  wide.samples = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  const struct {
    const char* what;
    imagewrite::PngImage image;
    std::vector<Px> pixels;
  } cases[] = {
      {"palette", palette, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}},
      {"palette with alphas", paletteAlpha, {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}}},
      {"RGB with a key", rgbKey, {{1, 2, 3, 255}, {4, 5, 6, 255}}},
      {"grey", grey, {{7, 7, 7, 255}, {200, 200, 200, 255}}},
      {"grey with alpha", greyAlpha, {{7, 7, 7, 9}, {200, 200, 200, 100}}},
      {"one-bit grey", grey1, {{0, 0, 0, 255}, {255, 255, 255, 255}}},
      {"16-bit RGB", wide, {{0x12, 0x56, 0x9A, 255}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes data = imagewrite::PngEncode(c.image);
    ASSERT_FALSE(data.empty());
    DecodePNG_Release();
    Image image;
    uint8_t* pixels = DecodePNG(data.data(), static_cast<int32_t>(data.size()), &image.width, &image.height, false);
    ASSERT_NE(pixels, nullptr);
    image.pixels = pixels;
    for (size_t x = 0; x < c.pixels.size(); ++x) EXPECT_EQ(image.Pixel(static_cast<int32_t>(x), 0), c.pixels[x]) << x;
    image.pixels = nullptr;  // the reader's
  }
}

TEST_F(ImageTest, BadPngsFailWithTheirReports) {
  const uint8_t notPng[16] = "not a png file";
  Image image;
  image.pixels = DecodePNG(notPng, sizeof notPng, &image.width, &image.height, false);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.width, -1);
  EXPECT_TRUE(ConsoleSaid("Not a PNG\nReadPNG :: a PNG error occured\n"));
  imagewrite::PngImage rgba;
  rgba.width = rgba.height = 8;
  rgba.samples.assign(8 * 8 * 4, 99);
  Bytes data = imagewrite::PngEncode(rgba);
  Texts().clear();
  image.pixels = DecodePNG(data.data(), static_cast<int32_t>(data.size() / 2), &image.width, &image.height, false);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.height, -1);
  EXPECT_TRUE(ConsoleSaid("ReadPNG :: a PNG error occured\n"));
  EXPECT_FALSE(ConsoleSaid("Not a PNG"));
  int32_t w, h;
  EXPECT_FALSE(PNG_GetSize(notPng, sizeof notPng, &w, &h));
  EXPECT_EQ(w, -1);
}

TEST_F(ImageTest, TheTextureScaleHalvesPngs) {
  imagewrite::PngImage image;
  image.width = 10;
  image.height = 6;
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 10; ++x) image.samples.insert(image.samples.end(), {uint8_t(x * 20), uint8_t(y * 40), 8, 255});
  Bytes data = imagewrite::PngEncode(image);
  g_TextureScale = 4;
  int32_t w, h;
  uint8_t* pixels = DecodePNG(data.data(), static_cast<int32_t>(data.size()), &w, &h, true);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  // (0,0) averages x 0..3, y 0..3 of the original: R 30, G 60.
  EXPECT_EQ((Px{pixels[0], pixels[1], pixels[2], pixels[3]}), (Px{30, 60, 8, 255}));
  DecodePNG_Release();
  image.height = 1;
  image.samples.resize(10 * 4);
  data = imagewrite::PngEncode(image);
  ASSERT_NE(DecodePNG(data.data(), static_cast<int32_t>(data.size()), &w, &h, true), nullptr);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 1);
  // Another image with a result still kept is decoded, not handed the old one.
  image.width = 3;
  image.samples.resize(3 * 4);
  Bytes other = imagewrite::PngEncode(image);
  ASSERT_NE(DecodePNG(other.data(), static_cast<int32_t>(other.size()), &w, &h, false), nullptr);
  EXPECT_EQ(w, 3);
}

// --- GIF ----------------------------------------------------------------------

imagewrite::GifImage SmallGif() {
  imagewrite::GifImage gif;
  gif.screenWidth = gif.width = 4;
  gif.screenHeight = gif.height = 2;
  gif.palette = {0, 0, 0, 255, 0, 0, 0, 0, 255, 9, 9, 9};
  gif.indices = {0, 1, 2, 3, 3, 2, 1, 0};
  return gif;
}

Image DecodeGif(const Bytes& data, bool bleed = false) {
  Image image;
  image.pixels = ReadGIF(data.data(), static_cast<int32_t>(data.size()), &image.width, &image.height, false, bleed);
  return image;
}

TEST_F(ImageTest, GifFirstFrameWithItsTransparentIndex) {
  const struct {
    int control;
    Px second;
  } cases[] = {{-1, {255, 0, 0, 255}}, {0x01, {255, 0, 0, 0}}, {0x00, {255, 0, 0, 255}}};
  for (const auto& c : cases) {
    imagewrite::GifImage gif = SmallGif();
    gif.control = c.control;
    gif.transparent = 1;
    gif.secondFrame = true;
    Bytes data = imagewrite::GifEncode(gif);
    EXPECT_EQ(Image_Recognise(data.data(), 4), IMAGE_GIF);
    Image image = DecodeGif(data);
    ASSERT_NE(image.pixels, nullptr) << c.control;
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.Pixel(0, 0), (Px{0, 0, 0, 255}));
    EXPECT_EQ(image.Pixel(1, 0), c.second) << c.control;
    EXPECT_EQ(image.Pixel(3, 0), (Px{9, 9, 9, 255}));
    EXPECT_EQ(image.Pixel(0, 1), (Px{9, 9, 9, 255}));
  }
  int32_t w, h;
  Bytes data = imagewrite::GifEncode(SmallGif());
  ASSERT_TRUE(GIF_GetSize(data.data(), static_cast<int32_t>(data.size()), &w, &h));
  EXPECT_EQ(w, 4);
}

// A frame smaller than the screen sits at its own place; indices past the
// colour map name no colour.
TEST_F(ImageTest, GifFramesAndIndicesAreBoundedByTheScreenAndMap) {
  imagewrite::GifImage gif = SmallGif();
  gif.screenWidth = 6;
  gif.screenHeight = 5;
  gif.left = 4;
  gif.top = 3;
  Image image = DecodeGif(imagewrite::GifEncode(gif));
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(image.width, 6);
  EXPECT_EQ(image.Pixel(0, 0), (Px{0, 0, 0, 0}));
  EXPECT_EQ(image.Pixel(4, 3), (Px{0, 0, 0, 255}));
  EXPECT_EQ(image.Pixel(5, 3), (Px{255, 0, 0, 255}));
  EXPECT_EQ(image.Pixel(5, 4), (Px{0, 0, 255, 255}));

  // A 256-colour frame whose global table is cut to two entries.
  imagewrite::GifImage wide = SmallGif();
  wide.palette.assign(256 * 3, 50);
  wide.palette[3] = 60;
  wide.indices = {0, 1, 2, 255, 0, 1, 200, 3};
  Bytes data = imagewrite::GifEncode(wide);
  ASSERT_EQ(data[10] & 0x87, 0x87);
  data[10] = static_cast<uint8_t>(data[10] & ~0x07);
  data.erase(data.begin() + 13 + 6, data.begin() + 13 + 768);
  Image cut = DecodeGif(data);
  ASSERT_NE(cut.pixels, nullptr);
  EXPECT_EQ(cut.Pixel(1, 0), (Px{60, 50, 50, 255}));
  EXPECT_EQ(cut.Pixel(2, 0), (Px{0, 0, 0, 0}));
  EXPECT_EQ(cut.Pixel(3, 0), (Px{0, 0, 0, 0}));
}

TEST_F(ImageTest, GifInterlacedFramesAndBleeding) {
  imagewrite::GifImage gif;
  gif.screenWidth = gif.width = 3;
  gif.screenHeight = gif.height = 9;
  gif.interlace = true;
  gif.palette = {0, 0, 0, 10, 20, 30, 40, 50, 60, 100, 100, 100};
  for (int y = 0; y < 9; ++y) gif.indices.insert(gif.indices.end(), {uint8_t(y % 3), uint8_t(y % 3), uint8_t(y % 3)});
  Image image = DecodeGif(imagewrite::GifEncode(gif));
  ASSERT_NE(image.pixels, nullptr);
  for (int y = 0; y < 9; ++y) EXPECT_EQ(image.Pixel(1, y)[0], (y % 3) * 10 + (y % 3 == 2 ? 20 : 0)) << y;

  // The transparent middle takes the mean of its opaque neighbours.
  imagewrite::GifImage bleed;
  bleed.screenWidth = bleed.width = 3;
  bleed.screenHeight = bleed.height = 1;
  bleed.palette = {10, 20, 30, 0, 0, 0, 50, 60, 70, 0, 0, 0};
  bleed.indices = {0, 1, 2};
  bleed.control = 1;
  bleed.transparent = 1;
  Image mixed = DecodeGif(imagewrite::GifEncode(bleed), true);
  ASSERT_NE(mixed.pixels, nullptr);
  EXPECT_EQ(mixed.Pixel(1, 0), (Px{30, 40, 50, 0}));
  Image plain = DecodeGif(imagewrite::GifEncode(bleed), false);
  EXPECT_EQ(plain.Pixel(1, 0), (Px{0, 0, 0, 0}));
}

TEST_F(ImageTest, BadGifsFail) {
  Bytes good = imagewrite::GifEncode(SmallGif());
  Bytes noImage(good.begin(), good.begin() + 13 + 12);
  noImage.push_back(0x3B);
  const struct {
    const char* what;
    Bytes data;
  } cases[] = {
      {"not a GIF", Bytes{'G', 'I', 'F', '8', '7', 'b', 0, 0}},
      {"no image", noImage},
      {"raster cut short", Bytes(good.begin(), good.end() - 6)},
  };
  for (const auto& c : cases) {
    Texts().clear();
    Image image = DecodeGif(c.data);
    EXPECT_EQ(image.pixels, nullptr) << c.what;
    EXPECT_EQ(image.width, -1) << c.what;
    EXPECT_TRUE(ConsoleSaid("ReadGIF :: a GIF error occured\n")) << c.what;
  }
}

// --- JPEG ---------------------------------------------------------------------

TEST_F(ImageTest, JpegGreyAndColourDecodeNearTheirValues) {
  std::vector<uint8_t> grey(16 * 8, 128);
  Bytes g = imagewrite::JpegEncode(grey.data(), 16, 8, 1, 100);
  EXPECT_EQ(Image_Recognise(g.data(), 4), IMAGE_JPEG);
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 16 * 16; ++i) rgb.insert(rgb.end(), {200, 100, 50});
  Bytes c = imagewrite::JpegEncode(rgb.data(), 16, 16, 3, 100);
  const struct {
    const Bytes* data;
    int32_t w, h;
    Px pixel;
  } cases[] = {{&g, 16, 8, {128, 128, 128, 255}}, {&c, 16, 16, {200, 100, 50, 255}}};
  for (const auto& k : cases) {
    Image image;
    image.pixels = ReadJPEG(k.data->data(), static_cast<int32_t>(k.data->size()), &image.width, &image.height);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.width, k.w);
    EXPECT_EQ(image.height, k.h);
    for (int32_t y = 0; y < k.h; y += 5) {
      Px p = image.Pixel(7, y);
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(p[ch], k.pixel[ch], 3) << ch;
      EXPECT_EQ(p[3], 255);
    }
    int32_t w, h;
    ASSERT_TRUE(JPEG_GetSize(k.data->data(), static_cast<int32_t>(k.data->size()), &w, &h));
    EXPECT_EQ(w, k.w);
    EXPECT_EQ(h, k.h);
  }
}

// libjpeg's own error handler ends the process; a damaged image must come
// back as a failure, and data that ends early must not hang the decoder.
TEST_F(ImageTest, DamagedJpegsComeBack) {
  std::vector<uint8_t> rgb(64 * 64 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 % 251);
  Bytes data = imagewrite::JpegEncode(rgb.data(), 64, 64, 3, 90);
  Bytes garbage = {0xFF, 0xD8, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05};
  Image bad;
  bad.pixels = ReadJPEG(garbage.data(), static_cast<int32_t>(garbage.size()), &bad.width, &bad.height);
  EXPECT_EQ(bad.pixels, nullptr);
  EXPECT_EQ(bad.width, -1);
  int32_t w, h;
  EXPECT_FALSE(JPEG_GetSize(garbage.data(), static_cast<int32_t>(garbage.size()), &w, &h));
  Image cut;
  cut.pixels = ReadJPEG(data.data(), static_cast<int32_t>(data.size() * 2 / 3), &cut.width, &cut.height);
  ASSERT_NE(cut.pixels, nullptr);  // the missing rest reads as the end of the image
  EXPECT_EQ(cut.width, 64);
  Image header;
  header.pixels = ReadJPEG(data.data(), 200, &header.width, &header.height);
  EXPECT_EQ(header.pixels == nullptr, header.width == -1);
}

// --- jobs ---------------------------------------------------------------------

struct JobResult {
  std::atomic<bool> done{false};
  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  bool flag = false;
};

void Done(uint8_t* pixels, int32_t w, int32_t h, void* user) {
  JobResult* r = static_cast<JobResult*>(user);
  r->pixels = pixels;
  r->width = w;
  r->height = h;
  r->done = true;
}
void DoneFlag(uint8_t* pixels, int32_t w, int32_t h, void* user, bool flag) {
  static_cast<JobResult*>(user)->flag = flag;
  Done(pixels, w, h, user);
}

void Wait(JobResult* r) {
  for (int i = 0; i < 500 && !r->done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(r->done);
}

TEST_F(ImageTest, DecodeJobsHandOverTheirPixels) {
  JobManager_Create();
  std::vector<uint8_t> rgba(5 * 3 * 4, 44);
  Bytes page = imagewrite::PageEncode(rgba.data(), 5, 3);
  imagewrite::PngImage png;
  png.width = 4;
  png.height = 4;
  png.samples.assign(4 * 4 * 4, 200);
  Bytes pngData = imagewrite::PngEncode(png);
  Bytes gif = imagewrite::GifEncode(SmallGif());
  std::vector<uint8_t> grey(8 * 8, 60);
  Bytes jpeg = imagewrite::JpegEncode(grey.data(), 8, 8, 1, 100);
  Bytes junk = {1, 2, 3, 4};

  JobResult r[6];
  g_TextureScale = 2;
  ASSERT_TRUE(DecodeQoiTexturePage_Async(page.data(), static_cast<int32_t>(page.size()), DoneFlag, &r[0], -1, true));
  ASSERT_TRUE(DecodePNG_Async(pngData.data(), static_cast<int32_t>(pngData.size()), Done, &r[1], -1, true));
  ASSERT_TRUE(ReadGIF_Async(gif.data(), static_cast<int32_t>(gif.size()), Done, &r[2], -1, false));
  ASSERT_TRUE(ReadJPEG_Async(jpeg.data(), static_cast<int32_t>(jpeg.size()), DoneFlag, &r[3], -1, true));
  ASSERT_TRUE(DecodePNG_Async(junk.data(), 4, Done, &r[4], -1, false));
  ASSERT_TRUE(DecodeQoiTexturePage_Async(junk.data(), 4, DoneFlag, &r[5], -1, false));
  const struct {
    int32_t w, h;
  } sizes[6] = {{5, 3}, {2, 2}, {4, 2}, {8, 8}, {-1, -1}, {-1, -1}};
  for (int i = 0; i < 6; ++i) {
    Wait(&r[i]);
    EXPECT_EQ(r[i].width, sizes[i].w) << i;
    EXPECT_EQ(r[i].height, sizes[i].h) << i;
    EXPECT_EQ(r[i].pixels != nullptr, sizes[i].w > 0) << i;
    if (r[i].pixels != nullptr) MemoryManager::Free(r[i].pixels);
  }
  EXPECT_TRUE(r[0].flag);
  EXPECT_TRUE(r[3].flag);

  EXPECT_FALSE(DecodePNG_Async(nullptr, 4, Done, &r[0], -1, false));
  EXPECT_FALSE(ReadGIF_Async(gif.data(), 0, Done, &r[0], -1, false));
  EXPECT_FALSE(ReadJPEG_Async(jpeg.data(), 4, nullptr, &r[0], -1, false));
}

TEST(ImageRecogniseTest, FirstBytesNameTheKind) {
  const struct {
    const char* bytes;
    eImageKind kind;
  } cases[] = {{"RAW ", IMAGE_RAW}, {"\x89PNG", IMAGE_PNG}, {"GIF8", IMAGE_GIF}, {"fioq", IMAGE_PAGE},
               {"2zoq", IMAGE_PAGE_BZ2}, {"DDS ", IMAGE_DDS}, {"\xFF\xD8\xFF\xE0", IMAGE_JPEG}, {"\xFF\xD8\xFE\xE0", IMAGE_NONE},
               {"abcd", IMAGE_NONE}};
  for (const auto& c : cases)
    EXPECT_EQ(Image_Recognise(reinterpret_cast<const uint8_t*>(c.bytes), 4), c.kind) << c.bytes;
  EXPECT_EQ(Image_Recognise(reinterpret_cast<const uint8_t*>("RAW "), 3), IMAGE_NONE);
}

}  // namespace
