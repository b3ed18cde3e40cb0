// Picture decoding by signature: JPEG through libjpeg and BMP read field by field, with the
// same size limit as PNG; damaged and hostile headers are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gfx.h"

namespace {

// A 16 x 8 JPEG of the colour 0x3060C0 (made with ffmpeg, 4:4:4, quality 2).
const std::vector<uint8_t> kJpeg16x8 = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x02, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xff, 0xfe, 0x00, 0x10, 0x4c, 0x61, 0x76, 0x63, 0x35, 0x39, 0x2e, 0x33,
    0x37, 0x2e, 0x31, 0x30, 0x30, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x08, 0x04, 0x04, 0x04, 0x04,
    0x04, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06,
    0x06, 0x06, 0x06, 0x06, 0x07, 0x07, 0x07, 0x08, 0x08, 0x08, 0x07, 0x07, 0x07, 0x06, 0x06, 0x07,
    0x07, 0x08, 0x08, 0x08, 0x08, 0x09, 0x09, 0x09, 0x08, 0x08, 0x08, 0x08, 0x09, 0x09, 0x0a, 0x0a,
    0x0a, 0x0c, 0x0c, 0x0b, 0x0b, 0x0e, 0x0e, 0x0e, 0x11, 0x11, 0x14, 0xff, 0xc4, 0x00, 0x4c, 0x00,
    0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x06, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x06, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x08,
    0x00, 0x10, 0x03, 0x01, 0x12, 0x00, 0x02, 0x12, 0x00, 0x03, 0x12, 0x00, 0xff, 0xda, 0x00, 0x0c,
    0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x9c, 0x17, 0x02, 0x7c, 0x00, 0x07,
    0xff, 0xd9,
};

// Stores the low 16 bits of v, low byte first, as BMP headers keep their numbers: 0x1234 becomes
// 0x34, 0x12. It overwrites bytes in place, so b must already reach past at + 1.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
// Two Put16 halves, low half first. A negative width or height cast to uint32_t keeps its two's
// complement bits, so -5 is written as FB FF FF FF.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A BMP of w x h at the given depth (8 with a four-colour palette, 24 or 32); height < 0 for
// top-down rows. Pixel (x, y) gets colour index (x + y) % 4, or the colour of that index.
std::vector<uint8_t> Bmp(int32_t w, int32_t h, uint16_t bits) {
  static const uint8_t kColours[4][3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};  // B, G, R
  size_t palette = bits == 8 ? 16 : 0;
  // Each stored row is padded to a multiple of 4 bytes. For a width of 7 that gives 8 bytes at 8
  // bits, 24 at 24 bits and 28 at 32 bits.
  size_t stride = (size_t(w) * bits + 31) / 32 * 4, rows = size_t(std::abs(h));
  // 54 is the 14-byte file header plus the 40-byte info header. The zero fill also supplies
  // whatever is not written below: the compression field at 30, the fourth byte of palette
  // entries, row padding and the fourth byte of 32-bit pixels.
  std::vector<uint8_t> b(54 + palette + stride * rows, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  // Where the pixel rows start: 70 with the palette, 54 without.
  Put32(b, 10, uint32_t(54 + palette));
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(w));
  Put32(b, 22, uint32_t(h));
  Put16(b, 26, 1);
  Put16(b, 28, bits);
  // The number of palette colours in use. With 4 given, the only valid indices are 0 to 3.
  Put32(b, 46, bits == 8 ? 4 : 0);
  for (size_t i = 0; i < palette / 4; ++i)
    for (int c = 0; c < 3; ++c) b[54 + i * 4 + size_t(c)] = kColours[i][c];
  for (size_t r = 0; r < rows; ++r) {
    size_t y = h < 0 ? r : rows - 1 - r;  // stored row r shows picture row y
    uint8_t* row = &b[54 + palette + stride * r];
    for (size_t x = 0; x < size_t(w); ++x) {
      size_t k = (x + y) % 4;
      if (bits == 8) {
        row[x] = uint8_t(k);
        continue;
      }
      // At 32 bits the fourth byte stays 0, yet the test below expects an alpha of 255, so a
      // decoder that copied this byte would fail.
      for (int c = 0; c < 3; ++c) row[x * (bits / 8) + size_t(c)] = kColours[k][c];
    }
  }
  return b;
}

