// The five character slots: slot s stands at position p = kSlotToPosition[s], shown on layer
// 639 + 4p. A still picture is anchored at its bottom centre's x on the standing point; a
// motion file renders into the position's target, which the layer shows over the screen.
// A character that leaves is moved to the fade layer 640 + 4p (group 102) and fades out, or,
// when it leaves with the background, to the cut layer 1035 + p (group 101).
#include <cmath>
#include <cstring>

#include "base/GString.h"
#include "core/LiveRecord.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysDrawEffect.h"
#include "graphics/MOTextureControl.h"

MOSysDrawEffect g_drawEffect;

namespace {

// Indexed by position, not by slot. In order these are far left, far right, centre, right of
// centre and left of centre on the 1280 wide screen.
constexpr float kDefaultStandX[5] = {160, 1120, 640, 870, 410};
constexpr uint32_t kLeaveMs = 400, kPictureFadeInMs = 200, kEmoteFadeInMs = 400;
constexpr uint32_t kEmoteSide = 2048;
constexpr float kMsPerFrame = 16.66f;
constexpr char kDefaultWaitPose[] = "sPauseWait01";
constexpr char kFallbackMotionFile[] = "emote_test.psb";

// Only the last four characters decide, in either case, so "A.PSB" counts as a motion file.
bool IsMotionFile(const std::string& name) {
  return name.size() >= 4 && GCompareNoCase(name.c_str() + name.size() - 4, ".psb") == 0;
}

// Must run before the layer is set in the table. It replaces the flags, so a motion that should
// run beside the fade has to be added afterwards.
void StartFadeIn(LayerInfo& layer, uint32_t ms) {
  layer.alphaByte = 0;
  layer.alpha = 0;
  layer.alphaTarget = 1;
  layer.flags = LF_ALPHA | LF_FADE_IN;
  layer.endTime = ms;
}

}  // namespace

MOSysDrawEffect::MOSysDrawEffect() { ResetCharacterPositions(); }
MOSysDrawEffect::~MOSysDrawEffect() = default;

// Each player is dropped before the targets it renders into are released. The standing points then
// return to their defaults, in the live record too when there is one.
void MOSysDrawEffect::Reset() {
  for (Position& position : positions_) {
    position.player.reset();
    ReleaseTargets(position);
    position.targetsWanted = false;
    position.waitPoseDue = 0;
  }
  ResetCharacterPositions();
}

// Reads the filter stored with the slot, which may differ from the one now in force if that was
// changed after the character was shown.
const ColorFilterParam* MOSysDrawEffect::SlotFilter(int32_t s, ColorFilterParam* storage) const {
  if (live_ == nullptr) return nullptr;
  *storage = LoadColorFilter(live_->SlotColourFilter(s));
  return storage;
}

// Clears the name, anchor, place and scale only. The emote sets, mouth and wait pose keep their
// values until ShowEmote or a setter writes them again.
void MOSysDrawEffect::ForgetSlot(int32_t s) {
  if (live_ == nullptr) return;
  live_->SetSlotName(s, "");
  live_->SetAnchor(s, 0, 0);
  live_->SetEmotePosition(s, 0, 0);
  live_->SetEmoteScale(s, 0);
}

void MOSysDrawEffect::ShowCharacter(const std::string& name, int32_t s, bool restoring) {
  if (!ValidSlot(s)) return;
  // Whoever stands in the slot leaves first. The result decides how the new one appears: at full
  // opacity if it replaces somebody, with a fade-in if the slot was empty.
  bool wasShown = ClearCharacter(s, false);
  // The slot's filter must be stored before the picture is loaded, because ShowPicture reads it
  // back from the slot.
  if (!restoring && live_ != nullptr)
    std::memcpy(live_->SlotColourFilter(s), live_->ColourFilter(), kColorFilterStoredSize);
  if (name.empty()) {
    ForgetSlot(s);
    return;
  }
  if (IsMotionFile(name))
    ShowEmote(name, s, wasShown, restoring);
  else
    ShowPicture(name, s, wasShown, restoring);
}

