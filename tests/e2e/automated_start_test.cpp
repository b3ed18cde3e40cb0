// The switches of automated runs that the start-up benchmark uses: MIRAVELL_NEW_GAME starts
// the scenario at once (no logo, no title), and MIRAVELL_STARTUP_REPORT writes one line when
// the first frame that shows a message's first letter has been presented.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "e2e/engine_run.h"
#include "support/cp932.h"

namespace {

struct Report {
  long long shownUs = 0;
  long rssKb = 0, hwmKb = 0;
};

// Every report line of the standard error.
std::vector<Report> Reports(const std::string& standardError) {
  static const std::regex line(R"(first text shown (\d+) us rss (\d+) kB hwm (\d+) kB)");
  std::vector<Report> reports;
  for (std::sregex_iterator it(standardError.begin(), standardError.end(), line), end; it != end; ++it)
    reports.push_back({std::stoll((*it)[1]), std::stol((*it)[2]), std::stol((*it)[3])});
  return reports;
}

long long SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class AutomatedStart : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Write("orvo_sce.txt", testsupport::Sjis("@!「最初のメッセージ。」\r\nKeyWait\r\n"));
    std::string compile = std::string(MIRAVELL_COMPILER) + " '" + game.Path() + "' 2>/dev/null";
    ASSERT_EQ(std::system(compile.c_str()), 0);
  }
  e2e::GameFolder game;
};

TEST_F(AutomatedStart, ANewGameAtOnceReportsItsFirstShownLetterOnceWithTheMemoryInUse) {
  const long long before = SteadyMicroseconds();
  e2e::EngineResult result =
      game.Run({}, {"wait 3000", "close"}, {"MIRAVELL_NEW_GAME=1", "MIRAVELL_STARTUP_REPORT=1"});
  const long long after = SteadyMicroseconds();
  EXPECT_EQ(result.exitCode, 0);
  std::vector<Report> reports = Reports(result.standardError);
  ASSERT_EQ(reports.size(), 1u) << result.standardError;
  // The time is the steady clock's, taken while the program ran; the memory is its own.
  EXPECT_GT(reports[0].shownUs, before);
  EXPECT_LT(reports[0].shownUs, after);
  EXPECT_GT(reports[0].rssKb, 1024);
  EXPECT_GE(reports[0].hwmKb, reports[0].rssKb);
}

TEST_F(AutomatedStart, WithoutANewGameTheLogoComesFirstAndNoLetterIsReported) {
  e2e::EngineResult result = game.Run({}, {"wait 1500", "close"}, {"MIRAVELL_STARTUP_REPORT=1"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(Reports(result.standardError).empty()) << result.standardError;
}

}  // namespace
