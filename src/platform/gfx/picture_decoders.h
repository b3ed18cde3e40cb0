#pragma once
// The picture formats DecodePicture takes, told apart by their first bytes. Each refuses a
// side above maxSide before it decodes any pixel and fills rows of B, G, R, A, top row first.
#include <cstddef>
#include <cstdint>

#include "platform/gfx.h"

namespace platform {

bool DecodePng(const uint8_t* data, size_t size, int maxSide, DecodedPicture* picture);
bool DecodeJpeg(const uint8_t* data, size_t size, int maxSide, DecodedPicture* picture);
bool DecodeBmp(const uint8_t* data, size_t size, int maxSide, DecodedPicture* picture);

}  // namespace platform
