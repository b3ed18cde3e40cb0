// LayoutText over the fake device: where glyph layers land (name line, text line, quote
// indent, ruby, hanging punctuation), when they fade in, the layer id cap, font texture
// pages, and the message window's count-only mode.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/SettingsRecord.h"
#include "graphics/MOFontControl.h"
#include "graphics/layer_fixture.h"
#include "support/cp932.h"

namespace {

using testsupport::Sjis;

// Lays text out through the global g_fontControl and reads the result back from g_layerControl by
// layer id, since ids follow the glyph order from baseLayerId. With a shadow a glyph takes two
// ids, shadow first; without one it takes a single id. Lay parses and then lays out, keeping the
// parsed text and the style for the test, while Metrics measures the same characters to give the
// expected positions. FontSlots and GroupLayers show whether font textures and layers were made or
// given back.
class TextLayout : public testsupport::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    g_fontControl.Reset();
    settings_.SetTextSpeed(0);
    // The control gets the address of settings_, so a test that calls SetTextSpeed later changes
    // the next layout without setting it again.
    g_fontControl.SetSettings(&settings_);
  }
  void TearDown() override {
    g_fontControl.Reset();
    LayerFixture::TearDown();
  }
  // The message window's style: white text with a black shadow.
  static TextStyle MessageStyle(float originX, int32_t appearMode = 0) {
    TextStyle style;
    // The 16 is the gap between rows: with 30 pixel lines, rows are 46 pixels apart. The 1 after
    // the two colours turns the shadow on.
    MakeTextStyle(&style, 1, 1, 1, 1, 0, 0, 0, 1, 1, originX, 558, 500, 100, 0, 16, 30, 30, appearMode);
    return style;
  }
  static TextLayoutOptions MessageOptions() {
    TextLayoutOptions options;
    options.group = 0;
    options.maxLineWidth = 898;
    options.baseLayerId = 3500;
    // This is the half-width cell; a full-width character advances twice as far, 30 pixels.
    options.fontWidth = 15;
    options.fontHeight = 30;
    options.allowHanging = true;
    return options;
  }
  // Lays marked-up CP932 text out; the parsed text stays for the test.
  void Lay(const std::string& markup, TextStyle style, const TextLayoutOptions& options, int32_t rubyWidth = 30) {
    // Parsing must come first and on the same control, because the ruby entries it finds are kept
    // in the control and not only in parsed_.
    g_fontControl.ParseTextMarkup(markup, &parsed_, rubyWidth);
    // Layout writes lastLayerId into the style it is given, so it works on the member and the test
    // can read the id afterwards.
    style_ = style;
    ASSERT_EQ(g_fontControl.LayoutText(style_, &parsed_, options), options.group);
  }
  // Metrics of plain characters at a font size, as the layout sees them.
  static std::vector<GlyphMetrics> Metrics(const std::string& plain, int32_t width, int32_t height) {
    std::vector<GlyphMetrics> metrics;
    g_textureControl.RenderTextToTexture(plain, 0, nullptr, &metrics, width, height, "");
    return metrics;
  }
  static int FontSlots() {
    int count = 0;
    for (int32_t i = 0; i < MOTextureControl::kSlotCount; ++i)
      if (g_textureControl.Slot(i).texture && g_textureControl.Slot(i).name == "FONT_TEX") ++count;
    return count;
  }

  SettingsRecord settings_;
  ParsedText parsed_;
  TextStyle style_{};
};

