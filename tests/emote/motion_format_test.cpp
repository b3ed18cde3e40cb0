// The motion file layout: what is written reads back the same, and a damaged or hostile file
// is refused whole, whichever count, offset, index or value is wrong.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <functional>

#include "base/LittleEndian.h"
#include "emote/MotionModel.h"
#include "emote/motion_samples.h"

namespace {

using emote::MotionModel;
using Bytes = std::vector<uint8_t>;

// Header fields by byte offset.
enum HeaderField : size_t {
  // The fields are 32-bit little-endian numbers, and the offsets among them count from the start
  // of the file. A change of the layout has to be repeated here, or the damage cases would hit
  // other fields than their names say.
  kVersionAt = 4, kAtlasWidthAt = 12, kAtlasHeightAt = 16, kPixelOffsetAt = 20, kPartCountAt = 24,
  kPartOffsetAt = 28, kFrameCountAt = 32, kFrameOffsetAt = 36, kVariableCountAt = 40, kVariableOffsetAt = 44, kBindingOffsetAt = 52,
  kKeyCountAt = 56, kKeyOffsetAt = 60, kNameBytesAt = 64, kNameOffsetAt = 68
};

// Neither helper checks bounds: four bytes must exist from the given offset on.
uint32_t Get(const Bytes& b, size_t at) { return LoadLittle<uint32_t>(b.data() + at); }
void Set(Bytes& b, size_t at, uint32_t value) { StoreLittle<uint32_t>(b.data() + at, value); }
// Field f (4-byte fields counted from 0) of record i of the table whose offset the header
// holds at tableAt.
void SetRecord(Bytes& b, size_t tableAt, size_t recordSize, size_t i, size_t f, uint32_t value) {
  // For example, record 1, field 4 of the 40-byte part table is 40 + 16 = 56 bytes into the table:
  // the head's horizontal pivot.
  Set(b, Get(b, tableAt) + i * recordSize + f * 4, value);
}

// Each call parses into a new model, so nothing from an earlier parse can influence the answer.
bool Parses(const Bytes& b, std::string* error = nullptr) {
  MotionModel m;
  std::string why;
  bool ok = emote::ParseMotion(b.data(), b.size(), &m, &why);
  if (error != nullptr) *error = why;
  return ok;
}

TEST(MotionFormat, WrittenFileReadsBackTheSame) {
  MotionModel in = testsupport::ThreePartModel();
  Bytes bytes = testsupport::MotionBytes(in);
  ASSERT_FALSE(bytes.empty());
  MotionModel out;
  std::string error;
  // Parsing goes into a separate empty model, so a field the reader forgot would keep its default
  // and show up in the comparisons below.
  ASSERT_TRUE(emote::ParseMotion(bytes.data(), bytes.size(), &out, &error)) << error;
  EXPECT_EQ(out.atlasWidth, in.atlasWidth);
  EXPECT_EQ(out.atlasHeight, in.atlasHeight);
  EXPECT_EQ(out.pixels, in.pixels);
  // The count is asserted, not just expected, because the loop indexes both lists.
  ASSERT_EQ(out.parts.size(), in.parts.size());
  for (size_t i = 0; i < in.parts.size(); ++i) {
    const emote::Part &a = in.parts[i], &b = out.parts[i];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.parent, a.parent);
    EXPECT_EQ(b.firstFrame, a.firstFrame);
    EXPECT_EQ(b.frameCount, a.frameCount);
    // Floats are compared exactly: storing them must not change their value.
    EXPECT_EQ(b.pivotX, a.pivotX);
    EXPECT_EQ(b.pivotY, a.pivotY);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.opacity, a.opacity);
    EXPECT_EQ(b.drawOrder, a.drawOrder);
  }
  ASSERT_EQ(out.frames.size(), in.frames.size());
  for (size_t i = 0; i < in.frames.size(); ++i) {
    EXPECT_EQ(out.frames[i].x, in.frames[i].x);
    EXPECT_EQ(out.frames[i].height, in.frames[i].height);
  }
  ASSERT_EQ(out.variables.size(), 2u);
  EXPECT_EQ(out.variables[1].name, "face_talk");
  EXPECT_EQ(out.variables[1].cycle, 0.0f);
  ASSERT_EQ(out.bindings.size(), 2u);
  EXPECT_EQ(out.bindings[1].property, emote::Property::Frame);
  // The head's binding owns keys 0 and 1, so the mouth's keys begin at 2 in the shared key table.
  EXPECT_EQ(out.bindings[1].firstKey, 2u);
  ASSERT_EQ(out.keys.size(), 4u);
  EXPECT_EQ(out.keys[1].output, 90.0f);
}

