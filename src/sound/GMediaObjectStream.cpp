// Opening a stream, and keeping its ring filled: Prefill, Refill, Fill and Decode.
#include "sound/GMediaObjectStream.h"

#include <algorithm>
#include <cstring>

#include "base/GResult.h"
#include "sound/pack_access.h"

using platform::LockedRegions;

// The stream's bytes in its file, up to the limit, each block shown to the data hook.
class GMediaObjectStream::FileSource final : public OggSource {
 public:
  FileSource(GFile& file, uint32_t limit, GMediaObjectBase& hook) : file_(file), limit_(limit), hook_(hook) {}
  uint32_t ReadBlock(uint8_t* destination, uint32_t count) override {
    const int32_t at = file_.Tell();
    if (at < 0 || uint32_t(at) >= limit_) return 0;
    count = std::min(count, limit_ - uint32_t(at));
    uint32_t done = 0;
    while (done < count) {
      const int32_t before = file_.Tell();
      if (file_.Read(destination + done, count - done) != gresult::kOk) break;
      const int32_t moved = file_.Tell() - before;
      if (moved <= 0) break;
      done += uint32_t(moved);
    }
    if (done) hook_.DataHook(destination, done);
    return done;
  }

 private:
  GFile& file_;
  uint32_t limit_;
  GMediaObjectBase& hook_;
};

GMediaObjectStream::GMediaObjectStream() = default;

GMediaObjectStream::~GMediaObjectStream() { GMediaObjectStream::Release(); }

void GMediaObjectStream::Release() {
  Cancel();
  if (platform::SoundBuffer* ring = Ring()) ring->Stop();
  staging_.clear();
  staging_.shrink_to_fit();
  decoder_.Close();
  source_.reset();
  primed_ = false;
  GMediaObject::Release();
}

void GMediaObjectStream::SetNext(const char* name, int32_t volume, int32_t loop) {
  nextName_.Assign(name ? name : "");
  nextVolume_ = volume;
  nextLoop_ = loop;
}

void GMediaObjectStream::Update() {
  FadeStep();
  Refill();
}

// The pack entry when the name is in the voice pack, else the loose file. `base` and
// `limit` bound the stream's bytes in the opened file.
bool GMediaObjectStream::OpenSourceFile(const char* name, uint32_t& base, uint32_t& limit) {
  GPackEntry entry;
  if (packPath_ && FindPackEntry(pack_, name, entry)) {
    auto shared = std::make_unique<GFileRW>();
    if (shared->OpenShared(packPath_->GetText()) != gresult::kOk) return false;
    file_ = std::move(shared);
    packEntry_ = entry;
    base = entry.offset;
    limit = entry.offset + entry.size;
  } else {
    file_ = std::make_unique<GFile>();
    if (file_->OpenRead(name) != gresult::kOk) return false;
    base = 0;
    limit = uint32_t(std::max(file_->GetSize(), 0));
  }
  const int32_t size = file_->GetSize();
  limit = std::min(limit, uint32_t(std::max(size, 0)));
  return base < limit && file_->Seek(int32_t(base)) == gresult::kOk;
}

void GMediaObjectStream::OpenStream(const char* name) {
  inUse_ = 1;
  streaming_ = 1;
  voiceCount_ = 1;
  source_.reset();
  decoder_.Close();
  file_.reset();
  if (OpenWaveStream(name) != 1 && OpenOggStream(name) != 1) {
    file_.reset();
    return;
  }
  MakeVoiceArray(1);
  lengthMs_ = int32_t(std::min<double>(double(pcmSize_) / format_.avgBytesPerSecond * 1000.0, INT32_MAX));
}

int32_t GMediaObjectStream::OpenWaveStream(const char* name) {
  uint32_t base = 0, limit = 0;
  if (!OpenSourceFile(name, base, limit)) return 0;
  // The header lies in the first bytes; a "data" tag further out than this is not found.
  std::vector<uint8_t> head(std::min<uint32_t>(limit - base, 65536));
  FileSource reader(*file_, limit, *this);
  head.resize(reader.ReadBlock(head.data(), uint32_t(head.size())));
  WaveLayout layout;
  if (!ReadWaveLayout(head.data(), uint32_t(head.size()), layout) || !layout.hasData) return 0;
  format_ = layout.format;
  dataStart_ = base + layout.dataOffset;
  pcmSize_ = std::min(layout.dataSize, limit - dataStart_);
  pcmSize_ -= pcmSize_ % format_.blockAlign;
  dataEnd_ = dataStart_ + pcmSize_;
  sourceLimit_ = limit;
  kind_ = kWave;
  return file_->Seek(int32_t(dataStart_)) == gresult::kOk ? 1 : 0;
}

