// LayoutText: the plain characters go into font textures, then the code array is walked and
// each glyph becomes a layer (with a shadow layer under it when the style asks), placed by
// the line breaks, wrapping, hanging punctuation and quote indent, faded in one after the
// other in appear mode 2. Ruby is laid out above its base by a nested layout.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysAnime.h"
#include "graphics/MOTextureControl.h"
#include "platform/sjis.h"

namespace {

constexpr int kFontTextureSide = 512;
// Layer ids that glyphs never reach: the ruby layers, the ids of other screens' fixed
// layers, the state-change cover and the end of the table. Glyphs of a text stay below the
// first of them above their base id.
constexpr int32_t kReservedLayerIds[] = {4400, 5205, kStateChangeCoverLayer, kLayerCount};
constexpr uint32_t kShortFadeMs = 10, kLetterFadeMs = 200;
constexpr int32_t kTextSpeedAtOnce = 5;  // speeds up to this add no delay per glyph

// Glyphs the ids from baseLayerId on can hold (two ids each with a shadow).
size_t GlyphCapacity(int32_t baseLayerId, bool shadow) {
  if (baseLayerId < 0 || baseLayerId >= kLayerCount) return 0;
  int32_t limit = kLayerCount;
  for (int32_t id : kReservedLayerIds)
    if (id > baseLayerId) limit = std::min(limit, id);
  int32_t ids = limit - baseLayerId;
  return static_cast<size_t>(shadow ? ids / 2 : ids);
}

// The byte length of the first `count` characters of plain.
size_t BytesOfCharacters(const std::string& plain, size_t count) {
  size_t at = 0;
  for (size_t n = 0; n < count && at < plain.size(); ++n) at += sjis::CharWidth(plain, at);
  return std::min(at, plain.size());
}

void SetColour(LayerInfo* layer, uint32_t argb) {
  layer->alphaByte = static_cast<float>(argb >> 24);
  layer->red = static_cast<float>(argb >> 16 & 0xFF);
  layer->green = static_cast<float>(argb >> 8 & 0xFF);
  layer->blue = static_cast<float>(argb & 0xFF);
}

}  // namespace

class MOFontControl::Layout {
 public:
  Layout(MOFontControl& control, TextStyle& style, const ParsedText& text, const TextLayoutOptions& options)
      : control_(control), style_(style), text_(text), options_(options) {}

  void Run() {
    countOnly_ = control_.countOnly_ && control_.countOnly_();
    if (options_.group >= 0 && options_.group < kTextGroups)
      control_.textGroupInUse_[static_cast<size_t>(options_.group)] = 1;
    RenderGlyphs();
    textArgb_ = ArgbFromFloats(style_.textColor);
    shadowArgb_ = ArgbFromFloats(style_.shadowColor);
    charWidth_ = style_.charWidth;
    glyphHeight_ = style_.lineHeight;
    now_ = GraphicsNow();
    speed_ = control_.TextSpeed();
    WalkCodes();
    if (options_.showCursor && !countOnly_) g_sysAnime.RequestAnime("CursorAnime", 1142, 647, 40, 40, 91, false);
    for (size_t p = 0; p < pages_.size(); ++p)
      if (!pageUsed_[p]) g_textureControl.ReleaseTexture(pages_[p]);
    if (countOnly_ && !options_.keepCount && control_.addLines_) control_.addLines_(countedLines_ + 1);
  }

 private:
  // Metrics for every glyph the layer ids can hold, in as many font textures as they need
  // (none in count-only mode). Characters past the capacity are dropped.
  void RenderGlyphs() {
    size_t capacity = GlyphCapacity(options_.baseLayerId, style_.shadow != 0);
    const std::string& all = text_.plain;
    size_t end = BytesOfCharacters(all, capacity);
    if (end < all.size()) ReportDropped();
    std::string kept = end < all.size() ? all.substr(0, end) : std::string();
    const std::string& plain = end < all.size() ? kept : all;
    const char* face = options_.faceName.c_str();
    if (countOnly_) {
      g_textureControl.RenderTextToTexture(plain, 0, nullptr, &metrics_, options_.fontWidth, options_.fontHeight, face);
      return;
    }
    for (size_t at = 0; at < plain.size();) {
      platform::Texture* page =
          g_textureControl.CreateFontTexture(g_graSystem.GetDevice(), kFontTextureSide, kFontTextureSide, nullptr);
      if (page == nullptr) break;
      size_t next = g_textureControl.RenderTextToTexture(plain, at, page, &metrics_, options_.fontWidth,
                                                         options_.fontHeight, face);
      pages_.push_back(page);
      pageUsed_.push_back(false);
      if (next == at) break;  // not one cell fits a fresh texture: the rest cannot be shown
      at = next;
    }
    if (metrics_.size() < static_cast<size_t>(std::count(text_.codes.begin(), text_.codes.end(), kCodeGlyph)))
      ReportDropped();
  }

