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

const platform::GlyphOutline& GlyphCache::Glyph(Face& face, uint32_t code) {
  auto found = face.glyphs.find(code);
  if (found != face.glyphs.end()) return found->second;
  platform::GlyphOutline glyph;
  if (!face.font->GetGlyphOutline(code, &glyph)) glyph = platform::GlyphOutline{};
  ++rendered_;
  return face.glyphs.emplace(code, std::move(glyph)).first->second;
}

void GlyphCache::ForgetGlyphs() {
  for (auto& [key, face] : faces_) face.glyphs.clear();
}
