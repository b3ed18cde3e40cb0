// The config screen: the knob ends of its sliders, settings from a damaged file kept on their
// tracks, the font list's wrapping page keys (and an empty list), radio pairs storing their
// options, the focus order of the arrow keys, the help line, the reset and its question, and
// which way out writes the settings file.
#include <string>
#include <vector>

#include "platform/files.h"
#include "stage_fixture.h"
#include "stages/MOStageConfig.h"
#include "support/temp_dir.h"
#include "text/MOSysMessage.h"

namespace {

using platform::VK_DOWN;
using platform::VK_LEFT;
using platform::VK_NEXT;
using platform::VK_PRIOR;
using platform::VK_RETURN;
using platform::VK_RIGHT;
using platform::VK_UP;

// The shortcut page's button uses this id too, so the test of that page looks it up by the same
// constant.
constexpr int32_t kYes = MOSystemMessageBox::kYesButton;

// Works on the global settings record, face list and stage table, so what a test changes there has
// to be put back in TearDown. The settings folder is a temporary one of the fixture's own, which
// lets a test tell whether the file was written.
class ConfigScreen : public testsupport::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be checked here
    // before the engine objects are used.
    if (IsSkipped()) return;
    Sheet("spConfig", 16, 9);
    Sheet("spConfigButton", 1024, 1024);
    Sheet("spconfigMessage", 1024, 1024);
    Sheet("spshortcutkey", 1024, 1024);
    Sheet("spMsgbox", 1024, 1024);
    Sheet("spMsgboxBase", 16, 9);
    g_sysConfig.SetFolder(platform::EnginePath(settingsFolder_.Path()));
    SetFaces(10);
    // Borrowed from g_sysMain, which holds the stage. The cast is unchecked and relies on an
    // MOStageConfig being registered under kStateConfig.
    config_ = static_cast<MOStageConfig*>(g_sysMain.GetStage(kStateConfig));
  }
  // Runs before the fixture's members are destroyed, so the global config lets go of the temporary
  // folder while that folder object still exists. The base part comes last, in reverse of SetUp.
  void TearDown() override {
    g_sysMessage.Initialise({});
    g_sysConfig.SetFolder("");
    StageFixture::TearDown();
  }
  // Faces "Face0" to "Face<n-1>"; the settings name one of them.
  void SetFaces(int n) {
    // With n = 0 the list is empty and the settings keep the face name they had. Otherwise the
    // name is stored as "face0" against a list entry "Face0", so finding it depends on a match
    // that ignores case.
    std::vector<std::string> faces;
    for (int i = 0; i < n; ++i) faces.push_back("Face" + std::to_string(i));
    g_sysMessage.Initialise(faces);
    if (n > 0) g_sysConfig.Record().SetFontFace("face0");
  }
  // Entered from the title; the screen is built and active.
  void Enter() {
    // A failed ASSERT in here returns from Enter only; the calling test goes on. The mode request
    // is taken up during the two frames, so the mode is checked after them.
    g_sysMain.RequestStateChange(kStateConfig, kStateTitle, true);
    ASSERT_EQ(g_sysMain.GetState(), kStateConfig);
    config_->Request(kMenuModeEnter);
    Frames(2);
    ASSERT_EQ(config_->CurrentMode(), MOStageConfig::kModeActive);
  }
  void Input(const std::vector<int32_t>& codes) { InputTo(config_, codes); }
  void ClickAt(int x, int y) { ClickOn(config_, x, y); }
  bool SettingsWritten() const { return platform::FileExists(settingsFolder_.File("orvo_system.dat")); }
  static SettingsRecord& Settings() { return g_sysConfig.Record(); }

  testsupport::TempDir settingsFolder_;
  MOStageConfig* config_ = nullptr;
};