TEST_F(TextLayout, NameOnTheFirstRowTextBelowIndentedAfterAWrap) {
  std::string name = Sjis("　アリス"), body;
  for (int i = 0; i < 31; ++i) body += Sjis("あ");
  Lay(name + "@m" + body, MessageStyle(172), MessageOptions());
  // Markup codes make no glyphs, so leaving "@m" out keeps m[i] in step with glyph i.
  std::vector<GlyphMetrics> m = Metrics(name + body, 15, 30);
  ASSERT_EQ(m.size(), 4u + 31u);
  // Glyph i: shadow layer 3500 + 2i one pixel right and down, glyph layer 3500 + 2i + 1.
  float x = 0;
  for (size_t i = 0; i < 4; ++i) {
    const LayerInfo* glyph = g_layerControl.GetLayer(3500 + 2 * static_cast<int32_t>(i) + 1);
    const LayerInfo* shadow = g_layerControl.GetLayer(3500 + 2 * static_cast<int32_t>(i));
    // The leading full-width space is glyph 0 and has a layer like the others.
    ASSERT_TRUE(glyph->inUse) << "name glyph " << i;
    EXPECT_FLOAT_EQ(glyph->x, 172 + x + m[i].originX) << "name glyph " << i;
    // The row's y is its lower edge: a 30 pixel glyph at 558 has its top at 528.
    EXPECT_FLOAT_EQ(glyph->y, 558 - 30) << "name glyph " << i;
    EXPECT_FLOAT_EQ(shadow->x, glyph->x + 1);
    EXPECT_FLOAT_EQ(shadow->y, glyph->y + 1);
    EXPECT_EQ(glyph->vertices[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(shadow->vertices[0].color, 0xFF000000u);
    EXPECT_EQ(glyph->width, static_cast<uint32_t>(m[i].advance));
    EXPECT_EQ(glyph->height, 30u);
    // The pen moves by the glyph's left offset as well as its advance, so leaving either out would
    // shift the glyphs that follow.
    x += static_cast<float>(m[i].originX + m[i].advance);
  }
  EXPECT_EQ(x, 120) << "four full-width cells";
  // "@m": the text starts at x 0 one line and 3 px lower (558 + 30 + 16 + 3 - 30).
  const LayerInfo* first = g_layerControl.GetLayer(3500 + 2 * 4 + 1);
  EXPECT_FLOAT_EQ(first->x, 172 + m[4].originX);
  EXPECT_FLOAT_EQ(first->y, 577);
  // 29 cells fit in 898 pixels; the 30th wraps to the quote indent (the advance of "「").
  ASSERT_EQ(g_textureControl.QuoteIndent(), 30);
  const LayerInfo* wrapped = g_layerControl.GetLayer(3500 + 2 * (4 + 29) + 1);
  EXPECT_FLOAT_EQ(wrapped->x, 172 + 30 + m[4 + 29].originX);
  // A wrapped row is 30 + 16 = 46 pixels lower; the extra 3 pixels belong to "@m" alone.
  EXPECT_FLOAT_EQ(wrapped->y, 577 + 46);
  EXPECT_FLOAT_EQ(g_layerControl.GetLayer(3500 + 2 * (4 + 28) + 1)->y, 577);
  // There are 4 + 31 = 35 glyphs, so the last has index 34 and its glyph layer is 3500 + 69.
  EXPECT_EQ(style_.lastLayerId, 3500 + 2 * 34 + 1);
  EXPECT_TRUE(g_fontControl.TextGroupInUse(0));
}

TEST_F(TextLayout, WithoutANameTheTextStartsAtTwoHundredOnTheNextLine) {
  std::string body = Sjis("こんにちは");
  Lay(Sjis("　") + "@n" + body, MessageStyle(200), MessageOptions());
  std::vector<GlyphMetrics> m = Metrics(Sjis("　") + body, 15, 30);
  // The space before "@n" is glyph 0, which makes the first letter of the text glyph 1.
  const LayerInfo* first = g_layerControl.GetLayer(3500 + 2 * 1 + 1);
  EXPECT_FLOAT_EQ(first->x, 200 + m[1].originX);
  EXPECT_FLOAT_EQ(first->y, 558 + 46 - 30);
}

TEST_F(TextLayout, RubyOverASixtyPixelWordLandsTwelvePixelsIn) {
  Lay(Sjis("@[漢字:かんじ]"), MessageStyle(172), MessageOptions());
  std::vector<GlyphMetrics> ruby = Metrics(Sjis("かんじ"), 6, 12);
  std::vector<const LayerInfo*> layers = GroupLayers(1);
  // Ruby goes into group 1, apart from the base text in group 0.
  ASSERT_EQ(layers.size(), 6u) << "three ruby glyphs with shadows";
  // Ruby ids start at 4400, where base text from 3500 has to stop; 4400 is the shadow and 4401 the
  // first glyph.
  const LayerInfo* first = g_layerControl.GetLayer(4401);
  ASSERT_TRUE(first->inUse);
  EXPECT_EQ(first->group, 1);
  EXPECT_FLOAT_EQ(first->x, 172 + 12 + ruby[0].originX);  // W = 60, n = 3: (60 / 12 - 3) x 6
  // The base glyphs start at 558 - 30 = 528, and the 12 pixel ruby sits directly on top of them at
  // 516.
  EXPECT_FLOAT_EQ(first->y, 558 - 30 - 12);
  EXPECT_EQ(first->height, 12u);
  EXPECT_EQ(g_fontControl.RubyCursor(), 1);
  // Base text and ruby hold a font texture each, so both groups have to be cleared before none is
  // left.
  g_fontControl.ClearTextGroup(0);
  g_fontControl.ClearTextGroup(1);
  EXPECT_EQ(FontSlots(), 0) << "freeing the groups gives both font textures back";
}

struct HangCase {
  const char* text;
  bool allowHanging;
  std::vector<int> lines;  // line of each glyph
};

TEST_F(TextLayout, AClosingMarkHangsOnceAndASecondOneWraps) {
  const HangCase cases[] = {
      {"あいう、、", true, {0, 0, 0, 0, 1}},
      {"あいう、、", false, {0, 0, 0, 1, 1}},
      {"あいう。え", true, {0, 0, 0, 0, 1}},
      {"あいうえ、", true, {0, 0, 0, 1, 1}},
  };
  for (const HangCase& c : cases) {
    // The cases reuse the same ids, so a layer left from the case before could pass for a new one.
    g_layerControl.Reset();
    TextStyle style;
    // No shadow and no row gap: glyph i is layer 3500 + i, and rows are exactly 30 pixels apart.
    MakeTextStyle(&style, 1, 1, 1, 1, 0, 0, 0, 1, 0, 100, 100, 0, 0, 0, 0, 30, 30, 0);
    TextLayoutOptions options = MessageOptions();
    options.maxLineWidth = 90;
    options.allowHanging = c.allowHanging;
    Lay(Sjis(c.text), style, options);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const LayerInfo* glyph = g_layerControl.GetLayer(3500 + static_cast<int32_t>(i));
      ASSERT_TRUE(glyph->inUse) << c.text << " glyph " << i;
      EXPECT_FLOAT_EQ(glyph->y, 100 - 30 + 30.0f * c.lines[i]) << c.text << " hanging " << c.allowHanging << " glyph " << i;
    }
    g_fontControl.ClearTextGroup(0);
  }
}

TEST_F(TextLayout, DoubleAtShowsOneAt) {
  Lay("@@", MessageStyle(172), MessageOptions());
  EXPECT_EQ(parsed_.plain, "@");
  EXPECT_EQ(GroupLayers(0).size(), 2u) << "one glyph and its shadow";
}

TEST_F(TextLayout, LettersFadeInByTheTextSpeed) {
  settings_.SetTextSpeed(8);
  TextStyle style = MessageStyle(172, 2);
  style.baseDelay = 100;
  Lay(Sjis("あいうえおか"), style, MessageOptions());
  const LayerInfo* fifth = g_layerControl.GetLayer(3500 + 2 * 4 + 1);
  ASSERT_TRUE(fifth->inUse);
  EXPECT_EQ(fifth->flags, LF_DELAY | LF_ALPHA | LF_FADE_IN);
  // The fifth letter has index 4, and each index adds 8 - 5 = 3 ms to the base delay of 100.
  EXPECT_EQ(fifth->startAt, now_ + 112) << "(8 - 5) x 4 + 100";
  // Unlike startAt, this value is not offset by the current time.
  EXPECT_EQ(fifth->endTime, 200u);
  EXPECT_EQ(g_layerControl.GetLayer(3500 + 2 * 4)->startAt, now_ + 112) << "the shadow fades with it";
  uint32_t start = now_;
  while (now_ + 16 < start + 112) Frame();
  // The clock moves 16 ms a frame, so the loop stops at 96 ms, the last frame before 112.
  EXPECT_FALSE(fifth->visible) << "at " << now_ - start << " ms";
  Frame();
  EXPECT_TRUE(fifth->visible) << "at " << now_ - start << " ms";
  EXPECT_FALSE(g_layerControl.GetLayer(3500 + 2 * 5 + 1)->visible) << "the sixth starts at 115 ms";
}

TEST_F(TextLayout, SlowSpeedsShowEveryLetterAfterTheBaseDelay) {
  // At speed 5 the step per letter is 5 - 5 = 0 ms, so the whole text starts together at the base
  // delay.
  settings_.SetTextSpeed(5);
  TextStyle style = MessageStyle(172, 2);
  style.baseDelay = 40;
  Lay(Sjis("あいう"), style, MessageOptions());
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(g_layerControl.GetLayer(3501 + 2 * i)->startAt, now_ + 40);
    EXPECT_EQ(g_layerControl.GetLayer(3501 + 2 * i)->endTime, 10u);
  }
}

