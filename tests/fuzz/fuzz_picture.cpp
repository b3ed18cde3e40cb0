// Picture loading's decode path on hostile files: the first byte chooses a ".gax" file
// (odd) or a ".png" file (even), the rest is the file.
// links: miravell_graphics
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "graphics/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 22)) return 0;
  platform::DecodedPicture picture;
  if (DecodePictureFile(data + 1, size - 1, (data[0] & 1) != 0, &picture)) {
    // A decoded picture is within the side limit and holds exactly its pixels.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxPictureSide ||
        picture.height > kMaxPictureSide ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
      std::abort();
  }
  return 0;
}
