#pragma once
// Movies for the engine: one file demuxed and decoded on a thread of its own into a small
// queue of frames and sound. The main thread takes the frame that is due
// and feeds the sound into the mixer as a stream buffer; the sound's play cursor is the
// clock the pictures follow (the monotonic clock carries on where there is no sound or the
// output does not play). Only plain files are opened, with the demuxers and decoders a game
// needs (MPEG-1/2 system and elementary streams, MPEG-TS, MP4/QuickTime, Matroska/WebM,
// AVI and Ogg).
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

class SoundMixer;

class MoviePlayback {
 public:
  virtual ~MoviePlayback() = default;

  // Opens a movie by engine path and starts decoding from `startMs`; the sound plays through
  // the mixer when it is open. Null when the file cannot be opened or holds no picture that
  // can be decoded. A looping movie goes back to its start at the end, its clock running on.
  static std::unique_ptr<MoviePlayback> Open(std::string_view enginePath, bool loop, int64_t startMs,
                                             SoundMixer* mixer);

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Main thread, once a frame: feeds the sound and tells whether a new picture is due (so a
  // caller locks its texture only then); a picture is due from half a 60 Hz frame before its
  // time. Pictures whose time has passed while a later one is due are skipped.
  virtual bool PictureDue() = 0;
  // As PictureDue and, when a new picture is due, writes it into `bits` as B, G, R, A rows
  // `pitch` bytes apart and returns true.
  virtual bool Present(uint8_t* bits, int pitch) = 0;
  // Present in two steps, for a caller that has somewhere to write a picture only once one
  // is due (a texture it then locks): TakePicture takes the due picture (false when no new one is due);
  // WritePictureRows then writes its rows [top, bottom) into `bits` (the band's first row),
  // bands in order from the top, a band's top row even.
  virtual bool TakePicture() = 0;
  virtual void WritePictureRows(int top, int bottom, uint8_t* bits, int pitch) = 0;
  // Every picture of a movie that does not loop has been shown and its time has passed.
  virtual bool Ended() const = 0;
  // The clock in milliseconds from the start of the file (across loops it keeps rising).
  virtual int64_t PositionMs() const = 0;
  // The position inside the file, for resuming at the same place.
  virtual int64_t FilePositionMs() const = 0;
  // Times the movie went back to its start.
  virtual int32_t Loops() const = 0;
  // The sound's volume in hundredths of a decibel (-10000 to 0).
  virtual void SetVolume(int32_t level) = 0;
  virtual bool HasSound() const = 0;
  // How late the last picture shown was against its time, in milliseconds (below 0: early).
  virtual int64_t LastLatenessMs() const = 0;
};

}  // namespace platform