// Tries each length from 0 up to one byte less than the whole, so even the loss of the last byte
// must be noticed. ASSERT stops at the first accepted length instead of reporting thousands.
TEST(MotionFormat, EveryShortenedFileIsRefused) {
  Bytes bytes = testsupport::MotionBytes(testsupport::ThreePartModel());
  for (size_t n = 0; n < bytes.size(); ++n) {
    // Copying exactly n bytes puts a read beyond the cut outside the vector, where a memory
    // checker can see it.
    Bytes cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
    ASSERT_FALSE(Parses(cut)) << "cut to " << n << " of " << bytes.size() << " bytes";
  }
}

// One way to spoil a good file: what names the test, apply changes the bytes in place.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
};

// GoogleTest finds this through the namespace of Damage, so it must stay beside the struct.
// Otherwise failures would show the parameter as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

class DamagedMotion : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedMotion, IsRefused) {
  Bytes bytes = testsupport::MotionBytes(testsupport::ThreePartModel());
  // The untouched file must parse first, or the refusal below would prove nothing about the
  // damage.
  ASSERT_TRUE(Parses(bytes));
  GetParam().apply(bytes);
  std::string error;
  EXPECT_FALSE(Parses(bytes, &error));
  EXPECT_FALSE(error.empty());
}

const float kNaN = std::nanf("");

