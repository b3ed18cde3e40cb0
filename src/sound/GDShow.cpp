#include "sound/GDShow.h"

#include "graphics/LayerInfo.h"
#include "graphics/MO2DLayerControl.h"
#include "platform/audio.h"

GDShow g_show;

GDShow::~GDShow() { Release(); }

void GDShow::SetTargets(platform::GraphicsDevice* device, MO2DLayerControl* layers) {
  device_ = device;
  layers_ = layers;
}

int32_t GDShow::Init(platform::HWND window) {
  window_ = window;
  return 0;
}

bool GDShow::Play(const char* fileName, int32_t loop) {
  Release();
  fileName_ = fileName;
  loop_ = loop == 1 ? 1 : 0;
  const int64_t start = savedPositionMs_;
  savedPositionMs_ = 0;
  playback_ = platform::MoviePlayback::Open(fileName_, loop_ == 1, start, &platform::soundMixer);
  if (!playback_) return false;
  playback_->SetVolume(volume_);
  if (device_ != nullptr)
    texture_ = device_->CreateTexture(playback_->Width(), playback_->Height(), 1, platform::USAGE_DYNAMIC,
                                      platform::Pool::Managed);
  PutMovieLayer();
  return true;
}

// Layer 502 in group 103: the whole screen, showing the video's whole picture.
void GDShow::PutMovieLayer() {
  if (layers_ == nullptr) return;
  LayerInfo layer{};
  layer.id = movieLayer_;
  layer.group = kMovieGroup;
  layer.alpha = 1.0f;
  layer.width = 1280;
  layer.height = 720;
  layer.red = layer.green = layer.blue = layer.alphaByte = 255;
  layer.visible = 1;
  layer.srcWidth = uint32_t(playback_->Width());
  layer.srcHeight = uint32_t(playback_->Height());
  layer.texture = texture_.get();
  layers_->SetLayer(layer);
}

int32_t GDShow::Poll() {
  if (!playback_) return 0;
  // The texture is locked (and so uploaded) only for a new picture: a 30 fps movie on a
  // 60 Hz screen leaves every other frame's texture as it is.
  if (playback_->PictureDue() && playback_->TakePicture() && WritePicture()) {
    ++picturesShown_;
    if (layers_ != nullptr) layers_->NotifyMovieFrame();
  }
  if (playback_->Ended()) {
    Stop(0);
    return 0;
  }
  return 1;
}

// The picture taken is converted straight into the movie texture's memory: a dynamic
// texture's lock gives the memory the device draws from, so the picture is written once.
// False when there is no texture to take it.
bool GDShow::WritePicture() {
  platform::LockedRect locked;
  if (!texture_ || !texture_->Lock(&locked)) return false;
  playback_->WritePictureRows(0, playback_->Height(), locked.bits, locked.pitch);
  texture_->Unlock();
  return true;
}

void GDShow::Stop(int32_t keepPosition) {
  savedPositionMs_ = keepPosition == 1 && playback_ ? playback_->FilePositionMs() : 0;
  Release();
  if (keepPosition != 1) fileName_.clear();
}

void GDShow::Release() {
  playback_.reset();
  if (layers_ != nullptr && texture_) {
    if (LayerInfo* layer = layers_->GetLayer(movieLayer_); layer != nullptr && layer->texture == texture_.get())
      layers_->FreeLayer(movieLayer_);
  }
  texture_.reset();
}

bool GDShow::SetVolume(int32_t volume) {
  if (volume > 0 || volume < -10000) return false;
  volume_ = volume;
  if (playback_) playback_->SetVolume(volume);
  return true;
}