  void ReportDropped() {
    if (control_.reportedDroppedGlyphs_) return;
    control_.reportedDroppedGlyphs_ = true;
    std::fprintf(stderr, "miravell: a text is longer than its glyph layers or font textures allow; the rest is not shown\n");
  }

  float LineStart() const { return indent_ ? static_cast<float>(g_textureControl.QuoteIndent()) : 0.0f; }

  // A new line starting at x; counted lines are those the message window's line count sees.
  void NewLine(float x, float advance, bool counted) {
    x_ = x;
    y_ += advance;
    ++line_;
    if (counted) ++countedLines_;
  }

  // Takes the value after the code at codes[*k] (0 past the end).
  uint16_t Parameter(size_t* k) const {
    ++*k;
    return *k < text_.codes.size() ? text_.codes[*k] : 0;
  }

  void WalkCodes() {
    const std::vector<uint16_t>& codes = text_.codes;
    for (size_t k = 0; k < codes.size() && codes[k] != kCodeEnd; ++k) {
      switch (codes[k]) {
        case kCodeNewLine: NewLine(LineStart(), style_.lineHeight + style_.lineSpacing, true); break;
        case kCodeNameLine:
          NewLine(0, style_.lineHeight + style_.lineSpacing + 3, true);
          indent_ = true;  // the text under a name is indented by the opening quote
          break;
        case kCodeHalfLine: NewLine(0, style_.lineHeight / 2 + style_.lineSpacing, false); break;
        case kCodeTextColour:
        case kCodeShadowColour: {
          bool text = codes[k] == kCodeTextColour;
          uint32_t high = Parameter(&k), low = Parameter(&k);
          (text ? textArgb_ : shadowArgb_) = high << 16 | low;
          if (style_.appearMode == 2) textArgb_ &= 0x00FFFFFF;
          break;
        }
        case kCodeCharWidth: charWidth_ = Parameter(&k); break;
        case kCodeGlyphHeight: glyphHeight_ = Parameter(&k); break;
        case kCodeReset:
          textArgb_ = ArgbFromFloats(style_.textColor);
          shadowArgb_ = ArgbFromFloats(style_.shadowColor);
          charWidth_ = style_.charWidth;
          glyphHeight_ = style_.lineHeight;
          break;
        case kCodeRuby: Ruby(); break;
        default:
          if (codes[k] > kCodeRuby && codes[k] < kCodeEnd) break;  // not a code of ours
          if (!Glyph(k)) return;
          break;
      }
    }
  }
  // The glyph of metrics m would pass the right edge of the line.
  bool PastEdge(const GlyphMetrics& m) const { return options_.maxLineWidth < charWidth_ * m.widthFactor + x_; }
  // A closing mark may hang past the edge, once per line.
  bool MayHang(const GlyphMetrics& m) const { return m.closingMark == 1 && hanging_ < 1 && options_.allowHanging; }

  bool AboveTopLimit() const {
    return options_.topLimit > 0 && style_.originY + y_ - glyphHeight_ < static_cast<float>(options_.topLimit);
  }

  // One glyph code; false when the rest of the codes is to be skipped.
  bool Glyph(size_t k) {
    if (glyph_ >= metrics_.size()) return true;  // dropped: no cell for it
    const GlyphMetrics& m = metrics_[glyph_];
    if (PastEdge(m)) {
      if (options_.measureOnly) return false;
      if (MayHang(m)) {
        hanging_ += 1;
      } else {
        NewLine(LineStart(), glyphHeight_ + style_.lineSpacing, true);
        hanging_ = 0;
      }
    }
    if (options_.lineLimit != 0 && line_ == options_.lineLimit) {
      const auto& codes = text_.codes;
      control_.rubyCursor_ += static_cast<int32_t>(std::count(codes.begin() + static_cast<ptrdiff_t>(k), codes.end(), kCodeRuby));
      return false;
    }
    if (AboveTopLimit() || countOnly_) {
      x_ += static_cast<float>(m.advance + m.originX) + style_.letterSpacing;
    } else {
      MakeLayers(m);
    }
    ++glyph_;
    return true;
  }

