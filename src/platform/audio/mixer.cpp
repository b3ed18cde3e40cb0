// SoundMixer: the list of buffers, the mix, and the SDL audio device that pulls it.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/audio.h"
#include "platform/audio/voice.h"

namespace platform {

// Sums the playing voices into one stereo float block and converts it to the output format. Open
// fixes the format and sizes the block buffers before the device starts; from then on the SDL
// thread, or the caller in Manual mode, pulls sound through Mix, which calls MixBlock for each
// block. The voice list holds raw pointers to voices that the SoundBuffers own, so a voice must be
// detached before it is freed. lock_ guards the list and the mix.
SoundMixer soundMixer;

namespace {

constexpr size_t kMostBuffers = 4096;  // room reserved so that adding a buffer rarely moves the list

void DeviceCallback(void* user, Uint8* stream, int len) {
  static_cast<SoundMixer*>(user)->Mix(stream, uint32_t(len));
}

}  // namespace

SoundMixer::SoundMixer() = default;

SoundMixer::~SoundMixer() { Close(); }

bool SoundMixer::Open(const PcmFormat& output, DeviceMode mode) {
  if (open_) return true;
  if (!output.IsValid() || output.channels > 2 ||
      (output.bitsPerSample != 8 && output.bitsPerSample != 16))
    return false;
  {
    // Released before the device is opened, since the callback takes the same lock in Mix.
    std::lock_guard guard(lock_);
    output_ = output;
    mixed_.assign(size_t(kDeviceFrames) * 2, 0.0f);
    scratch_.assign(size_t(kDeviceFrames) * 2, 0.0f);
    voices_.reserve(kMostBuffers);
  }
  if (mode == DeviceMode::Sdl) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = int(output.samplesPerSecond);
    want.format = output.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16SYS;
    want.channels = uint8_t(output.channels);
    want.samples = kDeviceFrames;
    want.callback = DeviceCallback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // SDL opens devices paused; the callbacks start only here, once the format and buffers are in
    // place.
    SDL_PauseAudioDevice(device_, 0);
  }
  open_ = true;
  return true;
}

void SoundMixer::Close() {
  if (!open_) return;
  if (device_) {
    // Called without lock_: closing waits for a running callback, which may itself need that lock
    // to finish.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }
  open_ = false;
}

std::unique_ptr<SoundBuffer> SoundMixer::CreateBuffer(const PcmFormat& format, uint32_t bytes,
                                                      bool allowEffects) {
  // IsValid comes first so that the modulo never divides by zero. For 16-bit stereo a frame is 4
  // bytes: 1000 is accepted, 1002 refused.
  if (!format.IsValid() || bytes == 0 || bytes % format.BlockAlign() != 0) return nullptr;
  auto voice = std::make_unique<Voice>();
  voice->format = format;
  voice->render = RendererFor(format);
  // Silence: 8-bit samples are unsigned with their midpoint at 128.
  voice->data.assign(bytes, format.bitsPerSample == 8 ? 128 : 0);
  voice->frames = bytes / format.BlockAlign();
  voice->allowEffects = allowEffects;
  Voice* raw = voice.get();
  std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(*this, std::move(voice)));
  // Taken only for the insertion, so allocating and filling the data does not hold up the mix.
  std::lock_guard guard(lock_);
  voices_.push_back(raw);
  return buffer;
}

// Waits for any mix in progress, so on return Mix no longer uses the pointer. The last entry fills
// the gap, which changes the list order but keeps removal short.
void SoundMixer::Detach(Voice* voice) {
  std::lock_guard guard(lock_);
  auto it = std::find(voices_.begin(), voices_.end(), voice);
  if (it != voices_.end()) {
    *it = voices_.back();
    voices_.pop_back();
  }
}

// Expects lock_ to be held and at most kDeviceFrames frames, the size of both buffers.
void SoundMixer::MixBlock(uint32_t frames) {
  std::fill_n(mixed_.data(), size_t(frames) * 2, 0.0f);
  for (Voice* v : voices_) {
    if (!v->playing) continue;
    const uint32_t made = v->Render(scratch_.data(), frames, output_.samplesPerSecond);
    // Render may return fewer frames than asked. With 300 of 1024, floats 600..2047 are cleared,
    // or the previous voice's samples would be heard again.
    std::fill(scratch_.begin() + made * 2, scratch_.begin() + frames * 2, 0.0f);
    for (auto& effect : v->effects) effect->Process(scratch_.data(), frames);
    const float gl = v->leftGain, gr = v->rightGain;
    for (uint32_t i = 0; i < frames; ++i) {
      mixed_[2 * i] += scratch_[2 * i] * gl;
      mixed_[2 * i + 1] += scratch_[2 * i + 1] * gr;
    }
  }
}

void SoundMixer::Mix(uint8_t* out, uint32_t bytes) {
  std::lock_guard guard(lock_);
  const uint32_t block = output_.BlockAlign();
  const bool mono = output_.channels == 1;
  const bool eight = output_.bitsPerSample == 8;
  uint32_t frames = block ? bytes / block : 0;
  // Bytes that do not fill a frame become silence: 10 bytes of 4-byte frames give 2 frames and 2
  // silent bytes.
  std::memset(out + size_t(frames) * block, eight ? 128 : 0, bytes - frames * block);
  while (frames > 0) {
    // A request of 2500 frames is mixed as 1024, 1024 and 452.
    const uint32_t n = std::min(frames, kDeviceFrames);
    MixBlock(n);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t c = 0; c < output_.channels; ++c) {
        const float v = mono ? (mixed_[2 * i] + mixed_[2 * i + 1]) * 0.5f : mixed_[2 * i + c];
        // Summed voices can exceed full scale, so they are clipped before the integer conversion.
        // In 8 bits, -1, 0 and 1 become 1, 128 and 255.
        const float clipped = std::clamp(v, -1.0f, 1.0f);
        if (eight) {
          *out++ = uint8_t(std::clamp(int(clipped * 127.0f) + 128, 0, 255));
        } else {
          const int16_t s = int16_t(std::clamp(int(clipped * 32767.0f), -32768, 32767));
          *out++ = uint8_t(s & 0xFF);
          *out++ = uint8_t((s >> 8) & 0xFF);
        }
      }
    }
    frames -= n;
  }
}

}  // namespace platform
