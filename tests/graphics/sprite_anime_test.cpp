// Sprite-sheet animations over a fake device, a fake clock and a picture in a game folder.
#include <gtest/gtest.h>

#include "app/AnimeDefinitions.h"
#include "graphics/layer_fixture.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

// Plays sprite-sheet animations through g_sysAnime and reads the outcome from the layer each one
// drives. SetUp saves the sheet under cg in the temporary game folder and registers "Blink"; a
// test then starts a definition by name in a slot, steps time with Frame(), and looks at the
// layer's source corner, its use flag and the sheet's reference count. The slot decides the layer:
// slot 5 drives layer 2205, slot 90 drives 3090. The animation, layer and texture controls are
// shared globals, so the picture folder set here is taken out again in TearDown.
class SpriteAnime : public testsupport::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    std::vector<uint8_t> pixels(100 * 40 * 4, 255);
    folder_.Write("cg/sheet.png", "");
    // The row pitch is 400 bytes, 100 pixels of 4 bytes. A failed save ends SetUp here, before the
    // folder is set or "Blink" is registered.
    ASSERT_TRUE(platform::SavePicturePng(folder_.File("cg/sheet.png"), 100, 40, pixels.data(), 400));
    g_textureControl.SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
    g_sysAnime.AddAnimeDef(Def("Blink", 2));
  }
  void TearDown() override {
    LayerFixture::TearDown();
    g_textureControl.SetGameFolder("");
  }
  // Cells of 30 x 18 from (1, 2) in the 100 x 40 sheet (3 columns), frames 0 to 3, 32 ms each.
  static AnimeDef Def(const std::string& name, int32_t repeat) {
    AnimeDef def;
    def.name = name;
    def.pictureName = "sheet";
    def.originX = 1, def.originY = 2, def.cellWidth = 30, def.cellHeight = 18;
    def.frameInterval = 32;
    def.repeatCount = repeat;
    def.frameCount = 4;
    // Only the first frameCount entries name cells; the rest stay -1.
    def.frames.fill(-1);
    for (int i = 0; i < 4; ++i) def.frames[static_cast<size_t>(i)] = i;
    return def;
  }
  // The source corner of the layer after each of n frames, when it changed.
  std::vector<std::pair<uint32_t, uint32_t>> Play(int32_t layerId, int frames) {
    std::vector<std::pair<uint32_t, uint32_t>> seen;
    for (int i = 0; i < frames; ++i) {
      Frame();
      LayerInfo* layer = g_layerControl.GetLayer(layerId);
      // A freed layer ends the run, so the list closes with the last corner shown while the layer
      // was in use.
      if (!layer->inUse) break;
      std::pair<uint32_t, uint32_t> corner{layer->srcX, layer->srcY};
      // Compares with the previous corner only: a cell held for several frames counts once, yet
      // the same cell in a later pass is recorded again.
      if (seen.empty() || seen.back() != corner) seen.push_back(corner);
    }
    return seen;
  }
  testsupport::TempDir folder_;
};

TEST_F(SpriteAnime, GridCellsPlayTheirPassesThenTheLayerIsFreed) {
  // The name matches "Blink" whatever its case. The last argument scales the drawn size, so the 30
  // pixel width becomes 60, while the source cells stay as defined.
  g_sysAnime.StartAnime("BLINK", 40, 50, 30, 18, 5, false, 2.0);
  const int32_t layerId = 2205;
  LayerInfo* layer = g_layerControl.GetLayer(layerId);
  ASSERT_TRUE(layer->inUse);
  EXPECT_EQ(layer->group, 103);
  EXPECT_EQ(layer->width, 60u);
  EXPECT_EQ(g_textureControl.Slot(0).refCount, 1);
  using Corner = std::pair<uint32_t, uint32_t>;
  // Neighbouring cells are 32 pixels apart across and 20 down, 2 more than their size. Frame 3 is
  // past the three columns and drops to (1, 22).
  std::vector<Corner> pass = {{33, 2}, {65, 2}, {1, 22}, {1, 2}};
  std::vector<Corner> expected = {{1, 2}};
  expected.insert(expected.end(), pass.begin(), pass.end());
  // The second pass ends on frame 3: the layer is freed instead of going back to frame 0.
  expected.insert(expected.end(), pass.begin(), pass.end() - 1);
  // The starting corner is read before any Frame(), because the first one already moves on to
  // frame 1.
  std::vector<Corner> seen = {{layer->srcX, layer->srcY}};
  for (const Corner& c : Play(layerId, 100)) seen.push_back(c);
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(layer->inUse);
  EXPECT_FALSE(g_sysAnime.Slot(5)->active);
  EXPECT_EQ(g_textureControl.Slot(0).texture, nullptr) << "the sheet is released";
}

TEST_F(SpriteAnime, FramesUseTheSheetSizePlusOneForTheFarEdge) {
  g_sysAnime.StartAnime("Blink", 0, 0, 30, 18, 1, false, 1.0);
  Frame();
  const platform::TLVertex* v = g_layerControl.GetLayer(2201)->vertices;
  EXPECT_FLOAT_EQ(v[0].u, 33.0f / 100);
  // The left edge is 33 / 100, but the cell width is divided by 101, so the right edge is about
  // 0.627 rather than 0.63.
  EXPECT_FLOAT_EQ(v[1].u, 30.0f / 101 + 33.0f / 100);
  EXPECT_FLOAT_EQ(v[2].v, 18.0f / 41 + 2.0f / 40);
}

