#pragma once
// What the save and load screens share: the slots ten to a page with their dates, the page
// tabs, the thumbnail and caption of the slot under the cursor, delete one and delete all,
// the newest-slot badge, the confirmations, wheel and key handling. The save screen offers
// pages 0 to 9 (slots 0 to 99); the load screen has an eleventh page for the automatic saves
// (slots 100 to 109), which could not be loaded otherwise.
//
// Index: MOStageSLBase.cpp (modes, input, presses), SlotPage.cpp (drawing the page, the
// hover display, the thumbnail and caption).
#include <cstdint>
#include <memory>
#include <string>

#include "stages/MOStageMenu.h"
#include "stages/ThumbnailCache.h"

class MOStageSLBase : public MOStageMenu {
 public:
  enum : int32_t {
    kModeBuild = 0,
    kModeActive = 1,
    kModeDeleteAllDialog = 2,
    kModeOverwriteDialog = 3,
    kModeDeleteDialog = 4,
    kModeTitleDialog = 5,
    kModeSaveFirstFrame = 7,
    kModeSaveSecondFrame = 8,
    kModeLeaving = 9,
  };
  // Buttons by id: page tabs 0 to 10, delete buttons and slot rows of rows 0 to 9, the
  // screen's own buttons.
  enum : int32_t {
    kFirstTab = 0,
    kFirstDelete = 14,
    kFirstRow = 24,
    kDeleteAll = 34,
    kOtherScreen = 35,
    kBack = 36,
    kTitle = 37,
  };
  static constexpr int32_t kRows = 10;
  static constexpr int32_t kAutoSavePage = 10, kFirstAutoSlot = 100;
  // Questions of the yes/no box.
  enum : int32_t { kTitleQuestion = 0, kOverwriteQuestion = 6, kDeleteQuestion = 7, kDeleteAllQuestion = 8 };

  void Create() override { mode_ = kModeBuild; }
  bool Step() override;
  void Close() override;
  void OnInput(int32_t code) override;

  // The page shown, shared by both screens and kept between visits.
  static int32_t CurrentPage() { return currentPage_; }
  static void SetCurrentPage(int32_t page) { currentPage_ = page; }
  int32_t PendingSlot() const { return pendingSlot_; }
  int32_t PageCount() const { return isSave_ ? kAutoSavePage : kAutoSavePage + 1; }
  ThumbnailCache& Thumbnails() { return thumbnails_; }
  // The slot's picture (or the default one) on the thumbnail layer. A picture still being
  // decoded ahead is shown by a later frame's hover display (wait: by this call).
  void ShowThumbnail(int32_t slot, bool wait = false);

 protected:
  MOStageSLBase(bool isSave, const char* background, const char* buttons);

  // Leaves for the screen the player came from.
  void Back();
  // A slot row was pressed (the slot is on the page shown).
  virtual void PressSlot(int32_t slot) = 0;
  // The other screen's state and the code that tells it where this one was entered from.
  virtual int32_t OtherScreenCode() const = 0;
  // The return codes for which this screen offers no way to the other screen or the title.
  virtual bool OffersOtherScreen() const = 0;
  virtual bool OffersTitle() const = 0;
  // Save screen: saves the game into the slot.
  virtual void SaveToSlot(int32_t) {}

  void DrawPage();
  // A layer of the page's group cut from a picture (digits, badge, banners).
  void PutPageLayer(int32_t id, const std::string& picture, float x, float y, int32_t width, int32_t height,
                    int32_t srcX, int32_t srcY);
  bool SlotUsed(int32_t slot);
  void Ask(int32_t question, int32_t mode);
  // The save file could not be written: the player is told.
  static void TellSaveFailed();

  bool isSave_;
  std::string background_, buttons_;
  int32_t previousFocus_ = -1;
  int32_t pendingSlot_ = -1;

 private:
  // Leaving, and the two frames of a save, take no input: a second press cannot save twice.
  bool Leaving() const override {
    return mode_ == kModeLeaving || mode_ == kModeSaveFirstFrame || mode_ == kModeSaveSecondFrame;
  }
  bool QuestionOpen() const override { return mode_ >= kModeDeleteAllDialog && mode_ <= kModeTitleDialog; }
  void Press(int32_t id) override;
  void Build();
  void UpdateHoverDisplay();
  void OnActiveInput(int32_t code);
  void TurnPage(int32_t step);
  int32_t FocusTarget(int32_t code) const;
  void CarryOut();
  void DeleteAll();
  void DeleteOne();
  bool WriteSlots();
  void LeaveForTitle();
  void ShowPage(int32_t page);
  void PlaceDigits(int32_t slot, int32_t row);
  void PlaceDigit(float x, float y, int32_t digit, int32_t width, int32_t height, int32_t srcX, int32_t srcY);
  void PlaceBadge();
  void ShowCaption(int32_t slot);
  void AddTab(int32_t page);

  static int32_t currentPage_;
  int32_t shownHover_ = -1;
  int32_t pendingThumbnail_ = -1;  // the hovered slot whose picture is still being decoded
  int32_t digitLayers_ = 0;
  ThumbnailCache thumbnails_;
};

// The shell's pictures of a slot's thumbnail and its fallback.
std::string SlotThumbnailName(int32_t slot);
