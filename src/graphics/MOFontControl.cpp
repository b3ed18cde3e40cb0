/*
 * Holds the state that text layout shares between calls: base layer ids, group flags, ruby
 * entries, the settings pointer and the line-count hooks. It also has two free helpers that fill a
 * style and pack a float colour. Glyphs themselves live in the layer table, so clearing a text
 * group goes through g_layerControl.
 */
#include "graphics/MOFontControl.h"

#include <algorithm>
#include <cmath>

#include "core/SettingsRecord.h"
#include "graphics/MO2DLayerControl.h"

MOFontControl g_fontControl;

MOFontControl::~MOFontControl() = default;

void MOFontControl::InitTextBaseIds() {
  textBaseIds_.fill(0);
  textBaseIds_[0] = 521;
  textBaseIds_[1] = 777;
  textBaseIds_[2] = 3337;
  textBaseIds_[3] = 4361;
}

// The base ids go to 0 as well, so InitTextBaseIds has to run again before TextBaseId gives usable
// ids.
void MOFontControl::Reset() {
  textBaseIds_.fill(0);
  textGroupInUse_.fill(0);
  for (RubyText& ruby : rubyTexts_) ruby = RubyText{};
  rubyCount_ = rubyCursor_ = 0;
  settings_ = nullptr;
  countOnly_ = nullptr;
  addLines_ = nullptr;
}

void MOFontControl::SetLineCountHook(std::function<bool()> countOnly, std::function<void(int32_t)> addLines) {
  countOnly_ = std::move(countOnly);
  addLines_ = std::move(addLines);
}

void MOFontControl::ClearTextGroup(int32_t group) {
  g_layerControl.FreeGroup(group);
  if (group >= 0 && group < 100) textGroupInUse_[static_cast<size_t>(group)] = 0;
  // There is one ruby list for all groups, so clearing any group forgets the entries of the others
  // too. Only the counters go back; the stored strings stay until overwritten or Reset.
  rubyCount_ = 0;
  rubyCursor_ = 0;
}

bool MOFontControl::TextGroupInUse(int32_t group) const {
  return group >= 0 && group < kTextGroups && textGroupInUse_[static_cast<size_t>(group)] != 0;
}

int32_t MOFontControl::TextSpeed() const { return settings_ ? settings_->TextSpeed() : 0; }

std::string MOFontControl::SettingsFace() const { return settings_ ? settings_->FontFace() : std::string(); }

// The style is first set to its defaults, so fields without a parameter here keep nothing from an
// earlier use.
void MakeTextStyle(TextStyle* style, float textRed, float textGreen, float textBlue, float textAlpha,
                   float shadowRed, float shadowGreen, float shadowBlue, float shadowAlpha, uint8_t shadow,
                   float originX, float originY, float value1, float value2, float letterSpacing,
                   float lineSpacing, float charWidth, float lineHeight, int32_t appearMode) {
  *style = TextStyle{};
  style->textColor[0] = textRed, style->textColor[1] = textGreen;
  style->textColor[2] = textBlue, style->textColor[3] = textAlpha;
  style->shadowColor[0] = shadowRed, style->shadowColor[1] = shadowGreen;
  style->shadowColor[2] = shadowBlue, style->shadowColor[3] = shadowAlpha;
  style->shadow = shadow;
  style->originX = originX, style->originY = originY;
  style->value1 = value1, style->value2 = value2;
  style->letterSpacing = letterSpacing, style->lineSpacing = lineSpacing;
  style->charWidth = charWidth, style->lineHeight = lineHeight;
  style->appearMode = appearMode;
}

// Input order is red, green, blue, alpha; alpha moves to the top byte. {1, 0.5, 0, 1} becomes
// 0xFFFF8000.
uint32_t ArgbFromFloats(const float color[4]) {
  auto byte = [](float v) {
    // NaN is replaced first because clamp would let it through, and converting it to an integer is
    // undefined.
    float clamped = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
    // Rounds to nearest: 0.5 gives 128, and 1.0 gives floor(255.5) = 255, so a channel cannot
    // overflow its byte.
    return static_cast<uint32_t>(std::floor(clamped * 255.0f + 0.5f));
  };
  return byte(color[3]) << 24 | byte(color[0]) << 16 | byte(color[1]) << 8 | byte(color[2]);
}
