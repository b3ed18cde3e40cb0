/*
 * Turns a face name and cell size into an open font and a character code into ready texels,
 * rendering on the first request and looking up after that. A Face from FaceFor is passed to
 * GlyphOf, which stores the glyph inside it. References stay valid as entries are added, but a
 * full face map is emptied, which ends every Face and Glyph handed out before.
 */
#include "graphics/GlyphCache.h"

#include <cstdio>

GlyphCache::Face& GlyphCache::FaceFor(const std::string& faceName, int32_t height, int32_t width) {
  Key key{faceName, height, width};
  if (last_ != nullptr && key == lastKey_) return *last_;
  auto found = faces_.find(key);
  if (found == faces_.end()) {
    if (faces_.size() >= kMaxFaces) faces_.clear();
    static bool told = false;
    if (!told && !platform::FontAvailable()) {
      told = true;
      std::fprintf(stderr, "miravell: no font is installed; text is drawn blank\n");
    }
    Face face;
    face.font = platform::CreateFont(height, width, faceName);
    face.metrics = face.font->GetTextMetrics();
    found = faces_.emplace(key, std::move(face)).first;
  }
  last_ = &found->second;
  lastKey_ = std::move(key);
  return *last_;
}

namespace {

// GDI's grey level 1-64 as alpha over white: (4 x level) mod 256 - 1, so 64 gives 255; 0 is
// a clear white texel.
uint32_t TexelOfLevel(uint8_t level) {
  if (level == 0) return GlyphCache::kClearTexel;
  // Level 64 makes 0 - 1 = -1, which the byte cast wraps to 255; level 16 gives 63.
  return static_cast<uint32_t>(static_cast<uint8_t>((4 * level) % 256 - 1)) << 24 | 0xFFFFFF;
}

}  // namespace

const GlyphCache::Glyph& GlyphCache::GlyphOf(Face& face, uint32_t code) {
  auto found = face.glyphs.find(code);
  if (found != face.glyphs.end()) return found->second;
  Glyph glyph;
  // A failed outline is cached as a default one, so the code is not asked for again until the
  // glyphs are forgotten.
  if (!face.font->GetGlyphOutline(code, &glyph.outline)) glyph.outline = platform::GlyphOutline{};
  const platform::GlyphOutline& outline = glyph.outline;
  glyph.texels.resize(static_cast<size_t>(outline.blackBoxX) * static_cast<size_t>(outline.blackBoxY));
  // Source rows lie pitch bytes apart, texel rows are packed: with width 5 and pitch 8, pixel (2,
  // 1) goes from level 10 to texel 7.
  for (int y = 0; y < outline.blackBoxY; ++y)
    for (int x = 0; x < outline.blackBoxX; ++x)
      glyph.texels[static_cast<size_t>(y * outline.blackBoxX + x)] =
          TexelOfLevel(outline.levels[static_cast<size_t>(y * outline.pitch + x)]);
  glyph.outline.levels = {};
  ++rendered_;
  return face.glyphs.emplace(code, std::move(glyph)).first->second;
}

void GlyphCache::ForgetGlyphs() {
  for (auto& [key, face] : faces_) face.glyphs.clear();
}
