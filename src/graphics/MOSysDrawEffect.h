#pragma once
// The scene: the background (layer 501) with its moves and overlay pictures, the screen
// transitions between the old and the new background, and the five character slots (still
// pictures, or motion files played into a render target of their own). All of it is layers
// and their animations; the save data is kept current for the restore after loading.
//
// Index: DrawEffectBackground.cpp (background, moves, overlays), DrawEffectTransitions.cpp
// (RunTransition and its mask shapes), DrawEffectCharacters.cpp (slots: show, clear, moves,
// scale, standing points), CharacterTargets.cpp (render targets made on first use, the
// per-frame rendering of motion files, snapshots), MOOtherEffect.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/SceneRecords.h"
#include "graphics/CharacterPlayer.h"
#include "graphics/ColorFilter.h"
#include "graphics/LayerInfo.h"

class LiveRecord;

// One variable of a wait pose of the definitions: the two values it moves between.
struct EmotePatternItem {
  std::string name;
  float a = 0, b = 0;
};
// The items of the wait pose of a name; false when the definitions have none of that name.
using EmotePatternLookup = std::function<bool(const std::string& name, std::vector<EmotePatternItem>* items)>;

// Layer ids and groups of the scene.
constexpr int32_t kBackgroundLayer = 501;
constexpr int32_t kOldBackgroundLayer = 1001;
constexpr int32_t kColourFillLayer = 1499;
constexpr int32_t kFirstMaskLayer = 100;
constexpr int32_t kOverlayLayerOffset = 2150;
constexpr int32_t kSceneGroup = 100, kLeavingGroup = 101, kFadingCharacterGroup = 102, kMaskGroup = 52;

class MOSysDrawEffect {
 public:
  static constexpr int32_t kSlots = 5;
  // Slot s stands at position kSlotToPosition[s]; entry 5 serves the restore and lip sync.
  static constexpr std::array<int32_t, 6> kSlotToPosition = {0, 4, 2, 3, 1, 5};

  MOSysDrawEffect();
  ~MOSysDrawEffect();

  // --- wiring (start-up) ---
  // The live record the scene keeps current (null: nothing is kept, no filter applies).
  void SetSaveData(LiveRecord* live) { live_ = live; }
  // True while the play screen skips: moves then take no time.
  void SetSkipModeQuery(std::function<bool()> query) { skipMode_ = std::move(query); }
  // The motion-file player (null: motion files are not shown), the reader of the picture
  // pack's entries, and the size factor of the definitions.
  void SetPlayerFactory(CharacterPlayerFactory factory) { playerFactory_ = factory; }
  void SetPackReader(std::function<bool(const std::string& name, std::vector<uint8_t>* bytes)> reader) {
    packReader_ = std::move(reader);
  }
  void SetEmoteScale(float scale) { emoteScale_ = scale; }
  // The wait poses of the definitions (unset: no wait poses are played).
  void SetPatternLookup(EmotePatternLookup lookup) { patternLookup_ = std::move(lookup); }
  // Vertical offsets of the character codes (five-letter base names of motion files).
  void SetCharacterOffsets(std::vector<std::pair<std::string, float>> offsets) { offsets_ = std::move(offsets); }
  // Every slot empty, players and render targets released, standing points at their defaults.
  void Reset();

  // --- background and transitions ---
  void SetBackground(const std::string& name, bool restoring);
  void MoveBackground(int32_t index, float x, float y, bool immediate, uint32_t ms);
  void AccelMoveBackground(float targetX, float targetY, const AccelMotion& motion);
  // record.id is the overlay number n (layer n + 2150).
  void ShowOverlayPicture(LayerInfo record, const std::string& name);
  void MoveOverlayPicture(const LayerInfo& record);
  // The script's cut-in and cut-out: the overlay's layer record made from the motion (at
  // least one 16-ms step), then ShowOverlayPicture or MoveOverlayPicture.
  void ShowCutIn(const OverlayMotion& motion, const std::string& name);
  void MoveCutOut(const OverlayMotion& motion);
  void RunTransition(const TransitionParam& param);
  bool IsTransitionRunning() const;
  void FreeTransitionLayers();

  // --- character slots (s = 0 to 4; other slots are refused) ---
  // An empty name clears the slot.
  void ShowCharacter(const std::string& name, int32_t s, bool restoring);
  // True when the slot held a character.
  bool ClearCharacter(int32_t s, bool immediate);
  void MoveCharacter(int32_t s, float x, float y, bool immediate, uint32_t ms, bool emoteImmediate, float easing);
  void AccelMoveCharacter(int32_t s, float targetX, float targetY, const AccelMotion& motion);
  void SetCharacterScale(int32_t s, int32_t scaleTimes1000, uint32_t ms);
  void SetCharacterPosition(int32_t s, float x, float y);
  void SetCharacterEmoteOrigin(int32_t s, float x, float y);
  void ResetCharacterPositions();
  // A variable set of the definitions (name, value) sent to a motion-file slot.
  void ApplyEmoteVariables(int32_t s, const std::vector<std::pair<std::string, float>>& variables, uint32_t ms,
                           float easing);
  void SetEmoteFlag(int32_t s, bool on);
  void FinishEmote(int32_t s);
  void SetWaitPose(int32_t s, const std::string& name);
  void RestartWaitPoseTimer(int32_t s);