// The knob runs from 0 to 514, and positions outside are clamped first: -40 counts as 0 and 900 as
// 514. Text speed and auto wait fall from left to right, opacity rises. Fractions are dropped:
// opacity at knob 411 is 411 * 255 / 514 = 203.9, stored as 203.
TEST(ConfigKnobs, EndsAndMiddlesOfTheThreeSliders) {
  struct Case {
    int32_t slider, knob, setting;
  };
  const Case cases[] = {
      {MOStageConfig::kTextSpeedSlider, 0, 200},   {MOStageConfig::kTextSpeedSlider, 514, 0},
      {MOStageConfig::kTextSpeedSlider, 257, 100}, {MOStageConfig::kTextSpeedSlider, -40, 200},
      {MOStageConfig::kTextSpeedSlider, 900, 0},   {MOStageConfig::kAutoWaitSlider, 0, 50},
      {MOStageConfig::kAutoWaitSlider, 514, 0},    {MOStageConfig::kAutoWaitSlider, 257, 25},
      {MOStageConfig::kOpacitySlider, 0, 0},       {MOStageConfig::kOpacitySlider, 514, 255},
      {MOStageConfig::kOpacitySlider, 411, 203},   {MOStageConfig::kOpacitySlider, 1000, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MOStageConfig::SliderSetting(c.slider, c.knob), c.setting)
        << "slider " << c.slider << " knob at " << c.knob;
  }
}

// The reverse mapping, from setting to knob. Speed 30 gives (200 - 30) * 514 / 200 = 436.9, so
// knob 436. Values out of range are clamped before the calculation: 5000 counts as 200 and lands
// at knob 0, -9 counts as 0 and lands at 514.
TEST(ConfigKnobs, ADamagedSettingPutsTheKnobAtAnEndOfItsTrack) {
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
    int32_t slider, knob;
  };
  const Case cases[] = {
      {"text speed 30", SettingsRecord::kTextSpeed, 30, MOStageConfig::kTextSpeedSlider, 436},
      {"text speed 5000", SettingsRecord::kTextSpeed, 5000, MOStageConfig::kTextSpeedSlider, 0},
      {"text speed -9", SettingsRecord::kTextSpeed, -9, MOStageConfig::kTextSpeedSlider, 514},
      {"wait 50", SettingsRecord::kAutoWait, 50, MOStageConfig::kAutoWaitSlider, 0},
      {"wait 1000000", SettingsRecord::kAutoWait, 1000000, MOStageConfig::kAutoWaitSlider, 0},
      {"wait -1", SettingsRecord::kAutoWait, -1, MOStageConfig::kAutoWaitSlider, 514},
  };
  for (const Case& c : cases) {
    g_sysConfig.Record().SetI32(c.offset, c.value);
    EXPECT_EQ(MOStageConfig::SliderKnob(c.slider), c.knob) << c.what;
  }
  // The record is global and this test has no fixture. Without this call the last values written,
  // speed -9 and wait -1, would stay in it for later tests.
  g_sysConfig.Initialize();
}

TEST_F(ConfigScreen, DraggingTheTextSpeedKnobToEitherEndGives200And0) {
  struct Case {
    int x;
    int32_t speed;
  };
  // The slider's region reaches 9 pixels past the track's ends; the knob stops at them.
  const Case cases[] = {{68, 200}, {76, 200}, {589, 0}, {598, 0}, {333, 100}};
  // The clicks at 76 and 333 are 257 pixels apart, half of the 514-pixel track, which is why 333
  // gives the middle speed of 100.
  Enter();
  for (const Case& c : cases) {
    // 30 is not among the expected speeds, so a click that stores nothing can't pass on the value
    // left by the case before.
    Settings().SetTextSpeed(30);
    ClickAt(c.x, 530);
    EXPECT_EQ(Settings().TextSpeed(), c.speed) << "click at x " << c.x;
  }
  // The click changes the setting; the knob's value is read after a further frame.
  Frame();
  EXPECT_EQ(g_userInterface.GetValue(MOStageConfig::kTextSpeedSlider), 257) << "the knob follows the setting";
}

