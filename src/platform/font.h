#pragma once
// Fonts for the glyph renderer, shaped like the GDI calls the engine makes: a font of a cell
// height and width by face name (CreateFontIndirect), its text metrics (GetTextMetrics), one
// character's grey bitmap with 65 levels 0-64 and its placement (GetGlyphOutline with
// GGO_GRAY8_BITMAP), and the installed font families (EnumFontFamilies). Names and character
// codes are the engine's CP932; nothing is converted outside this piece.
//
// The Windows Japanese face names games store ("ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝",
// "メイリオ", "MS UI Gothic" and their Latin spellings) always draw Japanese: they resolve to the
// installed Japanese faces, and they always stand in the family list. A face that lacks a
// character borrows it from an installed face that has it. With no usable font installed,
// fonts still come into being and report empty glyphs (FontAvailable says so).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextMetrics {
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below the baseline
  int height = 0;   // ascent + descent: the cell height the font was made for
};

// One character as GetGlyphOutline gives it with GGO_GRAY8_BITMAP.
struct GlyphOutline {
  int blackBoxX = 0, blackBoxY = 0;  // size of the inked box (0 x 0 for a blank)
  int originX = 0;                   // left edge of the box from the pen position
  int originY = 0;                   // top edge of the box above the baseline
  int cellAdvance = 0;               // pen advance in pixels
  int pitch = 0;                     // bytes per bitmap row: blackBoxX rounded up to 4
  std::vector<uint8_t> levels;       // pitch x blackBoxY grey levels 0 (clear) to 64 (solid)
};

class Font {
 public:
  virtual ~Font() = default;
  virtual TextMetrics GetTextMetrics() const = 0;
  // The character of the CP932 code (lead byte x 256 + trail byte, or the single byte).
  // False for a code with no character; a character no installed face can draw comes back
  // blank with an advance, and so does every character when no font is installed.
  virtual bool GetGlyphOutline(uint32_t code, GlyphOutline* glyph) = 0;
  // The family the face name resolved to, in UTF-8 (for diagnostics); empty with no font.
  virtual std::string ResolvedFamily() const = 0;
};

// A font whose cells are height pixels tall (ascent + descent) and whose half-width
// characters are width pixels wide (0: the face's own proportions). faceCp932 empty gives
// "ＭＳ ゴシック". Never null.
std::unique_ptr<Font> CreateFont(int height, int width, std::string_view faceCp932);

// The installed font families in CP932, the Windows Japanese face names first; faces whose
// names have no CP932 form are left out. Never empty.
std::vector<std::string> EnumFontFamilies();

// False when no usable font file is installed at all (every glyph is then blank).
bool FontAvailable();

}  // namespace platform