  // --- motion players by character layer (639 + 4p; a layer out of use has none) ---
  bool HasLayerPlayer(int32_t layer) const;
  // Sends each (name, value) to the layer's player; a time of 0 ms sets them at once.
  void SetEmoteVariables(int32_t layer, const std::vector<std::pair<std::string, float>>& items, uint32_t ms,
                         float easing);
  // The wait pose of that name sent to the layer's player: each call flips the layer's eye
  // toggle, so the eyes and the body's rise take the first values, then the second, in turn;
  // the other variables land on a random whole step between their two values.
  void ApplyEmotePattern(int32_t layer, const std::string& pattern, uint32_t ms);
  // A player of the motion file ("cg\" of the game folder, else the picture pack), set up
  // at the scale with the colour filter applied to its pictures. Null when there is no
  // motion player, the bytes are no motion file, or the file is found nowhere (then with the
  // missing-picture message when asked).
  std::unique_ptr<CharacterPlayer> LoadEmotePlayer(const std::string& name, float scale,
                                                   const ColorFilterParam* filter, bool showMissing);

  // --- render targets and the per-frame rendering ---
  // Motion-file slots draw into their own 2048 x 2048 target; it is made when a slot first
  // shows a motion file (an empty slot costs no target) and kept until the release.
  void ReleaseCharacterTargets();
  // After a device reset: the targets again for the positions that had them.
  void CreateCharacterTargets();
  // Called by the layers' frame before drawing: each motion-file slot renders its frame.
  void RenderCharacters();
  bool HasRenderTarget(int32_t position) const;
  bool HasPlayer(int32_t s) const;

  static int32_t CharacterLayer(int32_t position) { return 639 + 4 * position; }
  static int32_t FadeLayer(int32_t position) { return 640 + 4 * position; }
  static int32_t CutLayer(int32_t position) { return 1035 + position; }
  float StandX(int32_t position) const { return positions_[static_cast<size_t>(position)].pictureX; }

 private:
  struct Position {
    float pictureX = 0, pictureY = 0, emoteX = 0, emoteY = 0;
    platform::Texture* renderTexture = nullptr;  // made on first use
    platform::Texture* systemCopy = nullptr;
    platform::Texture* snapshot = nullptr;
    bool targetsWanted = false;  // made once: rebuilt after a device reset
    uint32_t waitPoseDue = 0;
    std::unique_ptr<CharacterPlayer> player;  // the character layer's motion player
  };

  static bool ValidSlot(int32_t s) { return s >= 0 && s < kSlots; }
  // The record starts an accelerated move towards (x, y); an axis without acceleration and
  // speed has arrived already.
  static void StartAccelMove(LayerInfo& record, float x, float y, const AccelMotion& motion);
  Position& At(int32_t s) { return positions_[static_cast<size_t>(kSlotToPosition[static_cast<size_t>(s)])]; }
  bool SkipMode() const { return skipMode_ && skipMode_(); }
  const ColorFilterParam* FilterInForce(ColorFilterParam* storage) const;
  const ColorFilterParam* SlotFilter(int32_t s, ColorFilterParam* storage) const;
  void ShowPicture(const std::string& name, int32_t s, bool wasShown, bool restoring);
  void ShowEmote(const std::string& name, int32_t s, bool wasShown, bool restoring);
  CharacterPlayer* LayerPlayer(int32_t layer) const;
  // The slot's wait pose when it is due, and the time of the next one.
  void PlayWaitPose(int32_t position, uint32_t now);
  float CharacterOffset(const std::string& name) const;
  void ForgetSlot(int32_t s);
  bool MakeTargets(Position& position);
  void ReleaseTargets(Position& position);
  void SnapshotCharacter(Position& position);
  void BuildMaskShapes(const TransitionParam& param);
  void SetMask(int32_t id, float x, float y, uint32_t w, uint32_t h, uint32_t delayMs);
  void SetBlind(int32_t id, float x, uint32_t w, uint32_t delayMs, float zoomTarget, uint32_t ms);
  void FillColour(const TransitionParam& param);
  void Shake(const TransitionParam& param);

  std::array<Position, 6> positions_;
  LiveRecord* live_ = nullptr;
  std::function<bool()> skipMode_;
  CharacterPlayerFactory playerFactory_ = nullptr;
  std::function<bool(const std::string&, std::vector<uint8_t>*)> packReader_;
  float emoteScale_ = 1.0f;
  EmotePatternLookup patternLookup_;
  std::vector<std::pair<std::string, float>> offsets_;
};

// Starts a move from where a running one was heading: moves and accelerated moves continue
// from the old target, a running zoom is settled at its target.
void CarryMotion(LayerInfo& table, LayerInfo& record);

class MOOtherEffect {
 public:
  // Settles the running animations of the environment-effect layers (515-574, 576-635,
  // 1046-1105): each jumps to its target position and alpha.
  void SettleLayers();
};

extern MOSysDrawEffect g_drawEffect;
extern MOOtherEffect g_otherEffect;
