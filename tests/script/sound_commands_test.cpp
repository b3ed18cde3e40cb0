// The sound and movie commands against a recording sound host: the calls made, the loop
// names and movie kept in the live record, the flag window's rows, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "script/interpreter_support.h"

namespace {

using scripttest::Machine;

// Each row gives the whole list of calls in order and the final state of the flag window. No row
// may log a problem, so even the effect on channel 6 is passed on without complaint and left to
// the front to refuse.
TEST(SoundCommands, EachCommandCallsTheAudioFront) {
  struct Case {
    const char* source;
    std::vector<std::string> calls;
    // Row 0 shows the music and the other keys are loop channels. An empty string means that a
    // command cleared the row, while a missing key means that the row was never written.
    std::map<int32_t, std::string> rows;
  };
  // The MSF rows pin the change from milliseconds to whole seconds: 2500 is cut to 2, and both 500
  // and 0 are raised to the least value of 1.
  const Case cases[] = {
      {"MusicPlay 7", {"PlayMusic 7 1 1"}, {{0, "7"}}},
      {"MP 3\nMusicStop", {"PlayMusic 3 1 1", "StopMusic 1"}, {{0, ""}}},
      {"MSF 500", {"FadeOutMusic 1 1"}, {{0, ""}}},
      {"MSF 2500", {"FadeOutMusic 2 1"}, {{0, ""}}},
      {"MSF 0", {"FadeOutMusic 1 1"}, {{0, ""}}},
      {"SEP 2 door", {"PlayEffect 2 door"}, {}},
      {"WPD 6 door\nWS 6", {"PlayEffect 6 door", "StopEffect 6"}, {}},  // the front refuses 6
      {"SepStop 1", {"StopEffect 1"}, {}},
      {"SEPLS", {"StopSystemSound"}, {}},
      {"SEPLAD 3 rain", {"PlayAmbient 3 rain"}, {{3, "rain"}}},
      {"SEPLAD 15 wind", {"PlayAmbient 15 wind"}, {}},  // channels 13 to 21 have no row
      {"SEPLAD 4 rain\nSEPLSAD 4", {"PlayAmbient 4 rain", "StopAmbient 4"}, {{4, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Machine m(c.source);
    ASSERT_TRUE(m.compiled);
    m.sce.RunScript();
    EXPECT_EQ(m.host.sound.calls, c.calls);
    EXPECT_EQ(m.host.sound.rows, c.rows);
    EXPECT_TRUE(m.host.problems.empty());
  }
}

// Channels 1 and 21 are the two ends of the range. The first script stops a single loop and
// expects the others to keep their names.
TEST(SoundCommands, LoopNamesAreKeptAndAllOfThemClear) {
  Machine m("SEPLAD 1 rain\nSEPLAD 21 wind\nSEPLAD 9 birds\nSEPLSAD 9");
  ASSERT_TRUE(m.compiled);
  m.sce.RunScript();
  EXPECT_EQ(m.host.live->AmbientName(1), "rain");
  EXPECT_EQ(m.host.live->AmbientName(21), "wind");
  EXPECT_EQ(m.host.live->AmbientName(9), "");

  Machine all("SEPLAD 1 rain\nSEPLAD 21 wind\nSEPLSADALL");
  ASSERT_TRUE(all.compiled);
  all.sce.RunScript();
  // Every channel must be stopped and cleared, including the ones that this script never started,
  // so the command does not depend on the kept names to know what is playing.
  for (int32_t channel = 1; channel <= 21; ++channel) {
    EXPECT_EQ(all.host.live->AmbientName(channel), "") << channel;
    EXPECT_NE(std::find(all.host.sound.calls.begin(), all.host.sound.calls.end(),
                        "StopAmbient " + std::to_string(channel)),
              all.host.sound.calls.end())
        << channel;
  }
}

// Channel 0 would write into the movie name before the loop names, 22 and above past them
// into the local flags: both are refused whole, with a line in the compile log.
TEST(SoundCommands, LoopChannelsOutsideOneToTwentyOneAreRefused) {
  // The values include both neighbours of the range, 0 and 22, for starting a loop, and the stop
  // command is held to the same limits.
  for (const char* source : {"SEPLAD 0 rain", "SEPLAD 22 rain", "SEPLAD 31 rain", "SEPLAD -1 rain", "SEPLSAD 0",
                             "SEPLSAD 40"}) {
    SCOPED_TRACE(source);
    Machine m(source);
    ASSERT_TRUE(m.compiled);
    // Comparing the whole record catches a stray write into a neighbouring field, which reading
    // the loop names back would miss.
    LiveRecord before = *m.host.live;
    m.sce.RunScript();
    EXPECT_TRUE(m.host.sound.calls.empty());
    EXPECT_TRUE(m.host.sound.rows.empty());
    EXPECT_EQ(m.host.problems.size(), 1u);
    EXPECT_TRUE(m.host.live->Bytes() == before.Bytes()) << "nothing kept";
  }
}

// The name is completed to a path in the movie folder and tried before anything is kept. The
// second movie cannot be opened, so it makes no call and the loop flag, layer mode and path of the
// first one stay as they were.
TEST(SoundCommands, MoviesStartWhenTheFileOpensAndAreKept) {
  Machine m("MoviePlayLoop 0 op.mpg\nMV 5 missing.mpg");
  ASSERT_TRUE(m.compiled);
  // The volume is set before the run because starting a movie passes the current setting on right
  // away.
  m.host.settings->SetMusicVolume(80);
  m.host.sound.openable = {"G:\\movie\\op.mpg"};
  m.sce.RunScript();
  EXPECT_EQ(m.host.sound.calls, (std::vector<std::string>{"StartMovie 1 0 G:\\movie\\op.mpg", "SetMovieVolume 80"}));
  EXPECT_EQ(m.host.live->MovieName(), "G:\\movie\\op.mpg");
  EXPECT_EQ(m.host.live->MovieLoop(), 1);
  EXPECT_EQ(m.host.live->MovieLayerMode(), 0);
  EXPECT_EQ(m.host.waitEnd, 0u) << "no pause";

  Machine stop("MovieStop");
  ASSERT_TRUE(stop.compiled);
  // The name is planted by hand, as if a movie were playing, so that the stop has something to
  // clear.
  stop.host.live->SetMovieName("G:\\movie\\op.mpg");
  stop.sce.RunScript();
  EXPECT_EQ(stop.host.sound.calls, std::vector<std::string>{"StopMovie"});
  EXPECT_EQ(stop.host.live->MovieName(), "");
}

// Both names come to 260 characters: the loop name directly, the movie as the 9 of "G:\movie\"
// plus 251. The limit applies to the full path and not to what the script wrote.
TEST(SoundCommands, NamesLongerThanTheirFieldAreRefused) {
  const std::string longName(260, 'x');
  for (const std::string& source : {"SEPLAD 2 " + longName, "MV 0 " + std::string(251, 'm')}) {
    SCOPED_TRACE(source.substr(0, 12));
    Machine m(source);
    ASSERT_TRUE(m.compiled);
    // The long movie is made openable so that its length is the one reason left for refusing it.
    m.host.sound.openable = {"G:\\movie\\" + std::string(251, 'm')};
    m.sce.RunScript();
    EXPECT_TRUE(m.host.sound.calls.empty());
    EXPECT_EQ(m.host.live->AmbientName(2), "");
    EXPECT_EQ(m.host.live->MovieName(), "");
    EXPECT_EQ(m.host.problems.size(), 1u);
  }
}

}  // namespace
