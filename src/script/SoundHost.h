#pragma once
// What the sound and movie commands need from the program: the audio front's music,
// effect, ambient and system channels, the movie player (started and stopped at the end of
// the frame) and the flag window's sound rows. Channels are passed as the script wrote them;
// the audio front refuses numbers outside its channels.
#include <cstdint>
#include <string>

namespace script {

class SoundHost {
 public:
  virtual ~SoundHost() = default;

  virtual void PlayMusic(int32_t number, int32_t loop, int32_t remember) = 0;
  virtual void StopMusic(int32_t clear) = 0;
  virtual void FadeOutMusic(int32_t seconds, int32_t clear) = 0;
  virtual void PlayEffect(int32_t channel, const std::string& name) = 0;
  virtual void StopEffect(int32_t channel) = 0;
  virtual void PlayAmbient(const std::string& name, int32_t channel) = 0;
  virtual void StopAmbient(int32_t channel) = 0;
  virtual void StopSystemSound() = 0;
  // A message's voice (with its lip sync).
  virtual void PlayVoice(const std::string& name, int32_t loop) = 0;

  // The movie folder (engine path ending in '\').
  virtual std::string MovieFolder() = 0;
  // The file at an engine path can be opened for reading.
  virtual bool CanOpen(const std::string& path) = 0;
  // Start and stop are carried out at the end of the frame.
  virtual void StartMovie(const std::string& path, int32_t loop, int32_t layerMode) = 0;
  virtual void StopMovie() = 0;
  // The movie's volume (0 to 100) through the settings' master volume and mutes.
  virtual void SetMovieVolume(int32_t volume) = 0;

  // The developer flag window's sound rows: 0 the music, 1 to 12 loop channels 1 to 12.
  virtual void SetSoundRow(int32_t row, const std::string& text) = 0;
};

}  // namespace script
