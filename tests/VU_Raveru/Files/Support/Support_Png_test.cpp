#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "VU_Raveru/Files/Support/Support_Png.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"

namespace {

class PngWriterTest : public FileSandbox {
 protected:
  // Reads a PNG back as RGBA rows; empty when it is not a valid PNG.
  static std::vector<uint8_t> ReadBack(const std::string& path, uint32_t* width, uint32_t* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *width = image.width;
    *height = image.height;
    return pixels;
  }
};

TEST_F(PngWriterTest, WritesRgbaPixelsThatReadBack) {
  const struct { int32_t w, h; } sizes[] = {{1, 1}, {3, 2}, {17, 5}};
  for (const auto& s : sizes) {
    std::vector<uint8_t> pixels(static_cast<size_t>(s.w) * s.h * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    ASSERT_TRUE(write_png_file("shot.png", pixels.data(), s.w, s.h)) << s.w;
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> back = ReadBack(Save() + "shot.png", &w, &h);
    EXPECT_EQ(w, static_cast<uint32_t>(s.w));
    EXPECT_EQ(h, static_cast<uint32_t>(s.h));
    EXPECT_EQ(back, pixels) << s.w << "x" << s.h;  // saving again replaced the file
  }
}

TEST_F(PngWriterTest, CreatesMissingFoldersInTheSaveArea) {
  const uint8_t pixel[4] = {255, 0, 128, 64};
  ASSERT_TRUE(write_png_file("shots/day1/a.png", pixel, 1, 1));
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> back = ReadBack(Save() + "shots/day1/a.png", &w, &h);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back, std::vector<uint8_t>(pixel, pixel + 4));
}

TEST_F(PngWriterTest, RefusedOrEmptyInputsGiveFalse) {
  const uint8_t pixel[4] = {1, 2, 3, 4};
  EXPECT_FALSE(write_png_file("", pixel, 1, 1));
  EXPECT_FALSE(write_png_file("x.png", nullptr, 1, 1));
  EXPECT_FALSE(write_png_file("x.png", pixel, 0, 1));
  EXPECT_EQ(ReadText(Save() + "x.png"), "<missing>");
}

}  // namespace
