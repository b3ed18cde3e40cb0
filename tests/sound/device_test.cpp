// The sound device: handles, the object table, guards, clamps and the voice pack.
#include <cstdlib>
#include <cstring>
#include <functional>

#include "base/GFileMem.h"
#include "base/GFilePack.h"
#include "sound/GMediaObjectStream.h"
#include "sound/device_fixture.h"
#include "sound/sound_data.h"

namespace {

using namespace soundtest;

// Fixture that starts a device without a voice pack and writes two mono 16-bit files whose lengths
// the tests count on: tone_ lasts 500 ms and other_ 200 ms.
class Device : public DeviceTest {
 protected:
  void SetUp() override {
    StartDevice();
    tone_ = File("tone.wav", Wav(Tone(440, kRate, kRate / 2, 1), 1, kRate));
    other_ = File("other.wav", Wav(Tone(660, kRate, kRate / 5, 1), 1, kRate));
  }
  // Walks the whole table and counts the entries that hold an object, so a refused load that left
  // something behind would show.
  int32_t Used() const {
    int32_t n = 0;
    for (int32_t i = 0; i < sound_.TableSize(); ++i) n += sound_.ObjectAt(i) != nullptr;
    return n;
  }
  std::string tone_, other_;
};

// The edge cases of the device, one row each: the action returns the value checked.
TEST_F(Device, EdgeCases) {
  const uint32_t voice = 0x10000;  // entry 1, voice 0
  ASSERT_EQ(sound_.LoadFixed(voice, tone_.c_str()), 1);
  // Looks the object up again on each call. Reading the buffer itself shows the value that got
  // through to it after clamping.
  auto buffer = [&] { return sound_.ObjectAt(1)->VoiceBuffer(0); };
  // The action is stored and runs when its row is reached. The 64-bit result holds signed and
  // unsigned 32-bit values alike, so -1 and 0xFFFFFFFF stay apart.
  struct Row {
    const char* what;
    std::function<int64_t()> action;
    int64_t expected;
  };
  // The rows share one device and their order matters. AddPan starts from the 10000 the row before
  // it left, and AddVolume from the -10000 of the second row, giving -10000 + 2500 = -7500. Entry
  // 50 is still empty, because just entries 1 and 37 are taken. A handle splits at bit 16: 0x3FFFF
  // is object 3, voice 0xFFFF = 65535.
  const Row rows[] = {
      {"volume 500 is clamped to 0", [&] { sound_.SetVolume(voice, 500); return sound_.GetVolume(voice); }, 0},
      {"volume -20000 is clamped to -10000", [&] { sound_.SetVolume(voice, -20000); return sound_.GetVolume(voice); }, -10000},
      {"frequency 50 is clamped to 100", [&] { sound_.SetFrequency(voice, 50); return buffer()->GetFrequency(); }, 100},
      {"frequency 200000 is clamped to 100000", [&] { sound_.SetFrequency(voice, 200000); return buffer()->GetFrequency(); }, 100000},
      {"pan 20000 is clamped to 10000", [&] { sound_.SetPan(voice, 20000); return buffer()->GetPan(); }, 10000},
      {"AddPan from 10000 by -3000", [&] { sound_.AddPan(voice, -3000); return buffer()->GetPan(); }, 7000},
      {"AddVolume from -10000 by 2500", [&] { sound_.AddVolume(voice, 2500); return sound_.GetVolume(voice); }, -7500},
      {"11 voices are refused", [&] { return sound_.LoadSound(tone_.c_str(), 11); }, -1},
      {"... and leave the table as it was", [&] { return Used(); }, 1},
      {"10 voices are taken, above the fixed entries", [&] { return sound_.LoadSound(tone_.c_str(), 10); }, 37},
      {"volume of an empty entry", [&] { return sound_.GetVolume(50 << 16); }, -10000},
      {"length of an empty entry", [&] { return sound_.GetLength(50 << 16); }, 0},
      {"an entry past the table", [&] { return sound_.GetVolume(0xFFFF0000u); }, -10000},
      {"CreateVoice on an empty entry", [&] { return sound_.CreateVoice(50); }, 0},
      {"handle 0x3FFFF: object", [&] { int32_t i, v; GDSound::SplitHandle(0x3FFFF, &i, &v); return i; }, 3},
      {"handle 0x3FFFF: voice", [&] { int32_t i, v; GDSound::SplitHandle(0x3FFFF, &i, &v); return v; }, 65535},
      {"a second Init changes nothing", [&] { return sound_.Init(nullptr, "", 0, 5, 2, 2, 44100, 16); }, 0},
      {"... the table keeps its size", [&] { return sound_.TableSize(); }, 100},
  };
  // A failed row is reported by its text and the later rows still run, though those that build on
  // its value may then fail too.
  for (const Row& row : rows) EXPECT_EQ(row.action(), row.expected) << row.what;
}

TEST_F(Device, FullTableRefusesNewObjects) {
  // Loads fill the dynamic part from its first entry upwards, one index at a time, until entry 99
  // is taken.
  for (int32_t i = GDSound::kFirstDynamicIndex; i < 100; ++i) ASSERT_EQ(sound_.LoadSound(tone_.c_str(), 1), i);
  EXPECT_EQ(sound_.LoadSound(tone_.c_str(), 1), -1);
  EXPECT_EQ(sound_.OpenStream(tone_.c_str()), -1);
  EXPECT_EQ(sound_.CreateSilent(2, 44100, 16), -1);
  // The fixed entries are still empty, so a full dynamic part must not spill over into them.
  for (int32_t i = 0; i < GDSound::kFirstDynamicIndex; ++i) EXPECT_EQ(sound_.ObjectAt(i), nullptr) << "entry " << i;
  // Entry 40 is now the one gap in the dynamic part, so the next object has to land there, even
  // though it is a stream and the old one was a loaded sound.
  sound_.Free(40 << 16);
  EXPECT_EQ(sound_.OpenStream(tone_.c_str()), 40) << "a freed entry is taken again";
  sound_.FreeAll();
  EXPECT_EQ(Used(), 0);
}

TEST_F(Device, MutedDeviceRefusesGuardedOperations) {
  const int32_t index = sound_.LoadSound(tone_.c_str(), 1);
  const uint32_t handle = sound_.CreateVoice(index);
  // The first voice handed out is voice 0, so the handle is the index shifted up with nothing in
  // its low 16 bits.
  ASSERT_EQ(handle, uint32_t(index) << 16);
  sound_.Play(handle);
  ASSERT_EQ(sound_.IsPlaying(handle), 1);
  sound_.SetMute(1);
  EXPECT_EQ(sound_.IsPlaying(handle), 0) << "muting stops what plays";
  sound_.Play(handle);
  EXPECT_EQ(sound_.IsPlaying(handle), 0);
  // The answer is 1 even though nothing is loaded, so a caller can't learn of the refusal from it;
  // the empty entry shows it.
  EXPECT_EQ(sound_.LoadInto(4, tone_.c_str()), 1);
  EXPECT_EQ(sound_.ObjectAt(4), nullptr) << "refused, though it answers 1";
  // Refusals differ by call: CreateVoice answers 0, while LoadSound answers -1 because 0 would be
  // a table index.
  EXPECT_EQ(sound_.CreateVoice(index), 0u);
  EXPECT_EQ(sound_.LoadSound(tone_.c_str(), 1), -1);
  sound_.SetMute(0);
  sound_.Play(handle);
  EXPECT_EQ(sound_.IsPlaying(handle), 1) << "playback resumes on the next request";
}

TEST_F(Device, FixedEntryHoldsOneSoundAtATime) {
  ASSERT_EQ(sound_.LoadFixed(0x10000, tone_.c_str()), 1);
  // Kept to compare addresses after the second load into the same entry.
  GMediaObject* first = sound_.ObjectAt(1);
  sound_.Play(0x10000);
  ASSERT_EQ(sound_.IsPlaying(0x10000), 1);
  ASSERT_EQ(sound_.LoadFixed(0x10000, other_.c_str()), 1);
  EXPECT_EQ(sound_.ObjectAt(1), first) << "the object is reused";
  EXPECT_EQ(sound_.IsPlaying(0x10000), 0) << "the new load cuts the old sound off";
  // A fifth of a second of mono 16-bit sound: kRate / 5 frames of 2 bytes each.
  EXPECT_EQ(sound_.GetDataSize(0x10000), kRate / 5 * 2);
  EXPECT_EQ(sound_.GetLength(0x10000), 200);
  EXPECT_EQ(sound_.LoadSystemSound(tone_.c_str()), 1);
  // LoadSystemSound is given no handle. Entry 3 was empty until now, so finding the 500 ms tone
  // there shows where it puts the sound.
  EXPECT_EQ(sound_.GetLength(0x30000), 500);
  EXPECT_EQ(sound_.LoadFixed(0x50000, "missing.wav"), 0);
}

TEST_F(Device, VoicesAreUsedInTurnAndRestartFromTheirBeginning) {
  const int32_t index = sound_.LoadSound(tone_.c_str(), 3);
  std::vector<uint32_t> voices;
  // Four requests on three voices: the fourth wraps round to voice 0. The mask drops the object
  // index from the handle.
  for (int i = 0; i < 4; ++i) voices.push_back(sound_.CreateVoice(index) & 0xFFFF);
  EXPECT_EQ(voices, (std::vector<uint32_t>{0, 1, 2, 0}));
  const uint32_t handle = uint32_t(index) << 16 | 1;
  sound_.Play(handle);
  const auto first = Pull(1000);
  sound_.Stop(handle);
  sound_.Play(handle);
  EXPECT_EQ(Pull(1000), first) << "Stop then Play starts again from the beginning";
  // The cursor is in bytes: 1000 frames of 2 bytes make 2000. Had the second Play gone on from the
  // stop, it would be 4000.
  uint32_t cursor = 0;
  sound_.ObjectAt(index)->VoiceBuffer(1)->GetCurrentPosition(&cursor, nullptr);
  EXPECT_EQ(cursor, 2000u);
}

TEST_F(Device, SilentObject) {
  const int32_t index = sound_.CreateSilent(2, 44100, 16);
  ASSERT_EQ(index, GDSound::kFirstDynamicIndex);
  // 44100 frames of 4 bytes are 176400 bytes a second, so 88200 bytes are the half second expected
  // below.
  EXPECT_EQ(sound_.GetDataSize(uint32_t(index) << 16), 88200u);
  EXPECT_EQ(sound_.GetLength(uint32_t(index) << 16), 500);
  EXPECT_EQ(sound_.CreateVoice(index), uint32_t(index) << 16);
}

// Fixture whose device reads from a voice pack of three entries: a short wave, a text file and a
// one-second eog. The sources stay in pcm_ and eog_ for comparison.
class PackedDevice : public DeviceTest {
 protected:
  void SetUp() override {
    pcm_ = Tone(300, kRate, kRate / 10, 1);
    GFilePack pack;
    // The count given here matches the three AddEntry calls below.
    ASSERT_EQ(pack.BeginBuild(3), 0);
    AddEntry(pack, "v001.wav", Wav(pcm_, 1, kRate));
    AddEntry(pack, "v001.csv", "0,1,2\r\n");
    // One second of mono 16-bit sound, hence a claimed PCM size of kRate * 2 bytes.
    eog_ = Eog(Ogg(Tone(450, kRate, kRate, 1), 1, kRate), kRate * 2);
    // Added last on purpose: the test of the shortened pack relies on this entry being the one
    // that loses its end.
    AddEntry(pack, "bgm01.eog", eog_);
    packPath_ = dir_.File("orvo_wave.pck");
    ASSERT_EQ(pack.WriteAll(packPath_.c_str()), 0);
    // The pack must be complete on disk by now, since the device reads its index when it starts.
    StartDevice(packPath_);
  }
  // A failed assertion here leaves just this helper; SetUp carries on with the next entry.
  static void AddEntry(GFilePack& pack, const char* name, const std::string& bytes) {
    GFileMem memory;
    memory.Allocate(uint32_t(bytes.size()));
    std::memcpy(memory.GetBuffer(), bytes.data(), bytes.size());
    ASSERT_EQ(pack.AddMemory(name, memory), 0);
  }
  std::vector<int16_t> pcm_;
  std::string eog_;
  std::string packPath_;
};

TEST_F(PackedDevice, SoundsAndEntriesComeFromTheVoicePack) {
  GFileMem memory;
  ASSERT_EQ(sound_.ReadPackEntry("V001.CSV", memory), 1) << "names compare without case";
  // The size is passed explicitly because the entry is raw bytes with no terminating zero.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(memory.GetBuffer()), size_t(memory.GetMemSize())), "0,1,2\r\n");
  EXPECT_EQ(sound_.ReadPackEntry("v002.csv", memory), 0);
  ASSERT_EQ(sound_.LoadFixed(0x10000, "v001.wav"), 1);
  sound_.Play(0x10000);
  EXPECT_EQ(Pull(uint32_t(pcm_.size())).size(), pcm_.size());
  EXPECT_EQ(sound_.GetDataSize(0x10000), pcm_.size() * 2);
}

TEST_F(PackedDevice, StreamsComeFromTheVoicePackToo) {
  WaveFormat format;
  std::vector<uint8_t> decoded;
  // Vorbis is lossy, so the stream is compared with a decoding of the same image and not with the
  // tone that was encoded.
  ASSERT_EQ(GMediaObjectBase::DecodeOggImage(reinterpret_cast<const uint8_t*>(eog_.data()), uint32_t(eog_.size()),
                                             format, decoded, nullptr), 1);
  struct Case {
    const char* name;
    std::vector<int16_t> expected;
  };
  for (const Case& c : {Case{"bgm01.eog", Samples(decoded)}, Case{"v001.wav", pcm_}}) {
    const uint32_t handle = sound_.CreateVoice(sound_.OpenStream(c.name));
    sound_.Play(handle);
    const auto out = Pull(uint32_t(c.expected.size()));
    for (size_t k = 0; k < out.size(); ++k)
      ASSERT_LE(std::abs(out[k] - c.expected[k]), 1) << c.name << " at " << k;
    // Without this the first stream would still be in the mix while the second is compared.
    sound_.Free(handle);
  }
}

TEST_F(PackedDevice, EntryPastTheEndOfAShortenedPack) {
  // The index was read at Init; the file loses its last bytes afterwards.
  const std::string whole = testsupport::TempDir::Read(packPath_);
  // Four bytes less cut into the last entry and leave the ones before it whole. ReadPackEntry must
  // fail for the damaged entry and not hand out a shortened one.
  dir_.Write("orvo_wave.pck", whole.substr(0, whole.size() - 4));
  GFileMem memory;
  EXPECT_EQ(sound_.ReadPackEntry("bgm01.eog", memory), 0) << "the last entry lost its end";
  EXPECT_EQ(sound_.ReadPackEntry("v001.csv", memory), 1);
  EXPECT_EQ(sound_.LoadFixed(0x10000, "bgm01.eog"), 0) << "neither in the pack nor on disk";
}

// Effects need a buffer that allows them: with 3D, sounds of 300 ms or more.
class EffectsDevice : public DeviceTest {};

TEST_F(EffectsDevice, EchoReachesTheBufferOnlyWith3D) {
  // 3D is chosen when the device starts, so each pass starts its own device and releases it at the
  // end.
  for (int32_t is3D : {0, 1}) {
    StartDevice("", is3D);
    std::vector<int16_t> click(kRate, 0);
    // One loud sample followed by a second of silence: whatever is heard later can only be the
    // echo. The sound is also longer than the 300 ms that effects need.
    click[0] = 16000;
    const std::string path = File("click.wav", Wav(click, 1, kRate));
    ASSERT_EQ(sound_.LoadFixed(0x10000, path.c_str()), 1);
    platform::EchoParameters echo;
    echo.leftDelay = echo.rightDelay = 100;
    sound_.Echo(0x10000, &echo);
    sound_.Play(0x10000);
    const auto out = Pull(kRate / 2);
    // 100 ms is a tenth of a second, so the echo of sample 0 falls on frame kRate / 10. Without 3D
    // that frame stays silent.
    EXPECT_EQ(out[kRate / 10] != 0, is3D == 1) << "echo after 100 ms, 3D " << is3D;
    sound_.ClearEffects(0x10000);
    EXPECT_EQ(sound_.ObjectAt(1)->VoiceBuffer(0)->EffectCount(), 0u);
    sound_.Release();
  }
}

}  // namespace
