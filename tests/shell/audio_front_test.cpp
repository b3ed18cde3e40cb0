// The audio front on the SDL disk driver: numbered music, the pending track, the music
// sample that follows a fade, voice levels from the settings, channel refusals and lip sync.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "platform/files.h"
#include "script/MOSceSystem.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "sound/GMediaObjectStream.h"
#include "sound/sound_data.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

namespace {

using soundlevels::kVoiceHandle;

// The sound streams take their time from here once SetUp has installed FakeClock, so time stands
// still unless a test moves fakeNow. The value is not reset between tests; a test that depends on
// it sets its own start.
uint32_t fakeNow = 0;
uint32_t FakeClock() { return fakeNow; }

// Keeps every mouth value in the order sent, per layer. A layer has a player as soon as it has an
// entry in players, whatever the bool says.
class RecordingTarget final : public LipSyncTarget {
 public:
  bool HasPlayer(int32_t layer) override { return players.count(layer) > 0; }
  void SetFaceTalk(int32_t layer, float value) override { sent[layer].push_back(value); }
  std::map<int32_t, bool> players;
  std::map<int32_t, std::vector<float>> sent;
};

class AudioFront : public ::testing::Test {
 protected:
  // The settings and the live record are globals, so each test first puts volumes, mutes and
  // record back to known values; otherwise a level or music number from an earlier test would
  // carry over. The driver variables have to be set before SetupVoice brings the sound up. If the
  // final assertion fails, the test body is skipped but TearDown still runs.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir_.File("out.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GMediaObjectStream::SetClock(FakeClock);
    Track("bgm/01.wav", 1);
    Track("bgm/02.wav", 2);
    Track("bgm/sample.wav", 3);
    Track("voice/abcdefgh.wav", 1);
    Track("voice/abcdefgz.wav", 1);
    Track("voice/hey.wav", 1);
    Track("voice/door.wav", 1);
    settings().SetMasterVolume(100);
    settings().SetMusicVolume(100);
    settings().SetVoiceVolume(100);
    settings().SetEffectVolume(100);
    for (int c = 0; c < 10; ++c) {
      settings().SetCharacterVoiceVolume(c, 100);
      settings().SetCharacterVoiceOff(c, false);
    }
    for (int m = 0; m < 8; ++m) settings().SetMuted(m, false);
    g_sysSave.Live() = LiveRecord();
    sys_.SetExeFolder((platform::EnginePath(dir_.Path()) + "\\").c_str());
    sys_.SetupVoice();
    ASSERT_EQ(sys_.GetSound().IsInitialised(), 1);
  }
  void TearDown() override {
    sys_.Shutdown();
    unsetenv("SDL_AUDIODRIVER");
  }
  // A mono tone of `seconds` at 22050 Hz.
  void Track(const std::string& name, int seconds) {
    // The sample count is the rate times the seconds, so a track of 2 seconds has 44100 samples
    // and a length of 2000 ms. The tests tell the tracks apart by that length.
    dir_.Write(name, soundtest::Wav(soundtest::Tone(330, 22050, 22050 * uint32_t(seconds), 1), 1, 22050));
  }
  static SettingsRecord& settings() { return g_sysConfig.Record(); }
  static LiveRecord& live() { return g_sysSave.Live(); }
  uint32_t music() const { return sys_.GetMusicHandle(); }
  bool MusicPlaying() { return sys_.GetSound().IsPlaying(music()) == 1; }
  int32_t MusicLength() { return sys_.GetSound().GetLength(music()); }

  testsupport::TempDir dir_;
  MOSysMain sys_;
};

TEST_F(AudioFront, MusicByNumberPlaysAndTheSameTrackAgainDoesNothing) {
  sys_.PlayMusic(1, 1, 1);
  ASSERT_TRUE(MusicPlaying());
  EXPECT_EQ(MusicLength(), 1000);
  EXPECT_EQ(live().MusicNumber(), 1);
  const uint32_t handle = music();
  sys_.PlayMusic(1, 1, 1);
  EXPECT_EQ(music(), handle);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(sys_.GetPendingMusic(), -1) << "nothing waits";
}

