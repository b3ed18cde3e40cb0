#pragma once
// MOSysSave: the live record of the running game and the 500 save slots stored in
// "orvo_save.dat". Saving copies the live record into a slot and rewrites the whole file
// safely; loading re-reads the file and copies a slot back. A slot read from the file is
// untrusted: one whose subroutine depth is impossible is refused, and its text fields are
// cut to their widths.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/LiveRecord.h"
#include "shell/SlotCheck.h"

class MOSysSave {
 public:
  static constexpr int32_t kSlotCount = 500;
  static constexpr size_t kSlotSize = LiveRecord::kSize;
  static constexpr size_t kFileImageSize = kSlotCount * kSlotSize;
  static constexpr const char kFileName[] = "orvo_save.dat";
  static constexpr const char kDefaultWaitPose[] = "sPauseWait01";

  MOSysSave() = default;

  // The folder the file lives in (engine path ending in '\'; empty: current directory).
  void SetFolder(const std::string& folder) { folder_ = folder; }
  std::string FilePath() const { return folder_ + kFileName; }
  // Puts the characters' standing points back to their defaults in the live record (the
  // draw effects supply it); ResetGame calls it.
  void SetCharacterPositionReset(std::function<void()> reset) { resetPositions_ = std::move(reset); }

  // Reads the file over the slots; false (slots unchanged) when it cannot be read or is not
  // a whole save image. The slots are otherwise read on first use (start-up does not read
  // the file).
  bool LoadSaveData();
  // The plain image of a file; false (slots unchanged) unless it is exactly 500 slots.
  bool LoadSaveImage(const uint8_t* plain, size_t size);
  // Writes the 500 slots; false (old file kept) when the write fails.
  [[nodiscard]] bool WriteSaveData();

  // A new game: the live record at its starting values.
  void ResetGame();
  // Stamps the live record with the local time and stores it in slot i (0 to 499), then
  // writes the file. False when refused or when the file could not be written; then the
  // slots and the live record are as they were.
  [[nodiscard]] bool SaveSlot(int32_t i);
  // Re-reads the file and copies slot i over the live record; false (live record
  // unchanged) when refused, unreadable, or the slot is damaged.
  [[nodiscard]] bool LoadSlot(int32_t i);
  // Copies slot i (as the slots hold it now) over the live record; false (live record
  // unchanged) when refused or the slot is damaged.
  [[nodiscard]] bool TakeSlot(int32_t i);
  // Empties slot i in memory only.
  bool ClearSlot(int32_t i);
  // Re-reads the file and gives a copy of slot i that passed every restore check; false
  // (with the reason) otherwise. The live record and the running game are not touched.
  [[nodiscard]] bool ReadSlotForRestore(int32_t i, const RecordStartQuery& isRecordStart, LiveRecord* slot,
                                        std::string* why);
  // The same against the running script (SlotRestore.cpp); a refusal is traced with its reason.
  [[nodiscard]] bool ReadSlotForRestore(int32_t i, LiveRecord* slot);
  // The player is told that a slot could not be loaded.
  static void TellLoadFailed();
  // Loading a game (SlotRestore.cpp): the scene, sounds and script position of slot i come
  // back. A slot that fails the checks is refused before anything is torn down: false, and
  // the running game goes on untouched.
  [[nodiscard]] bool RestoreFromSlot(int32_t i);

  LiveRecord& Live() { return live_; }
  const LiveRecord& Live() const { return live_; }
  // The stored bytes of slot i (0 to 499), or null.
  const uint8_t* SlotBytes(int32_t i);

 private:
  uint8_t* Slot(int32_t i);
  void EnsureSlots();

  LiveRecord live_;
  std::vector<uint8_t> slots_;  // read on first use: neither construction nor start-up reads it
  std::string folder_;
  std::function<void()> resetPositions_;
  std::vector<uint8_t> scratch_;
};

extern MOSysSave g_sysSave;
