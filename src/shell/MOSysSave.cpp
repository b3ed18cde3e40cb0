/*
 * Keeps the live record and an in-memory image of the save slots, and exchanges that image as a
 * whole with an enciphered file. Slot checks the number and makes sure the image exists before
 * handing out a pointer into it. LoadSaveData swaps in a new buffer, so a pointer taken from Slot
 * earlier must not be used after it succeeds.
 */
#include "shell/MOSysSave.h"

#include <cstring>
#include <utility>

#include "platform/host.h"
#include "shell/EncipheredFile.h"

MOSysSave g_sysSave;

// The 12 MB table is read from the file when a screen or a save first needs it, not at
// start-up; a missing or damaged file gives empty slots.
void MOSysSave::EnsureSlots() {
  if (slots_.empty() && !LoadSaveData()) slots_.assign(kFileImageSize, 0);
}

uint8_t* MOSysSave::Slot(int32_t i) {
  if (i < 0 || i >= kSlotCount) return nullptr;
  EnsureSlots();
  return slots_.data() + static_cast<size_t>(i) * kSlotSize;
}

const uint8_t* MOSysSave::SlotBytes(int32_t i) { return Slot(i); }

bool MOSysSave::LoadSaveData() {
  std::vector<uint8_t> plain;
  if (!shell::ReadEnciphered(FilePath(), kFileImageSize, &plain) || plain.size() != kFileImageSize) return false;
  slots_ = std::move(plain);  // taken over, not copied: one image in memory at a time
  return true;
}

bool MOSysSave::LoadSaveImage(const uint8_t* plain, size_t size) {
  if (size != kFileImageSize) return false;
  slots_.assign(plain, plain + size);
  return true;
}

bool MOSysSave::WriteSaveData() {
  EnsureSlots();
  return shell::WriteEnciphered(FilePath(), slots_.data(), slots_.size(), &scratch_);
}

void MOSysSave::ResetGame() {
  live_.Clear();
  for (int32_t k = 0; k < LiveRecord::kSlots; ++k) live_.SetUnreadScale(k, 1.0);
  for (int32_t k = 0; k < LiveRecord::kChoiceItems; ++k) live_.SetChoiceOffered(k, 1);
  // Comes after Clear, which would wipe the positions set here.
  if (resetPositions_) resetPositions_();
  for (int32_t s = 0; s < LiveRecord::kSlots; ++s) {
    for (int32_t k = 0; k < LiveRecord::kEmoteSetCount; ++k) live_.SetEmoteSet(s, k, -1);
    live_.SetWaitPoseName(s, kDefaultWaitPose);
    live_.SetWaitPoseInterval(s, 2000);
  }
}

bool MOSysSave::SaveSlot(int32_t i) {
  uint8_t* slot = Slot(i);
  if (slot == nullptr) return false;
  LiveRecord liveBefore = live_;
  std::vector<uint8_t> slotBefore(slot, slot + kSlotSize);
  platform::LocalTime now = platform::GetLocalTime();
  live_.SetSaveTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
  std::memcpy(slot, live_.Bytes().data(), kSlotSize);
  // Set after the copy, which would overwrite it; live_ itself does not get this mark.
  slot[LiveRecord::kInUse] = 1;
  if (WriteSaveData()) return true;
  std::memcpy(slot, slotBefore.data(), kSlotSize);
  // Takes back the time stamp too, as liveBefore was copied ahead of SetSaveTime.
  live_ = liveBefore;
  return false;
}

// Slot(i) turns down a bad number before the file is read. A successful read drops changes held
// only in memory, such as an unwritten ClearSlot, even if TakeSlot then refuses.
bool MOSysSave::LoadSlot(int32_t i) { return Slot(i) != nullptr && LoadSaveData() && TakeSlot(i); }

bool MOSysSave::TakeSlot(int32_t i) {
  if (Slot(i) == nullptr) return false;
  // Checked and trimmed as a local copy, so a refused slot never reaches live_. A depth equal to
  // kStackSize still passes.
  LiveRecord loaded;
  std::memcpy(loaded.Bytes().data(), Slot(i), kSlotSize);
  if (loaded.StackDepth() > LiveRecord::kStackSize) return false;
  loaded.TerminateTexts();
  live_ = loaded;
  return true;
}

bool MOSysSave::ClearSlot(int32_t i) {
  uint8_t* slot = Slot(i);
  if (slot == nullptr) return false;
  std::memset(slot, 0, kSlotSize);
  return true;
}

bool MOSysSave::ReadSlotForRestore(int32_t i, const RecordStartQuery& isRecordStart, LiveRecord* slot,
                                   std::string* why) {
  if (Slot(i) == nullptr) {
    *why = "no such slot";
    return false;
  }
  if (!LoadSaveData()) {
    *why = "save file unreadable";
    return false;
  }
  // Slot is called again because LoadSaveData replaced the buffer. The caller's record is filled
  // before the check, so after a refusal it holds the rejected bytes.
  std::memcpy(slot->Bytes().data(), Slot(i), kSlotSize);
  *why = CheckSlotRecord(*slot, isRecordStart);
  return why->empty();
}
