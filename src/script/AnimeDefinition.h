#pragma once
// A sprite-sheet animation definition as the definitions file stores it: a fixed 2812-byte
// block (name 512 bytes, picture name 260 bytes, seven ints, one int, the count N, a list
// of 500 ints holding N values and -1, the kind in the last four bytes). The definitions
// object keeps the parsed definitions for the sprite-sheet animation object to take.
#include <array>
#include <cstdint>
#include <string>

namespace script {

struct AnimeDefinition {
  static constexpr uint32_t kSize = 2812;
  static constexpr uint32_t kNameSize = 512;
  static constexpr uint32_t kPictureSize = 260;
  static constexpr uint32_t kListSize = 500;

  std::string name;              // at most kNameSize - 1 bytes
  std::string picture;           // at most kPictureSize - 1 bytes
  std::array<int32_t, 7> values{};
  int32_t extra = 0;
  int32_t count = 0;
  std::array<int32_t, kListSize> list{};
  int32_t kind = 0;

  // The stored block; names longer than their field are cut.
  std::array<uint8_t, kSize> Encode() const;
  static AnimeDefinition Decode(const uint8_t* block);
};

}  // namespace script