void MOSysDrawEffect::ShowPicture(const std::string& name, int32_t s, bool wasShown, bool restoring) {
  int32_t p = kSlotToPosition[static_cast<size_t>(s)];
  ColorFilterParam storage;
  platform::Texture* texture =
      g_textureControl.LoadPicture(g_graSystem.GetDevice(), name, true, SlotFilter(s, &storage));
  if (texture == nullptr) return;  // the missing-picture message was shown; the slot stays empty
  int32_t w = texture->Width(), h = texture->Height();
  const Position& at = positions_[static_cast<size_t>(p)];
  // The standing point is the middle of the picture. With pictureX 640 and a width of 600 the left
  // edge is at 340 and anchorX is 300. The halving is done on integers, so a width of 601 also
  // gives 300.
  LayerInfo layer = PictureLayer(CharacterLayer(p), kSceneGroup, texture, at.pictureX - static_cast<float>(w / 2),
                                 at.pictureY, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0, 0,
                                 static_cast<uint32_t>(w), static_cast<uint32_t>(h));
  layer.anchorX = static_cast<float>(w / 2);
  layer.zoom = 1;
  layer.alpha = 1;
  if (!wasShown) StartFadeIn(layer, kPictureFadeInMs);
  g_layerControl.SetLayer(layer);
  if (restoring || live_ == nullptr) return;
  live_->SetSlotName(s, name);
  // The anchor is recorded as the standing point, left edge plus anchorX, which does not depend on
  // the picture's width.
  live_->SetAnchor(s, static_cast<int32_t>(layer.x + layer.anchorX), static_cast<int32_t>(layer.y));
}

// The first entry that is a prefix of the name wins, in either case, so a longer code has to stand
// before a shorter one it begins with. Names without an entry get 0.
float MOSysDrawEffect::CharacterOffset(const std::string& name) const {
  for (const auto& [code, offset] : offsets_)
    if (name.size() >= code.size() && GCompareNoCase(name.substr(0, code.size()).c_str(), code.c_str()) == 0)
      return offset;
  return 0;
}

void MOSysDrawEffect::ShowEmote(const std::string& name, int32_t s, bool wasShown, bool restoring) {
  int32_t p = kSlotToPosition[static_cast<size_t>(s)];
  Position& at = positions_[static_cast<size_t>(p)];
  std::string file = name;
  std::vector<uint8_t> probe;
  // The fallback file is used only if neither the pack nor the picture folder knows the name. The
  // offset lookup and the live record still use the name that was asked for.
  if (!(packReader_ && packReader_(name, &probe)) && !g_textureControl.PictureExists(name)) file = kFallbackMotionFile;
  ColorFilterParam storage;
  const ColorFilterParam* filter = restoring ? SlotFilter(s, &storage) : FilterInForce(&storage);
  std::unique_ptr<CharacterPlayer> player = LoadEmotePlayer(file, emoteScale_, filter, true);
  // Nothing has been changed in the table or the live record up to here, so a failure leaves the
  // slot empty, as ClearCharacter left it.
  if (!player || !MakeTargets(at)) return;  // no player for motion files yet, or no target
  LayerInfo layer = PictureLayer(CharacterLayer(p), kSceneGroup, at.renderTexture, 0, 0, 1280, 720, 0, 0, kEmoteSide,
                                 kEmoteSide);
  layer.anchorX = 640;
  layer.zoom = 1;
  layer.alpha = 1;
  // The player counts x from the middle of the screen: a standing point of 640 gives 0, and 160
  // gives -480. The vertical offset depends on the character's name.
  float x = at.emoteX - 640, y = at.emoteY + CharacterOffset(name);
  player->SetCoord(x, y, 0, 0);
  player->Progress(1);
  player->Finish();
  at.player = std::move(player);
  if (!wasShown) StartFadeIn(layer, kEmoteFadeInMs);
  g_layerControl.SetLayer(layer);
  if (restoring || live_ == nullptr) return;
  live_->SetSlotName(s, name);
  live_->SetAnchor(s, 640, 0);
  live_->SetEmotePosition(s, static_cast<int32_t>(x), static_cast<int32_t>(y));
  live_->SetEmoteScale(s, 0);
  for (int32_t k = 0; k < LiveRecord::kEmoteSetCount; ++k) live_->SetEmoteSet(s, k, -1);
  live_->SetFaceMouth(s, 0);
  live_->SetWaitPoseName(s, kDefaultWaitPose);
}

// Loads the file and returns a player that has its scale and coordinates set and has been
// progressed once, or null. The missing-file message appears only when no source could supply the
// file, not when the factory refuses it.
std::unique_ptr<CharacterPlayer> MOSysDrawEffect::LoadEmotePlayer(const std::string& name, float scale,
                                                                  const ColorFilterParam* filter, bool showMissing) {
  if (playerFactory_ == nullptr) return nullptr;
  std::vector<uint8_t> image;
  if (!g_textureControl.ReadMotionFile(name, &image) && !(packReader_ && packReader_(name, &image))) {
    if (showMissing) g_textureControl.ShowMissingPicture(name);
    return nullptr;
  }
  std::unique_ptr<CharacterPlayer> player = playerFactory_(image, filter);
  if (!player) return nullptr;
  player->SetFlag(false);
  player->SetScale(scale, 0, 0);
  player->SetCoord(0, 0, 0, 0);
  player->Progress(1);
  player->Finish();
  return player;
}

