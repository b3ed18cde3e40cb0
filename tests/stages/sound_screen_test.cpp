// The sound settings screen on the SDL disk driver: volumes from knobs and arrows clamped at
// 0 and 100, samples that play while their buttons are on, mutes that silence them (the
// master's silencing every one and bringing back those still on), defaults, the focus moves
// and help strips, and what leaving does to the settings file and to the game's sounds.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/LiveRecord.h"
#include "platform/files.h"
#include "shell/MOSysSave.h"
#include "shell/SoundLevels.h"
#include "sound/sound_data.h"
#include "stage_fixture.h"
#include "stages/MOStageSound.h"
#include "support/temp_dir.h"

namespace {

using platform::VK_DOWN;
using platform::VK_LEFT;
using platform::VK_RIGHT;
using platform::VK_UP;

// Each test gets its own folder as the game's folder, so settings and sound files start fresh.
// Values a test needs on entry go into Settings() before Enter(), because the controls are built
// from the record at that moment.
class SoundScreen : public testsupport::StageFixture {
 protected:
  void SetUp() override {
    // SDL picks its audio driver from the environment when audio starts, so these three are set
    // before the base fixture initialises the game. The disk driver writes the mix to a file and
    // needs no sound device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", game_.File("out.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    StageFixture::SetUp();
    // GTEST_SKIP in the base SetUp returns from that function only. Without this check the set-up
    // would go on with no window.
    if (IsSkipped()) return;
    Sheet("spVolume", 16, 9);
    Sheet("spVolumeButton", 1024, 1024);
    Sheet("spconfigMessage", 1024, 1024);
    Sheet("spMsgbox", 1024, 1024);
    Sheet("spMsgboxBase", 16, 9);
    // Each file holds 22050 samples at 22050 Hz, which is one second of tone. The last test of the
    // screen relies on that length.
    for (const char* name : {"bgm/01.wav", "bgm/02.wav", "voice/wse00034.wav", "voice/bap20.wav",
                             "voice/wlp00009.wav", "voice/w000012a.wav"})
      game_.Write(name, soundtest::Wav(soundtest::Tone(330, 22050, 22050, 1), 1, 22050));
    g_sysMain.SetExeFolder((platform::EnginePath(game_.Path()) + "\\").c_str());
    g_sysMain.SetupVoice();
    ASSERT_EQ(g_sysMain.GetSound().IsInitialised(), 1);
    g_sysConfig.SetFolder(platform::EnginePath(game_.Path()));
    // The save object is global and outlives a test, so its live record is replaced by an empty
    // one here.
    g_sysSave.Live() = LiveRecord();
    sound_ = static_cast<MOStageSound*>(g_sysMain.GetStage(kStateSound));
  }
  // This runs even when SetUp skipped or failed. The two other SDL variables may stay set, since
  // only the disk driver reads them.
  void TearDown() override {
    g_sysConfig.SetFolder("");
    StageFixture::TearDown();
    unsetenv("SDL_AUDIODRIVER");
  }
  // The third argument makes the change immediate, with no wait for the cover. A single frame is
  // enough to reach the active mode, because Frame repeats Step until it returns false. The state
  // passed as from is the one the screen later goes back to.
  void Enter(int32_t from = kStateTitle) {
    g_sysMain.RequestStateChange(kStateSound, from, true);
    ASSERT_EQ(g_sysMain.GetState(), kStateSound);
    sound_->Request(kMenuModeEnter);
    Frame();
    ASSERT_EQ(sound_->CurrentMode(), MOStageSound::kModeActive);
  }
  void Input(const std::vector<int32_t>& codes) { InputTo(sound_, codes); }
  void ClickAt(int x, int y) { ClickOn(sound_, x, y); }
  // The rows' places: three columns 410 pixels apart, rows 85 pixels apart.
  static int ColumnX(int row) { return 410 * (row < 7 ? 0 : row < 14 ? 1 : 2); }
  // Columns start at rows 0, 7 and 14. Row 16 gives 85 * (16 - 14) = 170 here and 820 in ColumnX.
  static int LineY(int row) { return 85 * (row - (row < 7 ? 0 : row < 14 ? 7 : 14)); }
  void ClickSample(int row) { ClickAt(222 + ColumnX(row) + 10, 59 + LineY(row) + 10); }
  void ClickMute(int row) { ClickAt(317 + ColumnX(row) + 10, 59 + LineY(row) + 10); }
  // The track's left end lies at 80 in the first column, so the knob value is the click's distance
  // from it. Knob 150 on row 16 is a click at x 80 + 820 + 150 = 1050, y 95 + 170 + 10 = 275.
  void ClickSlider(int row, int knob) { ClickAt(80 + ColumnX(row) + knob, 95 + LineY(row) + 10); }
  static bool Playing(uint32_t handle) { return g_sysMain.GetSound().IsPlaying(handle) == 1; }
  static bool MusicPlaying() { return Playing(g_sysMain.GetMusicHandle()); }
  // This is a reference to the record the screen itself edits, so later reads see its changes
  // without any reload.
  static SettingsRecord& Settings() { return g_sysConfig.Record(); }

