// The message window over the fake device: where the name and the text land, letter by letter
// or at once, the window layers and system buttons, hiding and redrawing.
#include <gtest/gtest.h>

#include "support/cp932.h"
#include "text/text_fixture.h"

namespace {

using testsupport::Sjis;
using texttest::MessageWindowTest;

// The glyph layer of plain character i of the message (each glyph has a shadow before it).
const LayerInfo& Glyph(int32_t i) { return *g_layerControl.GetLayer(MOSysMessage::kGlyphBaseLayer + 2 * i + 1); }

TEST_F(MessageWindowTest, WithoutANameTheTextStarts28PixelsFurtherRightOnTheLineAfterTheName) {
  g_sysMessage.ShowMessage(std::nullopt, Sjis("アリス"), Sjis("こんにちは"));
  // Plain characters are counted from 0 and the @ codes are not counted: the leading space is 0,
  // the name is 1 to 3, and the text begins at 4.
  const float nameY = Glyph(1).y;  // "ア", after the leading space
  const float textX = Glyph(4).x, textY = Glyph(4).y;  // "こ"
  EXPECT_EQ(g_sysMessage.CurrentMessage(), Sjis("　アリス@mこんにちは"));
  EXPECT_GT(textY, nameY) << "the text starts on the line after the name";
  EXPECT_GE(textX, MOSysMessage::kTextX) << "from x 172, plus the glyph's left bearing";
  EXPECT_LT(textX, MOSysMessage::kTextX + 8);

  // The first message's glyphs go away here, so the positions read below belong to the second
  // message. That one has no name, so its text begins at character 1.
  g_fontControl.ClearTextGroup(0);
  g_sysMessage.ShowMessage(std::nullopt, std::nullopt, Sjis("こんにちは"));
  EXPECT_EQ(g_sysMessage.CurrentMessage(), Sjis("　@nこんにちは"));
  EXPECT_FLOAT_EQ(Glyph(1).x, textX + 28) << "28 px further right than with a name";
  EXPECT_GT(Glyph(1).y, nameY) << "one line lower than the name would stand";
}

TEST_F(MessageWindowTest, LettersAppearOneAfterTheOtherExceptInSkipModeOrAtTextSpeedOne) {
  struct Case {
    int32_t subState, textSpeed;
    // cursor tells whether showing the message leaves an animation request pending. It is expected
    // only in the message wait sub-state, whatever the text speed; auto mode still shows letter by
    // letter but without it.
    bool letterByLetter, cursor;
  } cases[] = {
      {kSubStateMessageWait, 0, true, true},
      {kSubStateSkip, 0, false, false},
      {kSubStateAuto, 0, true, false},
      {kSubStateMessageWait, 1, false, true},
  };
  for (const Case& c : cases) {
    stage_.subState = c.subState;
    settings_->SetTextSpeed(c.textSpeed);
    // A request left pending by the previous case would otherwise be mistaken for this one's.
    g_sysAnime.Reset();
    g_fontControl.ClearTextGroup(0);
    g_sysMessage.ShowMessage(std::nullopt, std::nullopt, Sjis("あいう"));
    // Character 2 is the second letter of the text, after the leading space and the first letter.
    // Nonzero flags mean that it is still to appear.
    EXPECT_EQ(Glyph(2).flags != 0, c.letterByLetter) << "sub-state " << c.subState << " speed " << c.textSpeed;
    EXPECT_EQ(g_sysAnime.IsRequestPending(), c.cursor) << "sub-state " << c.subState;
  }
}

TEST_F(MessageWindowTest, WindowLayersTakeTheOpacitySettingAndHidingKeepsTheText) {
  g_sysMessage.SetWindowShown(true);
  struct Piece {
    int32_t id;
    float x;
    // The three pieces meet without a gap across 1280 px: 0 to 130, 130 to 1150 and 1150 to 1280.
    uint32_t width, srcX, srcY;
  } pieces[] = {{2310, 130, 1020, 2, 2}, {2311, 0, 130, 2, 205}, {2312, 1150, 130, 134, 205}};
  for (const Piece& p : pieces) {
    const LayerInfo* layer = g_layerControl.GetLayer(p.id);
    ASSERT_TRUE(layer->inUse) << p.id;
    EXPECT_EQ(layer->group, 104);
    EXPECT_FLOAT_EQ(layer->x, p.x) << p.id;
    EXPECT_FLOAT_EQ(layer->y, 509) << p.id;
    EXPECT_EQ(layer->width, p.width) << p.id;
    EXPECT_EQ(layer->height, 201u) << p.id;
    EXPECT_EQ(layer->srcX, p.srcX) << p.id;
    EXPECT_EQ(layer->srcY, p.srcY) << p.id;
    // 200 is the opacity that the fixture's SetUp puts into the settings.
    EXPECT_FLOAT_EQ(layer->alphaByte, 200) << p.id;
  }
  EXPECT_EQ(ControlIds(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11}));
  g_sysMessage.ShowMessage(std::nullopt, std::nullopt, Sjis("テキスト"));
  size_t glyphs = GroupLayers(0).size();

