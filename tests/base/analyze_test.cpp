/*
 * Runs the plain analyser GFileAnalyze and the source analyser GFileAnalyzeCpp over small
 * temporary files and compares their tokens, line counters and result codes with tables. Tokens
 * reads a whole file with either class and Joined flattens the result into one string for
 * comparison. The number parsers are static and are checked directly on strings, while the Read
 * methods are checked on an open file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GFileAnalyzeCpp.h"
#include "base/GResult.h"
#include "platform/files.h"
#include "support/temp_dir.h"

using namespace gresult;
using testsupport::TempDir;

namespace {

struct Token {
  std::string text;
  int32_t line;  // line counter after the token was read
};

// Every token of text with the line counter after each, read through a real file.
template <typename Analyzer>
std::vector<Token> Tokens(const std::string& text, uint32_t maximum = GFileAnalyze::kTokenMax) {
  TempDir dir;
  dir.Write("src.txt", text);
  Analyzer analyzer;
  EXPECT_EQ(kOk, analyzer.Open(platform::EnginePath(dir.File("src.txt")).c_str()));
  std::vector<Token> tokens;
  // Sized for the longest token plus its terminator whatever the maximum, because the source
  // analyser lets unquoted tokens run up to kTokenMax.
  std::vector<char> buffer(GFileAnalyze::kTokenMax + 1);
  while (analyzer.NextTokenMax(buffer.data(), maximum) == kOk)
    tokens.push_back({buffer.data(), analyzer.GetLine()});
  // The loop stops on any failure; this second call proves that it stopped at the end of the file
  // and not on another error.
  EXPECT_EQ(kOutOfRange, analyzer.NextToken(buffer.data()));
  return tokens;
}

// The brackets make token borders visible, so "[ab]" and "[a][b]" differ.
std::string Joined(const std::vector<Token>& tokens) {
  std::string all;
  for (const Token& t : tokens) all += "[" + t.text + "]";
  return all;
}

}  // namespace

TEST(GFileAnalyze, TokensAndLines) {
  struct Case { const char* text; const char* tokens; int32_t lastLine; };
  // The counter starts at 0 and CR LF counts once. In "x\n\n\ny\n" the last token reports 4: three
  // line feeds before y, and the one that ends it is already counted.
  const Case plain[] = {
      {"a,,b", "[a][b]", 0},
      {"a b\r\nc", "[a][b][c]", 1},
      {"tail", "[tail]", 0},
      {"x\n\n\ny\n", "[x][y]", 4},
      {"// not a comment here", "[//][not][a][comment][here]", 0},
  };
  for (const Case& c : plain) {
    auto tokens = Tokens<GFileAnalyze>(c.text);
    EXPECT_EQ(c.tokens, Joined(tokens)) << "plain: " << c.text;
    EXPECT_EQ(c.lastLine, tokens.empty() ? -1 : tokens.back().line) << "plain: " << c.text;
  }
}

TEST(GFileAnalyzeCpp, CommentsQuotesAndLines) {
  struct Case { const char* text; const char* tokens; int32_t lastLine; };
  const Case cases[] = {
      {"a // rest\nb", "[a][b]", 1},
      {"/* one\ntwo */\nz", "[z]", 2},        // a block comment then LF: the LF counts once
      {"ab/*x*/cd", "[abcd]", 0},             // removed from inside a token
      {"ab// c\ncd e", "[abcd][e]", 1},       // a line comment joins the next line's bytes
      {"\"a, b\" c", "[a, b][c]", 0},         // quoted token keeps delimiters
      {"x\"q r\"", "[x][q r]", 0},            // a token ends before a quote
      {"\"two\nlines\"", "[two\nlines]", 1},
      {"a / b", "[a][/][b]", 0},
      {"/* unterminated", "", -1},
  };
  for (const Case& c : cases) {
    auto tokens = Tokens<GFileAnalyzeCpp>(c.text);
    EXPECT_EQ(c.tokens, Joined(tokens)) << "source: " << c.text;
    // No token at all is expressed as -1, as in the unterminated comment case.
    EXPECT_EQ(c.lastLine, tokens.empty() ? -1 : tokens.back().line) << "source: " << c.text;
  }
}

