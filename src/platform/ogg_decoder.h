#pragma once
// Ogg Vorbis decoding for the sound objects: pages from a block source, the three header
// packets, then 16-bit interleaved PCM in chunks. The codec's state is kept out of this
// header.
#include <cstdint>
#include <memory>

// Where the compressed bytes come from, a block at a time.
class OggSource {
 public:
  virtual ~OggSource() = default;
  // Reads up to `count` bytes; returns how many (0 at the end).
  virtual uint32_t ReadBlock(uint8_t* destination, uint32_t count) = 0;
};

class OggDecoder {
 public:
  static constexpr uint32_t kBlockBytes = 4096;    // compressed bytes fed per read
  static constexpr uint32_t kChunkSamples = 4096;  // samples (all channels) per chunk

  OggDecoder();
  ~OggDecoder();
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  // Reads the stream's first page and its three headers: 1 ready, 0 no Ogg page in the first
  // block, -1 broken or unplayable headers (1..8 channels, 100..200000 Hz are accepted).
  int Open(OggSource& source);
  // Frees the codec state; the decoder can be opened again.
  void Close();
  int Channels() const { return channels_; }
  uint32_t Rate() const { return rate_; }
  // Blocks read from the source since Open.
  uint32_t BlocksRead() const { return blocksRead_; }
  // Decodes up to kChunkSamples / channels frames into `out` (kChunkSamples int16 values),
  // each float sample times 32767, truncated and clamped. Returns the frames written; 0 at
  // the end of the stream or of the source.
  uint32_t ReadChunk(int16_t* out);

 private:
  struct Codec;
  bool FeedBlock();
  bool NextPacket();

  std::unique_ptr<Codec> codec_;
  OggSource* source_ = nullptr;
  int channels_ = 0;
  uint32_t rate_ = 0;
  uint32_t blocksRead_ = 0;
  bool endOfStream_ = false;
};
