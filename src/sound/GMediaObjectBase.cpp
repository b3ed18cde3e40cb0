/*
 * Turns a named sound into a format and PCM bytes. LoadWave and LoadOgg fetch the whole file
 * through LoadWhole, then parse it in memory, so LoadWaveImage and DecodeOggImage also serve
 * callers that already hold the bytes. SetSource must come before a load that is to find the pack.
 * BuildWaveImage goes the other way and wraps the PCM in a RIFF header.
 */
#include "sound/GMediaObjectBase.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/GResult.h"
#include "platform/host.h"
#include "platform/ogg_decoder.h"
#include "sound/pack_access.h"

namespace {

// Compressed bytes of an image in memory, a block at a time, each shown to the data hook.
class MemorySource final : public OggSource {
 public:
  // Borrows the bytes, which must outlive the source.
  MemorySource(const uint8_t* bytes, uint32_t size, GMediaObjectBase* hook)
      : bytes_(bytes), size_(size), hook_(hook) {}
  uint32_t ReadBlock(uint8_t* destination, uint32_t count) override {
    // pos_ never passes size_, so the subtraction cannot wrap. With 10 bytes left, a request for
    // 4096 yields 10 and the next one 0.
    const uint32_t n = std::min(count, size_ - pos_);
    std::memcpy(destination, bytes_ + pos_, n);
    pos_ += n;
    // The hook is given the copy, so whatever it does to the block leaves the image intact.
    if (hook_ && n) hook_->DataHook(destination, n);
    return n;
  }

 private:
  const uint8_t* bytes_;
  uint32_t size_;
  uint32_t pos_ = 0;
  GMediaObjectBase* hook_;
};

// Decoded 16-bit samples are copied into the PCM as raw bytes, which must come out low byte first.
static_assert(std::endian::native == std::endian::little, "PCM is kept in host order");

// `tag` needs four characters; its terminator is not written.
void PutTag(GFileBin& out, const char* tag) { out.PutBytes(tag, 4); }

}  // namespace

GMediaObjectBase::GMediaObjectBase() = default;

GMediaObjectBase::~GMediaObjectBase() { GMediaObjectBase::Release(); }

void GMediaObjectBase::DataHook(uint8_t*, uint32_t) {}

int32_t GMediaObjectBase::LoadFile(const char* name, GFileMem& memory) {
  GPackEntry entry;
  if (!packPath_ || !FindPackEntry(pack_, name, entry)) return 0;
  packEntry_ = entry;
  return ReadPackRange(packPath_->GetText(), entry, memory) ? 1 : 0;
}

bool GMediaObjectBase::LoadWhole(const char* name, GFileMem& memory) {
  // The disk is also tried when the pack has the entry but reading it fails.
  if (!LoadFile(name, memory) && memory.LoadFromFile(name, 0) != gresult::kOk) return false;
  return memory.GetMemSize() > 0;
}

// Forgets the source too, so SetSource has to follow before pack names are found again. It leaves
// image_ alone; Release frees that.
void GMediaObjectBase::Reset() {
  inUse_ = 1;
  streaming_ = 0;
  voiceCount_ = -1;
  spare_ = -1;
  nextVoice_ = 0;
  lengthMs_ = positionMs_ = 0;
  kind_ = kNothing;
  format_ = WaveFormat{};
  pcm_.clear();
  pcmSize_ = 0;
  file_.reset();
  pack_ = nullptr;
  packPath_ = nullptr;
  packEntry_ = GPackEntry{};
  dataStart_ = 0;
}

void GMediaObjectBase::Release() {
  pcm_.clear();
  // clear keeps the capacity; this asks for the memory back.
  pcm_.shrink_to_fit();
  pcmSize_ = 0;
  if (file_) file_->Close();
  file_.reset();
  image_.Free();
}

// Keeps bare pointers: the caller owns both objects and must keep them alive while sounds are
// loaded.
void GMediaObjectBase::SetSource(GFilePack* pack, const GString* packPath) {
  pack_ = pack;
  packPath_ = packPath;
}

void GMediaObjectBase::SetNext(const char*, int32_t, int32_t) {}

uint8_t* GMediaObjectBase::BuildWaveImage() {
  const uint32_t size = uint32_t(pcm_.size());
  // 44 bytes of header: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data tag and
  // size. 88200 bytes of PCM make an image of 88244.
  image_.Allocate(size + 44);
  // A failed allocation shows up as a wrong size.
  if (uint32_t(image_.GetMemSize()) != size + 44) return nullptr;
  image_.Seek(0);
  PutTag(image_, "RIFF");
  image_.PutUInt32(size + 46);  // the engine's RIFF size, two more than the image holds
  PutTag(image_, "WAVE");
  PutTag(image_, "fmt ");
  image_.PutUInt32(16);
  image_.PutUInt16(format_.formatTag);
  image_.PutUInt16(format_.channels);
  image_.PutUInt32(format_.samplesPerSecond);
  image_.PutUInt32(format_.avgBytesPerSecond);
  image_.PutUInt16(format_.blockAlign);
  image_.PutUInt16(format_.bitsPerSample);
  PutTag(image_, "data");
  image_.PutUInt32(size);
  if (size) image_.PutBytes(pcm_.data(), size);
  // Still owned by image_, so the pointer does not outlast Release or the next build.
  return image_.GetBuffer();
}

int32_t GMediaObjectBase::LoadWave(const char* name) {
  GFileMem memory;
  if (!LoadWhole(name, memory)) return 0;
  return LoadWaveImage(memory.GetBuffer(), uint32_t(memory.GetMemSize()));
}

