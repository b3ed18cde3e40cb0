// Sliders and the scroll bar: values, clamping of drags, scrolling by one position, and what
// freeing them leaves.
#include <gtest/gtest.h>

#include "graphics/ui_controls_fixture.h"
#include "shell/MOInputControl.h"
#include "shell/UserInterfaceInput.h"

namespace {

using testsupport::UIControls;

// Builds sliders and scroll bars in the control table and checks the arithmetic that ties value,
// cursor and picture position together. A value goes in through SetValue, a scroll call or a
// cursor placed in input_, which PressButton or a dragging UpdateButtons turns into a knob
// position; the result is read back from GetValue and from the global layer control. Knob, thumb
// and caps take table entries and layers of their own, linked from the bar's entry, so the freeing
// tests note those links first. The last test needs no bars and swaps the fake input for the
// game's input control.
class UISliders : public UIControls {
 protected:
  void SetUp() override {
    UIControls::SetUp();
    Sheet("bars", 256, 800);
  }
  // A bar of 100 x 10 at (200, 300) with a knob of 11 x 15.
  int32_t Slider(int32_t id) {
    SliderParams s;
    s.id = id;
    s.x = 200, s.y = 300, s.width = 100, s.height = 10;
    s.srcX = 0, s.srcY = 0;
    // 100 units on 100 pixels make one unit a pixel, so the expected value is simply the cursor's
    // x less 200.
    s.units = 100;
    s.picture = "bars";
    s.knobWidth = 11, s.knobHeight = 15, s.knobSrcX = 120, s.knobSrcY = 0;
    return ui_->AddSlider(s);
  }
  // A track of `track` pixels starting 8 below y 100, on a bar of 40 x 200.
  int32_t ScrollBar(int32_t id, int32_t range, int32_t track = 100) {
    ScrollBarParams s;
    s.id = id;
    s.x = 600, s.y = 100, s.width = 40, s.height = 200;
    s.srcX = 0, s.srcY = 0;
    s.range = range;
    s.picture = "bars";
    s.trackLength = track;
    s.trackOffset = 8;
    s.capOffset = 2;
    return ui_->AddScrollBar(s);
  }
  // knobLayer links a slider to its knob and a scroll bar to its thumb, which is why ThumbY reads
  // the same field.
  float KnobX(int32_t bar) { return g_layerControl.GetLayer(ui_->Entry(bar).knobLayer)->x; }
  float ThumbY(int32_t bar) { return g_layerControl.GetLayer(ui_->Entry(bar).knobLayer)->y; }
};

TEST_F(UISliders, SliderValueIsTheKnobCentreAndDragsClampToTheBar) {
  int32_t bar = Slider(4);
  ASSERT_GE(bar, 0);
  const auto& region = input_.regions[4];
  EXPECT_EQ((std::vector<int32_t>{region.x, region.y, region.width, region.height}),
            (std::vector<int32_t>{195, 300, 110, 10}))
      << "the region reaches half a knob past either end";
  ui_->SetValue(4, 37);
  // The knob is centred on the value: 200 + 37 - 11 / 2 = 232, with the half width rounded down to
  // 5.
  EXPECT_FLOAT_EQ(KnobX(bar), 232);
  EXPECT_EQ(ui_->GetValue(4), 37);

  struct Case {
    int32_t cursorX, value;
    float knobX;
  };
  // The cursor is clamped to 200..300 before the knob is centred: 150 counts as 200, giving value
  // 0 and knob x 195; 999 counts as 300, giving 100 and 295.
  const Case cases[] = {{250, 50, 245}, {150, 0, 195}, {200, 0, 195}, {300, 100, 295}, {999, 100, 295}, {201, 1, 196}};
  for (const Case& c : cases) {
    SCOPED_TRACE("cursor x " + std::to_string(c.cursorX));
    input_.cursorX = c.cursorX;
    input_.cursorY = 305;
    // The press goes by id and does no hit test, so it succeeds even with the cursor far outside
    // the region.
    EXPECT_TRUE(ui_->PressButton(4));
    EXPECT_FLOAT_EQ(KnobX(bar), c.knobX);
    EXPECT_EQ(ui_->GetValue(4), c.value);
  }

  // Dragging over the hovered slider moves it through UpdateButtons; the knob shows its
  // highlighted cell with the bar's.
  input_.cursorX = 260;
  input_.dragging = true;
  ui_->UpdateButtons(4);
  EXPECT_EQ(ui_->GetValue(4), 60);
  // The highlighted cells lie one height and a 2-pixel gutter lower: 10 + 2 = 12 for the bar, 15 +
  // 2 = 17 for the knob.
  EXPECT_EQ(Cut(ui_->Entry(bar).layerId), (std::vector<uint32_t>{0, 12}));
  EXPECT_EQ(Cut(ui_->Entry(bar).knobLayer), (std::vector<uint32_t>{120, 17}));
  input_.cursorX = 210;
  ui_->UpdateButtons(-1);
  EXPECT_EQ(ui_->GetValue(4), 60) << "only the hovered slider follows a drag";
  EXPECT_EQ(Cut(ui_->Entry(bar).knobLayer), (std::vector<uint32_t>{120, 0}));
}

TEST_F(UISliders, FreeButtonOnASliderFreesItsKnobToo) {
  int32_t bar = Slider(4);
  int32_t knobLayer = ui_->Entry(bar).knobLayer;
  ui_->FreeButton(4);
  EXPECT_FALSE(g_layerControl.GetLayer(bar + 2315)->inUse);
  EXPECT_FALSE(g_layerControl.GetLayer(knobLayer)->inUse);
  EXPECT_FALSE(input_.regions[4].enabled);
  EXPECT_EQ(ui_->GetValue(4), 0);
  ui_->SetValue(4, 10);
  EXPECT_FALSE(ui_->PressButton(4));
  // Both entries are free again.
  EXPECT_EQ(Slider(5), bar);
  // FreeButton leaves the count alone, so 2 shows that the new slider took over both old entries;
  // a knob left behind would have made it 3.
  EXPECT_EQ(ui_->Count(), 2);
}

TEST_F(UISliders, ScrollBarPositionsFromBottomToTop) {
  int32_t bar = ScrollBar(9, 5);  // 5 positions of 20 pixels, track top 108
  ASSERT_GE(bar, 0);
  const ButtonEntry& thumb = ui_->Entry(ui_->Entry(bar).knobEntry);
  EXPECT_EQ((std::vector<int32_t>{thumb.width, thumb.height}), (std::vector<int32_t>{40, 18}));
  const LayerInfo* thumbLayer = g_layerControl.GetLayer(thumb.layerId);
  EXPECT_EQ((std::vector<uint32_t>{thumbLayer->srcX, thumbLayer->srcY, thumbLayer->srcHeight}),
            (std::vector<uint32_t>{42, 90, 20}));

  struct Step {
    const char* what;
    int action;  // 0 SetValue(4), 1 ScrollUp, 2 ScrollDown
    // What GetValue must give after the action, not an argument to it.
    int32_t value;
    float thumbY;
  };
  // The rows run in order, each from the position the one before left. Thumb y is 108 + 20 * (4 -
  // value) + 1, so value 3 gives 129 and value 0 gives 189.
  const Step steps[] = {
      {"top", 0, 4, 109},         {"up at the top", 1, 4, 109}, {"down", 2, 3, 129},
      {"down", 2, 2, 149},        {"up", 1, 3, 129},            {"down", 2, 2, 149},
      {"down", 2, 1, 169},        {"down", 2, 0, 189},          {"down at the bottom", 2, 0, 189},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.action == 0) ui_->SetValue(9, 4);
    if (s.action == 1) ui_->ScrollUp(9);
    if (s.action == 2) ui_->ScrollDown(9);
    EXPECT_EQ(ui_->GetValue(9), s.value);
    EXPECT_FLOAT_EQ(ThumbY(bar), s.thumbY);
    // Both caps must travel with the thumb, at fixed distances of 2 and 18 pixels below its y.
    EXPECT_FLOAT_EQ(g_layerControl.GetLayer(ui_->Entry(bar).capTopLayer)->y, s.thumbY + 2);
    EXPECT_FLOAT_EQ(g_layerControl.GetLayer(ui_->Entry(bar).capBottomLayer)->y, s.thumbY + 18);
  }

