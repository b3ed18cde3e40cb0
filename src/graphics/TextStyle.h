#pragma once
// The records of text drawing: the style a caller builds with MakeTextStyle, the placement of
// one rendered character in the font texture, and the code array of parsed markup.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"

// Codes of the code array besides "the next plain character".
enum TextCode : uint16_t {
  kCodeNewLine = 0xFF01,       // "@n": new line (at the quote indent when it is active)
  kCodeNameLine = 0xFF02,      // "@m": new line 3 px lower; the quote indent from here on
  kCodeHalfLine = 0xFF03,      // "@b": half a line down
  kCodeTextColour = 0xFF04,    // "@c" + 8 hex digits: two values follow (high, low half)
  kCodeShadowColour = 0xFF05,  // "@s" + 8 hex digits: two values follow
  kCodeCharWidth = 0xFF06,     // "@w" + 2 hex digits: one value follows
  kCodeGlyphHeight = 0xFF07,   // "@h" + 2 hex digits: one value follows
  kCodeReset = 0xFF08,         // "@r": colours, width and height back to the style's
  kCodeRuby = 0xFF09,          // "@[base:ruby]": the base characters follow as glyph codes
  kCodeGlyph = 0x0000,         // the next plain character
  kCodeEnd = 0xFFFE,
};

struct TextStyle {
  float textColor[4];    // red, green, blue, alpha 0-1
  float shadowColor[4];  // red, green, blue, alpha 0-1
  uint8_t shadow;        // 1: each glyph gets a shadow copy one pixel right and down
  float originX, originY;  // originY: baseline of the first line plus the glyph height
  float value1, value2;    // kept for the callers, not read by the layout
  float letterSpacing, lineSpacing;
  float charWidth;   // width of a double-byte character, for wrapping
  float lineHeight;  // line advance and glyph height
  int32_t appearMode;  // 2: glyphs fade in one after the other; else all at once
  int32_t baseDelay;   // ms before the first glyph shows in appear mode 2
  int32_t lastLayerId;  // written by the layout: the last glyph layer id used
};

// Zeroes the style and fills it in this order.
void MakeTextStyle(TextStyle* style, float textRed, float textGreen, float textBlue, float textAlpha,
                   float shadowRed, float shadowGreen, float shadowBlue, float shadowAlpha, uint8_t shadow,
                   float originX, float originY, float value1, float value2, float letterSpacing,
                   float lineSpacing, float charWidth, float lineHeight, int32_t appearMode);

// A colour of four 0-1 floats as ARGB (each component clamped, x 255 + 0.5 rounded down).
uint32_t ArgbFromFloats(const float color[4]);

// Where one plain character was rendered.
struct GlyphMetrics {
  int32_t texX = 0, texY = 0;  // top-left of the glyph cell in the font texture
  int32_t advance = 0;         // horizontal advance (also the cell width)
  int32_t cellHeight = 0;      // the font height used
  int32_t originX = 0;         // horizontal origin of the glyph's black box
  float widthFactor = 0;       // 0.5 single-byte, 1.0 double-byte
  uint8_t closingMark = 0;     // 1 for "。", "、", "」" and "）"
  platform::Texture* texture = nullptr;  // the font texture page holding the cell
};

// Markup parsed into codes (ended by kCodeEnd) and the plain characters.
struct ParsedText {
  std::vector<uint16_t> codes;
  std::string plain;
};
