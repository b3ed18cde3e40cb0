#pragma once
// The .gax form of a picture: its file enciphered with the engine's data cipher. The key
// state comes from the picture's name, so the same picture always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// Empty when the cipher fails.
std::vector<uint8_t> EncipherAsGax(const std::string& name, const std::vector<uint8_t>& plain);

}  // namespace demo
