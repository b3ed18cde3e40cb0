#pragma once
// The map screen (state 34), opened by the script's map command: a map picture with up to
// eight destination buttons (local flags 71 to 78), a status panel drawn from local flags,
// and save and load buttons. A picked destination's number goes into local flag 70 and the
// play screen continues the script, which reads it. With no destination offered, Escape or a
// right click goes back to the play screen with -1 in flag 70, so the player is never held
// on a map without a way on.
#include <cstdint>

#include "stages/MOStageMenu.h"

class MOStageMap final : public MOStageMenu {
 public:
  // Modes: built on entry (1: for a game loaded while the script was at the map, which
  // first resumes the play screen's window); leaving ignores input until the change.
  enum : int32_t { kModeBuild = 0, kModeBuildAfterLoad = 1, kModeActive = 2, kModeLeaving = 5 };
  // Buttons: destinations 0 to 7, save and load.
  static constexpr int32_t kDestinationCount = 8;
  enum : int32_t { kSaveButton = 101, kLoadButton = 102 };
  // Local flags the screen reads and writes.
  enum : int32_t { kCounterFlag = 10, kPickedFlag = 70, kFirstDestinationFlag = 71, kFirstStatusFlag = 81 };
  // Written to the picked flag when the player leaves a map that offered no destination.
  static constexpr int32_t kNoDestination = -1;
  // The sprite-sheet slot of the marker that points at the hovered save or load button.
  static constexpr int32_t kMarkerAnimeSlot = 95;

  void Create() override { mode_ = kModeBuild; }
  bool Step() override;
  // The input regions and buttons again: save, load and the offered destinations.
  void Close() override;
  void OnInput(int32_t code) override;

  int32_t MarkerOwner() const { return markerOwner_; }
  // How many destinations the last Close offered.
  int32_t OfferedDestinations() const { return offered_; }

 private:
  bool Leaving() const override { return mode_ == kModeLeaving; }
  void Press(int32_t id) override;
  void Build();
  // Background, the save and load labels, the status panel, then up from black.
  void ShowScreen();
  void UpdateMarker();
  void OnActiveInput(int32_t code);
  void Pick(int32_t destination);
  // To the save or load screen, which returns here when it is left.
  void LeaveFor(int32_t state);
  // Input waits for the state change; nothing stays hovered or focused.
  void BeginLeaving();

  int32_t previousFocus_ = -1;
  int32_t markerOwner_ = -1;
  int32_t offered_ = 0;
};