  g_sysMessage.SetWindowShown(false);
  EXPECT_FALSE(g_sysMessage.IsWindowShown());
  EXPECT_FALSE(g_layerControl.GetLayer(2312)->visible);
  // The setting changes while the window is hidden, so the new value can reach the layers only if
  // showing the window reads it afresh.
  settings_->SetWindowOpacity(90);
  g_sysMessage.SetWindowShown(true);
  EXPECT_TRUE(g_sysMessage.IsWindowShown());
  EXPECT_FLOAT_EQ(g_layerControl.GetLayer(2311)->alphaByte, 90) << "the opacity is read again";
  EXPECT_EQ(GroupLayers(0).size(), glyphs) << "the text stays";
}

TEST_F(MessageWindowTest, SaveAndLoadButtonsAreMissingDuringAReplay) {
  live_->SetEndingReplay(1);
  g_sysMessage.RebuildButtons();
  // Compared with the full set of controls, ids 0 and 1 are gone; the others keep their ids and
  // order.
  EXPECT_EQ(ControlIds(), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 10, 11}));
  // regionClears_ counts calls of the clearInputRegions hook: the first rebuild makes one, and the
  // rebuild in paged backlog mode below must add none.
  EXPECT_EQ(regionClears_, 1);
  // The paged backlog keeps the screen as it is.
  stage_.mode = kPlayModePagedBacklog;
  g_sysMessage.RebuildButtons();
  EXPECT_EQ(regionClears_, 1);
}

TEST_F(MessageWindowTest, RedrawShowsTheMessageAtOnceUnlessChoicesAreUp) {
  g_sysMessage.ShowMessage(std::nullopt, Sjis("アリス"), Sjis("はい"));
  const float x = Glyph(4).x;
  // The message has to start out letter by letter, or the zero flags after the redraw would prove
  // nothing.
  ASSERT_NE(Glyph(4).flags, 0u);
  g_sysMessage.RedrawMessage();
  EXPECT_EQ(Glyph(4).flags, 0u) << "all at once";
  EXPECT_TRUE(Glyph(4).visible);
  EXPECT_FLOAT_EQ(Glyph(4).x, x) << "a name keeps the text at x 172";

  // ShowChoices is not called here: button 13 can come back only through the redrawChoices hook,
  // which RedrawMessage has to reach while the choice list counts as shown.
  g_sysSelect.SetCounts(1, 1);
  g_sysSelect.AddChoice(0, 0, Sjis("選ぶ"));
  g_fontControl.ClearTextGroup(0);
  g_sysMessage.RedrawMessage();
  EXPECT_TRUE(GroupLayers(0).empty()) << "no message text under a choice list";
  EXPECT_EQ(ControlIds(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 13})) << "the choice comes back";
}

TEST_F(MessageWindowTest, FontListSkipsVerticalAndSymbolFaces) {
  // Names starting with @, $ or & and the face called Symbol are dropped. The remaining names keep
  // their order, and one in CP932 bytes passes unchanged.
  g_sysMessage.Initialise({"IPAGothic", "@IPAGothic", "$x", "&y", "Symbol", Sjis("ＭＳ ゴシック")});
  EXPECT_EQ(g_sysMessage.FontList(), (std::vector<std::string>{"IPAGothic", Sjis("ＭＳ ゴシック")}));
}

}  // namespace