int32_t GMediaObjectStream::OpenOggStream(const char* name) {
  uint32_t base = 0, limit = 0;
  if (!OpenSourceFile(name, base, limit)) return 0;
  uint8_t head[OggDecoder::kBlockBytes];
  FileSource reader(*file_, limit, *this);
  const uint32_t got = reader.ReadBlock(head, sizeof head);
  uint32_t start = 0, claimed = 0;
  bool hasHeader = false;
  if (!FindOggStart(head, got, start, hasHeader, claimed, nullptr)) return 0;
  oggStart_ = base + start;
  sourceLimit_ = limit;
  pcmSize_ = hasHeader ? claimed : 0;  // a plain Ogg file does not say its length
  source_ = std::make_unique<FileSource>(*file_, limit, *this);
  if (!RewindOgg()) return 0;
  format_ = WaveFormat::Pcm(uint16_t(decoder_.Channels()), decoder_.Rate(), 16);
  kind_ = kOgg;
  return 1;
}

// Back to the first packet of the Ogg stream, headers read again.
bool GMediaObjectStream::RewindOgg() {
  if (file_->Seek(int32_t(oggStart_)) != gresult::kOk) return false;
  return decoder_.Open(*source_) == 1;
}

int32_t GMediaObjectStream::CreateBuffer(platform::SoundMixer* device) {
  device_ = device;
  if (!hasVoiceArray_ || !device) return 0;
  // Four seconds in sixteen whole-frame segments.
  const uint32_t block = format_.blockAlign;
  segment_ = format_.avgBytesPerSecond * 4 / kSegments / block * block;
  ringSize_ = segment_ * kSegments;
  voices_[0] = ringSize_ ? device->CreateBuffer(format_.ToPcm(), ringSize_, false) : nullptr;
  if (voices_[0]) voices_[0]->SetCurrentPosition(0);
  if (carry_.empty()) carry_.resize(OggDecoder::kChunkSamples * 2);
  return nextVoice_;
}

bool GMediaObjectStream::Prefill() {
  platform::SoundBuffer* ring = Ring();
  if (!ring || ringSize_ == 0) return false;
  LockedRegions r;
  if (!ring->Lock(0, 0, r, true)) return false;
  if (kind_ == kOgg) {
    if (staging_.size() != ringSize_) staging_.assign(ringSize_, 0);
    Decode(r.firstBytes);
  }
  Fill(r.first, r.firstBytes);
  ring->Unlock();
  ring->SetCurrentPosition(0);
  writeCursor_ = 0;
  refillMark_ = 0;
  lastCursor_ = 0;
  primed_ = true;
  return true;
}

int32_t GMediaObjectStream::RefillDue() {
  uint32_t play = 0;
  Ring()->GetCurrentPosition(&play, nullptr);
  const uint32_t distance = play >= refillMark_ ? play - refillMark_ : play + ringSize_ - refillMark_;
  if (distance < segment_) return 0;
  refillMark_ = (refillMark_ + segment_) % ringSize_;
  return 1;
}

void GMediaObjectStream::Refill() {
  platform::SoundBuffer* ring = Ring();
  if (!ring || !primed_) return;
  if (ring->GetVolume() <= platform::kVolumeSilent && fadeState_ != kFadingIn) {
    // Silent: stop (starting the queued file), or rewind a looping track.
    Cancel();
    ring->Stop();
    if (nextName_.Length() > 0 || mode_ == kOnce) Stop(0);
    else Restart();
    fadeState_ = kNoFade;
    fadeLast_ = 0;
    return;
  }
  UpdatePosition(0);
  if (RefillDue() != 1) return;
  LockedRegions r;
  if (!ring->Lock(writeCursor_, segment_, r)) return;  // tried again on the next tick
  if (kind_ == kOgg && !endFlag_) Decode(segment_);
  Fill(r.first, r.firstBytes);
  ring->Unlock();
  writeCursor_ = (writeCursor_ + segment_) % ringSize_;
}