  // Drags clamp to the track.
  struct Drag {
    int32_t cursorY, value;
  };
  // Whole 20-pixel steps below the track top count down from 4: for 150, (150 - 108) / 20 = 2, so
  // the value is 4 - 2 = 2. Beyond either end the nearest position holds.
  for (const Drag& d : {Drag{0, 4}, Drag{108, 4}, Drag{128, 3}, Drag{150, 2}, Drag{207, 0}, Drag{700, 0}}) {
    input_.cursorY = d.cursorY;
    EXPECT_TRUE(ui_->PressButton(9));
    EXPECT_EQ(ui_->GetValue(9), d.value) << "cursor y " << d.cursorY;
  }

  // The thumb's looks: second column, third under the cursor.
  ui_->UpdateButtons(9);
  EXPECT_EQ(thumbLayer->srcX, 84u);
  EXPECT_EQ(ui_->GetButtonState(9), 1);
  ui_->UpdateButtons(-1);
  EXPECT_EQ(thumbLayer->srcX, 42u);
}

TEST_F(UISliders, ScrollBarWithOnePositionAlwaysGivesZero) {
  int32_t bar = ScrollBar(9, 1);
  // Places the thumb before its y is noted, so that the last check compares against a settled
  // position.
  ui_->SetValue(9, 0);
  float top = ThumbY(bar);
  for (int i = 0; i < 3; ++i) {
    ui_->ScrollUp(9);
    EXPECT_EQ(ui_->GetValue(9), 0);
    ui_->ScrollDown(9);
    EXPECT_EQ(ui_->GetValue(9), 0);
  }
  for (int32_t y : {0, 108, 150, 207, 999}) {
    input_.cursorY = y;
    ui_->PressButton(9);
    EXPECT_EQ(ui_->GetValue(9), 0) << "cursor y " << y;
  }
  EXPECT_FLOAT_EQ(ThumbY(bar), top);
}