// Asking for a different number stops the current track at once but only notes the new one: the
// live record falls back to 0 until StartPendingMusic starts the track and records 2.
TEST_F(AudioFront, AnotherTrackWaitsUntilTheNextFrame) {
  sys_.PlayMusic(1, 1, 1);
  sys_.PlayMusic(2, 1, 1);
  EXPECT_FALSE(MusicPlaying()) << "the old track stopped";
  EXPECT_EQ(sys_.GetPendingMusic(), 2);
  EXPECT_EQ(live().MusicNumber(), 0);
  sys_.StartPendingMusic(0);  // the frame routine's deferred start
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(MusicLength(), 2000);
  EXPECT_EQ(live().MusicNumber(), 2);
  EXPECT_EQ(sys_.GetPendingMusic(), -1);
}

TEST_F(AudioFront, AOneShotTrackIsNotRememberedAndMusicZeroStops) {
  sys_.PlayMusic(2, 0, 1);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(live().MusicNumber(), 0);
  sys_.PlayMusic(1, 1, 1);
  sys_.StartPendingMusic(0);
  ASSERT_TRUE(MusicPlaying());
  sys_.PlayMusic(0, 1, 1);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(live().MusicNumber(), 0);
  sys_.PlayMusic(7, 1, 1);  // no such track
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(sys_.GetPendingMusic(), -1);
}

TEST_F(AudioFront, TheMusicSampleFollowsTheFadeOfTheTrack) {
  fakeNow = 1000;
  sys_.PlayMusic(1, 1, 1);
  sys_.QueueMusic("sample", 1);
  EXPECT_EQ(sys_.GetSound().GetFadeState(music()), 2) << "the track fades out";
  EXPECT_EQ(MusicLength(), 1000) << "still the old track";
  int ticks = 0;
  // Each round moves the clock by one tick period and then runs that tick. The limit of 100 ends
  // the loop if the fade does not finish, and the check on ticks below then fails.
  while (sys_.GetSound().GetFadeState(music()) != 0 && ticks < 100) {
    fakeNow += GMediaObjectStream::kTickMs;
    sys_.OnStreamTick();
    ++ticks;
  }
  EXPECT_GE(ticks * int(GMediaObjectStream::kTickMs), 900) << "a fade of one second, not a thousand";
  EXPECT_LT(ticks, 100);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(MusicLength(), 3000) << "the sample follows";
}

// The levels follow from the product of the percentages: 50, 50 and 100 give 25 %, and 25 * 50 -
// 5000 is -3750; 40 % gives -3000. A product of 0 gives -9999, not the -5000 of that formula.
TEST_F(AudioFront, VoiceLevelsFollowTheSettings) {
  struct Case {
    const char* voice;
    int master, voiceVolume, character, characterVolume;
    int32_t level;
  };
  const Case cases[] = {
      {"abcdefgh", 50, 50, 7, 100, -3750},  // 'h' is character 7
      {"abcdefgh", 100, 100, 7, 0, -9999},
      {"abcdefgz", 100, 100, 9, 40, -3000},  // any other eighth byte is character 9
      {"hey", 100, 50, 0, 0, -2500},         // no character: volume 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    settings().SetMasterVolume(uint8_t(c.master));
    settings().SetVoiceVolume(uint8_t(c.voiceVolume));
    // For "hey" this sets character 0 to volume 0, yet the expected level is -2500: a name without
    // a character must not be taken for character 0.
    for (int k = 0; k < 10; ++k) settings().SetCharacterVoiceVolume(k, k == c.character ? uint8_t(c.characterVolume) : 100);
    sys_.PlayVoice(c.voice, 0);
    EXPECT_EQ(sys_.GetSound().IsPlaying(kVoiceHandle), 1);
    EXPECT_EQ(sys_.GetSound().GetVolume(kVoiceHandle), c.level);
    sys_.StopVoice();
  }
}

TEST_F(AudioFront, AVoiceOffCharacterIsNotPlayed) {
  settings().SetCharacterVoiceOff(7, true);
  sys_.PlayVoice("abcdefgh", 0);
  EXPECT_EQ(sys_.GetSound().IsPlaying(kVoiceHandle), 0);
  sys_.PlayVoice("abcdefgz", 0);
  EXPECT_EQ(sys_.GetSound().IsPlaying(kVoiceHandle), 1);
}

