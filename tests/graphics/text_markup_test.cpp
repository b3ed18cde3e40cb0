// The text markup: codes and plain characters from marked-up text, bounded scans at the end
// of the text, and the bounded ruby table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/MOFontControl.h"
#include "support/cp932.h"

namespace {

using testsupport::Sjis;

struct MarkupCase {
  std::string text;
  std::vector<uint16_t> codes;  // without the closing kCodeEnd
  std::string plain;
};

constexpr uint16_t G = kCodeGlyph;

TEST(TextMarkup, CodesAndPlainCharacters) {
  const MarkupCase cases[] = {
      {"ab", {G, G}, "ab"},
      {"@@", {G}, "@"},
      {"a@nb@mc@bd@r", {G, kCodeNewLine, G, kCodeNameLine, G, kCodeHalfLine, G, kCodeReset}, "abcd"},
      {"@cFF00ff80x", {kCodeTextColour, 0xFF00, 0xFF80, G}, "x"},
      {"@s12345678", {kCodeShadowColour, 0x1234, 0x5678}, ""},
      {"@w1E@h0c", {kCodeCharWidth, 0x1E, kCodeGlyphHeight, 0x0C}, ""},
      {"@cZZ00FF00", {kCodeTextColour, 0x0000, 0xFF00}, ""},  // other characters count as 0
      {"@x!", {G}, "!"},                                      // an unknown code is skipped
      {Sjis("漢a"), {G, G}, Sjis("漢a")},
      // At the end of the text: digits that are not there count as 0, a lone "@" and a lead
      // byte with no trail byte are dropped.
      {"@c12", {kCodeTextColour, 0x1200, 0x0000}, ""},
      {"@w", {kCodeCharWidth, 0}, ""},
      {"a@", {G}, "a"},
      {"a" + Sjis("漢").substr(0, 1), {G}, "a"},
      {"@[" + Sjis("漢字"), {kCodeRuby, G, G}, Sjis("漢字")},
      {"@[" + Sjis("漢") + ":" + Sjis("かん"), {kCodeRuby, G}, Sjis("漢")},
  };
  for (const MarkupCase& c : cases) {
    MOFontControl control;
    ParsedText parsed;
    // The text is copied to its exact size, so a read past the end is a sanitizer error.
    std::string exact(c.text.begin(), c.text.end());
    int32_t count = control.ParseTextMarkup(exact, &parsed, 30);
    std::vector<uint16_t> expected = c.codes;
    expected.push_back(kCodeEnd);
    EXPECT_EQ(parsed.codes, expected) << "text \"" << c.text << "\"";
    EXPECT_EQ(parsed.plain, c.plain) << "text \"" << c.text << "\"";
    EXPECT_EQ(count, static_cast<int32_t>(c.plain.size()));
  }
}

TEST(TextMarkup, RubyKeepsItsTextAndBaseWidth) {
  MOFontControl control;
  ParsedText parsed;
  control.ParseTextMarkup(Sjis("前@[漢字:かんじ]後"), &parsed, 30);
  EXPECT_EQ(parsed.codes, (std::vector<uint16_t>{G, kCodeRuby, G, G, G, kCodeEnd}));
  EXPECT_EQ(parsed.plain, Sjis("前漢字後"));
  EXPECT_EQ(control.RubyCount(), 1);
}

TEST(TextMarkup, RubyTableHoldsAHundredEntries) {
  MOFontControl control;
  std::string text;
  for (int i = 0; i < 150; ++i) text += Sjis("@[字:じ]");
  ParsedText parsed;
  control.ParseTextMarkup(text, &parsed, 30);
  EXPECT_EQ(control.RubyCount(), MOFontControl::kRubyEntries);
  EXPECT_EQ(parsed.plain.size(), 300u) << "every base character stays";
  control.ClearTextGroup(150);
  EXPECT_EQ(control.RubyCount(), 0);
  EXPECT_EQ(control.RubyCursor(), 0);
}

TEST(TextMarkup, StyleAndColours) {
  TextStyle style;
  MakeTextStyle(&style, 1, 0.5f, 0, 1, 0, 0, 0, 2, 1, 172, 558, 500, 100, 0, 16, 30, 30, 2);
  EXPECT_EQ(ArgbFromFloats(style.textColor), 0xFFFF8000u);  // 0.5 x 255 + 0.5 = 128
  EXPECT_EQ(ArgbFromFloats(style.shadowColor), 0xFF000000u);  // alpha 2 clamps to 1
  EXPECT_EQ(style.originX, 172);
  EXPECT_EQ(style.lineHeight, 30);
  EXPECT_EQ(style.appearMode, 2);
  EXPECT_EQ(style.baseDelay, 0);
  EXPECT_EQ(style.lastLayerId, 0);
  MOFontControl control;
  control.InitTextBaseIds();
  EXPECT_EQ(control.TextBaseId(0), 521);
  EXPECT_EQ(control.TextBaseId(3), 4361);
  EXPECT_EQ(control.TextBaseId(4), 0);
}

}  // namespace
