// The audio front: the voice pack and folder, voices with their lip sync, effects, ambient
// loops, the system and test sounds, and every channel's level from the settings. Sounds
// that are found nowhere are simply not played.
#include <string>
#include <vector>

#include "base/GFileMem.h"
#include "base/GString.h"
#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "graphics/MOGraSystem.h"
#include "platform/files.h"
#include "platform/host.h"
#include "script/MOSceSystem.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"

namespace {

using namespace soundlevels;

constexpr const char kSystemCaption[] = "SYSTEM";
// "効果音再生チャンネルのパラメータが間違っています。"
constexpr const char kEffectChannelMessage[] =
    "\x8c\xf8\x89\xca\x89\xb9\x8d\xc4\x90\xb6\x83\x60\x83\x83\x83\x93\x83\x6c\x83\x8b\x82\xcc\x83\x70\x83\x89"
    "\x83\x81\x81\x5b\x83\x5e\x82\xaa\x8a\xd4\x88\xe1\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42";
// "環境音のパラメータが間違っています。"
constexpr const char kAmbientChannelMessage[] =
    "\x8a\xc2\x8b\xab\x89\xb9\x82\xcc\x83\x70\x83\x89\x83\x81\x81\x5b\x83\x5e\x82\xaa\x8a\xd4\x88\xe1\x82\xc1"
    "\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42";
constexpr const char kVoicePackFile[] = "orvo_wave.pck";

SettingsRecord& Settings() { return g_sysConfig.Record(); }

// The handle of a channel; a channel outside the range shows its message and gets none,
// so nothing is played or stopped for it.
std::optional<uint32_t> ChannelHandle(std::optional<uint32_t> handle, const char* message) {
  if (!handle) platform::MessageBox(message, kSystemCaption, 0);
  return handle;
}

// The text begins with the prefix, compared without regard to case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  // A shorter text cannot match, and the cut below then has exactly the prefix's length in bytes.
  if (text.size() < prefix.size()) return false;
  GString head(text.substr(0, prefix.size()).c_str());
  return head.CompareNoCase(prefix.c_str()) == 0;
}

// A character slot's name names the voice's character: the definitions' voice table pairs a
// code (its first byte is the voice name's eighth byte) with the motion name's prefix.
bool NamesCharacter(const std::string& slotName, char characterByte) {
  for (const auto& [code, prefix] : g_sceSystem.VoicePairs()) {
    // Only the code's first byte counts. A pair whose prefix does not fit does not end the search,
    // so several pairs may share a code.
    if (code.empty() || code[0] != characterByte) continue;
    if (StartsWithNoCase(slotName, prefix)) return true;
  }
  return false;
}

// The lip-sync table of a voice: "voice\\NAME.csv" in the game folder, else the pack entry.
bool ReadLipSyncTable(MOSysMain& sys, const char* name, std::vector<float>* table) {
  GFileMem file;
  std::string csv = std::string(name) + ".csv";
  // The two sources report success differently: the file load with 0, the pack read with 1.
  bool read = file.LoadFromFile((std::string(sys.GetExeFolder()) + "voice\\" + csv).c_str(), 0) == 0;
  if (!read) read = sys.GetSound().ReadPackEntry(csv.c_str(), file) == 1;
  if (!read || file.GetBuffer() == nullptr) return false;
  return ParseLipSyncTable(file.GetBuffer(), size_t(file.GetMemSize()), table);
}

}  // namespace

// Looks for the pack in the game's voice folder first, then on the install disc, and starts the
// sound system with the path it ended on. voicePackFound_ later decides whether LoadNamedSound
// tries the bare entry name.
void MOSysMain::SetupVoice() {
  voiceFolder_.Assign((std::string(GetExeFolder()) + "\\voice\\").c_str());
  std::string packPath = std::string(voiceFolder_.GetText()) + kVoicePackFile;
  voicePackFound_ = platform::FileExists(packPath);
  if (!voicePackFound_) {
    char drive = FindInstallDisc();
    // With no disc the path is empty and the file check below is not made; drive d gives
    // "d:\setup\voice\" and the pack's name.
    packPath = drive == 0 ? std::string() : std::string(1, drive) + ":\\setup\\voice\\" + kVoicePackFile;
    voicePackFound_ = !packPath.empty() && platform::FileExists(packPath);
  }
  sound_.Init(GetWindow(), packPath.c_str(), 0, 100, 2, 2, 44100, 16);
}

