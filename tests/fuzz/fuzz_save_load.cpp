// The save loader on random plain images (the cipher is bypassed): the input becomes one
// slot of an otherwise empty save image. A slot that is taken into the live record has a
// possible subroutine depth and every text field ends inside its width.
// links: miravell_shell
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/MOSysSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4 * MOSysSave::kSlotSize) return 0;
  static std::vector<uint8_t> image(MOSysSave::kFileImageSize);
  std::memset(image.data(), 0, MOSysSave::kSlotSize * 5);
  std::memcpy(image.data(), data, size);
  static MOSysSave* save = new MOSysSave();  // its 500 slots are made once
  if (!save->LoadSaveImage(image.data(), image.size())) std::abort();
  if (!save->LoadSaveImage(data, size) && size == MOSysSave::kFileImageSize) std::abort();
  for (int32_t slot = 0; slot < 4; ++slot) {
    if (!save->TakeSlot(slot)) continue;
    const LiveRecord& live = save->Live();
    if (live.StackDepth() > LiveRecord::kStackSize) std::abort();
    if (live.StatusText().size() >= LiveRecord::kStatusTextSize) std::abort();
    for (int32_t s = 0; s < LiveRecord::kSlots; ++s)
      if (live.SlotName(s).size() >= LiveRecord::kNameSize || live.AnimeName(s).size() >= LiveRecord::kNameSize ||
          live.WaitPoseName(s).size() >= LiveRecord::kWaitPoseNameSize)
        std::abort();
    for (int32_t n = 1; n <= LiveRecord::kAmbientChannels; ++n)
      if (live.AmbientName(n).size() >= LiveRecord::kNameSize) std::abort();
    if (live.Background().size() >= LiveRecord::kNameSize || live.MovieName().size() >= LiveRecord::kNameSize)
      std::abort();
  }
  return 0;
}
