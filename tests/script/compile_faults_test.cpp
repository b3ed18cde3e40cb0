// Sources that once lost scenario text without a word: long tokens, a broken quote in a
// case text, constants beyond 32 bits, empty sources.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "script/MOSceMain.h"
#include "script/ScriptImage.h"
#include "script/ScriptRecords.h"
#include "script/compile_support.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

namespace {

using scripttest::Bytes;
using scripttest::CompileUtf8;
using scripttest::Repeat;
using scripttest::Hex;

const std::string kQuoteLine = "の文字列は、\"で括り忘れている可能性があります";
const std::string kCutLine = "長すぎる語を途中で切りました。";


struct TokenCase {
  const char* name;
  std::string source;
  std::vector<std::string> texts;  // the text table, UTF-8
  std::vector<std::string> log;
};

std::vector<TokenCase> TokenCases() {
  const std::string line746 = "「" + Repeat("あ", 746) + "」";  // 1,496 bytes, over the keyword limit
  const std::string longest = "「" + Repeat("あ", 16382);         // 32,766 bytes: a whole character short
  return {
      {"an unquoted message line longer than the keyword limit is kept whole", line746 + "\r\nKeyWait",
       {line746}, {}},
      {"an unquoted operand is not cut at its limit either", "SS " + Repeat("x", 1500), {Repeat("x", 1500)}, {}},
      // 1 + 2 x 600 bytes: the cut at 1000 bytes falls on a lead byte, which goes with it
      {"a quoted text past the limit is cut on a whole character and logged",
       "SS \"x" + Repeat("あ", 600) + "\"", {"x" + Repeat("あ", 499)}, {"(Line:1)" + kQuoteLine}},
      {"a token past the analyser's room is cut on a whole character and logged",
       "KeyWait\r\n" + longest + "ああ\r\nSS next", {longest, "next"}, {kCutLine + "(Line:2)"}},
  };
}

TEST(ScriptCompileFaults, LongTokensAreKeptOrCutWithALogLine) {
  for (const TokenCase& c : TokenCases()) {
    auto result = CompileUtf8(c.source);
    EXPECT_TRUE(result.ok) << c.name;
    EXPECT_EQ(scripttest::TextsOf(result.image), c.texts) << c.name;
    EXPECT_EQ(result.log, c.log) << c.name;
  }
}

// The case texts are read ahead by the choice list and again by the case markers: both
// reads pass over the broken quote alike, and it is logged once.
TEST(ScriptCompileFaults, BrokenQuoteInACaseTextIsLoggedOnceAndSwallowsNothing) {
  auto result = CompileUtf8("Select\r\ncase \"はい\r\nbreak\r\ncase いいえ\r\nbreak\r\nendselect\r\nKeyWait");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.log, std::vector<std::string>{"(Line:2)" + kQuoteLine});
  EXPECT_EQ(scripttest::TextsOf(result.image), (std::vector<std::string>{"はい", "いいえ"}));
  auto code = scripttest::CodeOf(result.image);
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(code.back(), 203) << "the KeyWait after the select is compiled";
}

TEST(ScriptCompileFaults, ConstantsBeyond32BitsAreHeldAtTheirEnds) {
  struct Case {
    const char* source;
    Bytes code;
  };
  const Case cases[] = {
      {"FlagSet f5 2147483647", Bytes().Op(30).Local(5).Const(INT32_MAX)},
      {"FlagSet f5 2147483648", Bytes().Op(30).Local(5).Const(INT32_MAX)},
      {"FlagSet f5 -2147483649", Bytes().Op(30).Local(5).Const(INT32_MIN)},
      {"FlagSet f5 99999999999999999999999", Bytes().Op(30).Local(5).Const(INT32_MAX)},
      {"FlagSet f5 -99999999999999999999999", Bytes().Op(30).Local(5).Const(INT32_MIN)},
  };
  for (const Case& c : cases) {
    auto result = CompileUtf8(c.source);
    EXPECT_TRUE(result.ok) << c.source;
    EXPECT_EQ(Hex(scripttest::CodeOf(result.image)), Hex(c.code.Get())) << c.source;
  }
  // A flag number past 32 bits is out of range, not wrapped round to flag 0.
  auto wrapped = CompileUtf8("FlagSet f4294967296 1");
  ASSERT_FALSE(wrapped.log.empty());
  EXPECT_EQ(wrapped.log[0], "フラグ番号「2147483647」が指定されています。 --- フラグ番号は「0-999」が有効です。 ---(Line:1)");
  auto check = CompileUtf8("FlagCheck f4294967296 == 1 *a\r\n*a");
  ASSERT_FALSE(check.log.empty());
  EXPECT_EQ(check.log[0], "フラグ番号「2147483647」が指定されています。 --- フラグ番号は「0-999」が有効です。 ---(Line:1)");
}

// An empty source compiles: the header, the end record and the two empty tables.
TEST(ScriptCompileFaults, EmptyScriptSourceCompilesAndLoads) {
  auto compiled = CompileUtf8("");
  ASSERT_TRUE(compiled.ok);
  EXPECT_EQ(Hex(compiled.image), Hex(Bytes().I32(9).I32(10).Op(script::op::kEnd).U8(0).U8(0).Get()));

  testsupport::TempDir dir;
  dir.Write("orvo_sce.txt", "");
  MOSceMain sce;
  sce.SetGameFolder(platform::EnginePath(dir.Path()) + "\\");
  EXPECT_TRUE(sce.LoadScript("orvo_sce", 3));
  EXPECT_EQ(Hex(sce.Image().Bytes()), Hex(compiled.image));
  EXPECT_TRUE(sce.CompileLogLines().empty());
}

}  // namespace
