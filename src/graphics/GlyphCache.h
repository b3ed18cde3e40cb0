#pragma once
// Rasterised characters kept per face, size and character, so that a text already shown
// costs no glyph rendering: the fonts stay open and each character's grey bitmap is kept.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/font.h"

class GlyphCache {
 public:
  static constexpr uint32_t kClearTexel = 0x00FFFFFF;
  // One rendered character: its placement, and its box as font-texture texels (white with
  // the grey level as alpha), ready to be copied row by row.
  struct Glyph {
    platform::GlyphOutline outline;  // levels emptied once the texels are made
    std::vector<uint32_t> texels;    // blackBoxX x blackBoxY
  };
  struct Face {
    std::unique_ptr<platform::Font> font;
    platform::TextMetrics metrics;
    std::unordered_map<uint32_t, Glyph> glyphs;  // a code with no character: blank
  };

  // The face of the name (CP932; empty: the default face) at the cell size, opened once.
  Face& FaceFor(const std::string& faceName, int32_t height, int32_t width);
  // The character of the CP932 code in the face, rendered once.
  const Glyph& GlyphOf(Face& face, uint32_t code);
  // Forgets every rendered character (fonts stay open).
  void ForgetGlyphs();
  // Characters rendered since the cache was made (a measure of glyph work).
  uint64_t RenderedCount() const { return rendered_; }

 private:
  using Key = std::tuple<std::string, int32_t, int32_t>;
  static constexpr size_t kMaxFaces = 32;  // the config screen walks through every face
  std::map<Key, Face> faces_;
  Face* last_ = nullptr;
  Key lastKey_;
  uint64_t rendered_ = 0;
};
