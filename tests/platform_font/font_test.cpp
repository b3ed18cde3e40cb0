// Fonts through the platform layer: the Windows face names draw Japanese, glyphs come with
// GDI's 65 grey levels and cell sizing, the family list always offers the default face, and
// a system without fonts still gives fonts (with blank glyphs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/sjis.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Sjis;

// The CP932 codes of a text, one per character.
std::vector<uint32_t> Codes(const std::string& cp932) {
  std::vector<uint32_t> codes;
  // The step is the character's width in bytes, so a trail byte is never taken for a character of
  // its own.
  for (size_t i = 0; i < cp932.size(); i += sjis::CharWidth(cp932, i)) {
    // Through uint8_t, because a signed char would spread its sign bit: the half-width ｶ is byte
    // 0xB6 and must not become 0xFFFFFFB6.
    uint32_t code = static_cast<uint8_t>(cp932[i]);
    // The lead byte goes on top: あ is 0x82 0xA0 in CP932 and gives 0x82A0.
    if (sjis::CharWidth(cp932, i) == 2) code = code << 8 | static_cast<uint8_t>(cp932[i + 1]);
    codes.push_back(code);
  }
  return codes;
}

// True when at least one pixel has ink. A glyph without pixels has no levels and counts as blank.
bool Inked(const platform::GlyphOutline& glyph) {
  return std::any_of(glyph.levels.begin(), glyph.levels.end(), [](uint8_t level) { return level > 0; });
}

void RequireFonts() {
  if (!platform::FontAvailable()) GTEST_SKIP() << "no font installed (tools/install-deps installs the IPA fonts)";
}

struct AliasCase {
  const char* face;  // UTF-8
  const char* family;
};