// Moves the character's record to a leaving layer and empties its own, so the position is free for
// the next one at once. Returns true only if somebody was there, which callers use to choose
// between a fade-in and a direct change.
bool MOSysDrawEffect::ClearCharacter(int32_t s, bool immediate) {
  if (!ValidSlot(s)) return false;
  int32_t p = kSlotToPosition[static_cast<size_t>(s)];
  Position& at = positions_[static_cast<size_t>(p)];
  LayerInfo* character = g_layerControl.GetLayer(CharacterLayer(p));
  if (!character->inUse) return false;
  int32_t target = immediate ? CutLayer(p) : FadeLayer(p);
  LayerInfo* leaving = g_layerControl.GetLayer(target);
  // A character still leaving from an earlier exit gives its picture back now.
  if (leaving->flags != 0 || leaving->inUse) {
    g_textureControl.ReleaseTexture(leaving->texture);
    leaving->texture = nullptr;
  }
  LayerInfo copy = *character;
  // From here the picture belongs to the copy alone, so freeing the character's layer cannot touch
  // it.
  character->texture = nullptr;
  g_layerControl.FreeLayer(CharacterLayer(p));
  if (at.player) {
    // The layer of a motion file shows the position's render target, which the next motion file
    // here will use again. The leaving copy therefore needs a still image, and it has to be taken
    // while the player still exists.
    SnapshotCharacter(at);
    copy.texture = at.snapshot;
    at.player.reset();
  }
  copy.id = target;
  copy.group = immediate ? kLeavingGroup : kFadingCharacterGroup;
  copy.alpha = 1;
  copy.zoom = 1;
  copy.visible = 1;
  copy.red = copy.green = copy.blue = copy.alphaByte = 255;
  copy.flags = 0;
  copy.allocateFree = 0;
  g_layerControl.SetLayer(copy);
  g_layerControl.FreeGroup(kMaskGroup);
  ForgetSlot(s);
  // An immediate exit starts no fade here. Its layer is in the leaving group and waits for the
  // transition to remove it.
  if (!immediate) g_layerControl.FadeOutLayer(target, kLeaveMs, true);
  return true;
}

// For a picture x and y are the new standing point, for a motion file a distance from the place
// held in the live record. The immediate argument applies to pictures and emoteImmediate to motion
// files.
void MOSysDrawEffect::MoveCharacter(int32_t s, float x, float y, bool immediate, uint32_t ms, bool emoteImmediate,
                                    float easing) {
  if (!ValidSlot(s)) return;
  if (SkipMode()) ms = 0;
  Position& at = At(s);
  int32_t id = CharacterLayer(kSlotToPosition[static_cast<size_t>(s)]);
  LayerInfo* table = g_layerControl.GetLayer(id);
  if (!table->inUse) return;
  if (at.player) {
    // Motion files move relative to where they stand.
    float newX = x + static_cast<float>(live_ ? live_->EmoteX(s) : 0);
    float newY = y + static_cast<float>(live_ ? live_->EmoteY(s) : 0);
    // Players count time in frames, so 400 ms becomes about 24. With a recorded x of 100 and a
    // distance of 50 the new x is 150.
    at.player->SetCoord(newX, newY, static_cast<float>(ms) / kMsPerFrame, easing);
    if (emoteImmediate) {
      at.player->Progress(1);
      at.player->Finish();
    }
    if (live_) live_->SetEmotePosition(s, static_cast<int32_t>(newX), static_cast<int32_t>(newY));
    return;
  }
  LayerInfo record = *table;
  record.allocateFree = 0;
  if (immediate) {
    record.x = x - record.anchorX;
    record.y = y;
  } else {
    // Layers are placed by their left edge, so the anchor is subtracted: a standing point of 640
    // with anchorX 300 gives 340. It is added again before the point is recorded.
    record.targetX = x - record.anchorX;
    record.targetY = y;
    record.endTime = ms;
    record.flags |= LF_MOVE;
  }
  record.group = kSceneGroup;
  record.visible = 1;
  record.alpha = 1;
  record.zoom = 1;
  record.red = record.green = record.blue = record.alphaByte = 255;
  CarryMotion(*table, record);
  float anchoredX = immediate ? record.x : record.targetX, anchoredY = immediate ? record.y : record.targetY;
  if (live_) live_->SetAnchor(s, static_cast<int32_t>(anchoredX + record.anchorX), static_cast<int32_t>(anchoredY));
  g_layerControl.SetLayer(record);
}

