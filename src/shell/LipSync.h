#pragma once
// Lip sync: a voice's table of mouth values (one a 60 Hz frame) drives the "face_talk"
// variable of the speaking character's animation player on up to ten channels, each bound
// to a character layer while the voice plays.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Where the mouth values go: the character slots' animation players, by layer.
class LipSyncTarget {
 public:
  virtual ~LipSyncTarget() = default;
  virtual bool HasPlayer(int32_t layer) = 0;
  virtual void SetFaceTalk(int32_t layer, float value) = 0;
};

// Reads a table: numbers separated by commas, blanks or line ends. False, with the table
// left empty, for an empty table, a token that is not a finite number, or more values than
// kMaxLipSyncValues (ten minutes of frames).
constexpr size_t kMaxLipSyncValues = 60 * 600;
constexpr size_t kMaxLipSyncBytes = 1u << 20;
bool ParseLipSyncTable(const uint8_t* bytes, size_t size, std::vector<float>* values);

// The "face_talk" value of a table value: 2 opens the mouth a little (1), 4 fully (5).
float FaceTalkOf(float tableValue);

class LipSyncChannels {
 public:
  static constexpr int32_t kChannels = 10;
  // Channels 0 to 5 follow the character layers 639, 655, 647, 651, 643, 659; 6 to 9 use 639.
  static int32_t LayerOfChannel(int32_t channel);

  void SetTarget(LipSyncTarget* target) { target_ = target; }
  LipSyncTarget* Target() const { return target_; }
  // The table every open channel reads, from its first frame.
  void SetTable(std::vector<float> table);
  void Open(int32_t channel, int32_t layer);
  // Closes a channel; its character's mouth closes (face_talk 0) while its player is there.
  void End(int32_t channel);
  void EndAll();
  // Advances by `frameRatio` 60 Hz frames and sends each open channel's value; a channel
  // past the table's end closes.
  void Update(float frameRatio);
  // The layer of an open channel, -1 when idle.
  int32_t LayerOf(int32_t channel) const;
  float Position() const { return position_; }

 private:
  LipSyncTarget* target_ = nullptr;
  std::array<int32_t, kChannels> layers_ = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<float> table_;
  float position_ = 0;
};
