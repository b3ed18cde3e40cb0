// The choice list: button places by count, texts centred by length, chosen-marks and their
// colours.
#include <gtest/gtest.h>

#include "support/cp932.h"
#include "text/text_fixture.h"

namespace {

using testsupport::Sjis;
using texttest::MessageWindowTest;

class Choices : public MessageWindowTest {
 protected:
  // The first glyph layer of the choice texts (after its shadow) with the lowest id.
  static const LayerInfo* FirstChoiceGlyph() {
    // Layers alternate shadow, glyph, so index 1 is the first glyph itself. With fewer than two
    // layers the result is null, which the tests assert against before using it.
    std::vector<const LayerInfo*> layers = GroupLayers(MOSysMessage::kChoiceTextGroup);
    return layers.size() > 1 ? layers[1] : nullptr;
  }
};

TEST_F(Choices, ButtonTopsByVisibleCount) {
  // Row n - 1 holds the tops for n visible choices. Up to four choices stand 130 px apart; five
  // are packed closer, with steps of 100, 104, 108 and 108.
  const std::vector<std::vector<int32_t>> tops = {
      {208}, {122, 252}, {67, 197, 327}, {10, 140, 270, 400}, {0, 100, 204, 312, 420}};
  for (size_t n = 1; n <= tops.size(); ++n) {
    std::vector<int32_t> got;
    for (int32_t k = 0; k < static_cast<int32_t>(n); ++k) got.push_back(MOSysSelect::PositionY(static_cast<int32_t>(n), k));
    EXPECT_EQ(got, tops[n - 1]) << n << " choices";
  }
}

TEST_F(Choices, ThreeChoicesStackWithCentredTexts) {
  g_sysSelect.SetCounts(3, 3);
  const std::string text20 = Sjis("あいうえおかきくけこ");  // 20 bytes
  g_sysSelect.AddChoice(0, 0, text20);
  g_sysSelect.AddChoice(1, 1, Sjis("はい"));
  g_sysSelect.AddChoice(2, 2, Sjis("いいえ"));
  g_sysSelect.AddChoice(3, 3, Sjis("無視"));  // past the visible count
  g_sysSelect.ShowChoices();
  std::vector<float> tops;
  for (int32_t i = 0; i < g_userInterface.Count(); ++i) {
    const ButtonEntry& e = g_userInterface.Entry(i);
    if (e.inUse) {
      tops.push_back(e.y);
      // The top was pushed just before, so the size is already 1 for the first button: ids run 13,
      // 14, 15 in table order.
      EXPECT_EQ(e.id, 13 + static_cast<int32_t>(tops.size()) - 1);
      EXPECT_FLOAT_EQ(e.x, 131);
      EXPECT_EQ(e.width, 1022);
      EXPECT_EQ(e.height, 90);
    }
  }
  EXPECT_EQ(tops, (std::vector<float>{67, 197, 327}));
  const LayerInfo* first = FirstChoiceGlyph();
  ASSERT_NE(first, nullptr);
  // (1280 - 15 x 20) / 2, plus the glyph's own left bearing.
  EXPECT_GE(first->x, 490);
  EXPECT_LT(first->x, 498);
  // The first button's top is 67, and 67 + 60 = 127. The glyph's bottom edge is compared, with 2
  // px of tolerance.
  EXPECT_NEAR(first->y + first->height, 127, 2.0f) << "the text line 60 px below the top";
  EXPECT_EQ(g_sysSelect.ChoiceText(3), "");
}

TEST_F(Choices, OnlyChosenChoicesAreTintedAndMarksStayInsideTheirTable) {
  struct Case {
    int32_t number, mark;
    // Numbers 0 to 299 have a mark. -1 and 300 sit just outside that range, so they must come out
    // white like an unchosen choice.
    uint32_t colour;  // red, green, blue of the glyphs
  } cases[] = {{5, -1, 0xFFFFFF}, {5, 1, 0x8888FF}, {-1, 0, 0xFFFFFF}, {300, 0, 0xFFFFFF}};
  for (const Case& c : cases) {
    // The loop sets marks only for numbers within the table; the second case overwrites the mark
    // that the first gave number 5.
    if (c.number >= 0 && c.number < 300) settings_->SetChosenMark(c.number, c.mark);
    g_sysSelect.SetCounts(1, 1);
    g_sysSelect.AddChoice(c.number, 0, Sjis("選択肢"));
    g_userInterface.FreeAllButtons();
    g_sysSelect.ShowChoices();
    const LayerInfo* glyph = FirstChoiceGlyph();
    ASSERT_NE(glyph, nullptr);
    uint32_t rgb = static_cast<uint32_t>(glyph->red) << 16 | static_cast<uint32_t>(glyph->green) << 8 |
                   static_cast<uint32_t>(glyph->blue);
    EXPECT_EQ(rgb, c.colour) << "number " << c.number << " mark " << c.mark;
  }

  // The whole record is compared, so a stray write shows up even when it lands outside the marks.
  auto before = settings_->Bytes();
  for (int32_t number : {-1, 300, 5000}) {
    g_sysSelect.SetCounts(1, 1);
    g_sysSelect.AddChoice(number, 0, "x");
    g_sysSelect.MarkChosen(0);
  }
  EXPECT_EQ(settings_->Bytes(), before) << "choices without a mark write nothing";
  g_sysSelect.SetCounts(2, 2);
  // The choice's number (7) differs from its place in the list (1): MarkChosen takes the place,
  // while the mark must be stored under the number.
  g_sysSelect.AddChoice(7, 1, "y");
  g_sysSelect.MarkChosen(1);
  EXPECT_EQ(settings_->ChosenMark(7), 1);
}

}  // namespace