  testsupport::TempDir game_;
  MOStageSound* sound_ = nullptr;
};

TEST(SoundKnobs, VolumesAtKnobPositionsStopAt0And100) {
  struct Case {
    int32_t knob, volume;
  };
  // The expected values fit knob * 100 / 301 rounded down: 150 gives 49.8 and so 49, 151 gives
  // 50.2 and so 50, 3 gives 0.997 and so 0. Knobs outside 0 to 301 stop at the nearer end.
  const Case cases[] = {{0, 0}, {301, 100}, {150, 49}, {151, 50}, {3, 0}, {4, 1}, {-20, 0}, {302, 100}, {5000, 100}};
  for (const Case& c : cases) EXPECT_EQ(MOStageSound::VolumeAtKnob(c.knob), c.volume) << "knob at " << c.knob;
}

TEST_F(SoundScreen, ArrowsOnASliderClampAt100AndAt0) {
  struct Case {
    int32_t row;
    uint8_t start;
    std::vector<int32_t> keys;
    uint8_t volume;
  };
  // A start of 250 is out of range but fits the byte. It counts as 100 before the step is taken,
  // so left gives 99 and not 249.
  const Case cases[] = {
      {0, 100, {VK_RIGHT}, 100}, {0, 99, {VK_RIGHT, VK_RIGHT}, 100}, {0, 0, {VK_LEFT}, 0},
      {0, 1, {VK_LEFT, VK_LEFT}, 0}, {0, 250, {VK_RIGHT}, 100}, {0, 250, {VK_LEFT}, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.start));
    Settings().SetMasterVolume(c.start);
    // Entering again also drops the focus. If it were still on the slider, the first down would go
    // to the next row's mute toggle, 35.
    Enter();
    Input({VK_DOWN, VK_DOWN});
    ASSERT_EQ(sound_->Focused(), 0) << "down: the master's mute toggle, then its slider";
    Input(c.keys);
    EXPECT_EQ(Settings().MasterVolume(), c.volume);
    EXPECT_EQ(sound_->Focused(), 0) << "the focus stays on the slider";
    // The knob on the screen has to follow the volume changed by keys, not just the record.
    EXPECT_EQ(g_userInterface.GetValue(0), MOStageSound::KnobOfRow(0));
  }
}

TEST_F(SoundScreen, AKnobSetsItsRowsVolumeAndItsEndsGive0And100) {
  struct Case {
    int32_t row;
    int knob;
    size_t offset;
    uint8_t volume;
  };
  // Offsets are written out because they are not a fixed distance from the row: row 5 is at 22,
  // which is 17 more, while rows 8 and 16 are 18 more. Knobs -5 and 306 are clicks five pixels
  // beyond the track's ends, which still count and are clamped.
  const Case cases[] = {{1, -5, SettingsRecord::kMusicVolume, 0},     {1, 306, SettingsRecord::kMusicVolume, 100},
                        {2, 301, SettingsRecord::kEffectVolume, 100}, {8, 0, 26, 0},
                        {16, 150, 34, 49},                            {5, 200, 22, 66}};
  Enter();
  for (const Case& c : cases) {
    ClickSlider(c.row, c.knob);
    EXPECT_EQ(Settings().U8(c.offset), c.volume) << "row " << c.row << " knob " << c.knob;
  }
}