// Loads the first candidate the sound system accepts. With the pack found, "bell" is tried as
// "bell.eog", then as "bell.wav" and "bell.eog" in the voice folder; without it, only the last
// two. On false the callers return before playing or setting a level.
bool MOSysMain::LoadNamedSound(uint32_t handle, const char* name) {
  const std::string folder = voiceFolder_.GetText();
  std::vector<std::string> tries;
  if (voicePackFound_) tries.push_back(std::string(name) + ".eog");
  tries.push_back(folder + name + ".wav");
  tries.push_back(folder + name + ".eog");
  for (const std::string& path : tries)
    if (sound_.LoadFixed(handle, path.c_str()) != 0) return true;
  return false;
}

// --- voices ---

void MOSysMain::PlayVoice(const char* name, int32_t loop) {
  const std::string voice = name;
  // A negative index means the voice belongs to no character: the skip check, the per-character
  // settings and the lip sync are then passed over, and it plays at volume 100.
  const int32_t character = CharacterIndex(voice);
  SettingsRecord& s = Settings();
  if (character >= 0) {
    MOStage* play = GetStage(kStatePlay);
    // While the play screen skips, a character's voice is not started; one already playing is not
    // stopped here.
    if (play != nullptr && play->GetSubState() == kSubStateSkip) return;
    if (s.CharacterVoiceOff(character)) return;
    // Any zero volume or the mute keeps the lip sync from being loaded, but the voice itself is
    // still started below.
    if (s.CharacterVoiceVolume(character) > 0 && s.MasterVolume() != 0 && s.VoiceVolume() != 0 && !s.Muted(0))
      LoadLipSync(name);
  }
  // These are tried in order and the first that loads is played. Unlike LoadNamedSound, the bare
  // name is tried whether or not the pack was found.
  const std::string paths[] = {std::string(GetExeFolder()) + "voice\\" + voice + ".eog", voice + ".eog",
                               std::string(voiceFolder_.GetText()) + voice + ".wav"};
  for (const std::string& path : paths) {
    if (sound_.LoadFixed(kVoiceHandle, path.c_str()) == 0) continue;
    if (loop != 0)
      sound_.PlayLoop(kVoiceHandle, 0);
    else
      sound_.Play(kVoiceHandle);
    // The volume passed here is only the voice's own share; ChannelLevel works out the final level
    // from it and the settings.
    SetChannelVolume(kVoiceHandle, character >= 0 ? s.CharacterVoiceVolume(character) : 100, 0, 0);
    return;
  }
}

void MOSysMain::StopVoice() { StopHandle(kVoiceHandle); }

// Goes through the channels, closing each and opening it again if its slot shows the speaking
// character and its layer has an animation player. Several channels may open for one voice; they
// share one table and one position.
void MOSysMain::LoadLipSync(const char* name) {
  const std::string voice = name;
  // The character is told by the eighth byte, voice[7], so a shorter name returns before any
  // channel is touched.
  if (voice.size() < 8) return;
  LiveRecord& live = g_sysSave.Live();
  bool tableRead = false;
  for (int32_t c = 0; c < LipSyncChannels::kChannels; ++c) {
    lipSync_.End(c);
    const std::string slotName = live.SlotName(c);
    if (slotName.empty() || !NamesCharacter(slotName, voice[7])) continue;
    const int32_t layer = LipSyncChannels::LayerOfChannel(c);
    LipSyncTarget* target = lipSync_.Target();
    if (target == nullptr || !target->HasPlayer(layer)) continue;
    // The table is read at the first matching channel only. A voice whose character is not on
    // screen costs no file access, and SetTable rewinds the shared position just once.
    if (!tableRead) {
      std::vector<float> table;
      if (!ReadLipSyncTable(*this, name, &table)) return;  // the mouth stays still
      lipSync_.SetTable(std::move(table));
      tableRead = true;
    }
    lipSync_.Open(c, layer);
  }
}

void MOSysMain::UpdateLipSync() { lipSync_.Update(g_graSystem.GetFrameRatio()); }

void MOSysMain::EndLipSync() { lipSync_.EndAll(); }

// --- effects, ambient, system and test sounds ---

