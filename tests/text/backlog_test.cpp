// The backlog: the newest 100 messages, the scroll range from the measured lines, the voice
// buttons of the scrolling page, the paged view.
#include <gtest/gtest.h>

#include "support/cp932.h"
#include "text/text_fixture.h"

namespace {

using testsupport::Sjis;
using texttest::MessageWindowTest;

class Backlog : public MessageWindowTest {};

TEST_F(Backlog, KeepsTheNewest100Messages) {
  for (int i = 1; i <= 150; ++i) g_sysMessage.AddBacklogEntry(std::nullopt, std::nullopt, std::to_string(i));
  EXPECT_EQ(g_sysMessage.CountEntries(), 100);
  EXPECT_EQ(*g_sysMessage.Entry(0).text, "150");
  EXPECT_EQ(*g_sysMessage.Entry(99).text, "51");
  g_sysMessage.ClearBacklog();
  EXPECT_FALSE(g_sysMessage.HasBacklog());
}

TEST_F(Backlog, ScrollRangeFollowsTheMeasuredLines) {
  struct Case {
    int entries;
    int32_t range;
  } cases[] = {{10, 1}, {13, 1}, {20, 8}, {100, 88}};
  for (const Case& c : cases) {
    g_sysMessage.ClearBacklog();
    g_userInterface.FreeAllButtons();
    for (int i = 0; i < c.entries; ++i) g_sysMessage.AddBacklogEntry(std::nullopt, std::nullopt, Sjis("一行"));
    g_sysMessage.OpenBacklogView();
    EXPECT_EQ(g_sysMessage.LineCount(0), 1);
    EXPECT_EQ(g_sysMessage.ScrollRange(), c.range) << c.entries << " one-line entries";
    EXPECT_TRUE(GroupLayers(70).empty()) << "measuring makes no layers";
  }
}

TEST_F(Backlog, VoiceButtonsOnlyInsideTheViewAndNotForAChoiceLine) {
  for (int i = 0; i < 20; ++i) g_sysMessage.AddBacklogEntry("v" + std::to_string(19 - i), std::nullopt, Sjis("声"));
  // The newest entry is a choice line: no voice.
  g_sysMessage.AddBacklogEntry(std::nullopt, std::nullopt, Sjis("選択：はい"));
  g_sysMessage.OpenBacklogView();
  g_sysMessage.DrawBacklogView();
  std::vector<int32_t> voiceButtons;
  for (int32_t i = 0; i < g_userInterface.Count(); ++i) {
    const ButtonEntry& entry = g_userInterface.Entry(i);
    if (entry.inUse && !entry.isPart && entry.id < 100) {
      voiceButtons.push_back(entry.id);
      EXPECT_GT(entry.y, 51);
      EXPECT_LT(entry.y, 647);
      EXPECT_EQ(entry.tagText, "v" + std::to_string(entry.id - 1));
    }
  }
  // Entries 1 to 12 have buttons at 577 down to 71; entry 13 would sit at 25.
  std::vector<int32_t> expected;
  for (int32_t i = 1; i <= 12; ++i) expected.push_back(i);
  EXPECT_EQ(voiceButtons, expected);
  EXPECT_EQ(g_sysMessage.ShownEntryCount(), 13);

  // Scrolled back by three lines: entry 2 is the first counted but lies below the view, so
  // entry 3 is the newest drawn.
  g_userInterface.SetValue(MOSysMessage::kScrollBarButton, 3);
  g_sysMessage.DrawBacklogView();
  EXPECT_EQ(g_sysMessage.FirstShownEntry(), 2);
  EXPECT_TRUE(GroupLayers(70).empty());
  EXPECT_FALSE(GroupLayers(71).empty());
}

TEST_F(Backlog, PagedViewShowsOneEntryAndReplaysItsVoice) {
  g_sysMessage.AddBacklogEntry("voice01", Sjis("　アリス"), Sjis("こんにちは"));
  g_sysMessage.AddBacklogEntry(std::nullopt, std::nullopt, Sjis("こんにちは"));
  ASSERT_TRUE(g_sysMessage.ShowBacklogEntry(0, 172, 558));
  const float noNameX = g_layerControl.GetLayer(MOSysMessage::kGlyphBaseLayer + 3)->x;
  EXPECT_TRUE(voices_.empty());
  ASSERT_TRUE(g_sysMessage.ShowBacklogEntry(1, 172, 558));
  EXPECT_EQ(voices_, std::vector<std::string>{"voice01"});
  const float namedTextX = g_layerControl.GetLayer(MOSysMessage::kGlyphBaseLayer + 2 * 4 + 1)->x;
  EXPECT_FLOAT_EQ(noNameX - namedTextX, 28) << "without a name the text starts 28 px further in";
  EXPECT_FALSE(g_sysMessage.ShowBacklogEntry(2, 172, 558)) << "an empty entry";
}

}  // namespace