TEST(Font, WindowsJapaneseFacesResolveToJapaneseFaces) {
  RequireFonts();
  // Full-width and ASCII spellings of a face lead to the same family, and the Ｐ faces lead to the
  // proportional one. An empty name gives the default face.
  const AliasCase cases[] = {{"ＭＳ ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"},
                             {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ 明朝", "IPAMincho"},
                             {"ＭＳ Ｐ明朝", "IPAPMincho"}, {"メイリオ", "IPAPGothic"},
                             {"MS UI Gothic", "IPAPGothic"}, {"", "IPAGothic"}};
  for (const AliasCase& c : cases) {
    auto font = platform::CreateFont(30, 15, Sjis(c.face));
    EXPECT_EQ(font->ResolvedFamily(), c.family) << "face \"" << c.face << "\"";
  }
}

TEST(Font, JapaneseTextHasNoMissingGlyphsInAnyFace) {
  RequireFonts();
  // The text must hold no space, since every character in it is expected to leave ink. It mixes
  // one-byte codes (ｶﾅ) with two-byte ones.
  std::string text = Sjis("「今日は、いい天気ですね。」カタカナ漢字ｶﾅＡ１！？…");
  // The default face draws it itself; a Latin face borrows each Japanese character.
  for (const char* face : {"ＭＳ ゴシック", "DejaVu Sans", "No Such Face"}) {
    auto font = platform::CreateFont(30, 15, Sjis(face));
    for (uint32_t code : Codes(text)) {
      platform::GlyphOutline glyph;
      // Fatal, because the checks after it read the glyph that this call fills in.
      ASSERT_TRUE(font->GetGlyphOutline(code, &glyph)) << face << " code " << std::hex << code;
      EXPECT_TRUE(Inked(glyph)) << face << ": blank glyph for code " << std::hex << code;
      EXPECT_GT(glyph.cellAdvance, 0) << face << " code " << std::hex << code;
    }
  }
}

// Runs with or without installed fonts: the two Windows faces must be offered either way, and only
// the check for IPAGothic depends on a font being there.
TEST(Font, FamilyListHoldsTheDefaultFaceAndSkipsHiddenFaces) {
  std::vector<std::string> families = platform::EnumFontFamilies();
  ASSERT_FALSE(families.empty());
  // The list holds CP932 names, so the Japanese ones are converted before they are compared.
  EXPECT_NE(std::find(families.begin(), families.end(), Sjis("ＭＳ ゴシック")), families.end());
  EXPECT_NE(std::find(families.begin(), families.end(), Sjis("ＭＳ 明朝")), families.end());
  for (const std::string& name : families) {
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(name[0] != '@' && name[0] != '$' && name[0] != '&') << name;
  }
  // std::unique only finds equal neighbours, so a copy is sorted first. It returns the end only
  // when no name occurs twice.
  std::vector<std::string> sorted = families;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "a family listed twice";
  if (platform::FontAvailable()) {
    EXPECT_NE(std::find(families.begin(), families.end(), "IPAGothic"), families.end());
  }
}

TEST(Font, GreyLevelsRunFromZeroToSixtyFour) {
  RequireFonts();
  auto font = platform::CreateFont(30, 15, "");
  platform::GlyphOutline glyph;
  ASSERT_TRUE(font->GetGlyphOutline(Codes(Sjis("■"))[0], &glyph));
  // Wide enough that the pixel in the middle lies well inside the square, away from its softened
  // edges.
  ASSERT_GT(glyph.blackBoxX, 10);
  // Rows are padded to a multiple of four bytes: a box 26 wide needs a pitch of at least 28. The
  // levels include that padding, so rows are stepped by the pitch and not by the width.
  ASSERT_EQ(glyph.pitch % 4, 0);
  ASSERT_GE(glyph.pitch, glyph.blackBoxX);
  ASSERT_EQ(glyph.levels.size(), static_cast<size_t>(glyph.pitch * glyph.blackBoxY));
  EXPECT_EQ(*std::max_element(glyph.levels.begin(), glyph.levels.end()), 64);
  // The middle of the solid square is solid.
  EXPECT_EQ(glyph.levels[static_cast<size_t>(glyph.blackBoxY / 2 * glyph.pitch + glyph.blackBoxX / 2)], 64);
  for (uint32_t code : Codes(Sjis("あ漢@g"))) {
    ASSERT_TRUE(font->GetGlyphOutline(code, &glyph));
    for (uint8_t level : glyph.levels) ASSERT_LE(level, 64) << "code " << std::hex << code;
  }
}

TEST(Font, CellHeightIsAscentPlusDescentAndGlyphsStayInTheCell) {
  RequireFonts();
  // All even, so that half the height is an exact cell width.
  for (int height : {12, 16, 24, 30, 32, 48}) {
    auto font = platform::CreateFont(height, height / 2, "");
    platform::TextMetrics metrics = font->GetTextMetrics();
    EXPECT_EQ(metrics.height, height);
    EXPECT_EQ(metrics.ascent + metrics.descent, height) << "height " << height;
    EXPECT_GT(metrics.ascent, metrics.descent);
    platform::GlyphOutline glyph;
    for (uint32_t code : Codes(Sjis("あ■g"))) {
      ASSERT_TRUE(font->GetGlyphOutline(code, &glyph));
      // originY is the top of the box above the baseline, and originY - blackBoxY is its bottom.
      // One pixel of overhang is allowed at each end: with ascent 26 and descent 4 the bottom may
      // reach -5.
      EXPECT_LE(glyph.originY, metrics.ascent + 1) << "height " << height << " code " << std::hex << code;
      EXPECT_GE(glyph.originY - glyph.blackBoxY, -metrics.descent - 1) << "height " << height;
    }
    // Full-width characters advance by the cell height, half-width ones by the width.
    ASSERT_TRUE(font->GetGlyphOutline(Codes(Sjis("あ"))[0], &glyph));
    EXPECT_EQ(glyph.cellAdvance, height) << "height " << height;
    ASSERT_TRUE(font->GetGlyphOutline('A', &glyph));
    EXPECT_EQ(glyph.cellAdvance, height / 2) << "height " << height;
  }
}

TEST(Font, CodesThatAreNoCharacterAreRefused) {
  auto font = platform::CreateFont(30, 15, "");
  platform::GlyphOutline glyph;
  // Zero, a single byte, two-byte codes and a value too large for two bytes are all refused.
  for (uint32_t code : {0x0u, 0x80u, 0x8540u, 0xFFFFu, 0x10000u}) EXPECT_FALSE(font->GetGlyphOutline(code, &glyph)) << code;
  ASSERT_TRUE(font->GetGlyphOutline(' ', &glyph));
  // A space is a character, so the call succeeds: its box is empty, but it still advances by the
  // half-width cell.
  EXPECT_EQ(glyph.blackBoxX * glyph.blackBoxY, 0);
  EXPECT_EQ(glyph.cellAdvance, 15);
}

// A system with no fonts at all: fonts still come into being with blank glyphs of the cell
// width, and the list still offers the Windows faces. Runs in a fresh process whose
// fontconfig sees an empty configuration.
TEST(FontDeathTest, NoInstalledFontGivesBlankGlyphs) {
  // This style starts the test program anew for the child, so no earlier test has loaded the
  // fontconfig settings there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::TempDir dir;
  std::string config = dir.Path() + "/empty.conf";
  // The unnamed stream closes at the end of this statement, so the file is complete before
  // fontconfig reads it.
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  // The block runs in the child, whose results reach the parent only as an exit code, so all
  // checks are gathered in ok. The variable must be set before the first font call.
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        bool ok = !platform::FontAvailable();
        auto font = platform::CreateFont(30, 15, "");
        platform::GlyphOutline glyph;
        ok = ok && font->GetGlyphOutline(Codes(Sjis("あ"))[0], &glyph) && glyph.levels.empty() &&
             glyph.cellAdvance == 30 && font->GetTextMetrics().height == 30;
        std::vector<std::string> families = platform::EnumFontFamilies();
        ok = ok && std::find(families.begin(), families.end(), Sjis("ＭＳ ゴシック")) != families.end();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
