// PNG pictures: decoding from memory and writing, through libpng's simplified interface (it
// reports damaged data as a failed call instead of jumping out).
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/gfx/picture_decoders.h"

namespace platform {

bool DecodePng(const uint8_t* data, size_t size, int maxSide, DecodedPicture* picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  // The header alone gives the size: absurd sides are refused before any pixel is decoded.
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
      image.height > static_cast<png_uint_32>(maxSide)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->pixels = std::move(pixels);
  return true;
}

bool SavePicturePng(const std::string& hostPath, int width, int height, const uint8_t* pixels, int pitch) {
  if (width <= 0 || height <= 0 || pixels == nullptr || pitch < width * 4) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  // Encoded in memory first, then written through the file layer's whole-file replace: a
  // link planted at the name is replaced, never followed, and a failed write keeps the old
  // picture.
  // One pass into a buffer of the largest size the picture can take, with the faster filter
  // choice: a save thumbnail is written while the player waits.
  image.flags |= PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<uint8_t> encoded(size);
  if (png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels, pitch, nullptr) == 0) return false;
  return ReplaceHostFile(hostPath, encoded.data(), size);
}

bool SaveTexturePng(const std::string& hostPath, Texture* texture) {
  LockedRect locked;
  if (texture == nullptr || !texture->Lock(&locked)) return false;
  bool saved = SavePicturePng(hostPath, texture->Width(), texture->Height(), locked.bits, locked.pitch);
  texture->Unlock();
  return saved;
}

}  // namespace platform
