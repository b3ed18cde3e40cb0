#pragma once
// Result codes of the foundation library: every operation that can fail returns one of these
// (0 is success). The library never shows anything; callers decide what the player sees.
#include <cstdint>

namespace gresult {
constexpr int32_t kOk = 0;
constexpr int32_t kSeekRefused = 1;       // the system refused to move the file pointer
constexpr int32_t kZeroCount = 2;         // a size or count of 0 was given
constexpr int32_t kNullPointer = 3;
constexpr int32_t kNoMemory = 4;
constexpr int32_t kIndexFull = 5;         // pack index has no room
constexpr int32_t kDestinationSmall = 6;  // pack entry larger than the given buffer
constexpr int32_t kNothingLoaded = 7;     // no text or index loaded to work on
constexpr int32_t kEmptyIndex = 9;        // lookup on an empty pack index
constexpr int32_t kWrongTag = 10;         // enciphered block without its tag
constexpr int32_t kCapacitySmall = 11;    // cipher destination too small
constexpr int32_t kNotOpen = 12;
constexpr int32_t kOpenFailed = 13;       // also: pack entry not found
constexpr int32_t kIoFailed = 14;
constexpr int32_t kNoBuffer = 15;
constexpr int32_t kOutOfRange = 16;
constexpr int32_t kNotBuilding = 17;
constexpr int32_t kAllWritten = 18;
}  // namespace gresult
