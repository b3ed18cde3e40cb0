// Lip-sync tables: what is read, what is refused, and the mouth values sent per frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/LipSync.h"
#include "shell/SoundLevels.h"

namespace {

// Returns the values even when the table is refused, so the cases can check that a refusal leaves
// none behind, not even the numbers read before the bad one.
std::vector<float> Parse(const std::string& text, bool* ok) {
  std::vector<float> values;
  *ok = ParseLipSyncTable(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &values);
  return values;
}

TEST(LipSyncTable, ReadsNumbersSeparatedByCommasBlanksAndLineEnds) {
  struct Case {
    std::string text;
    bool ok;
    std::vector<float> values;
  };
  // Repeated separators count as one, so "4,,2" yields two values, but a table with no number at
  // all is refused. The last case gives its length explicitly because a plain literal would end at
  // the zero byte.
  const Case cases[] = {
      {"0,2,4,0", true, {0, 2, 4, 0}},
      {"1\r\n3\r\n", true, {1, 3}},
      {" 0.5 ,\t4,,2\n", true, {0.5f, 4, 2}},
      {"", false, {}},
      {",,\r\n", false, {}},
      {"0,2,x,4", false, {}},
      {"0,2,4a", false, {}},
      {"1,nan,2", false, {}},
      {"1,inf", false, {}},
      {"1e300", false, {}},
      {std::string("1,\0,2", 5), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool ok = false;
    EXPECT_EQ(Parse(c.text, &ok), c.values);
    EXPECT_EQ(ok, c.ok);
  }
  std::string tooMany;
  // The <= makes one value more than the limit. ok starts as true below, so the refusal has to
  // clear it.
  for (size_t i = 0; i <= kMaxLipSyncValues; ++i) tooMany += "1,";
  bool ok = true;
  EXPECT_TRUE(Parse(tooMany, &ok).empty());
  EXPECT_FALSE(ok);
}

class Recorder final : public LipSyncTarget {
 public:
  bool HasPlayer(int32_t layer) override { return layer != 659; }
  void SetFaceTalk(int32_t layer, float value) override { sent[layer].push_back(value); }
  std::map<int32_t, std::vector<float>> sent;
};

TEST(LipSyncChannels, ValuesFollowTheFramesAndTheEndClosesTheMouth) {
  EXPECT_EQ(FaceTalkOf(4), 5);
  EXPECT_EQ(FaceTalkOf(2), 1);
  EXPECT_EQ(FaceTalkOf(3), 3);
  const int32_t layers[] = {639, 655, 647, 651, 643, 659, 639, 639, 639, 639};
  for (int32_t c = 0; c < 10; ++c) EXPECT_EQ(LipSyncChannels::LayerOfChannel(c), layers[c]) << c;
  Recorder target;
  LipSyncChannels channels;
  channels.SetTarget(&target);
  channels.SetTable({4, 2, 4});
  channels.Open(0, 639);
  channels.Open(5, 659);
  channels.Update(0.5f);  // still frame 0
  channels.Update(1.0f);  // frame 1
  channels.Update(1.0f);  // frame 2
  channels.Update(1.0f);  // past the end
  EXPECT_EQ(target.sent[639], (std::vector<float>{5, 1, 5, 0}));
  EXPECT_EQ(target.sent[659], (std::vector<float>{5, 1, 5})) << "no player left to close";
  EXPECT_EQ(channels.LayerOf(0), -1);
  EXPECT_EQ(channels.LayerOf(5), -1);
}

TEST(SoundLevels, HandlesCharactersAndTheVolumeArithmetic) {
  EXPECT_EQ(soundlevels::CharacterIndex("abcdefgh"), 7);
  EXPECT_EQ(soundlevels::CharacterIndex("abcdefga"), 0);
  EXPECT_EQ(soundlevels::CharacterIndex("abcdefgz"), 9);
  EXPECT_EQ(soundlevels::CharacterIndex("hey"), -1);
  EXPECT_EQ(soundlevels::EffectHandle(1), 0x200000u);
  EXPECT_EQ(soundlevels::EffectHandle(5), 0x240000u);
  EXPECT_FALSE(soundlevels::EffectHandle(6));
  EXPECT_FALSE(soundlevels::EffectHandle(0));
  EXPECT_EQ(soundlevels::AmbientHandle(21), 0x190000u);
  EXPECT_FALSE(soundlevels::AmbientHandle(22));
}

}  // namespace
