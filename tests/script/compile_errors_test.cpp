// Bad sources: what the compile log says and whether the compile goes on.
#include <gtest/gtest.h>

#include "script/ScriptImage.h"
#include "script/compile_support.h"

namespace {

using scripttest::CompileUtf8;
using scripttest::Repeat;

// One source with its expected outcome. A filled log does not imply failure: several rows compile
// with complaints, and ok tells the two apart.
struct ErrorCase {
  const char* name;
  std::string source;
  bool ok;
  std::vector<std::string> log;
  // Reports are kept apart from the log. A message may appear in both, as for a jump without a
  // label, or in the reports alone, as for a choice list without end.
  std::vector<std::string> reports = {};
};

// Shared tails of two log lines; each row puts the rejected number or operand in front and the
// line number behind. The comparison is exact, so the full-width space in the second tail counts
// too.
const std::string kFlagLine = "」が指定されています。 --- フラグ番号は「0-999」が有効です。 ---";
const std::string kOperandLine = "」を検索してください。\u3000--- フラグの指定に誤りがあります。 ---";


std::vector<ErrorCase> ErrorCases() {
  return {
      {"flag number above 999 is logged and the compile goes on", "KeyWait\r\nFlagSet f1000 1", true,
       {"フラグ番号「1000" + kFlagLine + "(Line:2)", "「f1000" + kOperandLine + "(Line:2)"}},
      {"unclosed quote is logged and read from after the quote", "SS \"abc\r\nKeyWait", true,
       {"(Line:1)の文字列は、\"で括り忘れている可能性があります"},
       {"(Line:1)の文字列は、\"で括り忘れている可能性があります"}},
      {"quoted text as long as the limit is logged", "FlagSet f1 \"" + std::string(40, '1') + "\"", true,
       {"(Line:1)の文字列は、\"で括り忘れている可能性があります"},
       {"(Line:1)の文字列は、\"で括り忘れている可能性があります"}},
      {"missing endif names the if line", "KeyWait\r\nif f1 = 1\r\nKeyWait", false,
       {"「endif」が存在しないため、「if」の終了が判別できません。(Line:2)"}},
      {"missing endselect names the select line", "Select\r\ncase a\r\nbreak", false,
       {"「endselect」が存在しないため、「select」の終了が判別できません。(Line:1)"}},
      {"jump without label is logged and the compile succeeds", "Goto nowhere", true,
       {"飛び先ラベル「nowhere」が発見できませんでした"}, {"飛び先ラベル「nowhere」が発見できませんでした"}},
      {"flag check number out of range fails", "FlagCheck f1000 = 1 L", false,
       {"フラグ番号「1000" + kFlagLine + "(Line:1)"}},
      {"flag check needs a g or f flag", "FlagCheck x1 = 1 L", false, {"「x1" + kOperandLine + "(Line:1)"}},
      {"c operands are refused", "FlagSet f1 c1", false, {"「c1" + kOperandLine + "(Line:1)"}},
      {"v operands are refused", "FlagSet v1 1", false, {"「v1" + kOperandLine + "(Line:1)"}},
      {"a constant destination is refused", "FlagSet 5 1", false, {"「5" + kOperandLine + "(Line:1)"}},
      {"an empty text operand is refused", "SS \"\"", false, {"空の文字列は使用できません。(Line:1)"}},
      {"a message without text is refused", "w1234567", false, {"空の文字列は使用できません。(Line:1)"}},
      {"unknown comparison fails", "if f1 =< 1\r\nendif", false, {"比較演算子「=<」は使用できません。(Line:1)"}},
      {"if nesting beyond 19 fails", Repeat("if f1 = 1\r\n", 20) + Repeat("endif\r\n", 20), false,
       {"「if」の入れ子は19段までです。(Line:20)"}},
      {"select inside select fails", "Select\r\ncase a\r\nSelect\r\ncase b\r\nendselect\r\nendselect", false,
       {"「select」の中に「select」は書けません。(Line:3)"}},
      {"stray endif fails", "endif", false, {"「endif」に対応する「if」がありません。(Line:1)"}},
      {"stray break fails", "break", false, {"「break」に対応する「select」がありません。(Line:1)"}},
      {"list form without end fails at the eighth choice", "SP a b c d e f g h end", false, {},
       {"選択肢(SP命令)で end を入れ忘れている可能性があります"}},
      {"list form at the end of the source fails", "SP a b", false, {},
       {"選択肢(SP命令)で end を入れ忘れている可能性があります"}},
      {"more than ten choices are logged", "Select\r\n" + Repeat("case x\r\n", 11) + "endselect", true,
       {"選択肢は10個までです。(Line:1)"}},
      {"unknown pattern is logged without definitions", "EMT 0 smile 500", true,
       {"EMOTEパターン「smile」は存在しません。(Line:1)"}},
  };
}

// Runs every row even after a mismatch, with the row's name in the failure text.
TEST(ScriptCompileErrors, LogLinesAndOutcome) {
  for (const ErrorCase& c : ErrorCases()) {
    auto result = CompileUtf8(c.source);
    EXPECT_EQ(result.ok, c.ok) << c.name;
    EXPECT_EQ(result.log, c.log) << c.name;
    EXPECT_EQ(result.reports, c.reports) << c.name;
    // An image exists exactly when the compile succeeded, so a failed one must not hand out
    // partial code.
    EXPECT_EQ(result.image.empty(), !c.ok) << c.name;
  }
}

TEST(ScriptCompileErrors, ChoiceNumbersBeyondTheMarksAreLogged) {
  std::string source;
  for (int i = 0; i < 151; ++i) source += "Select\r\ncase a\r\ncase b\r\nendselect\r\n";
  auto result = CompileUtf8(source);
  EXPECT_TRUE(result.ok);
  // choice numbers 300 and 301 are the two cases of the 151st select (line 601)
  std::vector<std::string> expected(2, "選択肢番号が300を超えました。(Line:602)");
  expected[1] = "選択肢番号が300を超えました。(Line:603)";
  // The exact match also shows that the 300 choices before these logged nothing.
  EXPECT_EQ(result.log, expected);
}

TEST(ScriptCompileErrors, LabelJumpAndTextTablesFailAtTheirLimit) {
  struct Case {
    const char* line;
    script::CompileLimits limits;
    // The largest number of entries that still compiles: with a limit of 50, 49 pass and the 50th
    // fails.
    int okCount;
    const char* report;
  };
  script::CompileLimits labels, jumps, texts;
  // Each set of limits narrows one table and leaves the others at their defaults, so a failure
  // comes from the table under test.
  labels.labels = jumps.jumps = 50;
  texts.texts = 50;
  const Case cases[] = {
      {"Label L", labels, 49, "登録できるラベル数に限界がきてしまいました……"},
      {"Goto L", jumps, 49, "登録できるジャンプラベル数に限界がきてしまいました……"},
      {"SS t", texts, 49, "登録できるテキスト数に限界がきてしまいました……"},
  };
  for (const Case& c : cases) {
    std::string source;
    // The running number gives each entry its own name, L0 to L48, so none repeats another.
    for (int i = 0; i < c.okCount; ++i) source += std::string(c.line) + std::to_string(i) + "\r\n";
    EXPECT_TRUE(CompileUtf8(source, nullptr, nullptr, c.limits).ok) << c.line;  // jumps without labels are only logged
    // Adds the 50th entry to the source that has just compiled, so this one line is the difference
    // between the two outcomes.
    source += std::string(c.line) + "x\r\n";
    auto result = CompileUtf8(source, nullptr, nullptr, c.limits);
    EXPECT_FALSE(result.ok) << c.line;
    ASSERT_FALSE(result.reports.empty()) << c.line;
    // Looks at the last report alone, so earlier ones do not matter.
    EXPECT_EQ(result.reports.back(), c.report);
  }
}

TEST(ScriptCompileErrors, CodeOverItsLimitFailsWithALogLine) {
  script::CompileLimits small;
  small.codeBytes = 200;
  // The same command is used on both sides of the limit: 150 lines fit into 200 bytes and 200
  // lines do not.
  auto fits = CompileUtf8(Repeat("KeyWait\r\n", 150), nullptr, nullptr, small);
  EXPECT_TRUE(fits.ok);
  auto over = CompileUtf8(Repeat("KeyWait\r\n", 200), nullptr, nullptr, small);
  EXPECT_FALSE(over.ok);
  ASSERT_FALSE(over.log.empty());
  // rfind with position 0 tests whether the line begins with this text, leaving the rest of the
  // line open.
  EXPECT_EQ(over.log.back().rfind("スクリプトが大きすぎます。", 0), 0u) << over.log.back();
}

TEST(ScriptCompileErrors, HostileSourcesNeverCrash) {
  // The source with leading null characters needs its length of 9 spelled out (two nulls and seven
  // letters), because a plain C string would end at the first null and test an empty source.
  const std::string sources[] = {
      std::string("\"", 1), "if", "Select", "case", "SP", "Label", "FlagCheck", std::string("\0\0KeyWait", 9),
      "/* unterminated", "\"" + std::string(5000, 'x'), std::string(3000, 'x'), "w", "@!", "{ } } {",
      "FlagSet g99999999999999 1", "CompileLevel 9",
  };
  for (const std::string& source : sources) {
    // Either outcome is accepted here; what matters is that the call returns.
    auto result = CompileUtf8(source);
    // Whatever compiles must also pass the loader's checks.
    script::ScriptImage image;
    // A failed compile has no image to load.
    if (result.ok) {
      EXPECT_TRUE(image.Load(result.image)) << source;
    }
  }
}

}  // namespace
