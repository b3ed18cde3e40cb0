// Numbered music: "bgm\\NN.eog" (or ".wav") from the game folder or the install disc, one
// stream at a time. A new track asked for while one plays waits in the pending music until
// the old one has stopped; RunFrame starts it. Nothing here sleeps: the device's own fades
// and the frame loop carry every wait.
#include <cstdio>
#include <string>

#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "platform/files.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"

namespace {

std::string TrackName(int32_t number, const char* extension) {
  char name[16];
  std::snprintf(name, sizeof name, "%02d%s", number, extension);
  return name;
}

}  // namespace

std::string MOSysMain::FindMusicFile(const std::string& fileName) {
  std::string path = std::string(GetExeFolder()) + "\\bgm\\" + fileName;
  if (platform::FileExists(path)) return path;
  char drive = FindInstallDisc();
  if (drive == 0) return {};
  path = std::string(1, drive) + ":\\setup\\bgm\\" + fileName;
  return platform::FileExists(path) ? path : std::string();
}

void MOSysMain::OpenMusic(const std::string& path) {
  if (musicHandle_ != 0 && sound_.GetLength(musicHandle_) > 0) sound_.Free(musicHandle_);
  musicHandle_ = sound_.CreateVoice(sound_.OpenStream(path.c_str()));
  SetChannelVolume(musicHandle_, g_sysConfig.Record().MusicVolume(), 0, 0);
}

void MOSysMain::PlayMusic(int32_t number, int32_t loop, int32_t remember) {
  LiveRecord& live = g_sysSave.Live();
  const bool playing = sound_.IsPlaying(musicHandle_) == 1;
  if (!playing) live.SetMusicNumber(0);
  // Music 0 is the request to stop, whatever is playing.
  if (number == 0) {
    StopMusic(1);
    return;
  }
  if (live.MusicNumber() == number && sound_.GetFadeState(musicHandle_) == 0) return;
  std::string path = FindMusicFile(TrackName(number, ".eog"));
  if (path.empty()) path = FindMusicFile(TrackName(number, ".wav"));
  if (path.empty()) return;
  if (playing) {
    StopMusic(1);
    pendingMusic_ = number;
    pendingMusicLoop_ = loop;
    return;
  }
  OpenMusic(path);
  if (remember == 1) live.SetMusicNumber(uint8_t(number));
  if (loop == 1) {
    sound_.PlayLoop(musicHandle_, 0);
  } else {
    // A one-shot track is not remembered: it is not restored after loading.
    StopMusic(1);
    sound_.Play(musicHandle_);
  }
}

void MOSysMain::StartPendingMusic(int32_t force) {
  if (force == 0 && sound_.IsPlaying(musicHandle_) == 1) return;
  if (pendingMusic_ < 1) return;
  std::string path = FindMusicFile(TrackName(pendingMusic_, ".eog"));
  if (path.empty()) path = FindMusicFile(TrackName(pendingMusic_, ".wav"));
  if (path.empty()) {
    pendingMusic_ = -1;
    return;
  }
  OpenMusic(path);
  g_sysSave.Live().SetMusicNumber(uint8_t(pendingMusic_));
  if (pendingMusicLoop_ == 1)
    sound_.PlayLoop(musicHandle_, 0);
  else
    sound_.Play(musicHandle_);
  pendingMusic_ = -1;
}

void MOSysMain::StopMusic(int32_t clear) {
  sound_.Stop(musicHandle_);
  if (clear == 1) g_sysSave.Live().SetMusicNumber(0);
  pendingMusic_ = -1;
}

void MOSysMain::FadeOutMusic(int32_t seconds, int32_t clear) {
  if (sound_.IsPlaying(musicHandle_) == 1) sound_.FadeOut(musicHandle_, seconds);
  if (clear == 1) {
    g_sysSave.Live().SetMusicNumber(0);
    pendingMusic_ = -1;
  }
}

void MOSysMain::QueueMusic(const char* fileName, int32_t clear) {
  // The sample follows the current track's fade of one second (the fade was meant in
  // seconds; a thousand of them would hold the sample back for a quarter of an hour).
  FadeOutMusic(1, clear);
  std::string path = FindMusicFile(std::string(fileName) + ".wav");
  if (path.empty()) path = FindMusicFile(std::string(fileName) + ".eog");
  if (path.empty()) return;
  const int32_t musicVolume = g_sysConfig.Record().MusicVolume();
  if (sound_.IsPlaying(musicHandle_) == 1) {
    sound_.SetNext(musicHandle_, path.c_str(), musicVolume * 50 - 5000, 1);
    return;
  }
  OpenMusic(path);
  if (sound_.IsPlaying(musicHandle_) != 1) sound_.PlayLoop(musicHandle_, 0);
}

void MOSysMain::OnStreamTick() { sound_.Update(musicHandle_); }

void MOSysMain::CancelQueuedMusic() { sound_.SetNext(musicHandle_, nullptr, -9999, 1); }
