// Sound and movie: music, effects, ambient loops and movies belong to the audio front and
// the movie player, which are not part of the program yet. The records are listed with
// that gap and stepped over whole.
#include "script/CommandFamilies.h"

namespace script {
namespace {

CommandFamily MakeSound() {
  constexpr Gap S = Gap::AudioFront, M = Gap::MoviePlayer;
  CommandFamily f{"sound and movie", {}};
  f.entries = {
      {130, "MusicPlay", nullptr, S},
      {131, "MusicStop", nullptr, S},
      {132, "MusicStopFade", nullptr, S},
      {135, "SoundEffectPlayLoopStop", nullptr, S},
      {136, "SoundEffectPlayLoopABCD", nullptr, S},
      {137, "SoundEffectPlayLoopStopABCD", nullptr, S},
      {138, "SoundEffectPlayLoopStopABCDALL", nullptr, S},
      {139, "SoundEffectPlay", nullptr, S},
      {140, "SoundEffectPlayStop", nullptr, S},
      {141, "MoviePlay", nullptr, M},
      {142, "MoviePlayLoop", nullptr, M},
      {143, "MovieStop", nullptr, M},
  };
  return f;
}

}  // namespace

const CommandFamily& SoundCommands() {
  static const CommandFamily* family = new CommandFamily(MakeSound());
  return *family;
}

}  // namespace script
