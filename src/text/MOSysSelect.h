#pragma once
// MOSysSelect: the choice list on screen. It holds the visible choices of the list the script
// reached, places them as large buttons stacked in the middle of the screen with their texts
// centred on them, and records which choice numbers the player has picked before (the
// chosen-marks of the settings). The play screen handles the input and the selection.
#include <array>
#include <cstdint>
#include <string>

class SettingsRecord;
class MOSysMessage;

class MOSysSelect {
 public:
  static constexpr int32_t kEntries = 6;
  // Choice buttons are 13 upwards, one per visible choice.
  static constexpr int32_t kFirstChoiceButton = 13;
  static constexpr int32_t kButtonGroup = 112;
  static constexpr size_t kTextLimit = 299;

  MOSysSelect() = default;
  virtual ~MOSysSelect() = default;

  // Where the chosen-marks are kept and how a choice text is drawn.
  void SetSettings(SettingsRecord* settings) { settings_ = settings; }
  void SetMessageWindow(MOSysMessage* window) { window_ = window; }

  // (-1, -1) closes the list.
  void SetCounts(int32_t visible, int32_t total);
  void AddChoice(int32_t number, int32_t position, const std::string& text);
  void ShowChoices();
  void MarkChosen(int32_t position);
  const std::string& ChoiceText(int32_t position) const;
  int32_t ChoiceNumber(int32_t position) const;
  int32_t ChoiceY(int32_t position) const;
  int32_t VisibleCount() const { return visible_; }
  int32_t TotalCount() const { return total_; }
  // True while a list is up (the message window then draws no message text).
  bool IsShown() const { return visible_ > 0; }
  // The y of the button top of each position for a visible count (1 to 6).
  static int32_t PositionY(int32_t visibleCount, int32_t position);

 private:
  struct Choice {
    int32_t number = -1;
    int32_t y = 0;
    std::string text;
  };
  bool InRange(int32_t position) const { return position >= 0 && position < kEntries && position < visible_; }

  std::array<Choice, kEntries> choices_{};
  int32_t visible_ = -1;
  int32_t total_ = -1;
  SettingsRecord* settings_ = nullptr;
  MOSysMessage* window_ = nullptr;
};

extern MOSysSelect g_sysSelect;