TEST_F(AudioFront, EffectsAndAmbientLoopsPlayOnTheirChannels) {
  settings().SetEffectVolume(50);
  settings().SetAmbientVolume(2, 20);  // channels 6 to 8
  sys_.PlayEffect(5, "door");
  EXPECT_EQ(sys_.GetSound().IsPlaying(0x240000), 1);
  EXPECT_EQ(sys_.GetSound().GetVolume(0x240000), -2500);
  sys_.PlayAmbient("door", 7);
  EXPECT_EQ(sys_.GetSound().IsPlaying(0xB0000), 1);
  // The effect volume of 50 has no part in this: 20 % gives 20 * 50 - 5000 = -4000, while mixing
  // in the 50 would give 10 % and -4500.
  EXPECT_EQ(sys_.GetSound().GetVolume(0xB0000), -4000);
  sys_.StopAmbient(7);
  EXPECT_EQ(sys_.GetSound().IsPlaying(0xB0000), 0);
  sys_.PlayEffect(1, "missing");
  EXPECT_EQ(sys_.GetSound().IsPlaying(0x200000), 0);
}

// Effects take channels 1 to 5 and ambient loops 1 to 21, so the cases try 0 and the first number
// past the end. The captured output is compared whole, so the message must be the only text
// written.
TEST_F(AudioFront, ChannelsOutsideTheirRangeShowTheMessageAndPlayNothing) {
  struct Case {
    void (*call)(MOSysMain&);
    const char* message;
  };
  const Case cases[] = {
      {[](MOSysMain& s) { s.PlayEffect(6, "door"); }, "効果音再生チャンネルのパラメータが間違っています。"},
      {[](MOSysMain& s) { s.StopEffect(0); }, "効果音再生チャンネルのパラメータが間違っています。"},
      {[](MOSysMain& s) { s.PlayAmbient("door", 22); }, "環境音のパラメータが間違っています。"},
      {[](MOSysMain& s) { s.StopAmbient(0); }, "環境音のパラメータが間違っています。"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    c.call(sys_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("[SYSTEM] ") + c.message + "\n");
  }
  for (int32_t index = 0; index < sys_.GetSound().TableSize(); ++index)
    EXPECT_EQ(sys_.GetSound().ObjectAt(index), nullptr) << "nothing was loaded at " << index;
}

TEST_F(AudioFront, TheLipSyncTableDrivesTheSpeakersMouth) {
  // The definitions pair the voice byte 'h' with motions whose names begin "mio".
  const std::string source = "EMOTEVoiceSet\n{\nh mio\n}\n";
  std::vector<uint8_t> stream;
  ASSERT_TRUE(g_sceSystem.CompileDefinitions(reinterpret_cast<const uint8_t*>(source.data()),
                                             uint32_t(source.size()), &stream));
  ASSERT_TRUE(g_sceSystem.ReadDefinitions(stream.data(), uint32_t(stream.size())));
  dir_.Write("voice/abcdefgh.csv", "0,2,4,\r\n3,0\r\n");
  live().SetSlotName(1, "MIO_smile.psb");  // channel 1: layer 655
  live().SetSlotName(2, "rin_smile.psb");
  RecordingTarget target;
  // Both layers have a player, so the silence of layer 647 comes from "rin" not matching "mio",
  // not from an absent player.
  target.players = {{655, true}, {647, true}};
  sys_.GetLipSync().SetTarget(&target);
  sys_.PlayVoice("abcdefgh", 0);
  EXPECT_EQ(sys_.GetLipSync().LayerOf(1), 655);
  EXPECT_EQ(sys_.GetLipSync().LayerOf(2), -1) << "another character";
  // The table reads 0, 2, 4, 3, 0. The first update already moves to the second entry, so the
  // leading 0 is not sent; the fifth passes the end, sends the closing 0 and frees the channel,
  // and the sixth sends nothing.
  for (int frame = 0; frame < 6; ++frame) sys_.GetLipSync().Update(1.0f);
  EXPECT_EQ(target.sent[655], (std::vector<float>{1, 5, 3, 0, 0})) << "2 gives 1, 4 gives 5, the end closes";
  EXPECT_EQ(sys_.GetLipSync().LayerOf(1), -1);
  EXPECT_TRUE(target.sent[647].empty());
  g_sceSystem.Clear();
}

}  // namespace
