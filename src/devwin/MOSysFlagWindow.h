#pragma once
// The flag window: local and global flags by pages of fifty, the last changed flag of each
// bank on white, an edit pair per bank that sets a flag directly, the global half shown or
// hidden, and the music and loop-channel rows. Drawn once a frame through the platform's
// developer windows; its layout is in client pixels (the dialog's 466 x 263 units).
#include <array>
#include <cstdint>
#include <string>

#include "platform/devui.h"

class MOSysFlagWindow {
 public:
  static constexpr int32_t kRows = 50;  // flags per page
  // Pages reach every flag 0 to 999 (the dialog's own ten stop at 549).
  static constexpr int32_t kLastPage = 19;
  static constexpr int32_t kSoundRows = 13;  // music, then loop channels 1 to 12
  static constexpr int kWidth = 699, kHalfHeight = 197;
  static constexpr uint8_t kGlobalKind = 0x41;

  // Takes the opened window: only the local half shows, both edit pairs hidden, pages drawn.
  void Attach(platform::DevWindow* window);
  void Detach() { window_ = nullptr; }
  bool IsAttached() const { return window_ != nullptr; }

  void DrawPages();
  void FlagChanged(uint8_t kind, int32_t number);
  void SetSoundRow(int32_t row, const std::string& textCp932);
  void ClearSoundRows();
  // One frame: draws the window and acts on its buttons and clicks.
  void Draw();

  // The dialog's commands: a page button of a bank (step -1 "<<", +1 ">>"), a left click in
  // the client area, SET of a bank's edit pair, and the global-half button.
  void TurnPage(bool global, int32_t step);
  void ClickAt(int x, int y);
  void Set(bool global);
  void ToggleGlobalHalf();

  // What the window shows, for the developer tests.
  int32_t Page(bool global) const { return Bank(global).page; }
  const std::string& Value(bool global, int32_t row) const { return Bank(global).values[row]; }
  const std::string& Label(bool global, int32_t row) const { return Bank(global).labels[row]; }
  // The row shown on white, or -1.
  int32_t HighlightedRow(bool global) const;
  bool GlobalShown() const { return globalShown_; }
  bool EditShown(bool global) const { return Bank(global).editShown; }
  const std::string& EditLabel(bool global) const { return Bank(global).editLabel; }
  const std::string& SoundRow(int32_t row) const { return soundRows_[row]; }
  void SetEditText(bool global, const std::string& text) { Bank(global).editText = text; }

 private:
  struct FlagBank {
    int32_t page = 0;
    int32_t lastChanged = -1;
    std::array<std::string, kRows> labels, values;
    bool editShown = false;
    bool editFocus = false;
    std::string editLabel, editText;
  };
  FlagBank& Bank(bool global) { return global ? global_ : local_; }
  const FlagBank& Bank(bool global) const { return global ? global_ : local_; }

  void DrawPage(bool global);
  void DrawBank(bool global);

  platform::DevWindow* window_ = nullptr;
  FlagBank local_, global_;
  std::array<std::string, kSoundRows> soundRows_;
  bool globalShown_ = false;
};

extern MOSysFlagWindow g_sysFlagWindow;
