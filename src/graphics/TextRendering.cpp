// Characters into a font texture: each plain character gets a cell of fontHeight rows in
// the texture, its grey levels turned into the alpha of white texels, and its metrics.
#include <algorithm>
#include <cstring>

#include "graphics/MOTextureControl.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kOpeningQuote = 0x8175;  // "「"
constexpr uint32_t kClosingMarks[] = {0x8142, 0x8141, 0x8176, 0x816A};  // "。" "、" "」" "）"
constexpr uint32_t kClearTexel = 0x00FFFFFF;

// GDI's grey level 1-64 as alpha: (4 x level) mod 256 - 1, so 64 gives 255.
uint32_t TexelOfLevel(uint8_t level) {
  if (level == 0) return kClearTexel;
  return static_cast<uint32_t>(static_cast<uint8_t>((4 * level) % 256 - 1)) << 24 | 0xFFFFFF;
}

// Fills the cell (cellX, cellY, width x height) with clear texels, then copies the bitmap with
// its top-left at (cellX, top); nothing lands outside the cell or the texture.
void DrawCell(const platform::LockedRect& locked, int textureWidth, int textureHeight, int cellX, int cellY,
              int width, int height, int top, const platform::GlyphOutline& glyph) {
  int right = std::min(cellX + width, textureWidth);
  int bottom = std::min(cellY + height, textureHeight);
  for (int y = cellY; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(locked.bits + static_cast<ptrdiff_t>(y) * locked.pitch);
    std::fill(row + cellX, row + right, kClearTexel);
  }
  for (int gy = 0; gy < glyph.blackBoxY; ++gy) {
    int y = top + gy;
    if (y < cellY || y >= bottom) continue;
    auto* row = reinterpret_cast<uint32_t*>(locked.bits + static_cast<ptrdiff_t>(y) * locked.pitch);
    const uint8_t* levels = glyph.levels.data() + static_cast<size_t>(gy) * static_cast<size_t>(glyph.pitch);
    int count = std::min(glyph.blackBoxX, right - cellX);
    for (int gx = 0; gx < count; ++gx) row[cellX + gx] = TexelOfLevel(levels[gx]);
  }
}

}  // namespace

size_t MOTextureControl::RenderTextToTexture(const std::string& plain, size_t first, platform::Texture* texture,
                                             std::vector<GlyphMetrics>* metrics, int32_t fontWidth,
                                             int32_t fontHeight, const char* faceName) {
  platform::LockedRect locked;
  if (texture != nullptr && !texture->Lock(&locked)) return first;
  int textureWidth = texture ? texture->Width() : 0, textureHeight = texture ? texture->Height() : 0;
  GlyphCache::Face& face = glyphs_.FaceFor(faceName ? faceName : "", fontHeight, fontWidth);
  if (fontHeight == 30) quoteIndent_ = glyphs_.Glyph(face, kOpeningQuote).cellAdvance;
  int x = 0, y = 0;
  size_t at = first;
  while (at < plain.size()) {
    size_t width = sjis::CharWidth(plain, at);
    uint32_t code = static_cast<uint8_t>(plain[at]);
    if (width == 2) code = code << 8 | static_cast<uint8_t>(plain[at + 1]);
    const platform::GlyphOutline& glyph = glyphs_.Glyph(face, code);
    if (texture != nullptr) {
      if (x + glyph.cellAdvance > textureWidth && x > 0) x = 0, y += fontHeight;
      if (y + fontHeight > textureHeight) break;  // the texture is full: the rest goes to another
    }
    GlyphMetrics m;
    m.texX = x;
    m.texY = y;
    m.originX = glyph.originX;
    int advance = std::max(glyph.cellAdvance, glyph.blackBoxX);
    x += advance;
    if (advance - glyph.originX >= glyph.blackBoxX) x -= glyph.originX;
    m.advance = x - m.texX;
    m.cellHeight = fontHeight;
    m.widthFactor = width == 2 ? 1.0f : 0.5f;
    m.closingMark = std::find(std::begin(kClosingMarks), std::end(kClosingMarks), code) != std::end(kClosingMarks);
    m.texture = texture;
    if (texture != nullptr)
      DrawCell(locked, textureWidth, textureHeight, m.texX, m.texY, std::max(m.advance, 0), fontHeight,
               m.texY + face.metrics.ascent - glyph.originY, glyph);
    metrics->push_back(m);
    at += width;
  }
  if (texture != nullptr) texture->Unlock();
  return at;
}