TEST_F(UISliders, FreeAllButtonsTakesTheScrollBarsPartsAlong) {
  int32_t bar = ScrollBar(9, 51);  // more positions than half the track: a 2-pixel thumb cut
  const ButtonEntry& entry = ui_->Entry(bar);
  const LayerInfo* thumbLayer = g_layerControl.GetLayer(entry.knobLayer);
  EXPECT_EQ((std::vector<uint32_t>{thumbLayer->srcY, thumbLayer->srcHeight, thumbLayer->height}),
            (std::vector<uint32_t>{99, 2, 1}));
  // The ids are copied out before freeing, because the table has no entries left to ask
  // afterwards.
  std::vector<int32_t> layers = {entry.layerId, entry.knobLayer, entry.capTopLayer, entry.capBottomLayer};
  EXPECT_EQ(ui_->Count(), 4);
  ui_->FreeAllButtons();
  for (int32_t id : layers) EXPECT_FALSE(g_layerControl.GetLayer(id)->inUse) << id;
  EXPECT_EQ(ui_->Count(), 0);
}

// The game's input control behind the table: a click lands on the control whose region the
// table set, and leaves it when the control is freed.
TEST_F(UIControls, HitTestsFindTheControlsRegions) {
  MOInputControl input;
  UserInterfaceInput port(input, nullptr);
  // The port has to be in place before AddButton, which sets the region on whatever input the
  // table has at that moment.
  ui_->SetInput(&port);
  Sheet("btn", 140, 20);
  ui_->AddButton(Button(3, "btn"));  // 40 x 20 at (250, 40)
  struct Case {
    int32_t x, y, hit;
  };
  // The right and bottom edges are outside: x 250 to 289 and y 40 to 59 hit, while 290 and 60
  // miss.
  for (const Case& c : {Case{250, 40, 3}, Case{289, 59, 3}, Case{290, 50, -1}, Case{260, 60, -1}, Case{249, 45, -1}})
    EXPECT_EQ(input.HitTestAt(c.x, c.y), c.hit) << c.x << "," << c.y;
  ui_->FreeButton(3);
  EXPECT_EQ(input.HitTestAt(260, 50), -1);
  int32_t x = 0, y = 0;
  EXPECT_FALSE(port.CursorPosition(&x, &y)) << "no window, no cursor";
  // port ends with this body but the table lives until TearDown, so the fixture's input goes back
  // in to avoid a dangling pointer.
  ui_->SetInput(&input_);
}

}  // namespace