TEST_F(ConfigScreen, ArrowKeysOnASliderStayWithinItsRange) {
  Enter();
  Settings().SetTextSpeed(199);
  Settings().SetWindowOpacity(254);
  // From no focus, the first press lands on the top pair, four more pass the remaining pairs of
  // the left column, and the sixth reaches the text speed slider.
  Input({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN});
  ASSERT_EQ(config_->Focused(), MOStageConfig::kTextSpeedSlider);
  // Three steps from 199 stop at 200. The surplus presses aren't saved up, so the single step
  // right that follows gives 199 at once.
  Input({VK_LEFT, VK_LEFT, VK_LEFT});
  EXPECT_EQ(Settings().TextSpeed(), 200) << "left raises the speed value, up to 200";
  Input({VK_RIGHT});
  EXPECT_EQ(Settings().TextSpeed(), 199);
  // Five presses climb to the top pair, the sixth wraps to the bottom button at the end of the
  // right column, and the seventh reaches the opacity slider above it.
  Input({VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP});  // round to the opacity slider
  ASSERT_EQ(config_->Focused(), MOStageConfig::kOpacitySlider);
  Input({VK_RIGHT, VK_RIGHT, VK_RIGHT});
  EXPECT_EQ(Settings().WindowOpacity(), 255) << "right raises the opacity, up to 255";
  Input({VK_LEFT});
  EXPECT_EQ(Settings().WindowOpacity(), 254);
}

// The sliders show the clamped values: 70000 as speed 200 at knob 0, -3 as wait 0 at knob 514. A
// key step starts from the clamped value too, so right gives 200 - 1 = 199, and left on the wait
// slider gives 0 + 1 = 1.
TEST_F(ConfigScreen, ADamagedSettingIsPutBackInRangeByTheFirstStep) {
  Settings().SetTextSpeed(70000);
  Settings().SetAutoWait(-3);
  Enter();
  EXPECT_EQ(g_userInterface.GetValue(MOStageConfig::kTextSpeedSlider), 0);
  EXPECT_EQ(g_userInterface.GetValue(MOStageConfig::kAutoWaitSlider), 514);
  Input({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT});
  EXPECT_EQ(Settings().TextSpeed(), 199) << "a step from the clamped value";
  Input({VK_DOWN, VK_LEFT});
  EXPECT_EQ(Settings().AutoWait(), 1);
}

// A page key moves the first row by 3 and the wheel by 1, modulo the number of faces. With 10
// faces, page down from 9 gives 12, which wraps to 2, and page up from 0 gives -3, which wraps to
// 7. With 2 faces, -3 has to wrap to 1, so a single addition of the count isn't enough. An empty
// list stays at 0 and must not reach the modulo.
TEST_F(ConfigScreen, PageKeysAndTheWheelScrollTheFontListWithWrapping) {
  struct Case {
    int faces;
    int32_t start;
    std::vector<int32_t> codes;
    int32_t first;
  };
  const Case cases[] = {
      {10, 0, {VK_NEXT}, 3},
      {10, 0, {VK_NEXT, VK_NEXT, VK_NEXT}, 9},
      {10, 0, {VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT}, 2},
      {10, 9, {VK_NEXT}, 2},
      {10, 0, {VK_PRIOR}, 7},
      {10, 1, {VK_PRIOR, VK_PRIOR}, 5},
      {10, 0, {kInputWheelUp}, 9},
      {10, 9, {kInputWheelDown}, 0},
      {7, 6, {VK_NEXT}, 2},
      {2, 1, {VK_NEXT, VK_PRIOR, VK_NEXT}, 0},
      {1, 0, {VK_NEXT, kInputWheelUp}, 0},
      {0, 0, {VK_NEXT, VK_PRIOR, kInputWheelDown}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.faces) + " faces, from " + std::to_string(c.start));
    SetFaces(c.faces);
    // Set before Enter, because the list takes its first row from the settings when the screen is
    // entered. With no faces there is no name to choose.
    if (c.faces > 0) Settings().SetFontFace("Face" + std::to_string(c.start));
    Enter();
    ASSERT_EQ(config_->FirstFont(), c.start) << "the list starts at the settings' face";
    Input(c.codes);
    EXPECT_EQ(config_->FirstFont(), c.first);
  }
}

