/*
 * Holds the player's settings as one record of bytes, fills it with starting values and copies it
 * to and from an enciphered file. Initialize has to come before LoadSystemData: a file overwrites
 * only as many bytes as it brings, and the rest keep what they had. Preset volumes come from
 * ApplySoundPreset, not from SetDefaults, so resetting the options leaves the sound alone.
 */
#include "shell/MOSysConfig.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis.h"
#include "shell/EncipheredFile.h"

MOSysConfig g_sysConfig;

namespace {

// Volumes of the presets: effects, ambient groups 1 to 4, character voices.
struct SoundPreset {
  uint8_t effects, ambient[4], characters;
};
constexpr SoundPreset kPresets[4] = {
    {80, {70, 70, 70, 70}, 100},
    {0, {80, 90, 0, 0}, 100},
    {60, {90, 70, 60, 60}, 100},
    {80, {80, 80, 80, 80}, 80},
};

}  // namespace

void MOSysConfig::Initialize() {
  record_.Clear();
  SetDefaults();
  ApplySoundPreset(0);
  // Runs after preset 0 is applied, so that the stored copy holds its volumes for a later preset 4
  // to restore.
  record_.StoreCustomSound();
  record_.SetLastSaveSlot(-1);
  record_.SetLastAutoSaveSlot(-1);
  record_.SetAutoSaveRing(0);
  record_.SetMapFlag(0);
}

std::string MOSysConfig::FilePath() const { return folder_ + "\\" + kFileName; }

void MOSysConfig::SetDefaults() {
  SettingsRecord& r = record_;
  static constexpr uint8_t kFirstBytes[7] = {0, 0, 0, 0, 0, 1, 1};
  for (size_t i = 0; i < 7; ++i) r.SetU8(i, kFirstBytes[i]);
  // Has to precede the setters below, whose values it would otherwise wipe.
  std::fill(&r.Bytes()[SettingsRecord::kTextSpeed], &r.Bytes()[664], 0);
  r.SetTextSpeed(30);
  r.SetAutoWait(50);
  for (int32_t i = 0; i < SettingsRecord::kWindowColourCount; ++i) {
    bool dark = (i >= 5 && i <= 7) || (i >= 13 && i <= 15);  // 641-643 and 649-651
    r.SetWindowColour(i, dark ? 0 : 255);
  }
  r.SetWindowOpacity(204);
  std::fill(&r.Bytes()[SettingsRecord::kUnreadWords], &r.Bytes()[SettingsRecord::kBacklogStyle + 4], 0);
  // Steps four bytes at a time: each 32-bit word from kUnreadWords up to the font face becomes 1.
  for (size_t at = SettingsRecord::kUnreadWords; at < SettingsRecord::kFontFace; at += 4) r.SetI32(at, 1);
  r.SetFontFace(kDefaultFontFace);
  r.SetBacklogStyle(0);
  for (int32_t n = 0; n < SettingsRecord::kChosenMarkCount; ++n) r.SetChosenMark(n, -1);
  r.SetGlobalFlag(5, 0);
}

void MOSysConfig::ApplySoundPreset(int32_t preset) {
  SettingsRecord& r = record_;
  if (preset == 4) {
    r.RestoreCustomSound();
    r.SetVoiceContinues(r.CustomVoiceContinues());
    return;
  }
  if (preset < 0 || preset > 3) return;
  r.SetMasterVolume(100);
  r.SetMusicVolume(70);
  r.SetVoiceVolume(100);
  const SoundPreset& p = kPresets[preset];
  r.SetEffectVolume(p.effects);
  // Groups count from 0 here: preset 1 gives groups 0 and 1 the volumes 80 and 90 and silences
  // groups 2 and 3.
  for (int32_t g = 0; g < SettingsRecord::kAmbientGroups; ++g) r.SetAmbientVolume(g, p.ambient[g]);
  for (int32_t c = 0; c < SettingsRecord::kCharacterVoices; ++c) r.SetCharacterVoiceVolume(c, p.characters);
}

void MOSysConfig::CheckFontFace(const std::vector<std::string>& installedFaces) {
  std::string face = record_.FontFace();
  for (const std::string& installed : installedFaces)
    if (sjis::EqualNoCase(face, installed)) return;
  // Reached only when no face matched, so an empty list also gives the default.
  record_.SetFontFace(kDefaultFontFace);
}

bool MOSysConfig::LoadSystemData() {
  // A longer file gives the record its start; a file beyond this size is not a settings file.
  constexpr size_t kLargestFile = 1 << 20;
  std::vector<uint8_t> plain;
  if (!shell::ReadEnciphered(FilePath(), kLargestFile, &plain)) return false;
  LoadSystemImage(plain.data(), plain.size());
  return true;
}

void MOSysConfig::LoadSystemImage(const uint8_t* plain, size_t size) {
  size_t n = std::min(size, SettingsRecord::kSize);
  // An empty image gives n = 0 and skips the copy, as its source pointer may then be null.
  if (n > 0) std::memcpy(record_.Bytes().data(), plain, n);
}

bool MOSysConfig::SaveSystemData() {
  return shell::WriteEnciphered(FilePath(), record_.Bytes().data(), SettingsRecord::kSize, &scratch_);
}
