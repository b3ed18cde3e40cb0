// Deciphering arbitrary blocks: any length, any tag, into destinations of any capacity.
#include <cstdint>
#include <vector>

#include "base/GFileMem.h"
#include "base/GSecret.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  GSecret cipher;
  uint32_t length = static_cast<uint32_t>(size);
  // The first byte picks a destination that may be too small.
  uint32_t capacity = size > 0 ? (data[0] % 2 ? length : length / 2) : 0;
  std::vector<uint8_t> out(capacity + 1);
  uint32_t outLength = 0;
  if (cipher.Decrypt(data, length, out.data(), capacity, &outLength) == 0) {
    // What deciphers must encipher back to the same length.
    std::vector<uint8_t> again(outLength + 20);
    uint32_t againLength = 0;
    cipher.Encrypt(out.data(), outLength, again.data(), static_cast<uint32_t>(again.size()), &againLength);
    if (againLength != length) __builtin_trap();
  }
  GFileMem source, destination;
  source.Allocate(length);
  if (length != 0) std::copy(data, data + size, source.GetBuffer());
  GSecretFile files;
  files.DecryptFile(&source, &destination);
  return 0;
}