void GMediaObjectStream::Fill(uint8_t* region, uint32_t length) {
  if (kind_ == kOgg) FillOgg(region, length);
  else FillWave(region, length);
}

// Counts the segments written after the end of a track played once; after a whole ring of
// them the last audio has been heard, and the stream stops and rewinds.
void GMediaObjectStream::CountAfterEnd() {
  if (afterEndCount_ > kAfterEndSegments) {
    Cancel();
    Ring()->Stop();
    afterEndCount_ = 0;
    Restart();
    return;
  }
  ++afterEndCount_;
}

void GMediaObjectStream::FillWave(uint8_t* region, uint32_t length) {
  std::memset(region, 0, length);
  uint32_t done = 0;
  bool justWrapped = false;
  while (!endFlag_ && done < length) {
    const int32_t at = file_->Tell();
    const uint32_t left = at >= 0 && uint32_t(at) < dataEnd_ ? dataEnd_ - uint32_t(at) : 0;
    if (left > 0) {
      const uint32_t want = std::min(length - done, left);
      file_->Read(region + done, want);
      const uint32_t moved = uint32_t(std::max(file_->Tell() - at, 0));
      done += moved;
      if (moved > 0) justWrapped = false;
      if (moved == want) continue;
    }
    // The end of the data (or of a file that shrank): a loop goes on from the loop point in
    // the same region, without a gap; anything else ends.
    if (mode_ == kLoop && loopPoint_ < pcmSize_ && !justWrapped &&
        file_->Seek(int32_t(dataStart_ + loopPoint_)) == gresult::kOk) {
      justWrapped = true;
      continue;
    }
    endFlag_ = true;
  }
  if (endFlag_ && mode_ != kLoop) CountAfterEnd();
}

void GMediaObjectStream::FillOgg(uint8_t* region, uint32_t length) {
  std::memset(region, 0, length);
  std::memcpy(region, staging_.data(), std::min(stagingFill_, length));
  stagingFill_ = 0;
  stagingReady_ = false;
  if (endFlag_ && mode_ != kLoop) {
    stagingReady_ = true;  // nothing more to decode
    CountAfterEnd();
  }
}

// Decodes into the staging buffer until it holds `wanted` bytes. What a chunk has beyond
// that waits in the carry buffer for the next call. At the end of the stream a loop wraps to
// the loop point; a track played once pads with silence and sets the end flag.
void GMediaObjectStream::Decode(uint32_t wanted) {
  if (decoder_.Channels() == 0 || staging_.size() < wanted) return;
  int16_t chunk[OggDecoder::kChunkSamples];
  while (stagingFill_ < wanted) {
    if (carryLength_ > 0) {
      const uint32_t n = std::min(carryLength_, wanted - stagingFill_);
      std::memcpy(staging_.data() + stagingFill_, carry_.data(), n);
      std::memmove(carry_.data(), carry_.data() + n, carryLength_ - n);
      carryLength_ -= n;
      stagingFill_ += n;
      continue;
    }
    const uint32_t frames = decoder_.ReadChunk(chunk);
    if (frames == 0) {
      // A wrap that yields nothing (an empty stream or a loop point past its end) ends it.
      if (mode_ == kLoop && keptSinceWrap_ && RewindOgg()) {
        dropRemaining_ = loopPoint_;
        keptSinceWrap_ = false;
        continue;
      }
      endFlag_ = true;
      std::memset(staging_.data() + stagingFill_, 0, wanted - stagingFill_);
      stagingFill_ = wanted;
      break;
    }
    uint32_t bytes = frames * uint32_t(decoder_.Channels()) * 2;
    const auto* raw = reinterpret_cast<const uint8_t*>(chunk);
    const uint32_t dropped = std::min(dropRemaining_, bytes);
    dropRemaining_ -= dropped;
    raw += dropped;
    bytes -= dropped;
    if (bytes == 0) continue;
    keptSinceWrap_ = true;
    const uint32_t n = std::min(bytes, wanted - stagingFill_);
    std::memcpy(staging_.data() + stagingFill_, raw, n);
    stagingFill_ += n;
    std::memcpy(carry_.data(), raw + n, bytes - n);
    carryLength_ = bytes - n;
  }
  stagingReady_ = true;
}
