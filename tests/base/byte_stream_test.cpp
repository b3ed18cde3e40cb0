// The byte stream module: fields little-endian whatever the host, and never a byte read
// or written outside the bytes given.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/ByteStream.h"

namespace {

std::vector<uint8_t> Of(std::initializer_list<int> bytes) {
  std::vector<uint8_t> out;
  for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
  return out;
}

TEST(ByteReader, FieldsAreLittleEndianAndNeverPastTheEnd) {
  auto bytes = Of({0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F});
  ByteReader in(bytes.data(), bytes.size());
  uint32_t u32 = 0;
  int32_t i32 = 0;
  double f64 = 0;
  ASSERT_TRUE(in.U32(&u32));
  EXPECT_EQ(u32, 0x04030201u);
  ASSERT_TRUE(in.I32(&i32));
  EXPECT_EQ(i32, -2);
  ASSERT_TRUE(in.F64(&f64));
  EXPECT_EQ(f64, 1.5);
  EXPECT_EQ(in.Left(), 0u);
  uint8_t u8 = 7;
  EXPECT_FALSE(in.U8(&u8));
  EXPECT_EQ(u8, 7) << "a field that does not fit leaves its output";

  ByteReader shortOne(bytes.data(), 3);
  EXPECT_FALSE(shortOne.U32(&u32));
  EXPECT_EQ(shortOne.At(), 0u) << "and moves nothing";
  uint16_t u16 = 0;
  ASSERT_TRUE(shortOne.U16(&u16));
  EXPECT_EQ(u16, 0x0201);
  const uint8_t* block = nullptr;
  EXPECT_FALSE(shortOne.Block(2, &block));
  ASSERT_TRUE(shortOne.Block(1, &block));
  EXPECT_EQ(block, bytes.data() + 2);
}

// Each case reads one string of at most maximum bytes from text, whose bytes end where
// the string ends: the terminator must lie inside the bytes and within maximum + 1 of the
// start, and the search never looks past the bytes (the exact-room case once did).
TEST(ByteReader, StringsNeedTheirTerminatorInsideTheBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t maximum;
    bool ok;
    std::string text;
  };
  const Case cases[] = {
      {"terminated", std::string("abc\0", 4), SIZE_MAX, true, "abc"},
      {"empty string", std::string("\0", 1), SIZE_MAX, true, ""},
      {"no terminator", "abc", SIZE_MAX, false, ""},
      {"no bytes", "", SIZE_MAX, false, ""},
      {"as long as the maximum", std::string("abc\0", 4), 3, true, "abc"},
      {"longer than the maximum", std::string("abcd\0", 5), 3, false, ""},
      {"no terminator, room exactly the maximum", "abc", 3, false, ""},
      {"no terminator, room below the maximum", "ab", 3, false, ""},
  };
  for (const Case& c : cases) {
    // The bytes on the heap, exactly as long as given, so that a sanitizer sees any
    // byte read past them.
    std::vector<uint8_t> heap(c.bytes.begin(), c.bytes.end());
    ByteReader in(heap.data(), heap.size());
    std::string_view text;
    EXPECT_EQ(in.String(&text, c.maximum), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(text, c.text) << c.name;
      EXPECT_EQ(in.Left(), 0u) << c.name;
    } else {
      EXPECT_EQ(in.At(), 0u) << c.name;
    }
  }
}

TEST(ByteWriter, WritesPatchesAndStopsAtItsLimit) {
  ByteWriter out(12);
  EXPECT_TRUE(out.U8(0xAA));
  EXPECT_TRUE(out.U32(0));  // reserved, patched below
  EXPECT_TRUE(out.String("hi"));
  EXPECT_TRUE(out.I16(-2));
  size_t end = out.Pos();
  ASSERT_TRUE(out.Seek(1));
  EXPECT_TRUE(out.I32(-1));
  ASSERT_TRUE(out.Seek(end));
  EXPECT_EQ(out.View(), Of({0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 'h', 'i', 0, 0xFE, 0xFF}));
  EXPECT_FALSE(out.U32(1)) << "past the limit of 12";
  EXPECT_FALSE(out.String("ab")) << "the terminator counts";
  EXPECT_EQ(out.Size(), 10u) << "a write that does not fit writes nothing";
  EXPECT_TRUE(out.String("a"));
  EXPECT_FALSE(out.Seek(13));
  EXPECT_FALSE(out.F64(0.0));
  auto taken = out.Take();
  EXPECT_EQ(taken.size(), 12u);
  EXPECT_EQ(out.Size(), 0u);
  EXPECT_TRUE(out.Zeros(3));
  EXPECT_EQ(out.View(), Of({0, 0, 0}));
}

TEST(ByteSpan, FieldsAtOffsetsInsideTheSpanOnly) {
  std::array<uint8_t, 12> bytes{};
  ByteSpan span(bytes.data(), bytes.size());
  span.SetU16(0, 0x1234);
  span.SetI32(2, -3);
  span.SetU32(10, 0xFFFFFFFF);  // does not fit: dropped
  span.SetText(6, 4, "abcdef");
  EXPECT_EQ(span.U16(0), 0x1234);
  EXPECT_EQ(bytes[0], 0x34) << "low byte first";
  EXPECT_EQ(span.I32(2), -3);
  EXPECT_EQ(span.U32(10), 0u) << "a field past the end reads as 0";
  EXPECT_EQ(span.U8(12), 0);
  EXPECT_EQ(span.Text(6, 4), "abc") << "cut to the field with its terminator";
  EXPECT_EQ(span.Text(10, 4), "") << "a text field past the end";
  EXPECT_EQ(bytes[10], 0);
  bytes[9] = 'x';
  EXPECT_EQ(span.Text(6, 4), "abcx") << "an unterminated field reads as its width";
  span.TerminateText(6, 4);
  EXPECT_EQ(span.Text(6, 4), "abc");
  span.SetF64(4, 2.5);
  EXPECT_EQ(span.F64(4), 2.5);
  EXPECT_EQ(span.F64(5), 0.0);
}

}  // namespace
