#pragma once
// The audio front's fixed sound handles and the arithmetic that turns the settings' volumes
// and mutes into device levels (hundredths of a decibel). Pure functions of the settings
// record, so screens and tests can check a level without a sound device.
#include <cstdint>
#include <optional>
#include <string_view>

class SettingsRecord;

namespace soundlevels {

// A handle is the device's object index shifted left by 16 plus the voice index.
constexpr uint32_t kVoiceHandle = 0x10000;
constexpr uint32_t kSystemHandle = 0x30000;
constexpr uint32_t kSecondSystemHandle = 0x40000;
constexpr uint32_t kFirstAmbientHandle = 0x50000;  // ambient channel 1
constexpr uint32_t kFirstEffectHandle = 0x200000;  // effect channel 1
constexpr int32_t kAmbientChannels = 21;
constexpr int32_t kEffectChannels = 5;
// The level of a silent channel: below the device's -5000 floor of the volume scale.
constexpr int32_t kSilentLevel = -9999;

// Handles of effect channels 1 to 5 and ambient channels 1 to 21; none for another channel.
std::optional<uint32_t> EffectHandle(int32_t channel);
std::optional<uint32_t> AmbientHandle(int32_t channel);

// The character of a voice: an 8-byte name's eighth byte, 'a' to 'i' giving 0 to 8 and any
// other byte 9; -1 for a name of another length (no character).
int32_t CharacterIndex(std::string_view voiceName);

// The level of a channel at `volume` (0 to 100): the channel's mute (or `overrideMute`
// when `override` is set), the master volume and mute, and for the voice handle the voice
// volume and mute. `musicHandle` is the current music stream's handle (0: none).
int32_t ChannelLevel(const SettingsRecord& settings, uint32_t handle, int32_t volume, bool override,
                     bool overrideMute, uint32_t musicHandle);
// The same with the sound settings screen's test-sound mute table, where handles 0x50000 to
// 0x80000 stand for the four ambient groups and 0x90000 to 0x120000 for the ten characters.
int32_t TestLevel(const SettingsRecord& settings, uint32_t handle, int32_t volume, uint32_t musicHandle);
// The settings' volume byte of an ambient channel's group.
int32_t AmbientVolumeOf(const SettingsRecord& settings, int32_t channel);
// The movie's level at `volume`: silent under the music or master mute, else scaled by the
// master volume.
int32_t MovieLevel(const SettingsRecord& settings, int32_t volume);

}  // namespace soundlevels
