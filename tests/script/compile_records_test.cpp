// Source snippets and the exact records they compile to.
#include <gtest/gtest.h>

#include "script/compile_support.h"

namespace {

using scripttest::Bytes;
using scripttest::CompileUtf8;
using scripttest::Hex;

TEST(ScriptCompile, OneMessageLineIsTheWholeImage) {
  auto c = CompileUtf8("「はい」\r\n");
  ASSERT_TRUE(c.ok);
  // The literal holds CP932 bytes, as the image does. The second byte of both brackets is a plain
  // u or v; neither is a hex digit, so the escape before it ends where it should.
  std::string text = "\x81u\x82\xcd\x82\xa2\x81v";  // 「はい」
  Bytes expected;
  // The header is two 4-byte offsets. The message record fills 8 to 16 and the end record 17, so
  // the label table's lone zero sits at 18 and the texts begin at 19.
  expected.I32(18).I32(19);              // label table, text table
  expected.Op(213).I32(0).I32(0);        // message: text 0, serial 0
  expected.Op(1);                        // end record
  expected.U8(0);                        // empty label table
  expected.Str(text).U8(0);              // one text and the closing empty text
  EXPECT_EQ(Hex(c.image), Hex(expected.Get()));
  EXPECT_TRUE(c.log.empty());
}

struct RecordCase {
  const char* name;
  std::string source;
  Bytes code;                      // records from offset 8 up to the end record
  std::vector<std::string> texts;  // expected text table (UTF-8)
};

std::vector<RecordCase> RecordCases() {
  std::vector<RecordCase> cases;
  // A Bytes chain yields a reference to a temporary, so the by-value code parameter takes its copy
  // while that temporary still lives; the lambda then moves the copy into the case.
  auto add = [&](const char* name, std::string source, Bytes code, std::vector<std::string> texts = {}) {
    cases.push_back(RecordCase{name, std::move(source), std::move(code), std::move(texts)});
  };
  // Decimal reading of 0x10 ends at the x and stores 0, while the byte operand of the next case
  // reads the same text as 16.
  add("constants are decimal only", "FlagSet f5 0x10", Bytes().Op(30).Local(5).Const(0));
  add("byte operands take hex", "ShowWindow 0x10", Bytes().Op(156).U8(0x10));
  add("upper-case G is a constant", "FlagAdd g5 G5", Bytes().Op(25).Global(5).Const(0));
  add("bracket flag forms", "FlagSub f[12] global[3]", Bytes().Op(26).Local(12).Global(3));
  add("negative constant", "FlagMul flag[7] -12", Bytes().Op(27).Local(7).Const(-12));
  add("flag range kinds", "FlagRand g1 1 6", Bytes().Op(38).Global(1).I32(1).I32(6));
  add("query destination", "timeGetTime f2", Bytes().Op(159).Local(2));
  add("voice only", "w1234567「……」", Bytes().Op(212).I32(0).I32(1).I32(0), {"w1234567", "「……」"});
  // The marker leaves no trace in the image: the record is the plain message 213, and the stored
  // text starts at the bracket.
  add("no name marker", "@!「……」", Bytes().Op(213).I32(0).I32(0), {"「……」"});
  add("name and text", "名前「……」", Bytes().Op(211).I32(0).I32(1).I32(0), {"名前", "「……」"});
  // The second opening bracket is the byte pair 0x81 0x69, the full-width parenthesis.
  add("voice and name", "w1234567名前（あ）", Bytes().Op(210).I32(0).I32(1).I32(2).I32(0),
      {"w1234567", "名前", "（あ）"});
  add("a double bracket does not open the text", "名前『あ』", Bytes().Op(213).I32(0).I32(0), {"名前『あ』"});
  // Message texts are stored again even when equal, so the second record has text 1 and serial 1.
  // Command operands differ: in the next case both commands share text 0.
  add("serials count messages; texts are new each time", "「あ」\r\n「あ」",
      Bytes().Op(213).I32(0).I32(0).Op(213).I32(1).I32(1), {"「あ」", "「あ」"});
  add("shared text operand", "CF bg01\r\nCMA 0 bg01", Bytes().Op(75).I32(0).Op(80).Const(0).I32(0), {"bg01"});
  add("quoted operand keeps blanks", "SS \"a, b\"", Bytes().Op(20).I32(0), {"a, b"});
  // The if record takes 1 + 3 + 5 + 4 = 13 bytes, 8 to 20, and KeyWait is at 21. A false condition
  // therefore jumps to 22, the end record.
  add("if without else", "if f3 = 5\r\nKeyWait\r\nendif",
      Bytes().Op(40).Local(3).Const(5).I32(22).Op(203));
  // The else adds a goto at 22 to 26 that carries the true branch over the else body. The false
  // jump must land behind that goto, at 27, and the goto itself leads to 28. Both = and == give
  // opcode 40.
  add("if with else", "if f3 == 5\r\nKeyWait\r\nelse\r\nKeyWaitMovie\r\nendif",
      Bytes().Op(40).Local(3).Const(5).I32(27).Op(203).Op(11).I32(28).Op(204));
  add("flag on both sides", "if f3 < g7\r\nendif", Bytes().Op(63).Local(3).Global(7).I32(19));
  add("bare number is a local flag on the left", "if 4 >= 1\r\nendif", Bytes().Op(41).Local(4).Const(1).I32(21));
  add("nested if skipped when looking for else",
      "if f1 != 0\r\nif f2 > 0\r\nKeyWait\r\nelse\r\nendif\r\nelse\r\nendif",
      Bytes()
          .Op(39).Local(1).Const(0).I32(45)     // 8..20, to the outer else
          .Op(43).Local(2).Const(0).I32(40)     // 21..33, to the inner else
          .Op(203)                              // 34
          .Op(11).I32(40)                       // 35..39, inner goto endif; inner else at 40
          .Op(11).I32(45)                       // 40..44, outer goto endif; outer else at 45
      );
  // The select record stores the case count, then a pair of choice number and text index for each
  // case. Every case body starts with a 201 record holding its number from 1. With bodies of 7
  // bytes from 34 on, break jumps to 55, past the last one, and continue jumps back to the select
  // at 8.
  add("select with three cases",
      "Select\r\ncase \"A\"\r\nbreak\r\ncase \"B\"\r\nbreak\r\ncase \"C\"\r\ncontinue\r\nendselect",
      Bytes()
          .Op(200).U8(3).I32(0).I32(0).I32(1).I32(1).I32(2).I32(2)  // 8..33
          .Op(201).U8(1).Op(11).I32(55)
          .Op(201).U8(2).Op(11).I32(55)
          .Op(201).U8(3).Op(11).I32(8),
      {"A", "B", "C"});
  // The choice number runs on through the script, so the second select starts at 1, but the case
  // numbers in its 201 records start again from 1.
  add("choice numbers continue across selects",
      "Select\r\ncase A\r\nendselect\r\nSelect\r\ncase B\r\ncase C\r\nendselect",
      Bytes()
          .Op(200).U8(1).I32(0).I32(0).Op(201).U8(1)
          .Op(200).U8(2).I32(1).I32(1).I32(2).I32(2).Op(201).U8(1).Op(201).U8(2),
      {"A", "B", "C"});
  add("list form choices carry -1", "SP \"A\" B end\r\nSD 2",
      Bytes().Op(200).U8(2).I32(-1).I32(0).I32(-1).I32(1).Op(201).U8(2), {"A", "B"});
  // A label record is the opcode and the name with its terminator, 3 bytes here. A is at 8, the
  // goto at 11 to 15 and B at 16, so the first jump is filled in with a position the compiler has
  // not yet reached.
  add("forward and backward labels", "Label A\r\nGoto B\r\n$ B\r\ng A\r\ngs A\r\nReturn",
      Bytes().Op(10).Str("A").Op(11).I32(16).Op(10).Str("B").Op(11).I32(8).Op(12).I32(8).Op(13));
  // Two flag operands of 3 bytes make the record 11 bytes long, 8 to 18, which puts L at 19. In
  // the next case the constant takes 5 bytes, so L moves to 21.
  add("flag check", "FlagCheck F3 >= g5 L\r\nLabel L",
      Bytes().Op(44).Local(3).Global(5).I32(19).Op(10).Str("L"));
  add("flag check call", "FlagCheckGosub g2 != 1 L\r\nLabel L",
      Bytes().Op(46).Global(2).Const(1).I32(21).Op(10).Str("L"));
  // The operands after the duration depend on the effect number: 40 takes five single bytes, 71
  // below takes four 32-bit values, and 3 takes nothing more.
  add("colour effect body", "Effect 40 500 1 2 3 4 5", Bytes().Op(96).U8(40).I32(500).U8(1).U8(2).U8(3).U8(4).U8(5));
  add("shake effect body", "EFNW 71 10 1 2 3 0", Bytes().Op(95).U8(71).I32(10).I32(1).I32(2).I32(3).I32(0));
  add("plain effect body", "EF 3 300", Bytes().Op(96).U8(3).I32(300));
  // One command expands to four records: global flag 3 and local flag 3 become 1, local flag 90
  // receives the number 3, and record 22 follows with the same number.
  add("flow on", "FlowOn 3",
      Bytes().Op(30).Global(3).Const(1).Op(30).Local(3).Const(1).Op(30).Local(90).Const(3).Op(22).I32(3));
  // The first two operands are constants with a kind byte; the six after them are bare 8-byte
  // reals, even where the source writes a whole number.
  add("reals", "CFAM 1 2 0.5 -1 2 3 4 5",
      Bytes().Op(78).Const(1).Const(2).Real(0.5).Real(-1).Real(2).Real(3).Real(4).Real(5));
  // Operand widths are mixed within one record: single bytes and 16-bit values have no kind byte,
  // the five constants between them do.
  add("cut in", "CI 1 640 360 0 0 10 20 500 1 pic",
      Bytes().Op(93).U8(1).I16(640).I16(360).Const(0).Const(0).Const(10).Const(20).Const(500).U8(1).I32(0), {"pic"});
  add("sound commands", "MSF 500\r\nSEP 2 se01\r\nWS 2\r\nMP 7",
      Bytes().Op(132).I16(500).Op(139).I16(2).I32(0).Op(140).I16(2).Op(130).U8(7), {"se01"});
  add("text block", "{\r\n名前「あ」\r\nTST 100\r\n}",
      Bytes().Op(214).Op(211).I32(0).I32(1).I32(0).Op(216).I32(100).Op(215), {"名前", "「あ」"});
  add("keywords ignore case", "keywait\r\nKEYWAIT", Bytes().Op(203).Op(203));
  add("comments are skipped", "KeyWait // 「x」\r\n/* KeyWait */ KeyWaitMovie", Bytes().Op(203).Op(204));
  // A missing label does not fail the compile. The goto fills 8 to 12, so its target 13 is the end
  // record and the run would stop there.
  add("unresolved jump points at the end record", "Goto nowhere", Bytes().Op(11).I32(13));
  return cases;
}

TEST(ScriptCompile, SnippetsCompileToTheirRecords) {
  for (const RecordCase& c : RecordCases()) {
    auto result = CompileUtf8(c.source);
    ASSERT_TRUE(result.ok) << c.name;
    EXPECT_EQ(Hex(scripttest::CodeOf(result.image)), Hex(c.code.Get())) << c.name << "\nsource: " << c.source;
    // A case without expected texts skips this check, so it says nothing about what its text table
    // holds.
    if (!c.texts.empty()) {
      EXPECT_EQ(scripttest::TextsOf(result.image), c.texts) << c.name;
    }
  }
}

TEST(ScriptCompile, LabelTableHoldsUserAndSystemLabels) {
  auto c = CompileUtf8("Label Top\r\nif f1 = 1\r\nendif");
  ASSERT_TRUE(c.ok);
  // label table: "Top" at 8, "_SYSLABEL_00001" (the endif label) at 26
  Bytes expected;
  // An entry is the name with its terminator and a 4-byte position; a zero byte where the next
  // name would start closes the table. Top takes 8 to 12 and the if record 13 to 25, hence 26 for
  // the endif.
  expected.Str("Top").I32(8).Str("_SYSLABEL_00001").I32(26).U8(0);
  // The two low bytes of the offset are enough for an image this small.
  uint32_t at = c.image[0] | c.image[1] << 8;
  // The slice is as long as the expected bytes, closing zero included, so an extra label would
  // show up as a difference in the last byte.
  std::vector<uint8_t> table(c.image.begin() + at, c.image.begin() + at + expected.Get().size());
  EXPECT_EQ(Hex(table), Hex(expected.Get()));
}

TEST(ScriptCompile, LineRecordsFollowEveryOpcodeAndKindByte) {
  auto c = CompileUtf8("KeyWait\r\n\r\nFlagSet f1 2\r\n");
  ASSERT_TRUE(c.ok);
  // KeyWait at 8; FlagSet at 9, its kind bytes at 10 and 13; the end record at 18.
  std::vector<std::array<int32_t, 4>> expected = {
      {9, -1, 1, 8}, {10, 1, 3, 9}, {11, 1, 3, 10}, {14, 1, 3, 13}, {19, 2, 4, 18}};
  // In all five records after is at plus 1 and lineBefore is line minus 2, which gives -1 on the
  // first line. The blank second line has no record of its own. The sizes must agree before the
  // loop indexes both lists.
  ASSERT_EQ(c.lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& r = c.lines[i];
    // The outer parentheses keep the comma of the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<int32_t, 4>{r.after, r.lineBefore, r.line, r.at}), expected[i]) << "record " << i;
  }
  // A keyword that ends its line keeps its own line, whatever the line ends are.
  for (const char* source : {"KeyWait\nKeyWait\n", "KeyWait\r\nKeyWait\r\n", "KeyWait // note\nKeyWait"}) {
    auto twice = CompileUtf8(source);
    ASSERT_TRUE(twice.ok) << source;
    ASSERT_GE(twice.lines.size(), 2u) << source;
    EXPECT_EQ(twice.lines[0].line, 1) << source;
    EXPECT_EQ(twice.lines[1].line, 2) << source;
  }
}

}  // namespace