TEST_F(TextLayout, QuoteIndentIsMeasuredOnlyAtHeightThirty) {
  // A control of its own starts with nothing measured; the indent in the global one may already be
  // set by earlier text.
  MOTextureControl textures;
  std::vector<GlyphMetrics> metrics;
  textures.RenderTextToTexture(Sjis("「あ"), 0, nullptr, &metrics, 12, 24, "");
  EXPECT_EQ(textures.QuoteIndent(), 0);
  textures.RenderTextToTexture(Sjis("あ"), 0, nullptr, &metrics, 15, 30, "");
  // The text holds no quote mark, yet the indent is set: the height triggers the measuring, not
  // the characters.
  EXPECT_EQ(textures.QuoteIndent(), 30);
  textures.RenderTextToTexture(Sjis("「"), 0, nullptr, &metrics, 16, 32, "");
  EXPECT_EQ(textures.QuoteIndent(), 30);
}

struct CapCase {
  int32_t baseLayerId;
  bool shadow;
  int32_t limit;  // first id the glyphs never reach
};

TEST_F(TextLayout, GlyphLayerIdsStayBelowTheReservedIds) {
  const CapCase cases[] = {{3500, true, 4400}, {3500, false, 4400}, {4400, false, 5205},
                           {5210, true, 6500}, {9000, false, 10000}};
  // 1500 glyphs are more than any case has room for, so the id limit is what ends each layout.
  std::string text;
  for (int i = 0; i < 1500; ++i) text += Sjis(i % 2 ? "あ" : "い");
  for (const CapCase& c : cases) {
    g_layerControl.Reset();
    g_textureControl.ReleaseAllTextures();
    TextStyle style;
    MakeTextStyle(&style, 1, 1, 1, 1, 0, 0, 0, 1, c.shadow, 0, 100, 0, 0, 0, 0, 30, 30, 0);
    TextLayoutOptions options = MessageOptions();
    options.baseLayerId = c.baseLayerId;
    // 1500 cells of 30 pixels come to 45000, far below this width, so nothing wraps.
    options.maxLineWidth = 1 << 30;
    Lay(text, style, options);
    std::vector<const LayerInfo*> layers = GroupLayers(0);
    ASSERT_FALSE(layers.empty());
    // Dividing and multiplying by 2 counts whole shadow and glyph pairs: 4400 - 3500 gives 450
    // pairs, 900 layers. Without a shadow every id up to the limit is used, 805 from 4400 to 5205.
    EXPECT_EQ(layers.size(), static_cast<size_t>(c.limit - c.baseLayerId) / (c.shadow ? 2 : 1) * (c.shadow ? 2 : 1))
        << "base " << c.baseLayerId;
    for (const LayerInfo* layer : layers) {
      ASSERT_GE(layer->id, c.baseLayerId);
      ASSERT_LT(layer->id, c.limit) << "base " << c.baseLayerId;
    }
  }
}