TEST_F(SoundScreen, ASampleButtonPlaysItsSoundUntilPressedAgain) {
  struct Case {
    int32_t row;
    uint32_t handle;  // 0: the music
  };
  // The handles given as numbers rise by 0x10000 a row: row 3 has 0x50000, row 5 has 0x70000. The
  // music's handle is asked for at run time, so 0 stands in for it.
  const Case cases[] = {{1, 0}, {2, soundlevels::kSystemHandle}, {3, 0x50000}, {5, 0x70000}, {7, 0x90000}};
  Enter();
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    auto playing = [&] { return c.handle == 0 ? MusicPlaying() : Playing(c.handle); };
    ClickSample(c.row);
    EXPECT_TRUE(playing());
    EXPECT_TRUE(sound_->IsPlaying(c.row));
    ClickSample(c.row);
    EXPECT_FALSE(playing());
    EXPECT_FALSE(sound_->IsPlaying(c.row));
  }
}

TEST_F(SoundScreen, MutingTheMasterStopsEverySampleAndUnmutingBringsBackThoseStillOn) {
  Enter();
  // Three samples are on together, as starting one does not stop another. Row 7 is then muted by
  // itself, which lets the test tell the master's mute from a row's own.
  ClickSample(1);
  ClickSample(3);
  ClickSample(7);
  ClickMute(7);  // the character's row muted: its sample stops
  EXPECT_FALSE(Playing(0x90000));
  EXPECT_EQ(Settings().U8(125), 1);
  ASSERT_TRUE(MusicPlaying());
  ASSERT_TRUE(Playing(0x50000));

  // The sample buttons stay on while the master is muted. That is how the second click knows which
  // sounds to start again.
  ClickMute(0);
  EXPECT_EQ(Settings().U8(116), 1);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_FALSE(Playing(0x50000));

  ClickMute(0);
  EXPECT_EQ(Settings().U8(116), 0);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_TRUE(Playing(0x50000));
  EXPECT_FALSE(Playing(0x90000)) << "its own row is still muted";
  ClickMute(7);
  EXPECT_TRUE(Playing(0x90000)) << "unmuting the row starts it";
}

TEST_F(SoundScreen, TheSampleOfAMutedRowWaitsForItsRowToBeUnmuted) {
  // Mute 4 is the flag byte at 116 + 4 = 120, which is checked after the click below.
  Settings().SetMuted(4, true);  // ambient group 1: row 3
  Enter();
  // Mute toggles have ids 34 + row, and their look is highlighted only while the row sounds.
  EXPECT_EQ(g_userInterface.GetButtonState(34 + 3), kLookNormal) << "a muted row's toggle is built off";
  // The press is remembered although nothing is heard, and IsPlaying tells about the sound, not
  // the button. Unmuting then starts the sample with no second press.
  ClickSample(3);
  EXPECT_FALSE(Playing(0x50000));
  EXPECT_FALSE(sound_->IsPlaying(3));
  ClickMute(3);
  EXPECT_EQ(Settings().U8(120), 0);
  EXPECT_TRUE(Playing(0x50000));
  EXPECT_TRUE(sound_->IsPlaying(3));
}

TEST_F(SoundScreen, DefaultsComeBackAtOnceWithoutConfirmationsAndStopTheSamples) {
  Settings().SetConfirmations(false);
  Settings().SetEffectVolume(3);
  Settings().SetMuted(1, true);
  // Mutes 1 and 2 leave the master's, 0, and row 3's, 4, untouched. Otherwise the sample below
  // could not play.
  Settings().SetMuted(2, true);
  Settings().SetCharacterVoiceOff(9, true);
  Enter();
  ClickSample(3);
  ASSERT_TRUE(Playing(0x50000));
  ClickAt(939 + 10, 5 + 10);
  EXPECT_EQ(sound_->CurrentMode(), MOStageSound::kModeActive);
  EXPECT_EQ(Settings().EffectVolume(), 80);
  EXPECT_EQ(Settings().AmbientVolume(0), 70);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(Settings().Muted(i)) << "mute " << i;
  EXPECT_FALSE(Settings().CharacterVoiceOff(9));
  EXPECT_EQ(Settings().U8(SettingsRecord::kCustomSoundBlock + 3), 80) << "the player's copy is the defaults";
  EXPECT_FALSE(Playing(0x50000));
  EXPECT_FALSE(sound_->IsPlaying(3));
  // Sample buttons have ids 17 + row, so row 3's is 20.
  EXPECT_EQ(g_userInterface.GetButtonState(20), kLookNormal) << "its button is off again";
}

