#include "base/GSecret.h"

#include <cstring>

#include "base/GRandom.h"
#include "base/GResult.h"

using namespace gresult;

namespace {

void StoreU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// XORs n bytes (n <= 16) of in with the key state into out, eight bytes at a time.
inline void XorBlock(const uint8_t* in, uint8_t* out, const uint8_t state[16], uint32_t n) {
  if (n == 16) {
    uint64_t a, b, k0, k1;
    std::memcpy(&a, in, 8);
    std::memcpy(&b, in + 8, 8);
    std::memcpy(&k0, state, 8);
    std::memcpy(&k1, state + 8, 8);
    a ^= k0;
    b ^= k1;
    std::memcpy(out, &a, 8);
    std::memcpy(out + 8, &b, 8);
    return;
  }
  for (uint32_t i = 0; i < n; ++i) out[i] = in[i] ^ state[i];
}

// Runs the stream over n bytes. The feedback of each remix is the plain byte before the last
// of the 16 just done: in the source when enciphering, in the result when deciphering.
void RunStream(const uint8_t* in, uint8_t* out, uint32_t n, uint8_t state[16], bool plainIsInput) {
  const uint8_t* plain = plainIsInput ? in : out;
  uint32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    XorBlock(in + i, out + i, state, 16);
    GSecret::Remix(state, plain[i + 14]);
  }
  XorBlock(in + i, out + i, state, n - i);
}

}  // namespace

void GSecret::Remix(uint8_t s[16], uint8_t f) {
  auto tail = [s] {
    s[0] += s[15];
    s[5] = s[1] + s[10];
    s[10] += s[6] + 0x61;
    s[11] = s[4] + s[14];
  };
  switch (f & 7) {
    case 0: s[1] = s[0] + s[9]; s[4] += s[14]; s[8] += s[2] + f; s[13] += f; break;
    case 1: s[2] = s[5] + s[11]; s[6] += s[1]; s[9] = s[3] + s[15]; s[12] += 0x3B; break;
    case 2: s[3] += s[10]; s[7] = s[0] + s[13]; s[11] += s[6] + 7; s[14] = s[4] + s[8]; break;
    case 3: s[0] = s[7] + s[12]; s[5] += s[9]; s[10] = s[2] + s[14] + 0x55; s[15] += s[1]; break;
    case 4: s[1] += s[6]; s[4] = s[11] + s[15]; s[9] += s[3] + 0x1D; s[13] = s[5] + s[10]; break;
    case 5: s[2] += s[8]; s[6] = s[12] + s[4]; s[8] = s[0] + s[15]; s[14] += s[7] + 0x2F; break;
    case 6: s[3] = s[9] + s[13]; s[7] += s[2]; s[12] = s[6] + s[10]; s[15] += s[11]; tail(); break;
    default: tail(); break;
  }
}

int32_t GSecret::Encrypt(const uint8_t* plain, uint32_t length, uint8_t* destination,
                         uint32_t capacity, uint32_t* outLength) {
  if (plain == nullptr || destination == nullptr || outLength == nullptr) return kNullPointer;
  if (length > UINT32_MAX - kHeaderSize) return kOutOfRange;
  *outLength = length + kHeaderSize;
  if (capacity < *outLength) return kCapacitySmall;
  uint8_t state[16];
  for (uint8_t& byte : state) byte = static_cast<uint8_t>(GRand());
  StoreU32(destination, kTag);
  std::memcpy(destination + 4, state, 16);
  RunStream(plain, destination + kHeaderSize, length, state, true);
  return kOk;
}

int32_t GSecret::Decrypt(const uint8_t* enciphered, uint32_t length, uint8_t* destination,
                         uint32_t capacity, uint32_t* outLength) {
  if (enciphered == nullptr || destination == nullptr || outLength == nullptr) return kNullPointer;
  if (length < kHeaderSize) {
    *outLength = 0;
    return kOutOfRange;
  }
  *outLength = length - kHeaderSize;
  if (capacity < *outLength) return kCapacitySmall;
  if (LoadU32(enciphered) != kTag) return kWrongTag;
  uint8_t state[16];
  std::memcpy(state, enciphered + 4, 16);
  RunStream(enciphered + kHeaderSize, destination, *outLength, state, false);
  return kOk;
}

int32_t GSecretFile::EncryptFile(GFileMem* source, GFileMem* destination) {
  if (source == nullptr || destination == nullptr) return kNullPointer;
  uint32_t size = static_cast<uint32_t>(source->GetMemSize());
  destination->Allocate(EncodedSize(size));
  if (destination->GetBuffer() == nullptr) return kNoMemory;
  static const uint8_t kNothing = 0;
  const uint8_t* plain = source->GetBuffer() != nullptr ? source->GetBuffer() : &kNothing;
  uint32_t out = 0;
  int32_t result = Encrypt(plain, size, destination->GetBuffer(),
                           static_cast<uint32_t>(destination->GetMemSize()), &out);
  // The position is the length: at the end of the buffer.
  destination->Seek(static_cast<int32_t>(out));
  return result;
}

int32_t GSecretFile::DecryptFile(GFileMem* source, GFileMem* destination) {
  if (source == nullptr || destination == nullptr) return kNullPointer;
  uint32_t size = static_cast<uint32_t>(source->GetMemSize());
  if (source->GetBuffer() == nullptr || size < kHeaderSize) {
    destination->Free();
    return kOutOfRange;
  }
  uint32_t plainSize = DecodedSize(size);
  destination->Allocate(plainSize);
  if (plainSize != 0 && destination->GetBuffer() == nullptr) return kNoMemory;
  uint8_t scratch = 0;
  uint8_t* out = plainSize != 0 ? destination->GetBuffer() : &scratch;
  uint32_t outLength = 0;
  int32_t result = Decrypt(source->GetBuffer(), size, out, plainSize, &outLength);
  if (result != kOk) {
    destination->Free();
    return result;
  }
  destination->Seek(static_cast<int32_t>(outLength));  // the position is the length
  return kOk;
}
