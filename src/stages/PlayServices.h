#pragma once
// What the play screen asks of the subsystems around it that the shell does not hold: the
// script run and the case seek of the interpreter, the draw effects' running state, the
// voice, the system sound, the movie and the ambient levelling of the audio front. The program
// wires them at start-up; a part left unset counts as idle (nothing runs, nothing plays).
#include <functional>
#include <string>

struct PlayServices {
  std::function<void()> runScript;
  std::function<void(int32_t n)> seekCase;
  std::function<bool()> drawEffectRunning;
  std::function<bool()> voicePlaying;
  std::function<void()> stopVoice;
  std::function<void()> stopSystemSound;
  std::function<bool()> moviePlaying;
  // The ambient channels 5 to 8 levelled against the voice, once a frame.
  std::function<void()> levelAmbient;
};
