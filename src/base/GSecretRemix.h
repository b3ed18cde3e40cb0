#pragma once
// The remix of the cipher's key state, as plans: for each of the eight variants chosen by
// the feedback byte, every state byte becomes a sum of at most four bytes of the old state,
// a constant and, in some bytes, the feedback byte itself. The plans are composed once from
// the variants' updates, so that a remix runs without branches (and as byte shuffles where
// the processor has them).
#include <array>
#include <cstdint>

namespace gsecret {

constexpr uint8_t kNoTerm = 0x80;  // an index that adds nothing (a zeroing shuffle index)

struct RemixPlan {
  std::array<std::array<uint8_t, 16>, 4> terms;  // old-state indices, kNoTerm for none
  std::array<uint8_t, 16> constant;
  std::array<uint8_t, 16> feedbackMask;  // 0xFF where the feedback byte is added
};

// The plans of the eight variants.
const std::array<RemixPlan, 8>& RemixPlans();

// One remix by plan, byte by byte.
void ApplyPlan(const RemixPlan& plan, uint8_t state[16], uint8_t feedback);

// XORs length bytes of in with the key stream into out, remixing after every 16 bytes with
// the plain byte before the last of them (in the input when enciphering, in the output when
// deciphering). Picks the fastest form the processor runs.
void RunStream(const uint8_t* in, uint8_t* out, uint32_t length, uint8_t state[16], bool plainIsInput);
// The same one byte at a time, for processors without byte shuffles.
void RunStreamPortable(const uint8_t* in, uint8_t* out, uint32_t length, uint8_t state[16], bool plainIsInput);

}  // namespace gsecret
