// PNG decoding: plain 8-bit RGB and RGBA pictures are read without their checksums, every
// other kind through the converting reader; both give the same B, G, R, A rows, and pictures
// whose data cannot be inflated, that end early or are too large are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"

namespace {

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
  PutBig32(png, uint32_t(body.size()));
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  PutBig32(png, Crc32(&png[start], png.size() - start));
}

struct PngRecipe {
  uint8_t colourType;      // 2 RGB, 6 RGBA, 3 palette, 0 grey
  int channels;            // bytes per pixel in the rows
  bool gamma = false;      // a gAMA chunk of 1.0 (linear samples)
  bool badChecksums = false;
  bool badDeflate = false;
  bool cutShort = false;
};

constexpr uint32_t kWidth = 3, kHeight = 2;

// The sample (x, y, channel) of every test picture.
uint8_t Sample(uint32_t x, uint32_t y, int c) { return uint8_t(40 * x + 90 * y + 17 * c + 5); }

// A PNG built by hand: rows with filter 0, stored in one uncompressed deflate block.
std::vector<uint8_t> MakePng(const PngRecipe& recipe) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  PutBig32(header, kWidth);
  PutBig32(header, kHeight);
  header.insert(header.end(), {8, recipe.colourType, 0, 0, 0});
  Chunk(png, "IHDR", header);
  if (recipe.gamma) {
    std::vector<uint8_t> gamma;
    PutBig32(gamma, 100000);
    Chunk(png, "gAMA", gamma);
  }
  if (recipe.colourType == 3) Chunk(png, "PLTE", {10, 20, 30, 200, 150, 100});
  std::vector<uint8_t> rows;
  for (uint32_t y = 0; y < kHeight; ++y) {
    rows.push_back(0);
    for (uint32_t x = 0; x < kWidth; ++x)
      for (int c = 0; c < recipe.channels; ++c) rows.push_back(recipe.colourType == 3 ? uint8_t((x + y) % 2) : Sample(x, y, c));
  }
  std::vector<uint8_t> zlib = {0x78, 0x01, uint8_t(recipe.badDeflate ? 0x07 : 0x01)};
  zlib.insert(zlib.end(), {uint8_t(rows.size()), uint8_t(rows.size() >> 8), uint8_t(~rows.size()),
                           uint8_t(~rows.size() >> 8)});
  zlib.insert(zlib.end(), rows.begin(), rows.end());
  PutBig32(zlib, Adler32(rows) ^ (recipe.badChecksums ? 0x01010101u : 0u));
  Chunk(png, "IDAT", zlib);
  if (recipe.badChecksums) png[png.size() - 1] ^= 0xFF;
  Chunk(png, "IEND", {});
  if (recipe.cutShort) png.resize(png.size() - 12 - zlib.size() / 2);
  return png;
}

// The B, G, R, A bytes the picture must give.
std::vector<uint8_t> Expected(const PngRecipe& recipe) {
  static const uint8_t kPalette[2][3] = {{10, 20, 30}, {200, 150, 100}};
  std::vector<uint8_t> out;
  for (uint32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = 0; x < kWidth; ++x) {
      uint8_t r = Sample(x, y, 0), g = Sample(x, y, 1), b = Sample(x, y, 2), a = 0xFF;
      if (recipe.colourType == 0) g = b = r;
      if (recipe.colourType == 6) a = Sample(x, y, 3);
      if (recipe.colourType == 3) {
        const uint8_t* entry = kPalette[(x + y) % 2];
        r = entry[0], g = entry[1], b = entry[2];
      }
      out.insert(out.end(), {b, g, r, a});
    }
  return out;
}

TEST(PicturePng, EveryKindGivesTheSameRows) {
  struct Case {
    std::string name;
    PngRecipe recipe;
  } cases[] = {
      {"rgba", {6, 4}},
      {"rgb", {2, 3}},
      {"palette", {3, 1}},
      {"grey", {0, 1}},
      // Checksums are not what keeps a game's picture from the screen.
      {"rgba with wrong checksums", {6, 4, false, true}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> png = MakePng(c.recipe);
    platform::DecodedPicture picture;
    ASSERT_TRUE(platform::DecodePicture(png.data(), png.size(), 8192, &picture)) << c.name;
    EXPECT_EQ(picture.width, 3) << c.name;
    EXPECT_EQ(picture.height, 2) << c.name;
    EXPECT_EQ(picture.pixels, Expected(c.recipe)) << c.name;
  }
}

// A picture with a gamma of its own is converted to the screen's (its samples change), as
// before the quick reader.
TEST(PicturePng, GammaIsStillConverted) {
  PngRecipe recipe{6, 4, true};
  std::vector<uint8_t> png = MakePng(recipe);
  platform::DecodedPicture picture;
  ASSERT_TRUE(platform::DecodePicture(png.data(), png.size(), 8192, &picture));
  ASSERT_EQ(picture.pixels.size(), Expected(recipe).size());
  EXPECT_NE(picture.pixels, Expected(recipe));
}

TEST(PicturePng, DamagedShortAndOversizedPicturesAreRefused) {
  struct Case {
    std::string name;
    PngRecipe recipe;
    int maxSide;
  } cases[] = {
      {"deflate block of a reserved type", {6, 4, false, false, true}, 8192},
      {"cut in its data", {6, 4, false, false, false, true}, 8192},
      {"rgb cut in its data", {2, 3, false, false, false, true}, 8192},
      {"rgba wider than allowed", {6, 4}, 2},
      {"rgb wider than allowed", {2, 3}, 2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> png = MakePng(c.recipe);
    platform::DecodedPicture picture;
    EXPECT_FALSE(platform::DecodePicture(png.data(), png.size(), c.maxSide, &picture)) << c.name;
    EXPECT_TRUE(picture.pixels.empty()) << c.name;
  }
}

}  // namespace
