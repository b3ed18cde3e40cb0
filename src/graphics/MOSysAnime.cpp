/*
 * Plays sprite-sheet animations by stepping a source rectangle over one picture. StartAnime copies
 * a definition into a slot, takes a reference on the sheet from the texture table and sets up a
 * layer under an id derived from the slot. UpdateAnimes then advances the slots whose time has
 * come, and ShowFrame writes the new cell straight into that layer. StopAnime gives texture and
 * layer back, which has to happen before a running slot is overwritten. A requested start waits in
 * a single place until UpdateAnimes finds the message text idle.
 */
#include "graphics/MOSysAnime.h"

#include "base/GRandom.h"
#include "base/GString.h"
#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"

MOSysAnime g_sysAnime;

namespace {

constexpr int32_t kAnimeGroup = 103;
constexpr int32_t kMessageTextGroup = 0;
constexpr int32_t kCellGap = 2;  // pixels between the cells of a grid sheet

// Slot 5 gets layer 2205, or 508 for the back form. From slot 90 on the front ids jump, so slot 95
// gets 3095.
int32_t LayerOf(int32_t slot, bool back) {
  if (back) return slot + 503;
  return slot >= 90 ? slot + 3000 : slot + 2200;
}

// The top-left corner of frame f in the sheet (64-bit arithmetic: definitions may hold any
// numbers; a negative frame number counts as 0).
void FrameSource(const AnimeInstance& anime, int32_t frame, uint32_t* srcX, uint32_t* srcY) {
  int64_t f = frame < 0 ? 0 : frame;
  int64_t originX = static_cast<int64_t>(anime.originX), originY = static_cast<int64_t>(anime.originY);
  int64_t cellWidth = static_cast<int64_t>(anime.cellWidth), cellHeight = static_cast<int64_t>(anime.cellHeight);
  int64_t x = originX, y = originY;
  if (anime.mode == 0) {
    int64_t sheetWidth = anime.texture ? anime.texture->Width() : 0;
    // A sheet narrower than one cell (or a cell without width) is one column.
    int64_t columns = cellWidth > 0 ? sheetWidth / cellWidth : 0;
    if (columns <= 0) columns = 1;
    // A sheet 200 wide with cells of 64 x 48 has 3 columns, so frame 4 is column 1 of row 1: 66
    // pixels right of the origin and 50 below it.
    x = (cellWidth + kCellGap) * (f % columns) + originX;
    y = (f / columns) * (cellHeight + kCellGap) + originY;
  } else if (anime.mode == 1) {
    // In modes 1 and 2 the frame number is itself a pixel offset: 12 starts the cell 12 pixels
    // from the origin.
    x = originX + f;
  } else if (anime.mode == 2) {
    y = originY + f;
  }
  *srcX = static_cast<uint32_t>(x);
  *srcY = static_cast<uint32_t>(y);
}

}  // namespace

MOSysAnime::~MOSysAnime() = default;

void MOSysAnime::Reset() {
  slots_.fill(AnimeInstance{});
  defs_.clear();
  pending_ = false;
}

void MOSysAnime::AddAnimeDef(const AnimeDef& def) { defs_.push_back(def); }

AnimeInstance* MOSysAnime::Slot(int32_t slot) {
  return slot >= 0 && slot < kSlotCount ? &slots_[static_cast<size_t>(slot)] : nullptr;
}

uint32_t MOSysAnime::LoopPause(const AnimeInstance& anime) const {
  uint32_t pause = static_cast<uint32_t>(anime.loopDelay);
  // A range of 0 must skip the remainder, which would divide by zero. A delay of 1000 with a range
  // of 500 gives at most 1499 ms.
  if (anime.loopRandom != 0) pause += static_cast<uint32_t>(GRand() % anime.loopRandom);
  return pause;
}

