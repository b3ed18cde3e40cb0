// BMP pictures (Windows bitmaps): uncompressed 8-bit (palette), 24-bit and 32-bit rows,
// bottom-up or top-down. Header fields are read one by one, little-endian, and the rows are
// checked against the bytes present before anything is allocated. Bitmaps carry no alpha
// the engine uses: every pixel comes out opaque.
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/gfx/picture_decoders.h"

namespace platform {
namespace {

uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

constexpr size_t kFileHeader = 14;
constexpr uint32_t kNoCompression = 0, kBitFields = 3;

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, int maxSide, DecodedPicture* picture) {
  if (size < kFileHeader + 40) return false;
  uint32_t pixelOffset = U32(data + 10);
  uint32_t infoSize = U32(data + 14);
  if (infoSize < 40 || infoSize > size - kFileHeader) return false;
  int64_t width = static_cast<int32_t>(U32(data + 18));
  int64_t height = static_cast<int32_t>(U32(data + 22));
  uint32_t bits = U16(data + 28), compression = U32(data + 30), colours = U32(data + 46);
  bool topDown = height < 0;
  height = std::llabs(height);
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return false;
  if (U16(data + 26) != 1 || (bits != 8 && bits != 24 && bits != 32)) return false;
  if (compression != kNoCompression && !(compression == kBitFields && bits == 32)) return false;
  // The palette (8-bit): B, G, R, unused per entry, right after the info header.
  size_t paletteAt = kFileHeader + infoSize;
  size_t paletteEntries = bits == 8 ? (colours == 0 ? 256 : colours) : 0;
  if (paletteEntries > 256 || paletteEntries * 4 > size - paletteAt) return false;
  size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  if (pixelOffset > size || stride * static_cast<size_t>(height) > size - pixelOffset) return false;

  size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  std::vector<uint8_t> out(w * h * 4);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* row = data + pixelOffset + stride * (topDown ? y : h - 1 - y);
    uint8_t* to = out.data() + y * w * 4;
    for (size_t x = 0; x < w; ++x, to += 4) {
      const uint8_t* from = bits == 8 ? nullptr : row + x * (bits / 8);
      if (bits == 8) {
        size_t index = row[x];
        if (index >= paletteEntries) return false;
        from = data + paletteAt + index * 4;
      }
      to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
    }
  }
  picture->width = static_cast<int>(w);
  picture->height = static_cast<int>(h);
  picture->pixels = std::move(out);
  return true;
}

}  // namespace platform