TEST(PictureDecode, JpegDecodesToOpaqueBgraRows) {
  platform::DecodedPicture picture;
  ASSERT_TRUE(platform::DecodePicture(kJpeg16x8.data(), kJpeg16x8.size(), 8192, &picture));
  EXPECT_EQ(picture.width, 16);
  EXPECT_EQ(picture.height, 8);
  ASSERT_EQ(picture.pixels.size(), 16u * 8 * 4);
  // JPEG is lossy, so the colours may differ by up to 4; alpha is not stored in the file and must
  // be exactly 255.
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    ASSERT_NEAR(picture.pixels[i], 0xC0, 4) << i;
    ASSERT_NEAR(picture.pixels[i + 1], 0x60, 4) << i;
    ASSERT_NEAR(picture.pixels[i + 2], 0x30, 4) << i;
    ASSERT_EQ(picture.pixels[i + 3], 255) << i;
  }
  // Over the size limit, cut short, or damaged inside: refused.
  EXPECT_FALSE(platform::DecodePicture(kJpeg16x8.data(), kJpeg16x8.size(), 15, &picture));
  EXPECT_FALSE(platform::DecodePicture(kJpeg16x8.data(), 40, 8192, &picture));
  std::vector<uint8_t> damaged = kJpeg16x8;
  // The first 20 bytes stay intact, so the data still starts with a JPEG signature and the refusal
  // has to come from reading what follows.
  for (size_t i = 20; i < damaged.size(); ++i) damaged[i] = uint8_t(i * 37);
  EXPECT_FALSE(platform::DecodePicture(damaged.data(), damaged.size(), 8192, &picture));
}

TEST(PictureDecode, BmpRowsOfEveryDepthAndDirection) {
  struct Case {
    int32_t height;
    uint16_t bits;
  };
  // The odd width of 7 leaves padding in the 8-bit and 24-bit rows, so a decoder that ignores the
  // stride fails. A height of -5 must still be reported as 5.
  for (Case c : {Case{5, 24}, Case{-5, 24}, Case{5, 32}, Case{5, 8}, Case{-5, 8}}) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, height " << c.height);
    std::vector<uint8_t> file = Bmp(7, c.height, c.bits);
    platform::DecodedPicture picture;
    ASSERT_TRUE(platform::DecodePicture(file.data(), file.size(), 8192, &picture));
    ASSERT_EQ(picture.width, 7);
    ASSERT_EQ(picture.height, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        // Decoded rows are tightly packed and run from the top: pixel (6, 4) starts at byte 34 * 4
        // = 136 of 140.
        const uint8_t* p = &picture.pixels[size_t(y * 7 + x) * 4];
        int k = (x + y) % 4;
        // The colours of kColours as a formula: index 2 gives 70, 80, 90.
        ASSERT_EQ(p[0], 10 + 30 * k) << x << "," << y;
        ASSERT_EQ(p[1], 20 + 30 * k);
        ASSERT_EQ(p[2], 30 + 30 * k);
        ASSERT_EQ(p[3], 255);
      }
  }
}

TEST(PictureDecode, HostileBmpHeadersAreRefused) {
  platform::DecodedPicture picture;
  // 54 + 16 + 5 rows of 8 bytes make 110 bytes.
  std::vector<uint8_t> good = Bmp(7, 5, 8);
  struct Damage {
    const char* what;
    size_t at;
    uint32_t value;
    // True for a 32-bit field, false for a 16-bit one.
    bool wide;
  };
  const Damage damages[] = {
      {"rows beyond the file", 22, 5000, true},  {"side above the limit", 18, 9000, true},
      {"zero width", 18, 0, true},                {"pixel offset beyond the file", 10, 0x7FFFFFFF, true},
      {"palette of 1000 colours", 46, 1000, true}, {"compressed rows", 30, 1, true},
      {"4-bit rows", 28, 4, false},               {"info header beyond the file", 14, 0x10000, true},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // A fresh copy each time, so just one field is wrong in each case.
    std::vector<uint8_t> file = good;
    // The depth at 28 is 16 bits wide; a 32-bit write there would also reach into the compression
    // field at 30.
    if (d.wide) Put32(file, d.at, d.value);
    else Put16(file, d.at, d.value);
    EXPECT_FALSE(platform::DecodePicture(file.data(), file.size(), 8192, &picture));
  }
  // A palette index beyond the four colours given.
  std::vector<uint8_t> file = good;
  // The last byte of the file is padding, since a stored row holds 7 indices and 1 filler byte.
  file.back() = 9;
  // The first byte of the last stored row, which in this bottom-up file is picture pixel (0, 0).
  // This is the write that puts index 9 into a visible pixel.
  file[file.size() - 8] = 9;
  EXPECT_FALSE(platform::DecodePicture(file.data(), file.size(), 8192, &picture));
  // Cut short anywhere.
  for (size_t n : {size_t(2), size_t(30), good.size() - 1})
    EXPECT_FALSE(platform::DecodePicture(good.data(), n, 8192, &picture)) << n;
}

}  // namespace
