#pragma once
// GDShow: the movie player. One movie at a time, decoded by the platform's movie playback
// on its own thread; once a frame (Poll, main thread) the picture that is due is copied
// into the movie texture, which layer 502 (or the layer the shell moved it to) shows, and
// the layer control is told a frame came. The end of a movie that does not loop is handled
// here on the main thread: the player stops and Poll reports that nothing plays.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx.h"
#include "platform/video.h"
#include "platform/window.h"

class MO2DLayerControl;

class GDShow {
 public:
  static constexpr int32_t kMovieLayer = 502;
  static constexpr int32_t kMovieGroup = 103;

  GDShow() = default;
  virtual ~GDShow();

  // Where frames go: the device that makes the movie texture and the layers that show it.
  // The shell hands them in at start-up; tests hand in their own.
  void SetTargets(platform::GraphicsDevice* device, MO2DLayerControl* layers);
  // 0; the window is kept.
  int32_t Init(platform::HWND window);
  // Plays a file (engine path); a position kept by Stop(1) is resumed. False when the file
  // cannot be played: nothing then plays and Poll reports 0 at once.
  bool Play(const char* fileName, int32_t loop);
  // Main thread, once a frame: the due picture into the movie texture. 1 while a movie plays.
  int32_t Poll();
  // Stops; keepPosition 1 keeps the file name and position for the next Play.
  void Stop(int32_t keepPosition);
  // Level in hundredths of a decibel: false outside -10000 to 0.
  bool SetVolume(int32_t volume);

  bool IsPlaying() const { return playback_ != nullptr; }
  const std::string& GetFileName() const { return fileName_; }
  int32_t GetLoop() const { return loop_; }
  int64_t GetSavedPosition() const { return savedPositionMs_; }
  // The layer showing the movie (502, or 5298 when the shell moved it on top).
  int32_t GetMovieLayer() const { return movieLayer_; }
  void SetMovieLayer(int32_t id) { movieLayer_ = id; }
  platform::MoviePlayback* Playback() const { return playback_.get(); }
  // Pictures that reached the movie texture since the player was made (for measurements).
  int64_t PicturesShown() const { return picturesShown_; }
  platform::Texture* Texture() const { return texture_.get(); }

 private:
  void PutMovieLayer();
  bool WritePicture();
  void Release();

  platform::GraphicsDevice* device_ = nullptr;
  MO2DLayerControl* layers_ = nullptr;
  platform::HWND window_ = nullptr;
  std::unique_ptr<platform::MoviePlayback> playback_;
  std::unique_ptr<platform::Texture> texture_;
  std::string fileName_;
  int32_t loop_ = 0;
  int32_t volume_ = 0;
  int64_t savedPositionMs_ = 0;
  int64_t picturesShown_ = 0;
  int32_t movieLayer_ = kMovieLayer;
};

extern GDShow g_show;