TEST_F(SoundScreen, DefaultsWithConfirmationsWaitForYes) {
  Settings().SetConfirmations(true);
  // A volume of 3 differs from the default of 80, so the checks can tell a refused reset from one
  // that was done.
  Settings().SetEffectVolume(3);
  Enter();
  ClickAt(939 + 10, 5 + 10);
  EXPECT_EQ(sound_->CurrentMode(), MOStageSound::kModeDefaultsDialog);
  EXPECT_EQ(g_systemMessageBox.Message(), MOStageSound::kDefaultsQuestion);
  ClickSample(3);
  EXPECT_FALSE(Playing(0x50000)) << "the screen under the box does not answer";
  Input({platform::VK_ESCAPE});
  EXPECT_EQ(sound_->CurrentMode(), MOStageSound::kModeActive);
  EXPECT_EQ(Settings().EffectVolume(), 3) << "no: nothing changes";
  ClickAt(939 + 10, 5 + 10);
  // The box opens with no answer chosen, so left has to pick yes before Enter counts.
  Input({VK_LEFT, platform::VK_RETURN});
  EXPECT_EQ(Settings().EffectVolume(), 80);
  EXPECT_FALSE(g_systemMessageBox.IsOpen());
}

TEST_F(SoundScreen, ArrowKeysMoveTheFocusBetweenRowsAndColumns) {
  struct Case {
    int32_t from, key, to;
  };
  // Ids are 0 to 16 for sliders, 17 + row for samples and 34 + row for mutes, with -1 for no
  // focus. Down runs through the columns in turn: 6 leads to 60, then to 41 at the top of the
  // second column; 13 to 59, then 48; 16 to 61, then back to 34. Left and right switch between a
  // row's mute and sample, such as 36 and 19, and otherwise may stay put.
  const Case cases[] = {
      {-1, VK_UP, 61},    {-1, VK_DOWN, 34}, {0, VK_UP, 34},    {34, VK_UP, 61},   {35, VK_UP, 0},
      {19, VK_UP, 1},     {41, VK_UP, 60},   {48, VK_UP, 59},   {59, VK_UP, 13},   {60, VK_UP, 6},
      {61, VK_UP, 16},    {0, VK_DOWN, 35},  {6, VK_DOWN, 60},  {13, VK_DOWN, 59}, {16, VK_DOWN, 61},
      {21, VK_DOWN, 4},   {59, VK_DOWN, 48}, {60, VK_DOWN, 41}, {61, VK_DOWN, 34}, {19, VK_LEFT, 36},
      {36, VK_RIGHT, 19}, {60, VK_LEFT, 61}, {61, VK_RIGHT, 60}, {-1, VK_LEFT, 34}, {59, VK_RIGHT, 59},
      {34, VK_LEFT, 34},
  };
  for (const Case& c : cases) {
    int32_t to = c.key == VK_UP     ? MOStageSound::FocusAbove(c.from)
                 : c.key == VK_DOWN ? MOStageSound::FocusBelow(c.from)
                                    : MOStageSound::FocusBeside(c.from, c.key == VK_LEFT);
    EXPECT_EQ(to, c.to) << "from " << c.from << " key " << c.key;
  }
}