// Only still pictures can accelerate; a slot with a player is left as it is. In skip mode the
// picture goes straight to its target with no motion flags.
void MOSysDrawEffect::AccelMoveCharacter(int32_t s, float targetX, float targetY, const AccelMotion& motion) {
  if (!ValidSlot(s) || At(s).player) return;
  int32_t id = CharacterLayer(kSlotToPosition[static_cast<size_t>(s)]);
  LayerInfo* table = g_layerControl.GetLayer(id);
  if (!table->inUse) return;
  LayerInfo record = *table;
  record.allocateFree = 0;
  record.group = kSceneGroup;
  record.visible = 1;
  record.alpha = 1;
  record.zoom = 1;
  record.red = record.green = record.blue = record.alphaByte = 255;
  float x = targetX - record.anchorX;
  if (SkipMode()) {
    record.x = x;
    record.y = targetY;
    record.flags = 0;
  } else {
    StartAccelMove(record, x, targetY, motion);
  }
  if (live_) live_->SetAnchor(s, static_cast<int32_t>(targetX), static_cast<int32_t>(targetY));
  g_layerControl.SetLayer(record);
}

void MOSysDrawEffect::SetCharacterScale(int32_t s, int32_t scaleTimes1000, uint32_t ms) {
  if (!ValidSlot(s) || !At(s).player) return;
  // The scale comes in thousandths, so 1500 means 1.5, and the time is turned into frames. The
  // live record keeps the integer.
  At(s).player->SetScale(static_cast<float>(scaleTimes1000) / 1000.0f, static_cast<float>(ms) / 16.666666f, 0);
  if (live_) live_->SetEmoteScale(s, scaleTimes1000);
}

// Sets where the next still picture in this slot will stand. One already on screen does not move,
// because only ShowPicture reads these values.
void MOSysDrawEffect::SetCharacterPosition(int32_t s, float x, float y) {
  if (!ValidSlot(s)) return;
  At(s).pictureX = x;
  At(s).pictureY = y;
  if (live_) live_->SetStand(s, x, y);
}

// The counterpart for motion files, read by ShowEmote when the next one is shown.
void MOSysDrawEffect::SetCharacterEmoteOrigin(int32_t s, float x, float y) {
  if (!ValidSlot(s)) return;
  At(s).emoteX = x;
  At(s).emoteY = y;
  if (live_) live_->SetEmoteStand(s, x, y);
}

void MOSysDrawEffect::ResetCharacterPositions() {
  for (size_t p = 0; p < 5; ++p) {
    positions_[p].pictureX = positions_[p].emoteX = kDefaultStandX[p];
    positions_[p].pictureY = positions_[p].emoteY = 0;
  }
  if (live_ == nullptr) return;
  // The table above is ordered by position but the live record by slot, so At does the mapping
  // here.
  for (int32_t s = 0; s < kSlots; ++s) {
    live_->SetStand(s, At(s).pictureX, At(s).pictureY);
    live_->SetEmoteStand(s, At(s).emoteX, At(s).emoteY);
  }
}

void MOSysDrawEffect::ApplyEmoteVariables(int32_t s, const std::vector<std::pair<std::string, float>>& variables,
                                          uint32_t ms, float easing) {
  if (!ValidSlot(s) || !At(s).player) return;
  LayerInfo* layer = g_layerControl.GetLayer(CharacterLayer(kSlotToPosition[static_cast<size_t>(s)]));
  for (const auto& [name, value] : variables) {
    // The factor 0.06 turns milliseconds into frames at 60 per second: 500 ms gives 30.
    At(s).player->SetVariable(name, value, static_cast<float>(ms) * 0.06f, easing);
    // The body and head values are also kept on the layer. The mouth value goes to the live record
    // instead, without its fraction.
    if (name == "body_UD") layer->bodyUD = value;
    if (name == "body_LR") layer->bodyLR = value;
    if (name == "head_UD") layer->headUD = value;
    if (name == "head_LR") layer->headLR = value;
    if (name == "head_slant") layer->headSlant = value;
    if (name == "face_mouth" && live_) live_->SetFaceMouth(s, static_cast<int32_t>(value));
  }
}

void MOSysDrawEffect::SetEmoteFlag(int32_t s, bool on) {
  if (!ValidSlot(s) || !At(s).player) return;
  At(s).player->SetFlag(on);
  if (live_) live_->SetEmoteFlag(s, on ? 1 : 0);
}

void MOSysDrawEffect::FinishEmote(int32_t s) {
  if (ValidSlot(s) && At(s).player) At(s).player->Finish();
}

// Only the name is stored, so the pose now playing does not change here.
void MOSysDrawEffect::SetWaitPose(int32_t s, const std::string& name) {
  if (ValidSlot(s) && live_) live_->SetWaitPoseName(s, name);
}

void MOSysDrawEffect::RestartWaitPoseTimer(int32_t s) {
  if (ValidSlot(s)) At(s).waitPoseDue = 0;
}

bool MOSysDrawEffect::HasPlayer(int32_t s) const {
  return ValidSlot(s) && positions_[static_cast<size_t>(kSlotToPosition[static_cast<size_t>(s)])].player != nullptr;
}
