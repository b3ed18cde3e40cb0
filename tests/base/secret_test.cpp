/*
 * Checks the GSecret cipher on raw buffers and, through GSecretFile, on GFileMem objects. A block
 * is a 4-byte tag, a 16-byte starting state and the text XORed with a key stream, so it is 20
 * bytes longer than its plain text. The state serves as the stream for 16 bytes and is then
 * remixed with a plain byte from the group just handled. Several tests rebuild that stream step by
 * step from the stored state and compare. GRandSeed fixes the random numbers, which makes the
 * starting states repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/GFileMem.h"
#include "base/GRandom.h"
#include "base/GResult.h"
#include "base/GSecret.h"
#include "base/GSecretRemix.h"

using namespace gresult;

namespace {

std::vector<uint8_t> Enc(const std::vector<uint8_t>& plain) {
  GSecret cipher;
  std::vector<uint8_t> out(plain.size() + 20);
  uint32_t length = 0;
  static const uint8_t kNothing = 0;
  // An empty vector's data() may be null, so a real byte's address is passed and the zero length
  // alone says that there is no text.
  EXPECT_EQ(kOk, cipher.Encrypt(plain.empty() ? &kNothing : plain.data(), static_cast<uint32_t>(plain.size()), out.data(),
                                static_cast<uint32_t>(out.size()), &length));
  EXPECT_EQ(out.size(), length);
  return out;
}

std::vector<uint8_t> Dec(const std::vector<uint8_t>& block, int32_t expected = kOk) {
  GSecret cipher;
  // Blocks shorter than the 20-byte header get an empty output. Without the test, 19 - 20 would
  // wrap to a huge unsigned size.
  std::vector<uint8_t> out(block.size() >= 20 ? block.size() - 20 : 0);
  uint32_t length = 99;
  uint8_t dummy;
  EXPECT_EQ(expected, cipher.Decrypt(block.data(), static_cast<uint32_t>(block.size()),
                                     out.empty() ? &dummy : out.data(),
                                     static_cast<uint32_t>(out.size()), &length));
  return out;
}

// The pattern depends on its arguments alone and draws nothing from GRand, so making test data
// does not disturb the seeded sequence.
std::vector<uint8_t> Bytes(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 131 + seed * 7 + (i >> 3)) & 0xFF);
  return v;
}

}  // namespace

TEST(GSecret, RoundTripsEveryLengthAroundTheRemixPoints) {
  GRandSeed(12345);
  // 15, 16 and 17 lie just before, at and just after the first remix, and 31 to 33 do the same for
  // the second. 0 leaves the header alone.
  for (size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 100, 4099}) {
    auto plain = Bytes(n, static_cast<uint32_t>(n));
    auto block = Enc(plain);
    EXPECT_EQ(0x00, block[0]);
    EXPECT_EQ(0x01, block[3]);
    EXPECT_EQ(plain, Dec(block)) << "length " << n;
  }
}

TEST(GSecret, TheKeyStreamFollowsTheStoredStateAndThePlainText) {
  GRandSeed(7);
  auto plain = Bytes(40, 1);
  auto block = Enc(plain);
  // The first 16 bytes are XORed with the stored state as it is.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(plain[i] ^ block[4 + i], block[20 + i]) << i;
  // Byte 16 uses byte 0 of the state remixed with plain byte 14.
  uint8_t state[16];
  std::copy(block.begin() + 4, block.begin() + 20, state);
  // The remix comes after byte 15 but takes byte 14, the last but one of its group. The result
  // covers bytes 16 to 31, and plain byte 16 sits at 20 + 16 = 36 in the block.
  GSecret::Remix(state, plain[14]);
  EXPECT_EQ(plain[16] ^ state[0], block[36]);
  // Changing a plain byte before the remix changes what follows it in the stream only
  // through the feedback byte.
  auto other = plain;
  other[14] ^= 0x01;
  // Seeding again with 7 gives the second block the same starting state. The equal first 20 bytes
  // then show that the header does not depend on the text.
  GRandSeed(7);
  auto otherBlock = Enc(other);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 20),
            std::vector<uint8_t>(otherBlock.begin(), otherBlock.begin() + 20));
}

TEST(GSecret, TheFastStreamMatchesTheRemixByteForByte) {
  // A long block whose feedback bytes take every variant many times, checked against the
  // stream computed here one byte and one remix at a time.
  GRandSeed(2024);
  // 500 full groups give 500 remixes, and the 7 extra bytes make the stream end inside a group.
  std::vector<uint8_t> plain(16 * 500 + 7);
  for (uint8_t& b : plain) b = static_cast<uint8_t>(GRand());
  auto block = Enc(plain);
  uint8_t state[16];
  std::copy(block.begin() + 4, block.begin() + 20, state);
  for (size_t i = 0; i < plain.size(); ++i) {
    ASSERT_EQ(plain[i] ^ state[i % 16], block[20 + i]) << "byte " << i;
    // At this point i is the last byte of a group, so i - 1 is the feedback byte. Remixing before
    // the comparison above would check byte 15 against the wrong state.
    if (i % 16 == 15) GSecret::Remix(state, plain[i - 1]);
  }
  EXPECT_EQ(plain, Dec(block));
}

TEST(GSecret, ThePortableStreamMatchesTheFastOneBothWays) {
  GRandSeed(77);
  std::vector<uint8_t> data(16 * 300 + 5);
  for (uint8_t& b : data) b = static_cast<uint8_t>(GRand());
  uint8_t start[16];
  for (uint8_t& b : start) b = static_cast<uint8_t>(GRand());
  // The feedback is a plain byte both ways. It comes from the input when enciphering but from the
  // output when deciphering, so each direction needs its own run.
  for (bool plainIsInput : {true, false}) {
    std::vector<uint8_t> fast(data.size()), portable(data.size());
    uint8_t fastState[16], portableState[16];
    // Both functions update the state in place, so each starts from its own copy.
    std::copy(start, start + 16, fastState);
    std::copy(start, start + 16, portableState);
    gsecret::RunStream(data.data(), fast.data(), static_cast<uint32_t>(data.size()), fastState, plainIsInput);
    gsecret::RunStreamPortable(data.data(), portable.data(), static_cast<uint32_t>(data.size()), portableState,
                               plainIsInput);
    EXPECT_EQ(portable, fast) << (plainIsInput ? "enciphering" : "deciphering");
    // Equal output is not enough: the states left behind must match as well.
    EXPECT_TRUE(std::equal(fastState, fastState + 16, portableState));
  }
}

TEST(GSecret, EncipheringTwiceGivesDifferentBlocksThatBothDecipher) {
  // Seeded once, so the second call draws later random numbers and stores another state. A fresh
  // cipher object deciphers either block, because the state travels inside it.
  GRandSeed(99);
  auto plain = Bytes(64, 3);
  auto first = Enc(plain);
  auto second = Enc(plain);
  EXPECT_NE(first, second);
  EXPECT_EQ(plain, Dec(first));
  EXPECT_EQ(plain, Dec(second));
}

TEST(GSecret, EveryVariantOfTheRemixChangesTheState) {
  for (int variant = 0; variant < 8; ++variant) {
    uint8_t state[16];
    // The state is rebuilt for each variant since Remix overwrites it. The 16 values all differ,
    // from 3 and 20 up to 258, which is kept as 2, so merely moving bytes around would show too.
    for (int i = 0; i < 16; ++i) state[i] = static_cast<uint8_t>(i * 17 + 3);
    uint8_t before[16];
    std::copy(state, state + 16, before);
    GSecret::Remix(state, static_cast<uint8_t>(variant));
    EXPECT_FALSE(std::equal(state, state + 16, before)) << "variant " << variant;
  }
}

TEST(GSecret, RefusesBadBlocks) {
  auto block = Enc(Bytes(8, 0));
  block[0] = 0x01;
  Dec(block, kWrongTag);
  // One byte short of the header, so the length is refused.
  Dec(std::vector<uint8_t>(19, 0), kOutOfRange);
  GSecret cipher;
  uint8_t out[4];
  uint32_t length;
  EXPECT_EQ(kNullPointer, cipher.Decrypt(nullptr, 20, out, 4, &length));
  auto good = Enc(Bytes(8, 0));
  // 28 bytes hold 8 of text, and the output has room for 4.
  EXPECT_EQ(kCapacitySmall, cipher.Decrypt(good.data(), 28, out, 4, &length));
  // Four bytes of text need 24 of output, header included.
  EXPECT_EQ(kCapacitySmall, cipher.Encrypt(out, 4, out, 4, &length));
}

TEST(GSecretFile, FilesRoundTripAndBadFilesLeaveTheDestinationEmpty) {
  GFileMem plain, enciphered, back;
  plain.Allocate(33);
  // Writing through GetBuffer leaves the position at 0, yet all 33 bytes are enciphered: the
  // input's length is its buffer size, not its position.
  for (int i = 0; i < 33; ++i) plain.GetBuffer()[i] = static_cast<uint8_t>(i);
  GSecretFile cipher;
  EXPECT_EQ(kNullPointer, cipher.EncryptFile(nullptr, &enciphered));
  ASSERT_EQ(kOk, cipher.EncryptFile(&plain, &enciphered));
  // The output's position is left after its last byte, 33 + 20 = 53, so SaveToFile with count 0
  // would write the whole block.
  EXPECT_EQ(53, enciphered.GetPos());
  ASSERT_EQ(kOk, cipher.DecryptFile(&enciphered, &back));
  EXPECT_EQ(33, back.GetPos());
  EXPECT_EQ(0, std::memcmp(plain.GetBuffer(), back.GetBuffer(), 33));

  GFileMem empty, emptyBlock;
  ASSERT_EQ(kOk, cipher.EncryptFile(&empty, &emptyBlock));  // the header alone
  EXPECT_EQ(20, emptyBlock.GetPos());
  // back still holds the 33 bytes from before, and deciphering replaces them instead of adding to
  // them.
  ASSERT_EQ(kOk, cipher.DecryptFile(&emptyBlock, &back));
  EXPECT_EQ(0, back.GetPos());

  enciphered.GetBuffer()[3] = 0x02;
  // A failed call leaves the destination with no buffer and position 0, so callers must check the
  // result before touching GetBuffer.
  EXPECT_EQ(kWrongTag, cipher.DecryptFile(&enciphered, &back));
  EXPECT_EQ(nullptr, back.GetBuffer());
  EXPECT_EQ(0, back.GetPos());
  GFileMem shortBlock;
  shortBlock.Allocate(10);
  EXPECT_EQ(kOutOfRange, cipher.DecryptFile(&shortBlock, &back));
  EXPECT_EQ(nullptr, back.GetBuffer());
}
