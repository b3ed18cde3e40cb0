// DecodePicture: PNG, JPEG or BMP by the file's signature, whatever its name says.
#include <cstring>

#include "platform/gfx.h"
#include "platform/gfx/picture_decoders.h"

namespace platform {

bool DecodePicture(const uint8_t* data, size_t size, int maxSide, DecodedPicture* picture) {
  if (data == nullptr || size < 4) return false;
  static constexpr uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
  if (std::memcmp(data, kPng, 4) == 0) return DecodePng(data, size, maxSide, picture);
  if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return DecodeJpeg(data, size, maxSide, picture);
  if (data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, maxSide, picture);
  return false;
}

}  // namespace platform