void MOSysAnime::StartAnime(const std::string& name, float x, float y, int32_t width, int32_t height, int32_t slot,
                            bool back, double scale) {
  // The first definition of a name wins; a later duplicate is never reached.
  const AnimeDef* def = nullptr;
  for (const AnimeDef& d : defs_)
    if (GCompareNoCase(d.name.c_str(), name.c_str()) == 0) {
      def = &d;
      break;
    }
  AnimeInstance* anime = Slot(slot);
  if (def == nullptr || anime == nullptr) return;
  // Stopped before the slot is cleared, since the texture pointer and layer id needed to give them
  // back would be lost.
  if (anime->active) StopAnime(slot);
  *anime = AnimeInstance{};
  anime->originX = static_cast<float>(def->originX);
  anime->originY = static_cast<float>(def->originY);
  anime->cellWidth = static_cast<float>(def->cellWidth);
  anime->cellHeight = static_cast<float>(def->cellHeight);
  anime->x = x;
  anime->y = y;
  anime->width = width;
  anime->height = height;
  anime->scale = scale;
  // Holds a reference until StopAnime. The result may be null; the slot still runs then, but
  // ShowFrame leaves its layer alone.
  anime->texture = g_textureControl.LoadPicture(g_graSystem.GetDevice(), def->pictureName, true, nullptr);
  anime->loopDelay = def->loopDelay;
  anime->loopRandom = def->loopRandom;
  anime->frameInterval = def->frameInterval;
  anime->repeatCount = def->repeatCount;
  anime->frameCount = def->frameCount;
  anime->frames = def->frames;
  anime->mode = def->mode;
  anime->active = 1;
  // The first frame stays for the loop pause, not for frameInterval. LoopPause reads the delay
  // fields, so they must be copied before this.
  anime->nextTime = GraphicsNow() + LoopPause(*anime);
  anime->layerId = LayerOf(slot, back);

  LayerInfo layer{};
  layer.id = anime->layerId;
  layer.group = kAnimeGroup;
  FrameSource(*anime, anime->frames[0], &layer.srcX, &layer.srcY);
  layer.srcWidth = static_cast<uint32_t>(def->cellWidth);
  layer.srcHeight = static_cast<uint32_t>(def->cellHeight);
  layer.x = x;
  layer.y = y;
  // Only the drawn size is scaled, the source cell is not. Fractions are cut off: 33 at scale 0.5
  // gives 16.
  layer.width = static_cast<uint32_t>(static_cast<int32_t>(width * scale));
  layer.height = static_cast<uint32_t>(static_cast<int32_t>(height * scale));
  layer.visible = 1;
  layer.alpha = 1;
  layer.red = layer.green = layer.blue = layer.alphaByte = 255;
  // Already opaque: the fade only holds the layer back until the next frame.
  layer.flags = LF_DELAY | LF_ALPHA | LF_FADE_IN;
  layer.alphaTarget = 1;
  layer.startAt = 0;
  layer.endTime = 120;
  layer.texture = anime->texture;
  g_layerControl.SetLayer(layer);
}

void MOSysAnime::RequestAnime(const std::string& name, float x, float y, int32_t width, int32_t height, int32_t slot,
                              bool back) {
  // There is one place for a request, so a newer one replaces an older one still waiting.
  request_ = Request{name, x, y, width, height, slot, back};
  pending_ = true;
}

void MOSysAnime::StopAnime(int32_t slot) {
  AnimeInstance* anime = Slot(slot);
  // A slot that is not running has no layer of its own any more.
  if (anime == nullptr || !anime->active) return;
  g_textureControl.ReleaseTexture(anime->texture);
  anime->texture = nullptr;
  anime->active = 0;
  g_layerControl.FreeLayer(anime->layerId);
}

void MOSysAnime::ShowFrame(AnimeInstance& anime) {
  LayerInfo* layer = g_layerControl.GetLayer(anime.layerId);
  int32_t frame = anime.frames[static_cast<size_t>(anime.position)];
  if (layer == nullptr || anime.texture == nullptr) return;
  // Needs anime.position inside the frame table, which UpdateAnimes ensures before it calls.
  FrameSource(anime, frame, &layer->srcX, &layer->srcY);
  float w = static_cast<float>(anime.texture->Width()), h = static_cast<float>(anime.texture->Height());
  float u0 = static_cast<float>(layer->srcX) / w, v0 = static_cast<float>(layer->srcY) / h;
  // The sheet's size plus one, as the engine has always divided.
  float u1 = static_cast<float>(layer->srcWidth) / (w + 1) + u0;
  float v1 = static_cast<float>(layer->srcHeight) / (h + 1) + v0;
  // The vertices run around the cell: 0 top left, 1 top right, 2 bottom right, 3 bottom left.
  layer->vertices[0].u = layer->vertices[3].u = u0;
  layer->vertices[1].u = layer->vertices[2].u = u1;
  layer->vertices[0].v = layer->vertices[1].v = v0;
  layer->vertices[2].v = layer->vertices[3].v = v1;
}

void MOSysAnime::UpdateAnimes() {
  if (pending_ && !g_layerControl.IsGroupBusy(kMessageTextGroup)) {
    // Cleared whatever StartAnime does, so a request with an unknown name is not tried again every
    // frame.
    pending_ = false;
    StartAnime(request_.name, request_.x, request_.y, request_.width, request_.height, request_.slot, request_.back,
               1.0);
  }
  uint32_t now = GraphicsNow();
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    AnimeInstance& anime = slots_[static_cast<size_t>(slot)];
    // A slot moves on by at most one frame per call, however late it is.
    if (!anime.active || !(anime.nextTime < now)) continue;
    anime.position += 1;
    // The limit is tested first because position 500 would read past the table; a list that fills
    // the table needs no -1.
    if (anime.position >= static_cast<int32_t>(AnimeDef::kMaxFrames) ||
        anime.frames[static_cast<size_t>(anime.position)] == -1) {
      anime.position = 0;
      if (anime.repeatCount >= 0) anime.passes += 1;
      // Added to the old due time and not to the current time, so late calls do not stretch the
      // rhythm. The pause is spent on the first frame, as after the start.
      anime.nextTime += LoopPause(anime);
    } else {
      anime.nextTime += static_cast<uint32_t>(anime.frameInterval);
    }
    // With a count of 3 the third wrap makes passes 3 and stops the slot. A count of 1 neither
    // shows nor stops at its wrap, so the last frame stays on screen until StopAnime is called.
    if (anime.repeatCount < 0 || anime.passes < anime.repeatCount)
      ShowFrame(anime);
    else if (anime.repeatCount != 1)
      StopAnime(slot);
  }
}
