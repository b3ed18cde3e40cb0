#pragma once
// A stand-in for the motion-file player that records what the slots ask of it: each call as
// a line of text, the last value of each variable, and the bytes of every file it was made
// from.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CharacterPlayer.h"

namespace testsupport {

struct PlayerLog {
  std::vector<std::string> calls;
  std::map<std::string, float> variables;
  std::vector<std::string> images;
  int players = 0;
};
inline PlayerLog* g_playerLog = nullptr;

class RecordingPlayer final : public CharacterPlayer {
 public:
  void SetCoord(float x, float y, float frames, float) override { Log("coord", x, y, frames); }
  void SetScale(float scale, float frames, float) override { Log("scale", scale, frames, 0); }
  void SetVariable(const std::string& name, float value, float frames, float) override {
    g_playerLog->variables[name] = value;
    Log(name, value, frames, 0);
  }
  void SetFlag(bool on) override { Log("flag", on, 0, 0); }
  void Progress(float) override {}
  void Finish() override {}
  void Render(platform::GraphicsDevice*) override { g_playerLog->calls.push_back("render"); }

 private:
  static void Log(const std::string& what, float a, float b, float c) {
    char line[128];
    std::snprintf(line, sizeof line, "%s %g %g %g", what.c_str(), double(a), double(b), double(c));
    g_playerLog->calls.push_back(line);
  }
};

// The factory the slots are given: any non-empty bytes make a player.
inline std::unique_ptr<CharacterPlayer> MakeRecordingPlayer(const std::vector<uint8_t>& image,
                                                            const ColorFilterParam*) {
  if (image.empty()) return nullptr;
  ++g_playerLog->players;
  g_playerLog->images.emplace_back(image.begin(), image.end());
  return std::make_unique<RecordingPlayer>();
}

}  // namespace testsupport
