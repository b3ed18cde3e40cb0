// The Ogg Vorbis and eog decoder of the sound objects on hostile images in memory.
// links: miravell_sound
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sound/GMediaObjectBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  WaveFormat format;
  std::vector<uint8_t> pcm;
  const int32_t result = GMediaObjectBase::DecodeOggImage(data, uint32_t(size), format, pcm, nullptr);
  // Decoded samples are bounded by the input whatever a header claims.
  if (pcm.size() > uint64_t(size) * GMediaObjectBase::kMaxExpansion) std::abort();
  if (result == 1 && !format.IsPlayable()) std::abort();
  return 0;
}