TEST_F(TextLayout, GlyphsBeyondOneFontTextureGoToASecond) {
  std::string text;
  const char* kana[] = {"あ", "い", "う", "え", "お"};
  // A 512 x 512 page has room for at most 17 x 17 = 289 cells of 30 pixels, so 400 glyphs need a
  // second page.
  for (int i = 0; i < 400; ++i) text += Sjis(kana[i % 5]);
  TextStyle style;
  MakeTextStyle(&style, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 100, 0, 0, 0, 0, 30, 30, 0);
  TextLayoutOptions options = MessageOptions();
  options.maxLineWidth = 1 << 30;
  Lay(text, style, options);
  std::set<platform::Texture*> pages;
  // Five kana repeat throughout, and still each glyph must have a cell of its own; a repeated
  // character does not reuse an earlier one.
  std::set<std::tuple<platform::Texture*, uint32_t, uint32_t>> cells;
  for (int32_t i = 0; i < 400; ++i) {
    const LayerInfo* layer = g_layerControl.GetLayer(3500 + i);
    ASSERT_TRUE(layer->inUse) << "glyph " << i;
    ASSERT_NE(layer->texture, nullptr);
    pages.insert(layer->texture);
    EXPECT_LE(layer->srcX + layer->srcWidth, 512u);
    EXPECT_LE(layer->srcY + layer->srcHeight, 512u);
    EXPECT_TRUE(cells.insert({layer->texture, layer->srcX, layer->srcY}).second) << "glyph " << i << " shares a cell";
  }
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_EQ(FontSlots(), 2);
  // The last glyph's cell holds ink drawn for it.
  const LayerInfo* last = g_layerControl.GetLayer(3899);
  platform::LockedRect locked;
  ASSERT_TRUE(last->texture->Lock(&locked));
  int inked = 0;
  // Ink is counted by alpha, the fourth byte of each texel.
  for (uint32_t y = last->srcY; y < last->srcY + last->srcHeight; ++y)
    for (uint32_t x = last->srcX; x < last->srcX + last->srcWidth; ++x) inked += locked.bits[y * locked.pitch + x * 4 + 3] > 0;
  last->texture->Unlock();
  // Without an installed font the cells may be blank, so only the placement is checked then.
  if (platform::FontAvailable()) {
    EXPECT_GT(inked, 20);
  }
  g_fontControl.ClearTextGroup(0);
  EXPECT_EQ(FontSlots(), 0);
}