TEST(GFileAnalyzeCpp, OverLongTokensAreCutNeverOverrun) {
  // The source analyser cuts quoted tokens at the maximum and unquoted ones only at
  // kTokenMax; the plain one cuts both. The rest of the token is passed over.
  EXPECT_EQ("[abcdef][xyz][q r][end]", Joined(Tokens<GFileAnalyzeCpp>("abcdef xyz \"q r s\" end", 3)));
  // The maximum of 3 does not touch this unquoted token: it is cut after kTokenMax letters, "bc"
  // is passed over, and "d" is still read as a token of its own.
  std::string longest(GFileAnalyze::kTokenMax, 'a');
  auto cut = Tokens<GFileAnalyzeCpp>(longest + "bc d", 3);
  ASSERT_EQ(2u, cut.size());
  EXPECT_EQ(longest, cut[0].text);
  EXPECT_EQ("d", cut[1].text);
  EXPECT_EQ("[abc][de]", Joined(Tokens<GFileAnalyze>("abcdefg de", 3)));

  TempDir dir;
  // Without a closing quote the token runs to the end of the file, delimiters included; the read
  // succeeds and only TokenTruncated tells.
  dir.Write("q.txt", "\"never closed, a b");
  GFileAnalyzeCpp analyzer;
  analyzer.Open(platform::EnginePath(dir.File("q.txt")).c_str());
  char token[64];
  EXPECT_EQ(kOk, analyzer.NextToken(token));
  EXPECT_STREQ("never closed, a b", token);
  EXPECT_TRUE(analyzer.TokenTruncated());
}

TEST(GFileAnalyze, ErrorsBeforeAnyRead) {
  GFileAnalyze analyzer;
  char token[8];
  // The null check comes first: nothing is loaded here either, yet the null pointer is what gets
  // reported.
  EXPECT_EQ(kNullPointer, analyzer.NextToken(nullptr));
  EXPECT_EQ(kNothingLoaded, analyzer.NextToken(token));
  EXPECT_EQ(kNullPointer, analyzer.SetDelimiters(nullptr));
}

TEST(GFileAnalyzeCpp, NumberReaders) {
  struct Case { const char* token; int32_t asInt, asPattern, asHex, asHex8; };
  // A stray character takes up a place with value 0: "12a" is 12 * 10 + 0 = 120 and "0X1G" is 1 *
  // 16 + 0 = 16. In patterns "*" and "o" are ones and "-" is a zero, so "0b*-o" is binary 101, or
  // 5. With nine hex digits ParseHex keeps the last eight and ParseHex8 the first eight.
  const Case cases[] = {
      {"42", 42, 42, 0x42, 0x42},
      {"-5", -5, 0, 0, 0},
      {"12a", 120, 120, 0x12A, 0x12A},
      {"0x1F", 31, 31, 31, 0},
      {"0X1G", 16, 16, 16, 0},
      {"0b101", 5, 5, 0xB101, 0xB101},
      {"0b*-o", 5, 5, 0xB0, 0xB0},
      {"x-o*", 3, 3, 0, 0},
      {"*-*", 0, 5, 0, 0},
      {"123456789", 123456789, 123456789, 0x23456789, 0x12345678},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.asInt, GFileAnalyzeCpp::ParseInt(c.token)) << "ReadInt " << c.token;
    EXPECT_EQ(c.asPattern, GFileAnalyzeCpp::ParsePattern(c.token)) << "ReadPattern " << c.token;
    EXPECT_EQ(c.asHex, GFileAnalyzeCpp::ParseHex(c.token)) << "ReadHex " << c.token;
    EXPECT_EQ(c.asHex8, GFileAnalyzeCpp::ParseHex8(c.token)) << "ReadHex8 " << c.token;
  }
  struct Real { const char* token; double value; };
  // The stray character counts as a place here too: "1.5x" gives 15, ten times 1.5.
  for (Real r : {Real{"0.25", 0.25}, Real{"-3", -3.0}, Real{"1.5x", 15.0}, Real{"7.", 7.0}}) {
    EXPECT_DOUBLE_EQ(r.value, GFileAnalyzeCpp::ParseDouble(r.token)) << "ReadDouble " << r.token;
  }
}

TEST(GFileAnalyzeCpp, ReadersTellTheEndFromAZero) {
  TempDir dir;
  dir.Write("n.txt", "0 0x10 2.5");
  GFileAnalyzeCpp analyzer;
  analyzer.Open(platform::EnginePath(dir.File("n.txt")).c_str());
  std::vector<char> token(GFileAnalyze::kTokenMax + 1);
  EXPECT_EQ(0, analyzer.ReadInt(token.data()));
  EXPECT_EQ(kOk, analyzer.LastResult());
  EXPECT_EQ(16, analyzer.ReadHex(token.data()));
  EXPECT_DOUBLE_EQ(2.5, analyzer.ReadDouble(token.data()));
  // This 0 is the same value the first read returned for a real "0"; only LastResult, asked right
  // after the read, separates the two.
  EXPECT_EQ(0, analyzer.ReadInt(token.data()));
  EXPECT_EQ(kOutOfRange, analyzer.LastResult());
}