TEST_F(SpriteAnime, RepeatCountsAndSlots) {
  g_sysAnime.AddAnimeDef(Def("Loop", -1));
  g_sysAnime.AddAnimeDef(Def("Once", 1));
  g_sysAnime.StartAnime("Loop", 0, 0, 30, 18, 90, false, 1.0);
  // With the flag set, slot 7 uses layer 510 instead of one in the 2200 range.
  g_sysAnime.StartAnime("Once", 0, 0, 30, 18, 7, true, 1.0);
  EXPECT_TRUE(g_layerControl.GetLayer(3090)->inUse);
  EXPECT_TRUE(g_layerControl.GetLayer(510)->inUse) << "the back form lies behind the pictures";
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_TRUE(g_sysAnime.Slot(90)->active) << "endless";
  EXPECT_TRUE(g_layerControl.GetLayer(3090)->inUse);
  EXPECT_TRUE(g_sysAnime.Slot(7)->active) << "one pass keeps its layer";
  EXPECT_TRUE(g_layerControl.GetLayer(510)->inUse);
  // Frames 0 and 3 both lie in the first column, so srcX is 1 for either.
  EXPECT_EQ(g_layerControl.GetLayer(510)->srcX, 1u);

  // An unknown name leaves the slot as it was; a known one replaces what runs there.
  g_sysAnime.StartAnime("Nothing", 0, 0, 1, 1, 90, false, 1.0);
  EXPECT_TRUE(g_sysAnime.Slot(90)->active);
  g_sysAnime.StartAnime("Blink", 0, 0, 30, 18, 90, false, 1.0);
  EXPECT_EQ(g_sysAnime.Slot(90)->repeatCount, 2);
  // Slots 90 and 7 each hold the sheet once. "Loop" gave its use back when "Blink" replaced it, or
  // the count would be 3.
  EXPECT_EQ(g_textureControl.Slot(0).refCount, 2) << "one user per running slot";
  g_sysAnime.StopAnime(90);
  g_sysAnime.StopAnime(7);
  EXPECT_EQ(g_textureControl.Slot(0).texture, nullptr);
  EXPECT_FALSE(g_layerControl.GetLayer(3090)->inUse);
}

TEST_F(SpriteAnime, RequestWaitsWhileTheMessageTextIsBusy) {
  LayerInfo text = Plain(4000, 0, 0, 0, 10, 10);
  // A text layer still fading in is what holds the request back; its fade lasts 48 ms.
  text.flags = LF_ALPHA | LF_FADE_IN;
  text.alpha = 0;
  text.alphaTarget = 1;
  text.endTime = 48;
  g_layerControl.SetLayer(text);
  g_sysAnime.RequestAnime("Blink", 1142, 647, 40, 40, 91, false);
  Frame();
  EXPECT_FALSE(g_sysAnime.Slot(91)->active);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(g_sysAnime.Slot(91)->active);
  EXPECT_EQ(g_layerControl.GetLayer(3091)->x, 1142);
}

TEST_F(SpriteAnime, DefinitionsFromTheDefinitionsFileStartByName) {
  script::AnimeDefinition stored;
  stored.name = "CursorAnime";
  stored.picture = "sheet";
  // The first four values are the origin and the cell size, the fifth is the loop delay and the
  // last the frame interval. The repeat count comes from extra.
  stored.values = {1, 2, 30, 18, 500, 0, 32};
  stored.extra = -1;
  stored.count = 2;
  stored.list.fill(0);
  stored.list[0] = 3, stored.list[1] = 1, stored.list[2] = -1;
  stored.kind = 0;
  RegisterAnimeDefinitions(g_sysAnime, {stored});
  g_sysAnime.StartAnime("cursoranime", 1142, 647, 40, 40, 91, false, 1.0);
  AnimeInstance* anime = g_sysAnime.Slot(91);
  ASSERT_TRUE(anime->active);
  EXPECT_EQ(anime->cellWidth, 30);
  EXPECT_EQ(anime->loopDelay, 500);
  EXPECT_EQ(anime->repeatCount, -1);
  EXPECT_EQ(anime->frameInterval, 32);
  EXPECT_EQ(g_layerControl.GetLayer(3091)->srcY, 22u) << "frame 3 is the first cell of the second row";
}

TEST_F(SpriteAnime, LinkedAnimationFadesAlongWithItsLayer) {
  g_sysAnime.StartAnime("Blink", 0, 0, 30, 18, 2, false, 1.0);
  LayerInfo text = Plain(4100, 0, 0, 0, 10, 10);
  // The text layer points at the animation instance, which is how fading layer 4100 reaches layer
  // 2202.
  text.linkedAnimation = g_sysAnime.Slot(2);
  g_layerControl.SetLayer(text);
  Frame();  // the animation layer's own start delay passes
  g_layerControl.FadeOutLayer(4100, 32, false);
  EXPECT_TRUE(g_layerControl.GetLayer(2202)->flags & LF_FADE_OUT);
  Frame();
  Frame();
  EXPECT_FALSE(g_layerControl.GetLayer(4100)->inUse);
  EXPECT_FALSE(g_layerControl.GetLayer(2202)->inUse);
}

TEST_F(SpriteAnime, SheetNarrowerThanACellIsOneColumn) {
  AnimeDef wide = Def("Wide", -1);
  // A 500 pixel cell does not fit even once across the 100 pixel sheet, so the frames run straight
  // down, 20 pixels apart: frame 2 is at 2 + 2 x 20 = 42.
  wide.cellWidth = 500;
  g_sysAnime.AddAnimeDef(wide);
  g_sysAnime.StartAnime("Wide", 0, 0, 10, 10, 3, false, 1.0);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(g_layerControl.GetLayer(2203)->srcX, 1u);
  EXPECT_EQ(g_layerControl.GetLayer(2203)->srcY, 42u) << "frame 2 in the one column";
}

}  // namespace