  void MakeLayers(const GlyphMetrics& m) {
    x_ += static_cast<float>(m.originX);
    LayerInfo layer{};
    layer.x = style_.originX + x_;
    layer.y = style_.originY + y_ - glyphHeight_;
    layer.width = static_cast<uint32_t>(std::max(m.advance, 0));
    layer.height = static_cast<uint32_t>(std::max(std::trunc(glyphHeight_), 0.0f));
    layer.srcX = static_cast<uint32_t>(m.texX), layer.srcY = static_cast<uint32_t>(m.texY);
    layer.srcWidth = layer.width, layer.srcHeight = static_cast<uint32_t>(m.cellHeight);
    layer.texture = m.texture;
    layer.group = options_.group;
    layer.alpha = 1;
    layer.visible = 1;
    layer.allocateFree = 1;
    if (style_.appearMode == 2) {
      layer.visible = 0;
      layer.alpha = 0;
      layer.flags = LF_DELAY | LF_ALPHA | LF_FADE_IN;
      layer.alphaTarget = 1;
      layer.startTime = now_;
      bool perLetter = options_.delayOverride != 0 || speed_ > kTextSpeedAtOnce;
      layer.startAt = static_cast<uint32_t>(options_.delayOverride != 0 ? options_.delayOverride : LetterDelay());
      layer.endTime = perLetter ? kLetterFadeMs : kShortFadeMs;
    }
    x_ += static_cast<float>(m.advance) + style_.letterSpacing;
    int32_t i = static_cast<int32_t>(glyph_);
    int32_t id = options_.baseLayerId + i;
    if (style_.shadow) {
      LayerInfo shadow = layer;
      shadow.id = options_.baseLayerId + 2 * i;
      shadow.x += 1, shadow.y += 1;
      SetColour(&shadow, shadowArgb_);
      g_layerControl.SetLayer(shadow);
      id = options_.baseLayerId + 2 * i + 1;
    }
    layer.id = id;
    SetColour(&layer, textArgb_);
    g_layerControl.SetLayer(layer);
    style_.lastLayerId = id;
    auto page = std::find(pages_.begin(), pages_.end(), m.texture);
    if (page != pages_.end()) pageUsed_[static_cast<size_t>(page - pages_.begin())] = true;
  }

  // Start delay of the current glyph by the text speed: (S - 5) ms per glyph after the first.
  int32_t LetterDelay() const {
    if (speed_ <= kTextSpeedAtOnce) return style_.baseDelay;
    return (speed_ - kTextSpeedAtOnce) * static_cast<int32_t>(glyph_) + style_.baseDelay;
  }

  // The next ruby entry, centred above where the next base glyph lands.
  void Ruby() {
    int32_t entry = control_.rubyCursor_++;
    if (countOnly_ || AboveTopLimit() || entry < 0 || entry >= control_.rubyCount_) return;
    std::string ruby = control_.rubyTexts_[static_cast<size_t>(entry)].text;
    int32_t baseWidth = control_.rubyTexts_[static_cast<size_t>(entry)].baseWidth;
    for (const char* colour : {"@c", "@s"}) {
      size_t at = ruby.find(colour);
      if (at != std::string::npos) ruby.erase(at, 10);
    }
    float landX = x_, landY = y_;
    if (glyph_ < metrics_.size() && PastEdge(metrics_[glyph_]) && !MayHang(metrics_[glyph_])) {
      landX = LineStart();
      landY = y_ + glyphHeight_ + style_.lineSpacing;
    }
    int32_t n = static_cast<int32_t>(ruby.size() / 2);
    float rubyX = style_.originX + landX + static_cast<float>((baseWidth % 12) / 2 + (baseWidth / 12 - n) * 6);
    float rubyY = style_.originY + landY - static_cast<float>(options_.fontHeight);
    TextStyle rubyStyle;
    MakeTextStyle(&rubyStyle, style_.textColor[0], style_.textColor[1], style_.textColor[2], style_.textColor[3],
                  style_.shadowColor[0], style_.shadowColor[1], style_.shadowColor[2], style_.shadowColor[3], 1,
                  rubyX, rubyY, style_.value1, style_.value2, 0, 16, 12, 12, style_.appearMode);
    ParsedText parsed;
    control_.ParseMarkup(ruby, &parsed, 0, false);
    TextLayoutOptions rubyOptions;
    rubyOptions.group = 1;
    rubyOptions.maxLineWidth = 800;
    rubyOptions.baseLayerId = 4400;
    rubyOptions.fontWidth = 6;
    rubyOptions.fontHeight = 12;
    rubyOptions.faceName = control_.SettingsFace();
    rubyOptions.delayOverride = speed_ > kTextSpeedAtOnce ? LetterDelay() : 0;
    rubyOptions.allowHanging = true;
    control_.LayoutText(rubyStyle, &parsed, rubyOptions);
  }

  MOFontControl& control_;
  TextStyle& style_;
  const ParsedText& text_;
  const TextLayoutOptions& options_;
  bool countOnly_ = false;
  std::vector<GlyphMetrics> metrics_;
  std::vector<platform::Texture*> pages_;
  std::vector<bool> pageUsed_;
  float x_ = 0, y_ = 0;
  int32_t line_ = 0, countedLines_ = 0;
  size_t glyph_ = 0;
  int32_t hanging_ = 0;
  bool indent_ = false;
  uint32_t textArgb_ = 0, shadowArgb_ = 0;
  float charWidth_ = 0, glyphHeight_ = 0;
  uint32_t now_ = 0;
  int32_t speed_ = 0;
};

int32_t MOFontControl::LayoutText(TextStyle& style, const ParsedText* text, const TextLayoutOptions& options) {
  if (text == nullptr) return -1;
  Layout(*this, style, *text, options).Run();
  return options.group;
}