// The record sizes are 40 bytes for a part, 12 for a variable, 16 for a frame, 20 for a binding
// and 8 for a key. Several values sit just past a limit: height 65 needs 33280 pixel bytes where
// 32768 exist, and a frame at x 100 with width 40 ends at 140 in an atlas of 128. Others aim at
// 32-bit arithmetic: 0x10000000 frames of 16 bytes, or 1 << 29 keys of 8, make 2^32 bytes, which
// would wrap to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMotion,
    ::testing::Values(
        Damage{"magic", [](Bytes& b) { b[0] = 'X'; }},
        Damage{"version", [](Bytes& b) { Set(b, kVersionAt, 2); }},
        Damage{"atlas of no width", [](Bytes& b) { Set(b, kAtlasWidthAt, 0); }},
        Damage{"absurd atlas", [](Bytes& b) { Set(b, kAtlasHeightAt, 0xFFFFFFFF); }},
        Damage{"atlas taller than the pixels present", [](Bytes& b) { Set(b, kAtlasHeightAt, 65); }},
        Damage{"pixels past the end", [](Bytes& b) { Set(b, kPixelOffsetAt, Get(b, kPixelOffsetAt) + 1); }},
        Damage{"part count past the data", [](Bytes& b) { Set(b, kPartCountAt, 4000); }},
        Damage{"no parts", [](Bytes& b) { Set(b, kPartCountAt, 0); }},
        Damage{"frame count past the data", [](Bytes& b) { Set(b, kFrameCountAt, 0x10000000); }},
        Damage{"variable count past the data", [](Bytes& b) { Set(b, kVariableCountAt, 0xFFFFFFFF); }},
        Damage{"key count past the data", [](Bytes& b) { Set(b, kKeyCountAt, 1u << 29); }},
        Damage{"key table outside the file", [](Bytes& b) { Set(b, kKeyOffsetAt, 0xFFFFFFF0); }},
        Damage{"frame table outside the file", [](Bytes& b) { Set(b, kFrameOffsetAt, uint32_t(b.size())); }},
        Damage{"name table past the end", [](Bytes& b) { Set(b, kNameBytesAt, Get(b, kNameBytesAt) + 0x100000); }},
        Damage{"name offset outside the names", [](Bytes& b) { SetRecord(b, kPartOffsetAt, 40, 0, 0, 1u << 20); }},
        Damage{"unterminated name", [](Bytes& b) { Set(b, Get(b, kNameOffsetAt) + Get(b, kNameBytesAt) - 1, 0x41414141); }},
        Damage{"parent loop", [](Bytes& b) { SetRecord(b, kPartOffsetAt, 40, 0, 1, 2); }},
        Damage{"own parent", [](Bytes& b) { SetRecord(b, kPartOffsetAt, 40, 1, 1, 1); }},
        Damage{"parent below -1", [](Bytes& b) { SetRecord(b, kPartOffsetAt, 40, 1, 1, 0xFFFFFFF0); }},
        Damage{"frames past the frame table", [](Bytes& b) { SetRecord(b, kPartOffsetAt, 40, 2, 3, 0xFFFFFFFF); }},
        Damage{"no frames", [](Bytes& b) { SetRecord(b, kPartOffsetAt, 40, 0, 3, 0); }},
        Damage{"pivot not a number", [](Bytes& b) { SetRecord(b, kPartOffsetAt, 40, 1, 4, std::bit_cast<uint32_t>(kNaN)); }},
        Damage{"negative cycle",
               [](Bytes& b) { SetRecord(b, kVariableOffsetAt, 12, 1, 2, std::bit_cast<uint32_t>(-1.0f)); }},
        Damage{"frame outside the atlas", [](Bytes& b) { SetRecord(b, kFrameOffsetAt, 16, 0, 0, 100); }},
        Damage{"frame wrapping round", [](Bytes& b) { SetRecord(b, kFrameOffsetAt, 16, 1, 3, 0xFFFFFFF0); }},
        Damage{"binding of an unknown variable", [](Bytes& b) { SetRecord(b, kBindingOffsetAt, 20, 0, 0, 7); }},
        Damage{"binding of an unknown part", [](Bytes& b) { SetRecord(b, kBindingOffsetAt, 20, 0, 1, 3); }},
        Damage{"unknown property", [](Bytes& b) { SetRecord(b, kBindingOffsetAt, 20, 0, 2, 9); }},
        Damage{"keys past the key table", [](Bytes& b) { SetRecord(b, kBindingOffsetAt, 20, 1, 4, 3); }},
        Damage{"keys out of order", [](Bytes& b) { SetRecord(b, kKeyOffsetAt, 8, 0, 0, std::bit_cast<uint32_t>(100.0f)); }},
        Damage{"key value infinite", [](Bytes& b) {
                 // Field 1 of a key is its output, so outputs as well as inputs must be finite.
                 SetRecord(b, kKeyOffsetAt, 8, 3, 1, std::bit_cast<uint32_t>(INFINITY));
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) {
      // GoogleTest accepts only letters, digits and underscores here, and the names must still
      // differ after the replacement. The cast is needed because isalnum is undefined for negative
      // char values.
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Each change breaks one rule of the model: a parent comes before its children in the list,
// variable names are unique, the pixels fill the atlas exactly, and names have a limited length.
TEST(MotionFormat, WriterRefusesWhatTheReaderWouldRefuse) {
  struct Case {
    const char* what;
    std::function<void(MotionModel&)> apply;
  } cases[] = {
      {"parent after its child", [](MotionModel& m) { m.parts[0].parent = 2; }},
      {"same variable twice", [](MotionModel& m) { m.variables[1].name = "head_slant"; }},
      {"pixel count", [](MotionModel& m) { m.pixels.pop_back(); }},
      {"name too long", [](MotionModel& m) { m.parts[0].name = std::string(300, 'a'); }},
  };
  for (const Case& c : cases) {
    // A new model for each case keeps one change from hiding behind the one before.
    MotionModel m = testsupport::ThreePartModel();
    c.apply(m);
    Bytes out;
    std::string error;
    EXPECT_FALSE(emote::WriteMotion(m, &out, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(MotionFormat, PixelsAreFoundOnlyInAReadableHeader) {
  MotionModel m = testsupport::ThreePartModel();
  Bytes bytes = testsupport::MotionBytes(m);
  size_t offset = 0, count = 0;
  ASSERT_TRUE(emote::FindMotionPixels(bytes.data(), bytes.size(), &offset, &count));
  EXPECT_EQ(count, m.pixels.size());
  // The offset counts from the start of the file. The filter test in player_test.cpp relies on the
  // same area being found.
  EXPECT_TRUE(std::equal(m.pixels.begin(), m.pixels.end(), bytes.begin() + static_cast<ptrdiff_t>(offset)));
  // One missing byte is enough for refusal, so a caller never gets a range that runs past the
  // buffer.
  Bytes cut(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(emote::FindMotionPixels(cut.data(), cut.size(), &offset, &count));
  EXPECT_FALSE(emote::FindMotionPixels(nullptr, 0, &offset, &count));
}

}  // namespace