TEST_F(TextLayout, ATextWithoutGlyphsGivesItsFontTextureBack) {
  // Both codes only move the position. With no glyph layer made, there is nothing through which
  // clearing the group could release the texture later, so the layout has to do it.
  Lay("@n@b", MessageStyle(172), MessageOptions());
  EXPECT_EQ(FontSlots(), 0);
  EXPECT_TRUE(GroupLayers(0).empty());
}

TEST_F(TextLayout, CountOnlyModeCountsLinesAndMakesNoLayers) {
  std::vector<int32_t> added;
  // The first hook switches layout to counting; the second receives the number of lines from each
  // counted text.
  g_fontControl.SetLineCountHook([] { return true; }, [&added](int32_t lines) { added.push_back(lines); });
  TextLayoutOptions options = MessageOptions();
  options.maxLineWidth = 60;
  Lay(Sjis("あ@nい@mううう"), MessageStyle(172), options);  // two breaks and one wrap
  // At 60 pixels two cells fit a line: one letter, one letter, then two and one of the last three
  // make 4.
  EXPECT_EQ(added, std::vector<int32_t>{4});
  EXPECT_TRUE(GroupLayers(0).empty());
  EXPECT_EQ(FontSlots(), 0);
  options.keepCount = true;
  Lay(Sjis("あ@nい"), MessageStyle(172), options);
  EXPECT_EQ(added.size(), 1u) << "keepCount leaves the total alone";
}

TEST_F(TextLayout, ANullTextIsRefused) {
  TextStyle style = MessageStyle(172);
  EXPECT_EQ(g_fontControl.LayoutText(style, nullptr, MessageOptions()), -1);
}

}  // namespace
