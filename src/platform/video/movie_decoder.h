#pragma once
// The decode side of a movie: FFmpeg demuxing and decoding on a thread of its own into two
// short queues, pictures as the decoder made them (converted to B, G, R, A rows only when
// shown, straight into their destination) and sound as 44100 Hz stereo 16-bit samples, each
// stamped with its time in milliseconds on the movie's clock (which keeps rising across
// loops). The thread sleeps on a condition while the queues are full. A file may store its
// sound well after its pictures: to reach the sound, the thread reads on and keeps the
// pictures' packets, still compressed, until the picture queue has room; so no more than
// kMaxPictures decoded pictures are held (fewer picture buffers in turn: more cache hits).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <memory>
#include <vector>

struct AVFrame;

namespace platform {

struct FreeDecodedFrame {
  void operator()(AVFrame* frame) const;
};

// A decoded picture keeps the decoder's own planes (a reference into its buffer pool): no
// copy is made until the picture is shown.
struct MoviePicture {
  int64_t timeMs = 0;      // on the movie's clock
  int64_t fileTimeMs = 0;  // inside the file
  std::unique_ptr<AVFrame, FreeDecodedFrame> frame;
};

struct MovieSound {
  int64_t timeMs = 0;
  std::vector<int16_t> samples;  // interleaved stereo
};

class MovieDecoder {
 public:
  static constexpr int kSoundRate = 44100;
  // Pictures are decoded up to kMaxPictures ahead; while the sound is shorter than
  // kLeastSoundMs the file is read on, up to kMostPacketsKept pictures' packets ahead.
  static constexpr size_t kMaxPictures = 8;
  static constexpr size_t kMostPacketsKept = 64;
  static constexpr int64_t kLeastSoundMs = 400;
  static constexpr int64_t kMaxSoundMs = 1000;

  MovieDecoder();
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // Opens the file (host path) and its streams, positioned at `startMs`. False when there
  // is no picture stream that can be decoded.
  bool Open(const std::string& hostPath, int64_t startMs);
  void Start(bool loop);
  void Stop();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasSound() const { return soundStream_ >= 0; }
  int64_t FrameMs() const { return frameMs_; }
  // Main thread: rows [top, bottom) of a picture taken from the queue as B, G, R, A rows
  // `pitch` bytes apart (`bits` is row `top`); bands in order from the top, each top even.
  void ConvertRows(const MoviePicture& picture, int top, int bottom, uint8_t* bits, int pitch);

  // Shared with the main thread under the lock.
  std::mutex lock;
  std::condition_variable space;  // the main thread took something, or stop
  std::deque<MoviePicture> pictures;
  std::deque<MovieSound> sounds;
  int64_t soundQueuedMs = 0;
  bool finished = false;  // the file ended (not looping) and everything decoded is queued
  int64_t endMs = 0;      // clock time of the end of the last picture or sound queued
  int32_t loops = 0;

 private:
  struct Streams;
  void Run(bool loop);
  bool ReadAndDecode();  // false at the end of the file
  void DecodeKeptPacket();
  void Drain();
  void Rewind();
  void TakePictures();
  void TakeSound();
  bool WaitForSpace();
  bool PictureRoom();  // the picture queue can take another (takes the lock)

  Streams* s_ = nullptr;
  std::thread thread_;
  bool stop_ = false;
  bool atEnd_ = false;  // the file has been read to its end (this time round)
  int width_ = 0, height_ = 0;
  int soundStream_ = -1;
  int64_t frameMs_ = 33;
  int64_t startMs_ = 0;
  int64_t loopOffsetMs_ = 0;
  int64_t fileEndMs_ = 0;  // the furthest time inside the file seen
  std::vector<uint8_t> whole_;  // a picture converted whole, for layouts converted by swscale
};

}  // namespace platform
