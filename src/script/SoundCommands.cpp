// Sound and movie: music, effects, ambient loops and movies go to the audio front and the
// movie player through the sound host; the ambient loops and the movie are kept in the live
// record so that loading a game restores them. Channels outside the loop channels and names
// that do not fit their field are refused before anything is kept.
#include <algorithm>
#include <string>

#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "script/CommandFamilies.h"
#include "script/CompileLog.h"
#include "script/MOSceMain.h"
#include "script/ScriptHost.h"
#include "script/SoundHost.h"

namespace script {
namespace {

constexpr int32_t kLoopChannels = LiveRecord::kAmbientChannels;
constexpr int32_t kRowedLoopChannels = 12;  // the flag window has rows for channels 1 to 12
constexpr size_t kLongestName = LiveRecord::kNameSize - 1;

// 環境音チャンネル「
constexpr char kLoopChannelHead[] = "\x8a\xc2\x8b\xab\x89\xb9\x83\x60\x83\x83\x83\x93\x83\x6c\x83\x8b\x81\x75";
// 」は使えません。 --- 環境音チャンネルは「1-21」が有効です。 ---
constexpr char kLoopChannelTail[] =
    "\x81\x76\x82\xcd\x8e\x67\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81\x42\x20\x2d\x2d\x2d\x20\x8a\xc2\x8b\xab\x89\xb9"
    "\x83\x60\x83\x83\x83\x93\x83\x6c\x83\x8b\x82\xcd\x81\x75\x31\x2d\x32\x31\x81\x76\x82\xaa\x97\x4c\x8c\xf8\x82"
    "\xc5\x82\xb7\x81\x42\x20\x2d\x2d\x2d";
// 「
constexpr char kNameHead[] = "\x81\x75";
// 」は長すぎます。 --- 名前は259バイトまでです。 ---
constexpr char kNameTail[] =
    "\x81\x76\x82\xcd\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81\x42\x20\x2d\x2d\x2d\x20\x96\xbc\x91\x4f\x82\xcd"
    "\x32\x35\x39\x83\x6f\x83\x43\x83\x67\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81\x42\x20\x2d\x2d\x2d";

SoundHost& Sound(Exec& e) { return e.host.Sound(); }

void LogRefusal(Exec& e, std::string line) {
  int32_t sourceLine = e.sce.LineOf(e.record.offset);
  if (sourceLine > 0) line += LineSuffix(sourceLine);
  e.host.LogProblem(line);
}

// A loop channel the live record keeps a name for (1 to 21); another is logged.
bool CheckLoopChannel(Exec& e, int32_t channel) {
  if (channel >= 1 && channel <= kLoopChannels) return true;
  LogRefusal(e, kLoopChannelHead + std::to_string(channel) + kLoopChannelTail);
  return false;
}

// A name that fits a 260-byte field of the live record; a longer one is logged.
bool CheckNameFits(Exec& e, const std::string& name) {
  if (name.size() <= kLongestName) return true;
  LogRefusal(e, kNameHead + name + kNameTail);
  return false;
}

void ShowLoopRow(Exec& e, int32_t channel, const std::string& text) {
  if (channel <= kRowedLoopChannels) Sound(e).SetSoundRow(channel, text);
}

int32_t MusicPlay(Exec& e) {
  Sound(e).PlayMusic(e.Number(0), 1, 1);
  Sound(e).SetSoundRow(0, std::to_string(e.Number(0)));
  return e.record.opcode;
}

int32_t MusicStop(Exec& e) {
  Sound(e).StopMusic(1);
  Sound(e).SetSoundRow(0, "");
  return e.record.opcode;
}

// The fade is given in milliseconds and runs in whole seconds, at least one.
int32_t MusicStopFade(Exec& e) {
  Sound(e).FadeOutMusic(std::max(1, e.Number(0) / 1000), 1);
  Sound(e).SetSoundRow(0, "");
  return e.record.opcode;
}

int32_t SystemSoundStop(Exec& e) {
  Sound(e).StopSystemSound();
  return e.record.opcode;
}

int32_t LoopPlay(Exec& e) {
  const int32_t channel = e.Number(0);
  const std::string name(e.Text(1));
  if (!CheckLoopChannel(e, channel) || !CheckNameFits(e, name)) return e.record.opcode;
  e.host.Live().SetAmbientName(channel, name);
  Sound(e).PlayAmbient(name, channel);
  ShowLoopRow(e, channel, name);
  return e.record.opcode;
}

void StopLoop(Exec& e, int32_t channel) {
  e.host.Live().SetAmbientName(channel, "");
  Sound(e).StopAmbient(channel);
  ShowLoopRow(e, channel, "");
}

int32_t LoopStop(Exec& e) {
  if (CheckLoopChannel(e, e.Number(0))) StopLoop(e, e.Number(0));
  return e.record.opcode;
}

int32_t LoopStopAll(Exec& e) {
  for (int32_t channel = 1; channel <= kLoopChannels; ++channel) StopLoop(e, channel);
  return e.record.opcode;
}

// Effect channels go to the audio front as written: it shows its message for a channel
// outside 1 to 5.
int32_t EffectPlay(Exec& e) {
  Sound(e).PlayEffect(e.Number(0), std::string(e.Text(1)));
  return e.record.opcode;
}

int32_t EffectStop(Exec& e) {
  Sound(e).StopEffect(e.Number(0));
  return e.record.opcode;
}

// The movie starts at the end of the frame; the script goes on at once. A file that cannot
// be opened leaves the scene as it was.
int32_t MoviePlay(Exec& e) {
  const std::string path = Sound(e).MovieFolder() + std::string(e.Text(1));
  if (!CheckNameFits(e, path) || !Sound(e).CanOpen(path)) return e.record.opcode;
  const int32_t loop = e.record.opcode == 142 ? 1 : 0;
  Sound(e).StartMovie(path, loop, 0);
  Sound(e).SetMovieVolume(e.host.Settings().MusicVolume());
  LiveRecord& live = e.host.Live();
  live.SetMovieName(path);
  live.SetMovieLayerMode(0);
  live.SetMovieLoop(loop);
  return e.record.opcode;
}

int32_t MovieStop(Exec& e) {
  e.host.Live().SetMovieName("");
  Sound(e).StopMovie();
  return e.record.opcode;
}

CommandFamily MakeSound() {
  CommandFamily f{"sound and movie", {}};
  f.entries = {
      {130, "MusicPlay", MusicPlay, Gap::None},
      {131, "MusicStop", MusicStop, Gap::None},
      {132, "MusicStopFade", MusicStopFade, Gap::None},
      {135, "SoundEffectPlayLoopStop", SystemSoundStop, Gap::None},
      {136, "SoundEffectPlayLoopABCD", LoopPlay, Gap::None},
      {137, "SoundEffectPlayLoopStopABCD", LoopStop, Gap::None},
      {138, "SoundEffectPlayLoopStopABCDALL", LoopStopAll, Gap::None},
      {139, "SoundEffectPlay", EffectPlay, Gap::None},
      {140, "SoundEffectPlayStop", EffectStop, Gap::None},
      {141, "MoviePlay", MoviePlay, Gap::None},
      {142, "MoviePlayLoop", MoviePlay, Gap::None},
      {143, "MovieStop", MovieStop, Gap::None},
  };
  return f;
}

}  // namespace

const CommandFamily& SoundCommands() {
  static const CommandFamily* family = new CommandFamily(MakeSound());
  return *family;
}

}  // namespace script
