#pragma once
// Little-endian byte images of unsigned values, independent of the host's byte order: the
// form of every fixed layout the engine stores (packs, cipher headers, records, sounds).
#include <cstddef>
#include <cstdint>

template <typename Unsigned>
void StoreLittle(uint8_t* out, Unsigned value) {
  for (size_t i = 0; i < sizeof(Unsigned); ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

template <typename Unsigned>
Unsigned LoadLittle(const uint8_t* in) {
  Unsigned value = 0;
  for (size_t i = 0; i < sizeof(Unsigned); ++i) value |= static_cast<Unsigned>(in[i]) << (8 * i);
  return value;
}