void MOSysMain::PlayEffect(int32_t channel, const char* name) {
  std::optional<uint32_t> handle = ChannelHandle(EffectHandle(channel), kEffectChannelMessage);
  if (!handle) return;
  // Loading comes first because playing without it would act on whatever the handle held before.
  if (!LoadNamedSound(*handle, name)) return;
  sound_.Play(*handle);
  SetChannelVolume(*handle, Settings().EffectVolume(), 0, 0);
}

void MOSysMain::StopEffect(int32_t channel) {
  std::optional<uint32_t> handle = ChannelHandle(EffectHandle(channel), kEffectChannelMessage);
  if (!handle) return;
  StopHandle(*handle);
}

void MOSysMain::PlayAmbient(const char* name, int32_t channel) {
  std::optional<uint32_t> handle = ChannelHandle(AmbientHandle(channel), kAmbientChannelMessage);
  if (!handle) return;
  if (!LoadNamedSound(*handle, name)) return;
  // Ambient sounds loop until StopAmbient or another sound takes the channel, while effects are
  // started with the plain Play.
  sound_.PlayLoop(*handle, 0);
  // The channel goes along with the handle because the settings give ambient volumes by channel.
  SetAmbientVolume(channel, *handle);
}

void MOSysMain::StopAmbient(int32_t channel) {
  std::optional<uint32_t> handle = ChannelHandle(AmbientHandle(channel), kAmbientChannelMessage);
  if (!handle) return;
  StopHandle(*handle);
}

void MOSysMain::StopMusicAndAmbient() {
  StopMusic(0);
  // Ambient channels count from 1, so the last one is included in the loop.
  for (int32_t channel = 1; channel <= kAmbientChannels; ++channel) StopAmbient(channel);
}

// Brings the sound in line with the live record, so the record must already hold the loaded game's
// values when this runs.
void MOSysMain::RestoreSoundFromSave() {
  LiveRecord& live = g_sysSave.Live();
  // Copied before the record's number is set to 0; reading it afterwards would hand PlayMusic a 0.
  const int32_t number = live.MusicNumber();
  live.SetMusicNumber(0);
  PlayMusic(number, 1, 1);
  for (int32_t channel = 1; channel <= kAmbientChannels; ++channel) {
    // An empty name means silence for the channel, so a loop left from before the load is stopped
    // rather than kept.
    const std::string name = live.AmbientName(channel);
    if (name.empty())
      StopAmbient(channel);
    else
      PlayAmbient(name.c_str(), channel);
  }
}

// System sounds have one handle between them and follow the effect volume, having no setting of
// their own here.
void MOSysMain::PlaySystemSound(const char* name) {
  if (!LoadNamedSound(kSystemHandle, name)) return;
  sound_.Play(kSystemHandle);
  SetChannelVolume(kSystemHandle, Settings().EffectVolume(), 0, 0);
}

// This also ends a test sound, because PlayTestSound uses the same handle.
void MOSysMain::StopSystemSound() { StopHandle(kSystemHandle); }

void MOSysMain::PlayTestSound(const char* name) { PlayOnHandle(name, kSystemHandle, Settings().EffectVolume()); }

// Loops the sound until its handle is stopped, and takes the level from TestLevel instead of
// ChannelLevel.
void MOSysMain::PlayOnHandle(const char* name, uint32_t handle, int32_t volume) {
  if (!LoadNamedSound(handle, name)) return;
  sound_.PlayLoop(handle, 0);
  SetTestVolume(handle, volume);
}

// The level is lowered before the stop. The play methods above set it again after starting a
// sound, and a new one must do the same or it would stay at -10000.
void MOSysMain::StopHandle(uint32_t handle) {
  sound_.SetVolume(handle, -10000);
  sound_.Stop(handle);
}

// --- levels ---

void MOSysMain::SetChannelVolume(uint32_t handle, int32_t volume, int32_t override, int32_t overrideMute) {
  // The two flags are read differently: any nonzero override counts, but overrideMute only when it
  // is exactly 1.
  sound_.SetVolume(handle, ChannelLevel(Settings(), handle, volume, override != 0, overrideMute == 1, musicHandle_));
}

void MOSysMain::SetTestVolume(uint32_t handle, int32_t volume) {
  sound_.SetVolume(handle, TestLevel(Settings(), handle, volume, musicHandle_));
}

// Channel and handle must belong together: the first picks the volume setting, the second the
// sound it is applied to.
void MOSysMain::SetAmbientVolume(int32_t channel, uint32_t handle) {
  SetChannelVolume(handle, AmbientVolumeOf(Settings(), channel), 0, 0);
}
