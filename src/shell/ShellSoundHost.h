#pragma once
// The sound commands' view of the program: the audio front of MOSysMain, with movie starts
// and stops left for the end of the frame.
#include "script/SoundHost.h"

class ShellSoundHost final : public script::SoundHost {
 public:
  void PlayMusic(int32_t number, int32_t loop, int32_t remember) override;
  void StopMusic(int32_t clear) override;
  void FadeOutMusic(int32_t seconds, int32_t clear) override;
  void PlayEffect(int32_t channel, const std::string& name) override;
  void StopEffect(int32_t channel) override;
  void PlayAmbient(const std::string& name, int32_t channel) override;
  void StopAmbient(int32_t channel) override;
  void StopSystemSound() override;
  void PlayVoice(const std::string& name, int32_t loop) override;
  std::string MovieFolder() override;
  bool CanOpen(const std::string& path) override;
  void StartMovie(const std::string& path, int32_t loop, int32_t layerMode) override;
  void StopMovie() override;
  void SetMovieVolume(int32_t volume) override;
  void SetSoundRow(int32_t row, const std::string& text) override;
};

extern ShellSoundHost g_soundHost;
