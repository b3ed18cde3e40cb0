/*
 * Compiles short scripts, runs them on a test host and checks what the flag commands leave behind.
 * Each Machine holds the compiled image, the interpreter and the host. Local flags are read from
 * the host's live state and global flags from its settings, whose writes to disk the host counts
 * in systemSaves. Values that a script queries, such as the time or a click, have to be put into
 * the host before RunScript.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/GRandom.h"
#include "script/interpreter_support.h"

using scripttest::Machine;

namespace {

TEST(FlagCommands, ArithmeticWrapsAndTruncatesAsTheEngineDoes) {
  struct Case {
    const char* source;
    int32_t local10;
  };
  // Division cuts toward zero, so -5 / 2 is -2, and a remainder takes the sign of the dividend.
  // Overflow wraps: 65536 times 65536 is 2 to the 32nd and leaves 0. The smallest value divided by
  // -1 has no 32-bit result and would be undefined in C++, yet the script must get the smallest
  // value back, and 0 as remainder.
  const Case cases[] = {
      {"FlagSet f10 5\nFlagDiv f10 2", 2},
      {"FlagSet f10 -5\nFlagDiv f10 2", -2},
      {"FlagSet f10 -5\nFlagExc f10 3", -2},
      {"FlagSet f10 5\nFlagExc f10 -3", 2},
      {"FlagSet f10 2147483647\nFlagAdd f10 1", INT_MIN},
      {"FlagSet f10 -2147483647\nFlagSub f10 2", INT_MAX},
      {"FlagSet f10 65536\nFlagMul f10 65536", 0},
      {"FlagSet f10 -2147483647\nFlagSub f10 1\nFlagDiv f10 -1", INT_MIN},
      {"FlagSet f10 -2147483647\nFlagSub f10 1\nFlagExc f10 -1", 0},
      {"FlagSet f10 7\nFlagDiv f10 0", 7},  // division by zero leaves the flag
      {"FlagSet f10 7\nFlagExc f10 0", 7},
      {"FlagSet g3 4\nFlagSet f10 g3\nFlagMul f10 f10", 16},
      {"FlagSet f10 3\nFlagSub f10 10", -7},
  };
  for (const Case& c : cases) {
    Machine m(c.source);
    ASSERT_TRUE(m.compiled) << c.source;
    EXPECT_TRUE(m.sce.RunScript()) << c.source;
    EXPECT_EQ(m.host.live->LocalFlag(10), c.local10) << c.source;
  }
}

TEST(FlagCommands, FlagRandDrawsFromTheEngineGenerator) {
  struct Case {
    const char* source;
    int32_t lo, span;
  };
  // The span is the second number minus the first plus 1, as in 1 to 6, as long as the second is
  // larger. Otherwise it is 2, counted from the first number: 9 2 draws 9 or 10.
  const Case cases[] = {{"FlagRand f1 3 3", 3, 2}, {"FlagRand f1 1 6", 1, 6}, {"FlagRand f1 9 2", 9, 2},
                        {"FlagRand f1 -5 5", -5, 11}};
  for (const Case& c : cases) {
    Machine m(c.source);
    ASSERT_TRUE(m.compiled) << c.source;
    for (uint32_t seed = 0; seed < 40; ++seed) {
      GRandSeed(seed);
      int32_t expected = GRand() % c.span + c.lo;
      // Seeding again makes the command draw the same number as the line above, which holds as
      // long as it takes the first draw for its result.
      GRandSeed(seed);
      // The run before left the position at the end of the script, so it is set back for the next
      // seed.
      m.sce.SetPosition(MOSceMain::kFirstRecord);
      m.sce.RunScript();
      EXPECT_EQ(m.host.live->LocalFlag(1), expected) << c.source << " seed " << seed;
    }
  }
}

TEST(FlagCommands, GlobalFlagsWriteTheSettingsFileQueriesDoNot) {
  Machine m("FlagSet g5 1\nFlagAdd f5 1\nTimeGet g6\nCtrlGet g7\nSkipGet f8\nClickGet f9\nFlagGetMovie g8");
  ASSERT_TRUE(m.compiled);
  m.host.now = 123456;
  m.host.control = true;
  m.host.click = true;
  // With this sub-state SkipGet stores 1 in f8.
  m.host.play.subState = 13;
  m.host.settings->SetMoviesOn(1);
  m.sce.RunScript();
  EXPECT_EQ(m.host.systemSaves, 2) << "FlagSet g5 and FlagGetMovie g8, not the queries";
  EXPECT_EQ(m.host.settings->GlobalFlag(5), 1);
  EXPECT_EQ(m.host.settings->GlobalFlag(6), 123456);
  EXPECT_EQ(m.host.settings->GlobalFlag(7), 1);
  EXPECT_EQ(m.host.live->LocalFlag(8), 1);
  EXPECT_EQ(m.host.live->LocalFlag(9), 1);
  EXPECT_FALSE(m.host.click) << "ClickGet takes the click";
  EXPECT_EQ(m.host.settings->GlobalFlag(8), 1);
}

TEST(FlagCommands, ADestinationAbove999IsLoggedAndIgnored) {
  Machine m("FlagSet f999 1\nFlagSet f1 2");
  ASSERT_TRUE(m.compiled);
  // The compiler refuses f1000, so the stored number is changed to 1000 here.
  std::vector<uint8_t> image = m.image;
  ASSERT_EQ(image[8], 30);
  // The record starts at 8 with its opcode and a kind byte, so the flag number is at 10 and 11,
  // low byte first: 1000 is e8 03.
  image[10] = 1000 & 0xFF;
  image[11] = 1000 >> 8;
  ASSERT_TRUE(m.sce.SetImage(image));
  m.sce.RunScript();
  ASSERT_EQ(m.host.problems.size(), 1u);
  EXPECT_NE(m.host.problems[0].find("1000"), std::string::npos);
  EXPECT_EQ(m.host.live->LocalFlag(1), 2) << "the run goes on";
  EXPECT_EQ(m.host.live->LocalFlag(999), 0);
}

TEST(FlagCommands, LocalFlag91BackAtZeroClearsItsWord) {
  struct Case {
    const char* source;
    int32_t word;
  };
  // Just one case clears the word: FlagSet storing 0 in local flag 91. The same number as a global
  // flag, its neighbour 90, and a query that stores 0 in f91 leave the 77 alone.
  const Case cases[] = {{"FlagSet f91 0", 0}, {"FlagSet f91 1", 77}, {"FlagSet g91 0", 0}, {"FlagSet f90 0", 77},
                        {"TimeGet f91", 77}};
  for (const Case& c : cases) {
    Machine m(c.source);
    ASSERT_TRUE(m.compiled) << c.source;
    m.host.now = 0;
    m.host.live->SetFlag91Word(77);
    m.sce.RunScript();
    EXPECT_EQ(m.host.live->Flag91Word(), c.word) << c.source;
  }
}

TEST(FlagCommands, SeenMarksOnceEachWithinTheirArrays) {
  // Marks 3 and 199 cause one write each. The repeated 3, the number 200 and the picture name
  // nothing add none.
  Machine m("VideoStart 3\nVideoStart 3\nVideoStart 199\nVideoStart 200\nFlagCg nothing");
  ASSERT_TRUE(m.compiled);
  m.sce.RunScript();
  EXPECT_EQ(m.host.settings->VideoSeen(3), 1);
  EXPECT_EQ(m.host.settings->VideoSeen(199), 1);
  EXPECT_EQ(m.host.systemSaves, 2) << "a mark already set is not written again; 200 has no room";
  EXPECT_EQ(m.host.settings->MovieSeen(0), 0) << "video 200 would lie on the first movie mark";
}

}  // namespace