TEST_F(ConfigScreen, AFontRowChoosesItsFaceForTheSettings) {
  Settings().SetFontFace("FACE8");
  Enter();
  EXPECT_EQ(Settings().FontFace(), "Face8") << "the name as the list spells it";
  EXPECT_EQ(config_->FirstFont(), 8);
  // Rows are 30 pixels high. With Face8 on top, the fourth row is (8 + 3) mod 10 = 1.
  ClickAt(719 + 20, 182 + 30 * 3 + 10);  // the fourth row: the list wrapped to Face1
  EXPECT_EQ(Settings().FontFace(), "Face1");
  ClickAt(1166 + 30, 247 + 30);  // the down arrow
  // Choosing Face1 left the list where it was: the arrow steps from 8 to 9, not from 1 to 2.
  EXPECT_EQ(config_->FirstFont(), 9);
}

// The stored value doesn't follow from the button's side. The left button stores 1 for skipping
// unread text but 0 for continuing voices, and the effect pair stores 0 and 2.
TEST_F(ConfigScreen, RadioPairsStoreTheirOptions) {
  struct Case {
    int32_t button;
    int x, y;
    size_t offset;
    bool wide;
    int32_t value;
  };
  const Case cases[] = {
      {4, 268, 170, SettingsRecord::kEffectSetting, false, 2},   {3, 58, 170, SettingsRecord::kEffectSetting, false, 0},
      {6, 268, 255, SettingsRecord::kSkipUnread, false, 0},      {5, 58, 255, SettingsRecord::kSkipUnread, false, 1},
      {7, 58, 340, SettingsRecord::kSkipAfterChoice, false, 1},  {12, 268, 425, SettingsRecord::kMoviesOn, false, 0},
      {10, 908, 340, SettingsRecord::kVoiceContinues, true, 1},  {9, 698, 340, SettingsRecord::kVoiceContinues, true, 0},
      {17, 908, 425, SettingsRecord::kBacklogStyle, true, 1},    {19, 908, 510, SettingsRecord::kConfirmations, false, 0},
      {18, 698, 510, SettingsRecord::kConfirmations, false, 1},
  };
  Enter();
  for (const Case& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.button));
    ClickAt(c.x + 10, c.y + 10);
    // Two of the options are 32-bit fields and the others single bytes. Reading a byte option as
    // 32 bits would take in its neighbours.
    const int32_t stored = c.wide ? Settings().I32(c.offset) : Settings().U8(c.offset);
    EXPECT_EQ(stored, c.value);
    Frame();
    config_->Close();
    EXPECT_EQ(g_userInterface.GetButtonState(c.button), kLookPressed) << "built again, the button is on";
  }
}

TEST_F(ConfigScreen, UpAndDownFollowTheColumnsAndEnterPairsAtTheirValue) {
  // These two values decide where the column enters a pair: effect setting 2 leads from button 1
  // to 4 instead of 3, and backlog style 1 leads from 10 to 17.
  Settings().SetEffectSetting(2);
  Settings().SetBacklogStyle(1);
  struct Case {
    int32_t from, direction, to;
  };
  // With no focus (-1), down starts at 0 and up at 49. The two are also neighbours in the ring:
  // down from 49 gives 0, and up from 0 gives 49.
  const Case cases[] = {
      {-1, 1, 0},  {-1, -1, 49}, {0, -1, 49},  {1, 1, 4},   {49, 1, 0},   {4, -1, 0},   {12, 1, 20},
      {20, 1, 25}, {25, 1, 47},  {48, 1, 45},  {47, -1, 25}, {45, 1, 53}, {56, 1, 61},  {62, 1, 9},
      {10, 1, 17}, {17, 1, 18},  {19, 1, 35},  {35, 1, 49}, {35, -1, 18}, {67, 1, 0},
  };
  Enter();
  for (const Case& c : cases)
    EXPECT_EQ(MOStageConfig::NextInColumn(c.from, c.direction), c.to) << "from " << c.from << " by " << c.direction;
}

