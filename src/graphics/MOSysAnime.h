#pragma once
// Sprite-sheet animations: small looping animations cut from one picture (indicators such as
// the click cursor, the skip and auto marks, animations started by the script). Named
// definitions come from the definitions file; a running animation occupies one of 100 slots
// and shows one cell at a time on its own layer (group 103) by moving the source rectangle.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"

struct AnimeDef {
  static constexpr size_t kMaxFrames = 500;
  std::string name;         // compared without regard to case
  std::string pictureName;  // the sprite sheet
  int32_t originX = 0, originY = 0;        // top-left of the first cell in the sheet
  int32_t cellWidth = 0, cellHeight = 0;
  int32_t loopDelay = 0;      // ms of pause after the last frame
  int32_t loopRandom = 0;     // ms of random extra pause range (0: none)
  int32_t frameInterval = 0;  // ms per frame
  int32_t repeatCount = 0;    // passes; negative: endless
  int32_t frameCount = 0;
  std::array<int32_t, kMaxFrames> frames{};  // frame numbers in playing order, ended by -1
  int32_t mode = 0;  // 0 grid of cells 2 pixels apart, 1 horizontal offsets, 2 vertical offsets
};

struct AnimeInstance {
  float originX = 0, originY = 0, cellWidth = 0, cellHeight = 0, x = 0, y = 0;
  int32_t width = 0, height = 0;
  double scale = 1;
  platform::Texture* texture = nullptr;
  int32_t loopDelay = 0, loopRandom = 0, frameInterval = 0;
  uint32_t nextTime = 0;
  uint8_t active = 0;
  int32_t repeatCount = 0;
  int32_t position = 0;
  int32_t frameCount = 0;
  std::array<int32_t, AnimeDef::kMaxFrames> frames{};
  int32_t passes = 0;
  int32_t mode = 0;
  int32_t layerId = 0;
};

class MOSysAnime {
 public:
  static constexpr int32_t kSlotCount = 100;

  MOSysAnime() = default;
  virtual ~MOSysAnime();
  // Back to no definitions, no running animation and no pending request.
  void Reset();

  // Registers a definition (the definitions file hands each one over at start-up).
  void AddAnimeDef(const AnimeDef& def);
  // Starts the named animation in the slot (replacing what runs there); the back form
  // draws it behind the pictures (layer slot + 503). An unknown name changes nothing.
  void StartAnime(const std::string& name, float x, float y, int32_t width, int32_t height, int32_t slot, bool back,
                  double scale);
  // A start that waits until the message text (layer group 0) is no longer busy.
  void RequestAnime(const std::string& name, float x, float y, int32_t width, int32_t height, int32_t slot,
                    bool back);
  void ClearRequest() { pending_ = false; }
  bool IsRequestPending() const { return pending_; }
  void StopAnime(int32_t slot);
  // Once per frame, before the layers are updated.
  void UpdateAnimes();

  AnimeInstance* Slot(int32_t slot);

 private:
  struct Request {
    std::string name;
    float x = 0, y = 0;
    int32_t width = 0, height = 0, slot = 0;
    bool back = false;
  };
  void ShowFrame(AnimeInstance& anime);
  uint32_t LoopPause(const AnimeInstance& anime) const;

  std::array<AnimeInstance, kSlotCount> slots_{};
  std::vector<AnimeDef> defs_;
  Request request_;
  bool pending_ = false;
};

extern MOSysAnime g_sysAnime;
