// PNG pictures: decoding from memory and writing. The plain 8-bit colour pictures a game
// ships are read row by row straight into B, G, R, A without the checksums (the CRC of each
// chunk, the zlib stream's Adler-32): a damaged picture still fails where its data cannot be
// inflated or ends early, and the picture appears sooner. Every other kind goes through
// libpng's simplified interface, which also converts gamma and colour profiles.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/gfx/picture_decoders.h"

namespace platform {

namespace {

// libpng reports errors by jumping back to the setjmp of the reading step; those steps make
// no object with a destructor after it.
struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->at) png_error(png, "picture cut short");
  std::memcpy(out, reader->data + reader->at, count);
  reader->at += count;
}

void FailReading(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

enum class QuickRead { kDone, kFailed, kNotPlain };

// The header and the chunks before the pixels: true when the picture is plain (8-bit RGB or
// RGBA, not interlaced, no gamma, chromaticity or colour-profile chunk) and within maxSide.
QuickRead ReadPlainHeader(png_structp png, png_infop info, int maxSide, png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return QuickRead::kFailed;
  png_read_info(png, info);
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, width, height, &depth, &colour, &interlace, nullptr, nullptr);
  if (*width == 0 || *height == 0 || *width > static_cast<png_uint_32>(maxSide) ||
      *height > static_cast<png_uint_32>(maxSide))
    return QuickRead::kFailed;
  bool plainColour = colour == PNG_COLOR_TYPE_RGB || colour == PNG_COLOR_TYPE_RGB_ALPHA;
  bool colourManaged = png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP | PNG_INFO_sRGB |
                                                    PNG_INFO_tRNS | PNG_INFO_sBIT) != 0;
  if (depth != 8 || !plainColour || interlace != PNG_INTERLACE_NONE || colourManaged) return QuickRead::kNotPlain;
  png_set_bgr(png);
  if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  return QuickRead::kDone;
}

bool ReadPlainRows(png_structp png, png_infop info, png_uint_32 height, uint8_t* pixels, size_t stride) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + y * stride, nullptr);
  png_read_end(png, info);
  return true;
}

QuickRead DecodePlainPng(const uint8_t* data, size_t size, int maxSide, DecodedPicture* picture) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailReading, IgnoreWarning);
  if (png == nullptr) return QuickRead::kNotPlain;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return QuickRead::kNotPlain;
  }
  MemoryReader reader{data, size, 0};
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_uint_32 width = 0, height = 0;
  QuickRead header = ReadPlainHeader(png, info, maxSide, &width, &height);
  if (header == QuickRead::kDone) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (ReadPlainRows(png, info, height, pixels.data(), static_cast<size_t>(width) * 4)) {
      picture->width = static_cast<int>(width);
      picture->height = static_cast<int>(height);
      picture->pixels = std::move(pixels);
    } else {
      header = QuickRead::kFailed;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return header;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, int maxSide, DecodedPicture* picture) {
  if (QuickRead quick = DecodePlainPng(data, size, maxSide, picture); quick != QuickRead::kNotPlain)
    return quick == QuickRead::kDone;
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