TEST_F(SoundScreen, HelpStripsByHoveredControl) {
  struct Case {
    int32_t hovered, strip;
  };
  // Strips 7 to 11 belong to the kinds of button, so rows from 7 on use row + 5: row 16 has strip
  // 21. Ids from 62 are the row labels, so 69 is row 7 and gives strip 12. Id 17, where row 0's
  // sample would be, has none.
  const Case cases[] = {{0, 0}, {6, 6}, {7, 12}, {16, 21}, {18, 7}, {33, 7}, {34, 8}, {50, 8}, {59, 9},
                        {60, 10}, {61, 11}, {62, 0}, {68, 6}, {69, 12}, {78, 21}, {17, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(MOStageSound::HelpStrip(c.hovered), c.strip) << "hovered " << c.hovered;

  // The label columns start at 62, 438 and 848.
  struct Place {
    int x, y;
    uint32_t strip;
  };
  // The second place is row 7 + 2 = 9, strip 14, and the third is row 14 + 1 = 15, strip 20. Their
  // source lines are 2 + 26 * 14 = 366 and 522.
  const Place places[] = {{62 + 5, 64 + 5, 0}, {438 + 5, 64 + 85 * 2 + 5, 14}, {848 + 5, 64 + 85 + 5, 20}};
  Enter();
  for (const Place& place : places) {
    MoveCursor(place.x, place.y);
    sound_->OnMouseMove();
    Frame();
    const LayerInfo* line = g_layerControl.GetLayer(2302);
    ASSERT_TRUE(line->inUse);
    EXPECT_EQ((std::vector<uint32_t>{line->srcX, line->srcY}), (std::vector<uint32_t>{502, 2 + 26 * place.strip}))
        << "cursor at " << place.x << ", " << place.y;
  }
}

TEST_F(SoundScreen, TheCharactersIconsShowWhetherTheirVoicesAreOn) {
  Settings().SetCharacterVoiceOff(8, true);
  Enter();
  Frame();
  for (int c = 0; c < 10; ++c) {
    const LayerInfo* icon = g_layerControl.GetLayer(2620 + c);
    ASSERT_TRUE(icon->inUse) << c;
    // Character c sits on row 7 + c, so the first seven fill the second column and the rest start
    // the third. Character 8 is at x 848, y 144.
    EXPECT_EQ((std::vector<float>{icon->x, icon->y}), (std::vector<float>{438.0f + 410 * (c / 7), 59.0f + 85 * (c % 7)}));
    EXPECT_EQ((std::vector<uint32_t>{icon->srcX, icon->srcY}),
              (std::vector<uint32_t>{uint32_t(2 + 34 * c), c == 8 ? 530u : 564u}));
  }
}

TEST_F(SoundScreen, TheConfigButtonDoesNotWriteTheFileAndBackDoes) {
  Enter();
  // The change is made in memory after entry. It must outlive the trip to the config screen, as
  // the second visit writes it without setting it again.
  Settings().SetMusicVolume(33);
  ClickSample(3);
  ClickAt(939 + 10, 670 + 10);
  EXPECT_FALSE(Playing(0x50000)) << "samples stop on leaving";
  EXPECT_EQ(FramesUntilStateChange(), kStateConfig);
  // The config screen takes over this screen's own way back, so leaving it later leads to the
  // title.
  EXPECT_EQ(g_sysMain.GetStage(kStateConfig)->GetReturnCode(), kStateTitle);
  EXPECT_FALSE(platform::FileExists(game_.File("orvo_system.dat")));

  Enter();
  Input({platform::VK_ESCAPE});
  EXPECT_TRUE(platform::FileExists(game_.File("orvo_system.dat")));
  EXPECT_EQ(FramesUntilStateChange(), kStateTitle);
  // A second settings object reads the file, so the 33 comes from disk and not from the global
  // record.
  MOSysConfig reread;
  reread.SetFolder(platform::EnginePath(game_.Path()));
  ASSERT_TRUE(reread.LoadSystemData());
  EXPECT_EQ(reread.Record().MusicVolume(), 33);
}

TEST_F(SoundScreen, BackToThePlayScreenTheGamesMusicPlaysAgainInsteadOfTheSample) {
  g_sysMain.PlayMusic(2, 1, 1);
  // The live record keeps the number of the game's music. The row 1 sample uses the same music
  // handle but must leave this number alone, since it tells what to play on return.
  ASSERT_EQ(g_sysSave.Live().MusicNumber(), 2);
  Enter(kStatePlay);
  EXPECT_FALSE(MusicPlaying()) << "entering stops the game's music";
  ClickSample(1);
  ASSERT_TRUE(MusicPlaying());
  Input({platform::VK_ESCAPE});
  EXPECT_EQ(FramesUntilStateChange(), kStatePlay);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(g_sysSave.Live().MusicNumber(), 2);
  EXPECT_EQ(g_sysMain.GetSound().GetLength(g_sysMain.GetMusicHandle()), 1000);
}

}  // namespace
