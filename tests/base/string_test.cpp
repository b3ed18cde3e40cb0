#include <gtest/gtest.h>

#include <string>

#include "base/GString.h"
#include "support/cp932.h"

using testsupport::Sjis;

TEST(GString, DefaultHasCapacity16AndGrowsInSteps) {
  GString s;
  EXPECT_EQ(16, s.Capacity());
  EXPECT_EQ(0, s.Length());
  EXPECT_STREQ("", s.GetText());
  s.Assign("0123456789abcdef");  // 16 bytes: needs 17 with the terminator
  EXPECT_EQ(32, s.Capacity());
  EXPECT_EQ(16, s.Length());
}

TEST(GString, GrowRoundsToTheNextStepAboveTheRequest) {
  struct Case { int32_t request, capacity; };
  for (Case c : {Case{5, 32}, Case{16, 32}, Case{17, 32}, Case{32, 48}, Case{100, 112}}) {
    GString s("");
    s.Grow(c.request);
    EXPECT_EQ(c.capacity, s.Capacity()) << "Grow(" << c.request << ")";
  }
}

TEST(GString, ConstructionAndAppend) {
  GString none(nullptr);
  EXPECT_EQ(nullptr, none.GetText());
  none.Append("x");  // grows a buffer of its own
  EXPECT_STREQ("x", none.GetText());

  GString sized("abc", 40);
  EXPECT_EQ(41, sized.Capacity());
  EXPECT_STREQ("abc", sized.GetText());

  GString copy(sized);
  copy.Append("def");
  copy.Append(nullptr);
  EXPECT_STREQ("abcdef", copy.GetText());
  EXPECT_STREQ("abc", sized.GetText());

  GString self("ab");
  self.Append(self.GetText());
  self.Append(self.GetText());
  EXPECT_STREQ("abababab", self.GetText());
  EXPECT_EQ(8, self.Length());
}

TEST(GString, FindAndFindCharAreByteWise) {
  // A double-byte character whose second byte is the backslash: the byte search finds it.
  std::string so = Sjis("ソ");  // 0x83 0x5C
  ASSERT_EQ("\x83\x5C", so);
  GString s((so + "\\x").c_str());
  EXPECT_EQ(1, s.FindChar('\\', 0));
  EXPECT_EQ(2, s.FindChar('\\', 2));
  EXPECT_EQ(-1, s.FindChar('\\', -1));

  GString t("hello world");
  EXPECT_EQ(6, t.Find("world", 0));
  EXPECT_EQ(-1, t.Find("world", 7));
  EXPECT_EQ(-1, t.Find("", 0));
  EXPECT_EQ(-1, t.Find("o", 12));  // beyond the text, inside the buffer
  EXPECT_EQ(-1, t.Find("o", 100));
  EXPECT_EQ(4, t.FindString(GString("o"), 0));
}

TEST(GString, LeftAndRightNeverSplitADoubleByteCharacter) {
  std::string a = Sjis("あ");  // two bytes
  std::string text = "x" + a + "yz";  // x A1 A2 y z

  GString left(text.c_str());
  left.Left(2);  // position 2 is the second byte of the character
  EXPECT_EQ("x", std::string(left.GetText()));
  EXPECT_EQ(1, left.Length());

  GString right(text.c_str());
  right.Right(3);  // would start on the second byte: keeps n - 1 bytes
  EXPECT_EQ("yz", std::string(right.GetText()));
  EXPECT_EQ(2, right.Length());

  GString whole(text.c_str());
  whole.Right(10);
  whole.Left(-1);
  EXPECT_EQ(text, whole.GetText());
}

TEST(GString, Mid) {
  struct Case { const char* text; int32_t pos, n; const char* expected; };
  const Case cases[] = {
      {"abcdef", -2, 5, "abc"}, {"abcdef", 1, 3, "bcd"}, {"abcdef", 3, 10, "def"},
      {"abcdef", 2, 0, "abcdef"}, {"abcdef", -5, 3, "abcdef"},
  };
  for (const Case& c : cases) {
    GString s(c.text);
    s.Mid(c.pos, c.n);
    EXPECT_STREQ(c.expected, s.GetText()) << "Mid(" << c.pos << ", " << c.n << ") of " << c.text;
  }
}

TEST(GString, CompareNoCaseFoldsAsciiButNotSecondBytes) {
  EXPECT_EQ(0, GString("Cg\\Bg01.PNG").CompareNoCase("cg\\bg01.png"));
  EXPECT_LT(GString("abc").CompareNoCase("abd"), 0);
  EXPECT_GT(GString("b").CompareNoCase(GString("A")), 0);
  // Two different characters whose second bytes differ only as ASCII letters would:
  // 0x82 0x61 and 0x82 0x41.
  EXPECT_NE(0, GCompareNoCase("\x82\x61", "\x82\x41"));
  EXPECT_EQ(0, GCompareNoCase(Sjis("ＡＢＣ").c_str(), Sjis("ＡＢＣ").c_str()));
}

TEST(GString, FillSetsEveryByteAndTheLength) {
  GString s;
  s.Assign("ab");
  s.Fill('z');
  EXPECT_EQ(std::string(15, 'z'), s.GetText());
  EXPECT_EQ(15, s.Length());
}
