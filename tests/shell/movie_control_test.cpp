// Movies through the shell: script requests wait for the end of the frame, the movie level
// follows the music volume and mutes, and a reset stop keeps the movie for its restart.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "platform/files.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/SoundLevels.h"
#include "sound/GDShow.h"
#include "support/temp_dir.h"

namespace {

// The two volumes multiply as percentages, and the level is the percentage times 50 minus 5000:
// 100 and 40 give -3000. Volume 0 or either mute (index 0 master, 1 music) gives -9999 whatever
// the rest says.
TEST(MovieLevel, FollowsTheMasterVolumeAndTheMutes) {
  SettingsRecord settings;
  struct Case {
    int master, volume;
    bool musicMute, masterMute;
    int32_t level;
  };
  const Case cases[] = {
      {100, 100, false, false, 0},     {50, 100, false, false, -2500}, {100, 40, false, false, -3000},
      {100, 0, false, false, -9999},   {100, 100, true, false, -9999}, {100, 100, false, true, -9999},
  };
  for (const Case& c : cases) {
    settings.SetMasterVolume(uint8_t(c.master));
    settings.SetMuted(1, c.musicMute);
    settings.SetMuted(0, c.masterMute);
    EXPECT_EQ(soundlevels::MovieLevel(settings, c.volume), c.level) << c.master << " " << c.volume;
  }
}

class MovieControl : public ::testing::Test {
 protected:
  // Makes a three-second movie with the ffmpeg program. Where that fails the skip leaves SetUp
  // early and the test body does not run, though TearDown does. path_ is built from the movie
  // folder the system itself reports, in the form the shell's calls expect.
  void SetUp() override {
    movie_ = dir_.File("movie/op.mpg");
    std::filesystem::create_directories(dir_.File("movie"));
    const std::string make =
        "ffmpeg -v error -y -f lavfi -i testsrc2=s=160x120:r=30:d=3 -c:v mpeg1video -f mpeg '" + movie_ + "' 2>/dev/null";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "the ffmpeg program could not make the test movie";
    sys_.SetExeFolder((platform::EnginePath(dir_.Path()) + "\\").c_str());
    sys_.SetupMovieFolder();
    g_sysSave.Live() = LiveRecord();
    path_ = std::string(sys_.GetMovieFolder().GetText()) + "op.mpg";
  }
  // The player is a global, so a movie left running would still be playing when the next test
  // starts.
  void TearDown() override { g_show.Stop(0); }

  testsupport::TempDir dir_;
  std::string movie_, path_;
  MOSysMain sys_;
};

TEST_F(MovieControl, RequestsRunAtTheEndOfTheFrame) {
  sys_.RequestMovieStart(path_, 1, 0);
  EXPECT_FALSE(g_show.IsPlaying()) << "not before the end of the frame";
  sys_.RunMovieRequests();
  EXPECT_TRUE(g_show.IsPlaying());
  EXPECT_EQ(g_show.GetLoop(), 1);
  sys_.RequestMovieStop();
  sys_.RunMovieRequests();
  EXPECT_FALSE(g_show.IsPlaying());
  sys_.RunMovieRequests();
  EXPECT_FALSE(g_show.IsPlaying()) << "a request runs once";
}

// The live record still names the movie after the plain Stop, so the name alone must not bring it
// back: a restart also needs a movie that was playing when StopMovieForReset was called.
TEST_F(MovieControl, AResetStopKeepsTheMovieForItsRestart) {
  sys_.SetState(kStatePlay);
  g_sysSave.Live().SetMovieName(path_);
  sys_.StartMovie(path_, 0, 0);
  ASSERT_TRUE(g_show.IsPlaying());
  sys_.StopMovieForReset();
  EXPECT_FALSE(g_show.IsPlaying());
  EXPECT_EQ(g_show.GetFileName(), path_);
  sys_.RestartMovie();
  EXPECT_TRUE(g_show.IsPlaying());
  // A movie that ended (or was stopped) is not brought back by a later reset.
  g_show.Stop(0);
  sys_.StopMovieForReset();
  sys_.RestartMovie();
  EXPECT_FALSE(g_show.IsPlaying());
}

TEST_F(MovieControl, AMovieThatEndsLeavesTheSaveDataAndAStoppedOneForAResetStays) {
  sys_.SetState(kStatePlay);
  g_sysSave.Live().SetMovieName(path_);
  sys_.StartMovie(path_, 0, 0);
  ASSERT_TRUE(g_show.IsPlaying());
  sys_.StopMovieForReset();
  // The player is idle here just as after a natural end, but the poll must not clear the saved
  // name, since RestartMovie needs it.
  sys_.PollMovie();
  EXPECT_EQ(g_sysSave.Live().MovieName(), path_) << "kept for the restart";
  sys_.RestartMovie();
  // The three-second movie plays to its end (bounded: a player that never ends fails).
  for (int i = 0; i < 1000 && g_show.IsPlaying(); ++i) {
    sys_.PollMovie();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(g_show.IsPlaying());
  EXPECT_EQ(g_sysSave.Live().MovieName(), "");
}

TEST_F(MovieControl, ASavedPathOutsideTheMovieFolderIsNotPlayed) {
  sys_.SetState(kStatePlay);
  sys_.StartMovie(path_, 0, 0);
  sys_.StopMovieForReset();
  // The second path drops the six characters of "op.mpg" and adds "..\op.mpg", so it begins with
  // the movie folder yet climbs out of it; comparing the beginning alone would let it through.
  for (const std::string& saved : {std::string("\\etc\\op.mpg"), path_.substr(0, path_.size() - 6) + "..\\op.mpg"}) {
    g_sysSave.Live().SetMovieName(saved);
    sys_.RestartMovie();
    EXPECT_FALSE(g_show.IsPlaying()) << saved;
  }
}

}  // namespace
