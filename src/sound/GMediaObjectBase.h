#pragma once
// GMediaObjectBase: loading and decoding of one sound: RIFF/WAVE files with PCM data, Ogg
// Vorbis files, and eog files (an Ogg Vorbis stream behind an 8-byte header: "CRM", one
// byte, the u32 size of the decoded 16-bit PCM). Files come from the voice pack when the
// name is there, else from disk.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/GFile.h"
#include "base/GFileBin.h"
#include "base/GFilePack.h"
#include "base/GString.h"
#include "sound/wave_format.h"

class GMediaObjectBase {
 public:
  enum Kind : int32_t { kNothing = 0, kWave = 1, kOgg = 2 };
  // Decoded PCM is capped at this many bytes per byte of compressed input, and at an
  // absolute ceiling, whatever a header claims.
  static constexpr uint64_t kMaxExpansion = 1024;
  static constexpr uint64_t kMaxPcmBytes = 1u << 30;

  GMediaObjectBase();
  virtual ~GMediaObjectBase();
  GMediaObjectBase(const GMediaObjectBase&) = delete;
  GMediaObjectBase& operator=(const GMediaObjectBase&) = delete;

  // Reads the pack entry `name` into `memory`: 1 when found and read, else 0.
  virtual int32_t LoadFile(const char* name, GFileMem& memory);
  // Sees every block of compressed data right after it is read; the engine's data is not
  // transformed, so this does nothing.
  virtual void DataHook(uint8_t* block, uint32_t length);
  virtual void Reset();
  // Frees the PCM, the streamed file and the memory image; the object can be opened again.
  virtual void Release();
  virtual void SetSource(GFilePack* pack, const GString* packPath);
  virtual uint32_t GetDataSize() const { return uint32_t(pcm_.size()); }
  // Writes a RIFF image of the PCM into the memory image and returns its bytes.
  virtual uint8_t* BuildWaveImage();
  // 1 when `name` is a RIFF/WAVE file with PCM data (its samples kept as far as present).
  virtual int32_t LoadWave(const char* name);
  // LoadWave over an image in memory.
  int32_t LoadWaveImage(const uint8_t* bytes, uint32_t size);
  // 1 decoded, 0 not an Ogg or eog file, -1 broken headers.
  virtual int32_t LoadOgg(const char* name);
  virtual int32_t GetFadeState() { return 0; }
  virtual void SetNext(const char* name, int32_t volume, int32_t loop);
  virtual void Update() {}

  int32_t GetKind() const { return kind_; }
  const WaveFormat& GetFormat() const { return format_; }
  const std::vector<uint8_t>& GetPcm() const { return pcm_; }

  // Decodes an Ogg or eog image in memory into `pcm` with the engine's rules; the same
  // results as LoadOgg. `hook` sees each block (may be null).
  static int32_t DecodeOggImage(const uint8_t* bytes, uint32_t size, WaveFormat& format,
                                std::vector<uint8_t>& pcm, GMediaObjectBase* hook);
  // Skips an eog header: the offset of the Ogg stream after it and the PCM size it claims.
  // Blocks of four bytes go through `hook` until one holds a letter of "OggS" at its place.
  // False when the bytes start with neither "OggS" nor "CRM".
  static bool FindOggStart(const uint8_t* bytes, uint32_t size, uint32_t& oggStart,
                           bool& hasHeader, uint32_t& headerPcmSize, GMediaObjectBase* hook);

 protected:
  // The whole file: the pack entry, else the file on disk. False when neither is there or
  // the file is empty.
  bool LoadWhole(const char* name, GFileMem& memory);

  int32_t inUse_ = 1;
  int32_t voiceCount_ = -1;
  int32_t spare_ = -1;
  int16_t nextVoice_ = 0;
  int32_t lengthMs_ = 0;
  int32_t positionMs_ = 0;
  int32_t kind_ = kNothing;
  WaveFormat format_;
  std::vector<uint8_t> pcm_;
  uint32_t pcmSize_ = 0;  // PCM bytes of the sound (streams: of the file)
  GFileBin image_;
  std::unique_ptr<GFile> file_;
  uint32_t dataStart_ = 0;
  int32_t streaming_ = 0;
  GFilePack* pack_ = nullptr;
  const GString* packPath_ = nullptr;
  GPackEntry packEntry_;
};
