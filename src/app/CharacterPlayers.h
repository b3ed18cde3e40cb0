#pragma once
// The character slots' players made by our motion player.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/CharacterPlayer.h"

// A player of a motion file image with the colour filter applied to its pictures first; null
// when the image is no motion file or there is no motion device.
std::unique_ptr<CharacterPlayer> MakeMotionCharacter(const std::vector<uint8_t>& image, const ColorFilterParam* filter);
