#include <gtest/gtest.h>

#include <vector>

#include "graphics/layer_fixture.h"
#include "shell/MOSysSave.h"
#include "app/ScriptStartup.h"

namespace {

class ShakeRecord : public testsupport::LayerFixture {
 protected:
  void TearDown() override {
    g_layerControl.SetShakeEndedHook(nullptr);
    LayerFixture::TearDown();
  }
  static std::vector<uint8_t> Record() {
    const uint8_t* record = g_sysSave.Live().ShakeRecord();
    return std::vector<uint8_t>(record, record + LiveRecord::kShakeRecordSize);
  }
};

// The record of the last shake stays while the shake runs and is zeroed in the frame it
// runs out, so a game saved afterwards does not shake again when loaded; an endless shake
// never runs out.
TEST_F(ShakeRecord, AShakeThatRunsOutZeroesTheSaveDatasShakeRecord) {
  struct Case {
    int32_t endless;
    bool zeroed;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.endless ? "endless" : "three frames");
    ClearShakeRecordWhenShakesEnd();
    const std::vector<uint8_t> kept(LiveRecord::kShakeRecordSize, 0x47);
    std::copy(kept.begin(), kept.end(), g_sysSave.Live().ShakeRecord());
    LayerInfo layer = Plain(501, 3, 0, 0, 100, 100);
    layer.flags = LF_SHAKE | LF_SHAKE_X;
    layer.shakeAmplitudeX = 8;
    layer.shakeInterval = 1;
    layer.shakeLength = 3;
    layer.shakeEndless = c.endless;
    g_layerControl.SetLayer(layer);
    for (int frame = 0; frame < 8 && (g_layerControl.GetLayer(501)->flags & LF_SHAKE); ++frame) {
      EXPECT_EQ(Record(), kept) << "frame " << frame;
      Frame();
    }
    EXPECT_EQ((g_layerControl.GetLayer(501)->flags & LF_SHAKE) == 0, c.zeroed);
    EXPECT_EQ(Record(), c.zeroed ? std::vector<uint8_t>(LiveRecord::kShakeRecordSize, 0) : kept);
  }
}

}  // namespace
