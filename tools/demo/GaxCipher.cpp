// Kept apart from the drawing code: glib (under pango) declares a type named like the
// engine's random number function.
#include "GaxCipher.h"

#include "base/GRandom.h"
#include "base/GSecret.h"

namespace demo {

std::vector<uint8_t> EncipherAsGax(const std::string& name, const std::vector<uint8_t>& plain) {
  uint32_t seed = 2166136261u;
  for (unsigned char c : name) seed = (seed ^ c) * 16777619u;
  GRandSeed(seed);
  GSecret cipher;
  std::vector<uint8_t> out(cipher.EncodedSize(static_cast<uint32_t>(plain.size())));
  uint32_t length = 0;
  if (cipher.Encrypt(plain.data(), static_cast<uint32_t>(plain.size()), out.data(), static_cast<uint32_t>(out.size()),
                     &length) != 0)
    return {};
  out.resize(length);
  return out;
}

}  // namespace demo
