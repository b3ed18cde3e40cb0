// The RIFF/WAVE reader of the sound objects on hostile images in memory.
// links: miravell_sound
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sound/GMediaObjectBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  GMediaObjectBase object;
  if (object.LoadWaveImage(data, uint32_t(size)) == 1) {
    // What loaded lies inside the image and is whole frames of a playable format.
    const WaveFormat& f = object.GetFormat();
    if (object.GetDataSize() > size || !f.IsPlayable() || object.GetDataSize() % f.blockAlign != 0) std::abort();
  }
  return 0;
}
