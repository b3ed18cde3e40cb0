/*
 * Wraps data in an enciphered block and opens it again, for raw buffers and for whole memory
 * files. The file methods size the destination, hand both buffers to Encrypt or Decrypt, and on
 * success leave the destination's position at the result length. Both directions run the same XOR
 * stream from the same 16 starting bytes, which Encrypt draws at random and stores in the block.
 */
#include "base/GSecret.h"

#include <cstring>

#include "base/GRandom.h"
#include "base/GResult.h"
#include "base/LittleEndian.h"
#include "base/GSecretRemix.h"

using namespace gresult;


void GSecret::Remix(uint8_t state[16], uint8_t feedback) {
  gsecret::ApplyPlan(gsecret::RemixPlans()[feedback & 7], state, feedback);
}

int32_t GSecret::Encrypt(const uint8_t* plain, uint32_t length, uint8_t* destination,
                         uint32_t capacity, uint32_t* outLength) {
  if (plain == nullptr || destination == nullptr || outLength == nullptr) return kNullPointer;
  if (length > UINT32_MAX - kHeaderSize) return kOutOfRange;
  *outLength = length + kHeaderSize;
  // The needed size is already in outLength here, so a caller with too small a buffer learns it:
  // 100 plain bytes need 120.
  if (capacity < *outLength) return kCapacitySmall;
  uint8_t state[16];
  for (uint8_t& byte : state) byte = static_cast<uint8_t>(GRand());
  StoreLittle<uint32_t>(destination, kTag);
  // The header must get the state before RunStream, which remixes it in place; otherwise Decrypt
  // would start from a different state.
  std::memcpy(destination + 4, state, 16);
  gsecret::RunStream(plain, destination + kHeaderSize, length, state, true);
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
  if (LoadLittle<uint32_t>(enciphered) != kTag) return kWrongTag;
  uint8_t state[16];
  std::memcpy(state, enciphered + 4, 16);
  gsecret::RunStream(enciphered + kHeaderSize, destination, *outLength, state, false);
  return kOk;
}

int32_t GSecretFile::EncryptFile(GFileMem* source, GFileMem* destination) {
  if (source == nullptr || destination == nullptr) return kNullPointer;
  uint32_t size = static_cast<uint32_t>(source->GetMemSize());
  destination->Allocate(EncodedSize(size));
  if (destination->GetBuffer() == nullptr) return kNoMemory;
  static const uint8_t kNothing = 0;
  // Encrypt refuses a null pointer, so an empty source without a buffer gets the address of one
  // unused byte and yields just the 20-byte header.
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
  // A block of exactly 20 bytes holds no plain text; scratch then gives Decrypt a non-null
  // pointer, and with length 0 nothing is written to it.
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
