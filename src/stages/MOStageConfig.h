#pragma once
// The config screen: the player's options in the settings record, edited with eight pairs of
// radio buttons, three sliders (text speed, automatic-advance wait, message window opacity)
// and a list of the installed font faces with a sample of the chosen one; a help line for the
// item under the cursor, a reset to defaults, a page of the keyboard shortcuts, and the way to
// the sound settings. Changes are live at once; the settings file is written only by Back.
//
// Index: MOStageConfig.cpp (steps, input, presses), ConfigLayout.cpp (the controls, the help
// strips, the key order of the focus), ConfigFontList.cpp (the font list and its sample).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "stages/MOStageMenu.h"

class MOStageConfig final : public MOStageMenu {
 public:
  enum : int32_t {
    kModeEnter = 0,
    kModeBuild = 1,
    kModeActive = 2,
    kModeShortcutPage = 3,
    kModeLeaving = 4,
    kModeResetDialog = 6,
  };
  // Controls by id.
  enum : int32_t {
    kTextSpeedSlider = 20,
    kAutoWaitSlider = 25,
    kOpacitySlider = 35,
    kFontHeader = 52,
    kFirstFontRow = 53,
    kFontRows = 4,
    kFontListUp = 61,
    kFontListDown = 62,
    kResetButton = 45,
    kBackButton = 47,
    kShortcutButton = 48,
    kSoundButton = 49,
  };
  // The knob travels the whole track.
  static constexpr int32_t kKnobTravel = 514;
  // Question of the yes/no box: "reset the settings?".
  static constexpr int32_t kResetQuestion = 3;

  void Create() override { mode_ = kModeEnter; }
  bool Step() override;
  // The controls again from the settings, nothing highlighted.
  void Close() override;
  void OnInput(int32_t code) override;
  // The face list index at the top of the list (always within the list).
  int32_t FirstFont() const { return firstFont_; }

  // The setting at a knob position of a slider, and the knob position of the settings' value
  // (both kept within the slider's range).
  static int32_t SliderSetting(int32_t slider, int32_t knobPosition);
  static int32_t SliderKnob(int32_t slider);
  // The help strip for a hovered control, or -1 for none.
  static int32_t HelpStrip(int32_t hovered);
  // Where up (-1) or down (+1) moves the focus from the focused control.
  static int32_t NextInColumn(int32_t focused, int32_t direction);

 private:
  void Enter();
  void Build();
  void AddControls();
  bool Leaving() const override { return mode_ == kModeLeaving; }
  // The shortcut page is closed by its one button like a question.
  bool QuestionOpen() const override { return mode_ == kModeShortcutPage || mode_ == kModeResetDialog; }
  void Press(int32_t id) override;
  void CancelQuestion() override { CloseQuestion(kModeActive); }
  void OnMainInput(int32_t code);
  void OnLeftRight(int32_t code);
  void PressRadio(int32_t id);
  void OpenShortcutPage();
  void ResetToDefaults();
  void LeaveToGame();
  void LeaveToSoundSettings();
  void LeaveFor(int32_t next, int32_t code);
  // Sets a slider's setting from its knob; true when the control is a slider.
  bool TakeSliderValue(int32_t id);
  void StepSlider(int32_t id, int32_t towardRight);

  // Font list (ConfigFontList.cpp).
  const std::vector<std::string>& Faces() const;
  // The face list index of the settings' face (compared without regard to case), or -1.
  int32_t SettingsFaceIndex() const;
  void ScrollFontList(int32_t rows);
  void DrawFontList();
  void DrawFontSample();
  void ChooseFontRow(int32_t row);

  int32_t firstFont_ = 0;
  std::string chosenFont_;
  platform::Texture* helpSheet_ = nullptr;
};