TEST_F(ConfigScreen, LeftAndRightSwitchWithinPairsAndStepThroughTheBottomButtons) {
  Enter();
  Input({VK_RIGHT});
  EXPECT_EQ(config_->Focused(), 0) << "nothing focused: the screen-mode pair";
  Input({VK_RIGHT});
  EXPECT_EQ(config_->Focused(), 1);
  Input({VK_LEFT});
  EXPECT_EQ(config_->Focused(), 0);
  Input({VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP});
  ASSERT_EQ(config_->Focused(), MOStageConfig::kBackButton);
  // The bottom row is a ring of 47, 48 and 49. Back is 47, so three steps right return to it and
  // one step left from there wraps to 49.
  const int32_t rightwards[] = {48, 49, 47};
  for (int32_t expected : rightwards) {
    Input({VK_RIGHT});
    EXPECT_EQ(config_->Focused(), expected);
  }
  Input({VK_LEFT});
  EXPECT_EQ(config_->Focused(), 49);
}

TEST_F(ConfigScreen, TheHelpLineShowsTheStripOfTheHoveredItem) {
  struct Case {
    int x, y;
    int32_t strip;  // -1: no help line
  };
  // The -1 case comes last, after cases that showed a line, so it also checks that the line is
  // taken away again.
  const Case cases[] = {
      {40, 60, 0},    {60, 90, 1},   {80, 530, 16}, {40, 490, 16}, {720, 610, 27}, {720, 190, 20},
      {940, 10, 28},  {62, 680, 29}, {940, 680, 30}, {40, 400, 31}, {710, 100, 19}, {1200, 400, -1},
  };
  Enter();
  for (const Case& c : cases) {
    SCOPED_TRACE("cursor at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    MoveCursor(c.x, c.y);
    config_->OnMouseMove();
    Frame();
    const LayerInfo* line = g_layerControl.GetLayer(2302);
    if (c.strip < 0) {
      EXPECT_FALSE(line->inUse);
      continue;
    }
    ASSERT_TRUE(line->inUse);
    EXPECT_EQ(line->group, 121);
    // Strips are 24 pixels high and start 26 apart after a margin of 2; strip 16 starts at 2 + 26
    // * 16 = 418.
    EXPECT_EQ((std::vector<uint32_t>{line->srcX, line->srcY, line->width, line->height}),
              (std::vector<uint32_t>{2, uint32_t(2 + 26 * c.strip), 500, 24}));
  }
}

TEST_F(ConfigScreen, ResetHappensAtOnceWithoutConfirmationsAndAfterYesWithThem) {
  struct Case {
    bool confirmations;
    std::vector<int32_t> answer;
    bool reset;
  };
  // An empty answer leaves the question open. Left then Enter chooses Yes; Right twice then Enter,
  // or Escape, declines.
  const Case cases[] = {{false, {}, true}, {true, {}, false}, {true, {VK_LEFT, VK_RETURN}, true},
                        {true, {VK_RIGHT, VK_RIGHT, VK_RETURN}, false}, {true, {platform::VK_ESCAPE}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.confirmations ? "asked" : "not asked") + ", " + std::to_string(c.answer.size()) +
                 " keys");
    Settings().SetConfirmations(c.confirmations);
    Enter();
    // Neither value is what a reset gives (speed 30, voice continues 0), so both show whether the
    // reset took place.
    Settings().SetTextSpeed(120);
    Settings().SetVoiceContinues(1);
    ClickAt(939 + 10, 5 + 10);
    if (c.confirmations) {
      EXPECT_EQ(config_->CurrentMode(), MOStageConfig::kModeResetDialog);
      EXPECT_TRUE(g_systemMessageBox.IsOpen());
      EXPECT_EQ(g_systemMessageBox.Message(), MOStageConfig::kResetQuestion);
    }
    Input(c.answer);
    EXPECT_EQ(Settings().TextSpeed(), c.reset ? 30 : 120);
    EXPECT_EQ(Settings().VoiceContinues(), c.reset ? 0 : 1);
    if (c.confirmations && c.answer.empty()) {
      // The unanswered question is closed by hand, and the checks below are passed over because
      // the screen is still in its dialog mode. The next case's Enter brings it back to active.
      g_systemMessageBox.HideMessageBox();
      continue;
    }
    EXPECT_EQ(config_->CurrentMode(), MOStageConfig::kModeActive);
    EXPECT_FALSE(g_systemMessageBox.IsOpen());
    EXPECT_TRUE(g_userInterface.IsButtonEnabled(MOStageConfig::kResetButton)) << "the screen answers again";
  }
}

