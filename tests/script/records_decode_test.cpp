// The shared record decoder reads back exactly what the compiler wrote.
#include <gtest/gtest.h>

#include "script/ScriptImage.h"
#include "script/ScriptRecords.h"
#include "script/compile_support.h"

namespace {

// Each record as "opcode:field=value,..." (value operands as kind/number).
std::vector<std::string> Decoded(const std::string& source) {
  // The source goes through the real compiler first, so the expected strings in the tests pin the
  // compiler's byte layout and the decoder's reading of it together.
  auto c = scripttest::CompileUtf8(source);
  EXPECT_TRUE(c.ok) << source;
  script::ScriptImage image;
  EXPECT_TRUE(image.Load(c.image)) << source;
  std::vector<std::string> out;
  script::Record record;
  // Records start after the 8-byte header and have no separators, so the walk depends on the size
  // that DecodeRecord fills in. A wrong size would make the next step read operands as an opcode.
  for (uint32_t at = 8; at < image.CodeEnd(); at += record.size) {
    // CodeEnd is the limit, not the image's length, so a record may not borrow bytes from the
    // tables behind the code.
    if (!script::DecodeRecord(image.Bytes().data(), image.CodeEnd(), at, &record)) {
      out.push_back("undecodable");
      break;
    }
    std::string text = std::to_string(record.opcode) + ":";
    for (const script::Operand& o : record.operands) {
      // This test stands apart from the chain below on purpose: a value operand gets its kind here
      // and its number from the last branch. "FlagSet g3 -7" gives "65/3,67/-7,", while the plain
      // bounds of "FlagRand f1 2 9" print without a kind.
      if (o.field == script::Field::Value) text += std::to_string(o.kind) + "/";
      if (o.field == script::Field::Real) text += std::to_string(o.real);
      else if (o.field == script::Field::Name) text += std::string(o.name);
      else text += std::to_string(o.number);
      text += ",";
    }
    out.push_back(text);
  }
  return out;
}

// The trailing "1:" in the rows is the end record the compiler appends. Operands are compared as
// stored, not as typed: "SW 300" is kept in one byte and reads back as 300 - 256 = 44. The 8 that
// closes the FlagCheckG row is the offset of "Label x", the first record after the header.
TEST(RecordDecode, FieldsAsWritten) {
  struct Case {
    std::string source;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"w1234567名前「あ」", {"210:0,1,2,0,", "1:"}},
      {"FlagSet g3 -7\r\nFlagRand f1 2 9", {"30:65/3,67/-7,", "38:64/1,2,9,", "1:"}},
      {"EF 40 100 1 2 3 4 5\r\nEFNW 71 10 1 2 3 4\r\nEF 70 5 90\r\nEF 2 7",
       {"96:40,100,1,2,3,4,5,", "95:71,10,1,2,3,4,", "96:70,5,90,", "96:2,7,", "1:"}},
      {"Select\r\ncase a\r\ncase b\r\nendselect",
       {"200:2,0,0,1,1,", "201:1,", "201:2,", "1:"}},
      {"Label x\r\nFlagCheckG f2 <= 3 x", {"10:x,", "49:64/2,67/3,8,", "1:"}},
      {"CFTYPECOLOR 1.5 -2 3\r\nMSF -1\r\nSW 300", {"91:1.500000,-2.000000,3.000000,", "132:-1,", "156:44,", "1:"}},
  };
  for (const Case& c : cases) {
    auto records = Decoded(c.source);
    EXPECT_EQ(records, c.records) << c.source;
  }
}

// The limit passed in decides, not the array's real length. Byte 7 is opcode 2 and its operand is
// byte 8: with a limit of 8 it is refused, with 9 it decodes with size 2. Starting at the limit
// itself leaves no opcode to read and is refused too.
TEST(RecordDecode, RefusesRecordsPastTheEnd) {
  const uint8_t code[] = {96, 40, 1, 0, 0, 0, 1, 2, 3};  // colour effect cut after two of its five bytes
  script::Record record;
  EXPECT_FALSE(script::DecodeRecord(code, 8, 0, &record));
  EXPECT_FALSE(script::DecodeRecord(code, 8, 7, &record));  // video mark without its byte
  EXPECT_TRUE(script::DecodeRecord(code, sizeof code, 7, &record));
  EXPECT_EQ(record.size, 2u);
  EXPECT_FALSE(script::DecodeRecord(code, sizeof code, 9, &record));
  const uint8_t unknown[] = {250};
  // Accepting an unknown opcode with size 1 keeps a walk over the code moving forward.
  ASSERT_TRUE(script::DecodeRecord(unknown, 1, 0, &record));  // no command: a one-byte record
  EXPECT_EQ(record.size, 1u);
}

}  // namespace
