// The main-thread side of a movie: the sound goes from the decoder's queue into a looping
// stream buffer of the mixer a little ahead of its play cursor, and the pictures follow the
// clock that the played sound gives.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>

#include "platform/audio.h"
#include "platform/video.h"
#include "platform/video/movie_decoder.h"

namespace platform {
namespace {

constexpr uint32_t kFrameBytes = 4;  // stereo 16-bit
constexpr uint32_t kRingBytes = MovieDecoder::kSoundRate * kFrameBytes;  // one second
constexpr int64_t kAheadMs = 200;      // sound written ahead of the play cursor
constexpr int64_t kSilenceMs = 60;     // kept ahead with silence while no sound is ready
constexpr int64_t kResyncMs = 40;      // sound later than this against the clock is cut
// Pictures are taken this much before their time: polled once a 60 Hz display frame, each
// is then shown at the display frame nearest its time, at most half a frame early or late
// (taken only once due, a picture was shown up to a whole frame late, half a frame on average).
constexpr int64_t kEarlyMs = 8;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t BytesToMs(uint64_t bytes) { return int64_t(bytes / kFrameBytes) * 1000 / MovieDecoder::kSoundRate; }
uint64_t MsToBytes(int64_t ms) { return uint64_t(std::max<int64_t>(0, ms)) * MovieDecoder::kSoundRate / 1000 * kFrameBytes; }

class FfmpegPlayback final : public MoviePlayback {
 public:
  FfmpegPlayback(int64_t startMs) : anchorMs_(startMs), fileMs_(startMs) {}
  ~FfmpegPlayback() override {
    decoder_.Stop();
    ring_.reset();
  }

  bool Start(const std::string& hostPath, bool loop, int64_t startMs, SoundMixer* mixer) {
    if (!decoder_.Open(hostPath, startMs)) return false;
    if (decoder_.HasSound() && mixer != nullptr && mixer->IsOpen())
      ring_ = mixer->CreateBuffer(PcmFormat{2, uint32_t(MovieDecoder::kSoundRate), 16}, kRingBytes, false);
    decoder_.Start(loop);
    return true;
  }

  int Width() const override { return decoder_.Width(); }
  int Height() const override { return decoder_.Height(); }
  bool HasSound() const override { return decoder_.HasSound(); }
  int32_t Loops() const override {
    std::lock_guard guard(decoder_.lock);
    return decoder_.loops;
  }
  void SetVolume(int32_t level) override {
    if (ring_) ring_->SetVolume(level);
  }
  int64_t PositionMs() const override { return clockMs_; }
  int64_t FilePositionMs() const override { return fileMs_; }
  int64_t LastLatenessMs() const override { return lateness_; }

  bool Ended() const override {
    std::lock_guard guard(decoder_.lock);
    return decoder_.finished && decoder_.pictures.empty() && clockMs_ >= decoder_.endMs;
  }

  bool PictureDue() override {
    AdvanceClock();
    FeedSound();
    std::lock_guard guard(decoder_.lock);
    auto& queue = decoder_.pictures;
    const size_t before = queue.size();
    const int64_t takenUpTo = clockMs_ + kEarlyMs;
    while (queue.size() >= 2 && queue[1].timeMs <= takenUpTo) queue.pop_front();  // late: skipped
    if (queue.size() != before) decoder_.space.notify_one();
    return !queue.empty() && queue.front().timeMs <= takenUpTo;
  }

  bool Present(uint8_t* bits, int pitch) override {
    if (!TakePicture()) return false;
    WritePictureRows(0, decoder_.Height(), bits, pitch);
    return true;
  }

  // The due picture leaves the queue and is kept until the next one is taken (the one kept
  // before goes back to the decoder's pool).
  bool TakePicture() override {
    if (!PictureDue()) return false;
    {
      std::lock_guard guard(decoder_.lock);
      taken_ = std::move(decoder_.pictures.front());
      decoder_.pictures.pop_front();
    }
    decoder_.space.notify_one();
    lateness_ = clockMs_ - taken_.timeMs;
    fileMs_ = taken_.fileTimeMs;
    return true;
  }

  void WritePictureRows(int top, int bottom, uint8_t* bits, int pitch) override {
    decoder_.ConvertRows(taken_, top, bottom, bits, pitch);
  }

 private:
  // Sound written to the ring from byte `ringStart` of everything written on, at clock time
  // `timeMs` (silence has no mark).
  struct Mark {
    uint64_t ringStart, length;
    int64_t timeMs;
  };

  // The clock follows the played sound; between cursor moves (and without sound) it runs
  // on with the monotonic clock.
  void AdvanceClock() {
    const int64_t now = NowMs();
    if (anchorWall_ < 0) {
      // The clock starts with the first picture decoded.
      std::lock_guard guard(decoder_.lock);
      if (decoder_.pictures.empty() && !decoder_.finished) return;
      anchorWall_ = now;
    }
    if (ring_) {
      uint32_t play = 0, write = 0;
      ring_->GetCurrentPosition(&play, &write);
      const uint32_t moved = (play + kRingBytes - lastCursor_) % kRingBytes;
      lastCursor_ = play;
      if (moved > 0) {
        played_ += moved;
        // A frame held up longer than the sound written ahead lets the ring play on past it
        // (old bytes): the next sound is written where it plays now.
        if (played_ > written_) written_ = played_;
        while (marks_.size() > 1 && marks_[1].ringStart <= played_) marks_.pop_front();
        // Within the movie's sound the clock is where the sound is; in silence after it
        // (the sound ended, or is late) the monotonic clock carries it on.
        if (!marks_.empty() && marks_.front().ringStart <= played_ &&
            played_ - marks_.front().ringStart <= marks_.front().length) {
          const Mark& m = marks_.front();
          anchorMs_ = m.timeMs + BytesToMs(played_ - m.ringStart);
          anchorWall_ = now;
        }
      }
    }
    clockMs_ = std::max(clockMs_, anchorMs_ + (now - anchorWall_));
  }

