// Characters into a font texture: each plain character gets a cell of fontHeight rows in
// the texture, written whole (clear texels, then the character's texels), and its metrics.
// The cells are placed first, so that only the rows they cover are locked and uploaded.
#include <algorithm>
#include <cstring>

#include "graphics/MOTextureControl.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kOpeningQuote = 0x8175;                              // "「"
constexpr uint32_t kClosingMarks[] = {0x8142, 0x8141, 0x8176, 0x816A};  // "。" "、" "」" "）"

// Writes the cell (m.texX, m.texY, m.advance x m.cellHeight) whole: clear texels, then the
// character's box with its top row at row `top` of the texture. Nothing lands outside the
// cell or the texture.
void DrawCell(const platform::LockedRect& locked, int textureWidth, int textureHeight, const GlyphMetrics& m,
              int top, const GlyphCache::Glyph& glyph) {
  int right = std::min(m.texX + std::max(m.advance, 0), textureWidth);
  int bottom = std::min(m.texY + m.cellHeight, textureHeight);
  if (right <= m.texX) return;
  for (int y = m.texY; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(locked.bits + static_cast<ptrdiff_t>(y) * locked.pitch);
    std::fill(row + m.texX, row + right, GlyphCache::kClearTexel);
  }
  const platform::GlyphOutline& box = glyph.outline;
  int columns = std::min(box.blackBoxX, right - m.texX);
  for (int gy = std::max(0, m.texY - top); gy < box.blackBoxY && top + gy < bottom; ++gy) {
    auto* row = reinterpret_cast<uint32_t*>(locked.bits + static_cast<ptrdiff_t>(top + gy) * locked.pitch);
    std::memcpy(row + m.texX, glyph.texels.data() + static_cast<size_t>(gy) * static_cast<size_t>(box.blackBoxX),
                static_cast<size_t>(columns) * sizeof(uint32_t));
  }
}

}  // namespace

size_t MOTextureControl::RenderTextToTexture(const std::string& plain, size_t first, platform::Texture* texture,
                                             std::vector<GlyphMetrics>* metrics, int32_t fontWidth,
                                             int32_t fontHeight, const char* faceName) {
  int textureWidth = texture ? texture->Width() : 0, textureHeight = texture ? texture->Height() : 0;
  GlyphCache::Face& face = glyphs_.FaceFor(faceName ? faceName : "", fontHeight, fontWidth);
  if (fontHeight == 30) quoteIndent_ = glyphs_.GlyphOf(face, kOpeningQuote).outline.cellAdvance;
  size_t firstMetrics = metrics->size();
  lineUp_.clear();
  int x = 0, y = 0;
  size_t at = first;
  while (at < plain.size()) {
    size_t width = sjis::CharWidth(plain, at);
    uint32_t code = static_cast<uint8_t>(plain[at]);
    if (width == 2) code = code << 8 | static_cast<uint8_t>(plain[at + 1]);
    const GlyphCache::Glyph& glyph = glyphs_.GlyphOf(face, code);
    const platform::GlyphOutline& box = glyph.outline;
    if (texture != nullptr) {
      if (x + box.cellAdvance > textureWidth && x > 0) x = 0, y += fontHeight;
      if (y + fontHeight > textureHeight) break;  // the texture is full: the rest goes to another
    }
    GlyphMetrics m;
    m.texX = x;
    m.texY = y;
    m.originX = box.originX;
    int advance = std::max(box.cellAdvance, box.blackBoxX);
    x += advance;
    if (advance - box.originX >= box.blackBoxX) x -= box.originX;
    m.advance = x - m.texX;
    m.cellHeight = fontHeight;
    m.widthFactor = width == 2 ? 1.0f : 0.5f;
    m.closingMark = std::find(std::begin(kClosingMarks), std::end(kClosingMarks), code) != std::end(kClosingMarks);
    m.texture = texture;
    metrics->push_back(m);
    lineUp_.push_back(&glyph);
    at += width;
  }
  if (texture == nullptr || lineUp_.empty()) return at;
  platform::LockedRect locked;
  if (!texture->LockRows(&locked, 0, std::min(y + fontHeight, textureHeight))) {
    metrics->resize(firstMetrics);
    return first;
  }
  for (size_t i = 0; i < lineUp_.size(); ++i) {
    const GlyphMetrics& m = (*metrics)[firstMetrics + i];
    DrawCell(locked, textureWidth, textureHeight, m, m.texY + face.metrics.ascent - lineUp_[i]->outline.originY,
             *lineUp_[i]);
  }
  texture->Unlock();
  return at;
}
