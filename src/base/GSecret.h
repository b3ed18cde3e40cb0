#pragma once
// The data cipher of the engine's own files (compiled script and definitions, save and
// settings data, .gax pictures): a byte-wise XOR stream over a 16-byte key state that starts
// from random bytes stored in the block's header and is remixed every 16 bytes under control
// of the plain text. Block layout: tag 00 00 00 01, 16 key-state bytes, then the n bytes.
#include <cstdint>

#include "base/GFileMem.h"

class GSecret {
 public:
  static constexpr uint32_t kHeaderSize = 20;
  static constexpr uint32_t kTag = 0x01000000;  // stored little-endian: 00 00 00 01

  virtual ~GSecret() = default;
  virtual int32_t Encrypt(const uint8_t* plain, uint32_t length, uint8_t* destination,
                          uint32_t capacity, uint32_t* outLength);
  // A block shorter than the header gives 16 with out length 0; a wrong tag gives 10.
  virtual int32_t Decrypt(const uint8_t* enciphered, uint32_t length, uint8_t* destination,
                          uint32_t capacity, uint32_t* outLength);
  virtual uint32_t EncodedSize(uint32_t length) const { return length + kHeaderSize; }
  virtual uint32_t DecodedSize(uint32_t length) const {
    return length >= kHeaderSize ? length - kHeaderSize : 0;
  }

  // Remixes the key state after each 16 bytes; feedback is the plain byte before the last.
  static void Remix(uint8_t state[16], uint8_t feedback);
};

class GSecretFile : public GSecret {
 public:
  // The whole buffer of source into destination; the destination's memory position is the
  // result length. Returns 3 when either file is missing, else the cipher's own code: a
  // block that does not decipher leaves the destination empty.
  virtual int32_t EncryptFile(GFileMem* source, GFileMem* destination);
  virtual int32_t DecryptFile(GFileMem* source, GFileMem* destination);
};
