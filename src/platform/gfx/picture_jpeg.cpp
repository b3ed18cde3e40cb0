// JPEG pictures through libjpeg(-turbo). Its errors jump back here instead of ending the
// process; the header gives the size before anything is decoded.
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <utility>
#include <vector>

#include "platform/gfx/picture_decoders.h"

namespace platform {
namespace {

struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }
void OnMessage(j_common_ptr) {}  // warnings of damaged data are not printed

// Everything that outlives the jump point lives in here, so longjmp skips no destructor.
struct JpegRead {
  jpeg_decompress_struct info{};
  ErrorJump error{};
  std::vector<uint8_t> bgra;
};

bool Decode(JpegRead& r, const uint8_t* data, size_t size, int maxSide) {
  r.info.err = jpeg_std_error(&r.error.manager);
  r.error.manager.error_exit = OnError;
  r.error.manager.output_message = OnMessage;
  if (setjmp(r.error.jump) != 0) return false;
  jpeg_create_decompress(&r.info);
  jpeg_mem_src(&r.info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&r.info, TRUE) != JPEG_HEADER_OK) return false;
  if (r.info.image_width == 0 || r.info.image_height == 0 || r.info.image_width > static_cast<JDIMENSION>(maxSide) ||
      r.info.image_height > static_cast<JDIMENSION>(maxSide))
    return false;
  r.info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&r.info);
  size_t w = r.info.output_width, h = r.info.output_height;
  r.bgra.resize(w * h * 4);
  while (r.info.output_scanline < r.info.output_height) {
    JSAMPROW row = r.bgra.data() + static_cast<size_t>(r.info.output_scanline) * w * 4;
    jpeg_read_scanlines(&r.info, &row, 1);
  }
  jpeg_finish_decompress(&r.info);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, int maxSide, DecodedPicture* picture) {
  JpegRead r;
  bool ok = Decode(r, data, size, maxSide);
  jpeg_destroy_decompress(&r.info);
  if (!ok) return false;
  picture->width = static_cast<int>(r.info.output_width);
  picture->height = static_cast<int>(r.info.output_height);
  // JPEG has no alpha: libjpeg-turbo's BGRA output fills it opaque.
  picture->pixels = std::move(r.bgra);
  return true;
}

}  // namespace platform
