/*
 * Maps channel numbers to sound handles, and volumes with the settings' mutes to device levels.
 * ChannelLevel and TestLevel differ in the table that finds a handle's mute; both end in Level,
 * which scales by the master volume and, for the voice handle, by the voice volume. MovieLevel has
 * its own mute rule but uses the same scale. Nothing is kept between calls.
 */
#include "shell/SoundLevels.h"

#include "core/SettingsRecord.h"

namespace soundlevels {
namespace {

// Mute indexes of the settings (0 master, 1 music, 2 voice, 3 effects, 4 to 7 the ambient
// groups).
enum : int32_t { kMaster = 0, kMusic = 1, kVoice = 2, kEffects = 3, kAmbientGroup = 4 };

constexpr uint32_t kHandleStep = 0x10000;

// The ambient group (0 to 3) of channels 1 to 21: 1 to 4 the first group, 5 and 18 to 21
// the second, 6 to 8 the third, 9 to 17 the fourth.
int32_t MuteGroupOfAmbient(int32_t channel) {
  if (channel <= 4) return 0;
  // Channels 18 and up must be caught here, or they would fall through to the last group.
  if (channel == 5 || channel >= 18) return 1;
  if (channel <= 8) return 2;
  return 3;
}

// Volume groups differ from the mute groups: 5 the second, 6 to 8 the third, 9 to 11 the
// fourth, every other channel the first.
int32_t VolumeGroupOfAmbient(int32_t channel) {
  if (channel == 5) return 1;
  if (channel >= 6 && channel <= 8) return 2;
  if (channel >= 9 && channel <= 11) return 3;
  return 0;
}

// Five channels give 0x200000 to 0x240000. The remainder test refuses handles whose low 16 bits
// are not zero.
bool IsEffectHandle(uint32_t handle) {
  return handle >= kFirstEffectHandle && handle < kFirstEffectHandle + kEffectChannels * kHandleStep &&
         handle % kHandleStep == 0;
}

bool ChannelMuted(const SettingsRecord& s, uint32_t handle, uint32_t musicHandle) {
  if (handle == kVoiceHandle) return s.Muted(kVoice);
  if (handle == kSystemHandle || handle == kSecondSystemHandle || IsEffectHandle(handle)) return s.Muted(kEffects);
  if (handle >= kFirstAmbientHandle && handle % kHandleStep == 0 &&
      handle < kFirstAmbientHandle + kAmbientChannels * kHandleStep) {
    // Handle 0x90000 gives channel 5, which is mute group 1 and so mute index 5.
    int32_t channel = int32_t((handle - kFirstAmbientHandle) / kHandleStep) + 1;
    return s.Muted(kAmbientGroup + MuteGroupOfAmbient(channel));
  }
  // The zero test keeps handle 0 from matching when no music stream exists. An unknown handle
  // counts as not muted.
  if (musicHandle != 0 && handle == musicHandle) return s.Muted(kMusic);
  return false;
}

bool TestMuted(const SettingsRecord& s, uint32_t handle, uint32_t musicHandle) {
  if (handle == kVoiceHandle) return s.Muted(kVoice);
  if (handle == kSystemHandle || handle == kSecondSystemHandle) return s.Muted(kEffects);
  if (handle % kHandleStep == 0 && handle >= 0x50000 && handle <= 0x80000)
    return s.Muted(kAmbientGroup + int32_t((handle - 0x50000) / kHandleStep));
  // The same handles mean ambient channels 5 to 14 in ChannelMuted, so the two tables cannot be
  // exchanged.
  if (handle % kHandleStep == 0 && handle >= 0x90000 && handle <= 0x120000)
    return s.CharacterVoiceOff(int32_t((handle - 0x90000) / kHandleStep));
  if (musicHandle != 0 && handle == musicHandle) return s.Muted(kMusic);
  return false;
}

// Volume 80 at master 50 gives 40; for the voice handle at voice volume 50 that becomes 20, and
// the level is 20 * 50 - 5000 = -4000. Divisions drop the fraction, so volume 1 at master 50 is
// already silent. The voice mute is tested here too, so an override in ChannelLevel cannot lift
// it.
int32_t Level(const SettingsRecord& s, uint32_t handle, int32_t volume, bool muted) {
  int32_t f = s.Muted(kMaster) ? 0 : (muted ? 0 : volume) * s.MasterVolume() / 100;
  if (handle == kVoiceHandle) f = s.Muted(kVoice) ? 0 : f * s.VoiceVolume() / 100;
  int32_t level = f * 50 - 5000;
  return level <= -5000 ? kSilentLevel : level;
}

}  // namespace

std::optional<uint32_t> EffectHandle(int32_t channel) {
  if (channel < 1 || channel > kEffectChannels) return std::nullopt;
  return kFirstEffectHandle + uint32_t(channel - 1) * kHandleStep;
}

std::optional<uint32_t> AmbientHandle(int32_t channel) {
  if (channel < 1 || channel > kAmbientChannels) return std::nullopt;
  return kFirstAmbientHandle + uint32_t(channel - 1) * kHandleStep;
}

int32_t CharacterIndex(std::string_view voiceName) {
  if (voiceName.size() != 8) return -1;
  char c = voiceName[7];
  return c >= 'a' && c <= 'i' ? c - 'a' : 9;
}

int32_t ChannelLevel(const SettingsRecord& settings, uint32_t handle, int32_t volume, bool override,
                     bool overrideMute, uint32_t musicHandle) {
  bool muted = override ? overrideMute : ChannelMuted(settings, handle, musicHandle);
  return Level(settings, handle, volume, muted);
}

int32_t TestLevel(const SettingsRecord& settings, uint32_t handle, int32_t volume, uint32_t musicHandle) {
  return Level(settings, handle, volume, TestMuted(settings, handle, musicHandle));
}

// Uses the volume groups, not the mute groups: channel 18 takes its volume from group 0 but its
// mute from group 1.
int32_t AmbientVolumeOf(const SettingsRecord& settings, int32_t channel) {
  return settings.AmbientVolume(VolumeGroupOfAmbient(channel));
}

int32_t MovieLevel(const SettingsRecord& settings, int32_t volume) {
  int32_t v = settings.Muted(kMusic) || settings.Muted(kMaster) ? 0 : volume * settings.MasterVolume() / 100;
  // Equal to v * 50 - 5000, as in Level: 50 gives -2500, and 0 reaches the floor and becomes
  // kSilentLevel.
  int32_t level = (v - 100) * 50;
  return level <= -5000 ? kSilentLevel : level;
}

}  // namespace soundlevels