  void FeedSound() {
    std::deque<MovieSound> taken;
    if (!ring_) {
      // No output for the sound: what has passed is dropped so the decoder goes on.
      std::lock_guard guard(decoder_.lock);
      DropPassedSound();
      decoder_.space.notify_one();
      return;
    }
    if (!ringStarted_) {
      ring_->Play(true);
      ringStarted_ = true;
    }
    while (written_ - played_ < MsToBytes(kAheadMs)) {
      const int64_t dueMs = clockMs_ + BytesToMs(written_ - played_);
      MovieSound sound;
      {
        std::lock_guard guard(decoder_.lock);
        if (decoder_.sounds.empty()) break;
        sound = std::move(decoder_.sounds.front());
        decoder_.sounds.pop_front();
        decoder_.soundQueuedMs -= int64_t(sound.samples.size() / 2) * 1000 / MovieDecoder::kSoundRate;
      }
      decoder_.space.notify_one();
      size_t skip = 0;
      if (sound.timeMs < dueMs - kResyncMs) skip = size_t(MsToBytes(dueMs - sound.timeMs) / 2);
      if (skip >= sound.samples.size()) continue;
      Write(reinterpret_cast<const uint8_t*>(sound.samples.data() + skip), (sound.samples.size() - skip) * 2,
            sound.timeMs + BytesToMs(skip * 2));
    }
    if (written_ - played_ < MsToBytes(kSilenceMs)) Write(Silence().data(), size_t(MsToBytes(kSilenceMs)), -1);
    ClearPlayed();
  }

  void DropPassedSound() {
    auto& sounds = decoder_.sounds;
    while (!sounds.empty()) {
      const int64_t length = int64_t(sounds.front().samples.size() / 2) * 1000 / MovieDecoder::kSoundRate;
      if (sounds.front().timeMs + length > clockMs_) break;
      decoder_.soundQueuedMs -= length;
      sounds.pop_front();
    }
  }

  void Write(const uint8_t* bytes, size_t count, int64_t timeMs) {
    if (timeMs >= 0) marks_.push_back({written_, count, timeMs});
    written_ = CopyIntoRing(written_, bytes, count);
  }

  // What has been played is cleared behind the play cursor: a frame held up longer than the
  // sound written ahead then lets the output play silence, not a second-old sound again.
  void ClearPlayed() {
    const uint64_t from = std::max(cleared_, played_ - std::min<uint64_t>(played_, kRingBytes - (written_ - played_)));
    for (uint64_t at = from; at < played_;) {
      const size_t count = size_t(std::min<uint64_t>(played_ - at, Silence().size()));
      const uint64_t next = CopyIntoRing(at, Silence().data(), count);
      if (next == at) break;  // the ring refused the lock
      at = next;
    }
    cleared_ = played_;
  }

  static const std::vector<uint8_t>& Silence() {
    static const std::vector<uint8_t> silence(MsToBytes(kAheadMs), 0);
    return silence;
  }

  // Copies bytes into the ring from byte `position` of everything written on; the position
  // after them.
  uint64_t CopyIntoRing(uint64_t position, const uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
      const uint32_t at = uint32_t(position % kRingBytes);
      const uint32_t chunk = uint32_t(std::min<size_t>(count - done, kRingBytes - at));
      LockedRegions regions;
      if (!ring_->Lock(at, chunk, regions)) break;
      std::memcpy(regions.first, bytes + done, regions.firstBytes);
      if (regions.second != nullptr) std::memcpy(regions.second, bytes + done + regions.firstBytes, regions.secondBytes);
      ring_->Unlock();
      done += chunk;
      position += chunk;
    }
    return position;
  }

  mutable MovieDecoder decoder_;
  MoviePicture taken_;  // the picture last taken
  std::unique_ptr<SoundBuffer> ring_;
  bool ringStarted_ = false;
  uint32_t lastCursor_ = 0;
  uint64_t played_ = 0, written_ = 0, cleared_ = 0;
  std::deque<Mark> marks_;
  int64_t anchorMs_ = 0, anchorWall_ = -1, clockMs_ = 0;
  int64_t fileMs_ = 0, lateness_ = 0;
};

}  // namespace

}  // namespace platform

// The module's one entry point (see the movie loader): the file is known to exist.
extern "C" __attribute__((visibility("default"))) platform::MoviePlayback* miravell_open_movie(
    const char* hostPath, bool loop, int64_t startMs, platform::SoundMixer* mixer) {
  auto playback = std::make_unique<platform::FfmpegPlayback>(std::max<int64_t>(0, startMs));
  if (!playback->Start(hostPath, loop, startMs, mixer)) return nullptr;
  return playback.release();
}
