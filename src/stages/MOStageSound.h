#pragma once
// The sound settings screen: seventeen rows (master, music, effects, four ambient groups and
// the ten characters' voices), each with a volume slider (0 to 100), a mute toggle and, but
// for the master row, a button that plays a sample of the row's sound while it is on. Values
// go straight into the settings record; Back writes the file. Samples play only while the
// screen is shown.
//
// Index: MOStageSound.cpp (steps, input, presses), SoundRows.cpp (the rows, controls, help
// strips, the arrow-key moves, and the samples' playing and levelling).
#include <array>
#include <cstdint>

#include "platform/gfx.h"
#include "stages/MOStageMenu.h"

class MOStageSound final : public MOStageMenu {
 public:
  enum : int32_t {
    kModeEnter = 0,
    kModeBuild = 1,
    kModeActive = 3,
    kModeLeaving = 4,
    kModeDefaultsDialog = 5,
  };
  static constexpr int32_t kRows = 17;
  // Controls by id: the slider of row r is r; its sample button 17 + r (rows 1 to 16); its
  // mute toggle 34 + r.
  enum : int32_t {
    kFirstSampleButton = 18,
    kLastSampleButton = 33,
    kFirstMuteToggle = 34,
    kLastMuteToggle = 50,
    kDefaultsButton = 59,
    kBackButton = 60,
    kConfigButton = 61,
    kFirstHelpArea = 62,
    kLastHelpArea = 78,
  };
  static constexpr int32_t kKnobTravel = 301;
  static constexpr int32_t kTopVolume = 100;
  // Question of the yes/no box: "back to the default volumes?".
  static constexpr int32_t kDefaultsQuestion = 4;

  void Create() override { mode_ = kModeEnter; }
  bool Step() override;
  void Close() override;
  void OnInput(int32_t code) override;

  bool IsPlaying(int32_t row) const { return row >= 0 && row < kRows && playing_[static_cast<size_t>(row)]; }

  // The row of a slider, sample button or mute toggle, or -1.
  static int32_t RowOf(int32_t id);
  static bool IsSlider(int32_t id) { return id >= 0 && id < kRows; }
  static bool IsSampleButton(int32_t id) { return id >= kFirstSampleButton && id <= kLastSampleButton; }
  static bool IsMuteToggle(int32_t id) { return id >= kFirstMuteToggle && id <= kLastMuteToggle; }
  // The settings byte of a row's volume (its mute flag is 100 bytes further on).
  static size_t VolumeOffset(int32_t row);
  // The volume at a knob position (0 to 100), and the knob position of the row's volume.
  static int32_t VolumeAtKnob(int32_t knobPosition);
  static int32_t KnobOfRow(int32_t row);
  static int32_t HelpStrip(int32_t hovered);
  // Where the arrow keys move the focus (left/right: the sliders change value instead).
  static int32_t FocusAbove(int32_t focused);
  static int32_t FocusBelow(int32_t focused);
  static int32_t FocusBeside(int32_t focused, bool left);

 private:
  void Build();
  void AddControls();
  void ShowIcons();
  void OnMainInput(int32_t code);
  void OnLeftRight(int32_t code);
  bool Leaving() const override { return mode_ == kModeLeaving; }
  bool QuestionOpen() const override { return mode_ == kModeDefaultsDialog; }
  void Press(int32_t id) override;
  // Sets a slider's volume from its knob and re-levels; true when the control is a slider.
  bool TakeSliderValue(int32_t id);
  void SetVolume(int32_t row, int32_t volume);
  void PressMute(int32_t row);
  void Defaults();
  void StopAllSamples();
  void LeaveFor(int32_t next, int32_t code);

  // Samples (SoundRows.cpp).
  void PlaySample(int32_t row);
  void StopSample(int32_t row);
  // The sample plays when its button is on and its row is not muted.
  void ReconsiderSample(int32_t row);
  void Relevel(int32_t row);

  std::array<bool, kRows> playing_{};
  platform::Texture* helpSheet_ = nullptr;
};