TEST_F(ConfigScreen, TheShortcutPageCoversTheScreenUntilItsButtonIsPressed) {
  Enter();
  ClickAt(500 + 10, 670 + 10);
  EXPECT_EQ(config_->CurrentMode(), MOStageConfig::kModeShortcutPage);
  EXPECT_TRUE(InUse(5205));
  EXPECT_EQ(g_layerControl.GetLayer(5205)->group, 113);
  // The screen's own buttons are disabled while the page is up, so a click can't reach through to
  // them.
  EXPECT_FALSE(g_userInterface.IsButtonEnabled(MOStageConfig::kBackButton));
  ClickAt(61 + 10, 670 + 10);
  EXPECT_EQ(config_->CurrentMode(), MOStageConfig::kModeActive);
  EXPECT_FALSE(InUse(5205));
  EXPECT_TRUE(g_userInterface.IsButtonEnabled(MOStageConfig::kBackButton));
  EXPECT_EQ(g_userInterface.GetButtonState(kYes), -1) << "the page's button went with it";
}

// The order matters: the way to the sound settings is tried first, while no settings file exists.
// After Back has written one, its absence could no longer be checked.
TEST_F(ConfigScreen, TheSoundSettingsDoNotWriteTheFileAndBackDoes) {
  Enter();
  ASSERT_TRUE(InUse(3900)) << "the font sample's first glyph";
  ClickAt(939 + 10, 670 + 10);
  EXPECT_EQ(config_->CurrentMode(), MOStageConfig::kModeLeaving);
  EXPECT_EQ(FramesUntilStateChange(), kStateSound);
  EXPECT_EQ(g_sysMain.GetStage(kStateSound)->GetReturnCode(), kStateTitle) << "code 17 names the title";
  EXPECT_FALSE(InUse(3900)) << "the config screen's texts went with it";
  EXPECT_FALSE(SettingsWritten());

  Enter();
  Settings().SetTextSpeed(77);
  Input({platform::VK_ESCAPE});
  // Checked before waiting for the state change, so the write belongs to the Escape key and not to
  // the arrival at the title.
  EXPECT_TRUE(SettingsWritten());
  EXPECT_EQ(FramesUntilStateChange(), kStateTitle);
  // A separate config object has to load the file, so the 77 comes from disk and not from the
  // global record.
  MOSysConfig reread;
  reread.SetFolder(platform::EnginePath(settingsFolder_.Path()));
  ASSERT_TRUE(reread.LoadSystemData());
  EXPECT_EQ(reread.Record().TextSpeed(), 77);
}

}  // namespace
