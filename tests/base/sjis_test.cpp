#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GString.h"
#include "platform/sjis.h"
#include "support/cp932.h"

using testsupport::Sjis;

// "ソ" is 0x83 0x5C (its trail byte is '\') and "ア" is 0x83 0x41 (its trail byte is 'A'):
// the two characters that catch a scan that does not step over double-byte characters.

TEST(Sjis, LeadBytes) {
  for (int b : {0x81, 0x9F, 0xE0, 0xFC, 0xFF}) EXPECT_TRUE(sjis::IsLeadByte(static_cast<uint8_t>(b))) << b;
  for (int b : {0x00, 0x41, 0x5C, 0x7F, 0x80, 0xA0, 0xDF}) EXPECT_FALSE(sjis::IsLeadByte(static_cast<uint8_t>(b))) << b;
}

TEST(Sjis, CaseFoldsOnlyAsciiLetters) {
  EXPECT_EQ(sjis::FoldCase("BG01.PNG"), "bg01.png");
  EXPECT_EQ(sjis::FoldCase(Sjis("ア") + "A"), Sjis("ア") + "a");  // the trail 'A' stays
  struct Case {
    std::string a, b;
    bool equal;
  };
  const Case cases[] = {
      {"IPAGothic", "ipagothic", true},
      {Sjis("ＭＳ ゴシック"), Sjis("ＭＳ ゴシック"), true},
      {Sjis("ア"), "\x83\x61", false},  // a trail byte never folds
      {"abc", "abcd", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.equal, sjis::EqualNoCase(c.a, c.b)) << c.a;
    EXPECT_EQ(c.equal, sjis::CompareNoCase(c.a.c_str(), c.b.c_str()) == 0) << c.a;
    EXPECT_EQ(c.equal, sjis::FoldCase(c.a) == sjis::FoldCase(c.b)) << c.a;
    EXPECT_EQ(c.equal, GCompareNoCase(c.a.c_str(), c.b.c_str()) == 0) << c.a;
  }
  EXPECT_LT(sjis::CompareNoCase(nullptr, ""), 0);
  EXPECT_LT(sjis::CompareNoCase("a", "B"), 0);
}

TEST(Sjis, SeparatorsAreNeverTheSecondByteOfACharacter) {
  std::string path = "cg\\" + Sjis("ソフト") + "\\" + Sjis("表") + ".png";
  EXPECT_EQ(sjis::LastSeparator(path), 3 + Sjis("ソフト").size());
  EXPECT_EQ(sjis::LastSeparator(Sjis("ソ")), std::string::npos);
  EXPECT_EQ(sjis::LastSeparator("a/b"), std::string::npos);
  EXPECT_EQ(sjis::LastSeparator("a/b", true), 1u);
  std::vector<std::string> parts;
  sjis::ForEachComponent("c:\\\\" + Sjis("ソ") + "/x", [&](std::string_view p) { parts.emplace_back(p); });
  EXPECT_EQ(parts, (std::vector<std::string>{"c:", "", Sjis("ソ"), "x"}));
}