int32_t GMediaObjectBase::LoadWaveImage(const uint8_t* bytes, uint32_t size) {
  WaveLayout layout;
  // Nothing has been changed yet, so a file of another kind leaves the object ready for LoadOgg.
  if (!ReadWaveLayout(bytes, size, layout)) return 0;
  format_ = layout.format;
  pcm_.clear();
  // Without a data chunk the PCM stays empty, yet the load counts as a success.
  if (layout.hasData) {
    // Played as far as the file really holds samples, in whole frames.
    uint32_t length = std::min(layout.dataSize, size - layout.dataOffset);
    // With 4-byte frames, 1003 bytes become 1000.
    length -= length % format_.blockAlign;
    pcm_.assign(bytes + layout.dataOffset, bytes + layout.dataOffset + length);
  }
  pcmSize_ = uint32_t(pcm_.size());
  kind_ = kWave;
  return 1;
}

int32_t GMediaObjectBase::LoadOgg(const char* name) {
  GFileMem memory;
  if (!LoadWhole(name, memory)) return 0;
  const int32_t result =
      DecodeOggImage(memory.GetBuffer(), uint32_t(memory.GetMemSize()), format_, pcm_, this);
  pcmSize_ = uint32_t(pcm_.size());
  // On failure kind_ keeps its value, but the earlier PCM is gone, because decoding clears it
  // first.
  if (result == 1) kind_ = kOgg;
  return result;
}

bool GMediaObjectBase::FindOggStart(const uint8_t* bytes, uint32_t size, uint32_t& oggStart,
                                    bool& hasHeader, uint32_t& headerPcmSize,
                                    GMediaObjectBase* hook) {
  hasHeader = false;
  headerPcmSize = 0;
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) {
    oggStart = 0;
    return true;
  }
  if (size < 8 || std::memcmp(bytes, "CRM", 3) != 0) return false;
  hasHeader = true;
  // Little-endian: the bytes 16, 39, 0, 0 give 16 + 39 * 256 = 10000. The last byte is widened
  // before the shift so that it cannot land in a sign bit.
  headerPcmSize = uint32_t(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24);
  // The engine scans four-byte blocks for a letter of "OggS" in its place and then starts
  // at 7 + the number of blocks read: offset 8 for a well-formed file.
  uint8_t block[4];
  // The bound leaves a trailing block of fewer than four bytes unread.
  for (uint32_t pos = 8, blocks = 1; pos + 4 <= size; pos += 4, ++blocks) {
    std::memcpy(block, bytes + pos, 4);
    if (hook) hook->DataHook(block, 4);
    // Tests the copy after the hook has seen it, so a hook that changes the block changes the
    // match.
    if (block[0] == 'O' || block[1] == 'g' || block[2] == 'g' || block[3] == 'S') {
      oggStart = 7 + blocks;
      return true;
    }
  }
  return false;
}

int32_t GMediaObjectBase::DecodeOggImage(const uint8_t* bytes, uint32_t size, WaveFormat& format,
                                         std::vector<uint8_t>& pcm, GMediaObjectBase* hook) {
  pcm.clear();
  uint32_t start = 0, claimed = 0;
  bool hasHeader = false;
  if (!FindOggStart(bytes, size, start, hasHeader, claimed, hook)) return 0;
  // `start` is 0 or lies within the bytes already scanned, so size - start cannot wrap.
  MemorySource source(bytes + start, size - start, hook);
  OggDecoder decoder;
  const int opened = decoder.Open(source);
  // `pcm` is empty and `format` untouched on this path.
  if (opened != 1) return opened;
  // Samples past the header's size (or past a sane ratio to the input) are dropped.
  uint64_t limit = std::min<uint64_t>(kMaxPcmBytes, uint64_t(size) * kMaxExpansion);
  // The header can only lower the limit. A 10000-byte input may grow to 10240000 bytes; above 1
  // MiB of input the absolute ceiling takes over.
  if (hasHeader) limit = std::min<uint64_t>(limit, claimed);
  // Room for the claimed size, or for a usual compression ratio, so that the PCM is rarely
  // moved while it grows.
  pcm.reserve(size_t(std::min<uint64_t>(limit, hasHeader ? claimed : uint64_t(size) * 32)));
  // Has to follow reserve, which allocates the block that the advice is about.
  platform::AdviseLargeBuffer(pcm.data(), pcm.capacity());
  int16_t chunk[OggDecoder::kChunkSamples];
  for (uint32_t frames; (frames = decoder.ReadChunk(chunk)) > 0;) {
    // Frames count once per channel at two bytes a sample: 1024 stereo frames are 4096 bytes.
    const uint64_t bytesOut = uint64_t(frames) * decoder.Channels() * 2;
    // Cannot wrap, since `keep` never exceeds the room. With a limit of 10000 and chunks of 4096,
    // the third chunk keeps 1808 bytes.
    const uint64_t room = limit - pcm.size();
    const auto* raw = reinterpret_cast<const uint8_t*>(chunk);
    const size_t keep = size_t(std::min(bytesOut, room));
    // 16-bit little-endian samples: the host order (checked below).
    pcm.insert(pcm.end(), raw, raw + keep);
    // Equality stops too, which saves decoding a chunk that would be dropped whole.
    if (room <= bytesOut) break;
  }
  format = WaveFormat::Pcm(uint16_t(decoder.Channels()), decoder.Rate(), 16);
  return 1;
}
