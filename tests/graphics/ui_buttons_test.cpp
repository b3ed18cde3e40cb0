// Push buttons, toggles and radio groups of the control table: the sheet cell rule, the
// hover and press looks, disabled controls, and what bad input leaves behind.
#include <gtest/gtest.h>

#include "graphics/ui_controls_fixture.h"

namespace {

using testsupport::UIControls;

// The looks lie one under the other when srcY + 2h + 2 is less than the sheet's height, side
// by side otherwise (at equality too); the 2-pixel gutters part the cells.
TEST_F(UIControls, SheetCellRuleStackedOrSideBySide) {
  struct Case {
    int sheetHeight, srcY;
    std::vector<uint32_t> normal, highlighted, pressed;
  };
  // A 40 x 20 button cut at (3, srcY).
  const Case cases[] = {
      {43, 0, {3, 0}, {3, 22}, {3, 44}},      // 42 < 43: stacked
      {42, 0, {3, 0}, {45, 0}, {87, 0}},      // equal: side by side
      {41, 0, {3, 0}, {45, 0}, {87, 0}},      // shorter: side by side
      {53, 10, {3, 10}, {3, 32}, {3, 54}},    // 52 < 53
      {52, 10, {3, 10}, {45, 10}, {87, 10}},  // equal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("sheet height " + std::to_string(c.sheetHeight) + ", srcY " + std::to_string(c.srcY));
    std::string name = "sheet" + std::to_string(c.sheetHeight);
    Sheet(name, 140, c.sheetHeight);
    ButtonParams toggle = Button(1, name, kToggleOff);
    toggle.srcX = 3;
    toggle.srcY = c.srcY;
    int32_t index = ui_->AddButton(toggle);
    ASSERT_GE(index, 0);
    int32_t layer = ui_->Entry(index).layerId;
    EXPECT_EQ(layer, index + 2315);
    EXPECT_EQ(Cut(layer), c.normal);
    ui_->UpdateButtons(1);
    EXPECT_EQ(Cut(layer), c.highlighted);
    EXPECT_TRUE(ui_->PressButton(1));
    ui_->UpdateButtons(-1);
    EXPECT_EQ(Cut(layer), c.pressed) << "a toggle that is on shows the pressed cell";
    ui_->FreeAllButtons();
  }
}

// What the button leaves on screen and in the input: layer of group 107 at its place, its
// size scaled, and the region of its id.
TEST_F(UIControls, AButtonShowsItsLayerAndSetsItsRegion) {
  Sheet("btn", 100, 100);
  ButtonParams b = Button(7, "btn");
  b.x = 300.5f;
  b.y = 200;
  b.scale = 1.5;
  b.tagText = "voice01";
  int32_t index = ui_->AddButton(b);
  const LayerInfo* layer = g_layerControl.GetLayer(index + 2315);
  ASSERT_TRUE(layer->inUse);
  EXPECT_EQ(layer->group, 107);
  EXPECT_EQ((std::vector<float>{layer->x, layer->y}), (std::vector<float>{300.5f, 200}));
  EXPECT_EQ((std::vector<uint32_t>{layer->width, layer->height, layer->srcWidth, layer->srcHeight}),
            (std::vector<uint32_t>{60, 30, 40, 20}));
  EXPECT_EQ(ui_->Entry(index).tagText, "voice01");
  ASSERT_EQ(input_.regions.count(7), 1u);
  const auto& region = input_.regions[7];
  EXPECT_EQ((std::vector<int32_t>{region.x, region.y, region.width, region.height}),
            (std::vector<int32_t>{300, 200, 60, 30}));

  // The message box's buttons sit above the message text.
  b.topmost = true;
  int32_t top = ui_->AddButton(b);
  EXPECT_EQ(ui_->Entry(top).layerId, top + 5215);
  EXPECT_TRUE(g_layerControl.GetLayer(top + 5215)->inUse);
}

TEST_F(UIControls, HoverLooksOfPushTogglesAndNeverHighlightedButtons) {
  Sheet("btn", 140, 20);  // side by side: highlighted at x 42, pressed at x 84
  struct Case {
    const char* what;
    int32_t toggle;
    bool pressFirst;
    int32_t hoveredState, hoveredCutX, leftState, leftCutX;
  };
  const Case cases[] = {
      {"push button", kPushButton, false, 1, 42, 0, 0},
      {"toggle off", kToggleOff, false, 1, 42, 0, 0},
      {"toggle on", kToggleOff, true, 1, 42, 2, 84},
      {"never highlighted", kNeverHighlighted, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t index = ui_->AddButton(Button(2, "btn", c.toggle));
    int32_t layer = ui_->Entry(index).layerId;
    if (c.pressFirst) ui_->PressButton(2);
    ui_->UpdateButtons(2);
    EXPECT_EQ(ui_->GetButtonState(2), c.hoveredState);
    EXPECT_EQ(Cut(layer)[0], uint32_t(c.hoveredCutX));
    ui_->UpdateButtons(-1);
    EXPECT_EQ(ui_->GetButtonState(2), c.leftState);
    EXPECT_EQ(Cut(layer)[0], uint32_t(c.leftCutX));
    ui_->FreeAllButtons();
  }
  // Hovering the -2 button: state and look stay, whatever they were.
  int32_t index = ui_->AddButton(Button(2, "btn", kNeverHighlighted));
  for (int i = 0; i < 3; ++i) ui_->UpdateButtons(2);
  EXPECT_EQ(ui_->GetButtonState(2), 0);
  EXPECT_EQ(Cut(ui_->Entry(index).layerId)[0], 0u);
}

TEST_F(UIControls, RadioGroupKeepsOneOnAndALoneToggleTurnsOff) {
  Sheet("btn", 140, 20);
  int32_t a = ui_->AddButton(Button(1, "btn", kToggleOff, 5));
  int32_t b = ui_->AddButton(Button(2, "btn", kToggleOff, 5));
  int32_t lone = ui_->AddButton(Button(3, "btn", kToggleOff));
  int32_t push = ui_->AddButton(Button(4, "btn"));

  EXPECT_TRUE(ui_->PressButton(1));
  EXPECT_EQ(ui_->Entry(a).toggle, kToggleOn);
  EXPECT_TRUE(ui_->PressButton(1));
  EXPECT_EQ(ui_->Entry(a).toggle, kToggleOn) << "a radio button that is on stays on";
  EXPECT_TRUE(ui_->PressButton(2));
  EXPECT_EQ((std::vector<int32_t>{ui_->Entry(a).toggle, ui_->Entry(b).toggle}),
            (std::vector<int32_t>{kToggleOff, kToggleOn}));
  ui_->UpdateButtons(-1);
  EXPECT_EQ(Cut(ui_->Entry(a).layerId)[0], 0u) << "the one turned off shows its normal cell";
  EXPECT_EQ(Cut(ui_->Entry(b).layerId)[0], 84u);

  ui_->PressButton(3);
  EXPECT_EQ(ui_->Entry(lone).toggle, kToggleOn);
  EXPECT_EQ(ui_->GetButtonState(3), 2);
  ui_->PressButton(3);
  EXPECT_EQ(ui_->Entry(lone).toggle, kToggleOff);
  EXPECT_EQ(ui_->GetButtonState(3), 1) << "turned off under the cursor: highlighted";

  EXPECT_TRUE(ui_->PressButton(4));
  EXPECT_EQ(ui_->Entry(push).toggle, kPushButton);
  EXPECT_EQ(ui_->GetButtonState(4), 0);
  EXPECT_FALSE(ui_->PressButton(99));
}

TEST_F(UIControls, DisabledButtonsKeepTheirLookAndRefusePresses) {
  Sheet("btn", 140, 20);
  int32_t hovered = ui_->AddButton(Button(1, "btn"));
  int32_t on = ui_->AddButton(Button(2, "btn", kToggleOff));
  ui_->PressButton(2);
  ui_->UpdateButtons(1);
  ui_->DisableAllButtons();

  ui_->UpdateButtons(2);
  EXPECT_EQ(Cut(ui_->Entry(hovered).layerId)[0], 42u) << "the last look stays";
  EXPECT_EQ(Cut(ui_->Entry(on).layerId)[0], 84u);
  EXPECT_FALSE(ui_->PressButton(1));
  EXPECT_FALSE(ui_->PressButton(2));
  EXPECT_EQ(ui_->Entry(on).toggle, kToggleOn) << "a refused press changes nothing";
  EXPECT_FALSE(ui_->IsButtonEnabled(1));
  EXPECT_EQ(ui_->GetButtonState(1), 1);
  EXPECT_EQ(ui_->GetButtonState(2), 2);

  // Controls made afterwards answer.
  ui_->AddButton(Button(3, "btn"));
  EXPECT_TRUE(ui_->IsButtonEnabled(3));
  EXPECT_TRUE(ui_->PressButton(3));
  EXPECT_EQ(ui_->GetButtonState(42), -1);
}

// A sheet that does not load: the player is told, and nothing shows or can be clicked.
TEST_F(UIControls, AMissingSheetLeavesNoLayerAndNoRegion) {
  int32_t index = ui_->AddButton(Button(1, "nosuch"));
  ASSERT_GE(index, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("nosuch"), std::string::npos) << messages_[0];
  EXPECT_EQ(input_.regions.count(1), 0u);
  EXPECT_EQ(ui_->Entry(index).layerId, -1);
  for (int32_t hovered : {1, -1}) {
    ui_->UpdateButtons(hovered);
    EXPECT_FALSE(g_layerControl.GetLayer(index + 2315)->inUse);
  }
  SliderParams slider;
  slider.id = 2;
  slider.picture = "nosuch";
  slider.width = 100;
  slider.knobWidth = 11;
  ui_->AddSlider(slider);
  ScrollBarParams bar;
  bar.id = 3;
  bar.picture = "nosuch";
  bar.range = 4;
  bar.trackLength = 100;
  ui_->AddScrollBar(bar);
  ui_->UpdateButtons(2);
  ui_->SetValue(2, 50);
  ui_->ScrollUp(3);
  EXPECT_EQ(ui_->GetValue(2), 0);
  EXPECT_EQ(ui_->GetValue(3), 0);
  EXPECT_TRUE(ui_->PressButton(3));
  ui_->FreeAllButtons();
  for (int32_t id = 2315; id < 2325; ++id) EXPECT_FALSE(g_layerControl.GetLayer(id)->inUse) << id;
}

// 800 entries at most; a slider or scroll bar that does not fit whole is refused whole.
TEST_F(UIControls, MoreThan800ControlsAreRefused) {
  Sheet("btn", 140, 20);
  for (int32_t i = 0; i < 799; ++i) ASSERT_EQ(ui_->AddButton(Button(i, "btn")), i);
  SliderParams slider;
  slider.id = 900;
  slider.picture = "btn";
  slider.width = 40;
  slider.knobWidth = 5;
  EXPECT_EQ(ui_->AddSlider(slider), -1);
  EXPECT_EQ(ui_->Count(), 799) << "no half slider";
  EXPECT_EQ(ui_->AddButton(Button(799, "btn")), 799);
  EXPECT_EQ(ui_->AddButton(Button(800, "btn")), -1);
  EXPECT_FALSE(ui_->IsButtonEnabled(800));
  EXPECT_EQ(g_layerControl.GetLayer(800 + 2315)->inUse, 0);

  // A freed button's entry is taken again; the count does not shrink.
  ui_->FreeButton(10);
  EXPECT_FALSE(input_.regions[10].enabled);
  EXPECT_EQ(ui_->Count(), 800);
  EXPECT_EQ(ui_->AddButton(Button(801, "btn")), 10);
}

TEST_F(UIControls, FreeingReleasesLayersAndTheSheet) {
  Sheet("btn", 140, 20);
  int32_t a = ui_->AddButton(Button(1, "btn"));
  ui_->AddButton(Button(2, "btn"));
  platform::Texture* sheet = ui_->Entry(a).texture;
  int32_t slot = -1;
  for (int32_t i = 0; i < MOTextureControl::kSlotCount; ++i)
    if (g_textureControl.Slot(i).texture.get() == sheet) slot = i;
  ASSERT_GE(slot, 0);
  EXPECT_EQ(g_textureControl.Slot(slot).refCount, 2);
  ui_->FreeButton(1);
  EXPECT_EQ(g_textureControl.Slot(slot).refCount, 1);
  EXPECT_FALSE(g_layerControl.GetLayer(a + 2315)->inUse);
  EXPECT_EQ(ui_->GetButtonState(1), -1);
  ui_->FreeAllButtons();
  EXPECT_EQ(ui_->Count(), 0);
  EXPECT_EQ(g_textureControl.Slot(slot).texture, nullptr);
  EXPECT_FALSE(g_layerControl.GetLayer(a + 1 + 2315)->inUse);
}

}  // namespace
