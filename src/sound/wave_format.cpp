#include "sound/wave_format.h"

#include <cstring>

#include "base/LittleEndian.h"

namespace {

uint32_t U32(const uint8_t* p) { return LoadLittle<uint32_t>(p); }
uint16_t U16(const uint8_t* p) { return LoadLittle<uint16_t>(p); }

}  // namespace

WaveFormat WaveFormat::Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  WaveFormat f;
  f.formatTag = 1;
  f.channels = channels;
  f.samplesPerSecond = rate;
  f.bitsPerSample = bits;
  f.blockAlign = uint16_t(channels * (bits / 8));
  f.avgBytesPerSecond = f.blockAlign * rate;
  return f;
}

bool WaveFormat::IsPlayable() const { return formatTag == 1 && ToPcm().IsValid(); }

bool ReadWaveLayout(const uint8_t* bytes, uint32_t size, WaveLayout& out) {
  out = WaveLayout{};
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  auto takeData = [&](uint32_t sizeAt) {
    if (sizeAt + 4 > size) return;
    out.hasData = true;
    out.dataSize = U32(bytes + sizeAt);
    out.dataOffset = sizeAt + 4;
  };
  uint32_t pos = 12;
  while (pos + 4 <= size) {
    const uint8_t* tag = bytes + pos;
    pos += 4;
    if (std::memcmp(tag, "fmt ", 4) == 0) {
      if (pos + 4 > size) return false;
      const uint32_t chunk = U32(bytes + pos);
      pos += 4;
      if (chunk < 16 || chunk > size - pos) return false;
      const uint8_t* f = bytes + pos;
      if (U16(f) != 1) return false;
      // Block align and bytes per second come from the layout, not from the file, so that
      // a lying header cannot misalign the PCM or divide by zero.
      out.format = WaveFormat::Pcm(U16(f + 2), U32(f + 4), U16(f + 14));
      if (!out.format.IsPlayable()) return false;
      haveFormat = true;
      pos += chunk;
    } else if (std::memcmp(tag, "data", 4) == 0) {
      takeData(pos);
      break;
    } else if (std::memcmp(tag, "JUNK", 4) == 0) {
      // Byte-wise search; a byte that breaks the sequence may itself start it again.
      const uint8_t* found = nullptr;
      for (uint32_t i = pos; i + 4 <= size && !found; ++i)
        if (std::memcmp(bytes + i, "data", 4) == 0) found = bytes + i;
      if (found) takeData(uint32_t(found - bytes) + 4);
      break;
    }
  }
  return haveFormat;
}
