// MOUserInterface: the entry table, push buttons and toggles, freeing, and the queries the
// screens ask of their controls.
#include "graphics/MOUserInterface.h"

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"

MOUserInterface g_userInterface;

bool MOUserInterface::HasRoom(int32_t needed) const {
  int32_t room = kEntryCount - count_;
  for (int32_t i = 0; i < count_ && room < needed; ++i)
    if (!entries_[static_cast<size_t>(i)].inUse) ++room;
  return room >= needed;
}

int32_t MOUserInterface::TakeEntry() {
  int32_t index = 0;
  while (index < count_ && At(index).inUse) ++index;
  if (index == kEntryCount) return -1;
  if (index == count_) ++count_;
  ButtonEntry& entry = At(index);
  ClearEntry(entry);
  entry.inUse = 1;
  return index;
}

void MOUserInterface::ClearEntry(ButtonEntry& entry) { entry = ButtonEntry{}; }

platform::Texture* MOUserInterface::LoadSheet(const std::string& name) {
  return g_textureControl.LoadPicture(g_graSystem.GetDevice(), name, true, nullptr);
}

int32_t MOUserInterface::NoSheet(ButtonEntry& entry, int32_t index) {
  // The player was told of the missing picture. The entry stays, without layer or region:
  // nothing shows, nothing can be clicked, and freeing it touches no other layer.
  entry.layerId = -1;
  return index;
}

void MOUserInterface::SetRegion(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (input_) input_->SetRegion(id, x, y, width, height);
}

void MOUserInterface::ShowLayer(int32_t layerId, float x, float y, int32_t width, int32_t height, float srcX,
                                float srcY, int32_t srcWidth, int32_t srcHeight, platform::Texture* texture) {
  LayerInfo layer = PictureLayer(layerId, kControlLayerGroup, texture, x, y, static_cast<uint32_t>(width),
                                 static_cast<uint32_t>(height), static_cast<uint32_t>(srcX), static_cast<uint32_t>(srcY),
                                 static_cast<uint32_t>(srcWidth), static_cast<uint32_t>(srcHeight));
  g_layerControl.SetLayer(layer);
}

namespace {
// A copy of a shown layer, to change and submit again in full colour; false when none.
bool ShownLayer(int32_t layerId, LayerInfo* copy) {
  const LayerInfo* layer = g_layerControl.GetLayer(layerId);
  if (layer == nullptr || !layer->inUse) return false;
  *copy = *layer;
  copy->red = copy->green = copy->blue = copy->alphaByte = 255;
  return true;
}
}  // namespace

void MOUserInterface::RecutLayer(int32_t layerId, float srcX, float srcY) {
  LayerInfo layer;
  if (!ShownLayer(layerId, &layer)) return;
  layer.srcX = static_cast<uint32_t>(srcX);
  layer.srcY = static_cast<uint32_t>(srcY);
  g_layerControl.SetLayer(layer);
}

void MOUserInterface::MoveLayer(int32_t layerId, float x, float y) {
  LayerInfo layer;
  if (!ShownLayer(layerId, &layer)) return;
  layer.x = x;
  layer.y = y;
  g_layerControl.SetLayer(layer);
}

int32_t MOUserInterface::AddButton(const ButtonParams& params) {
  int32_t index = TakeEntry();
  if (index < 0) return -1;  // the table is full: the control is refused
  ButtonEntry& entry = At(index);
  int32_t drawnWidth = static_cast<int32_t>(params.width * params.scale);
  int32_t drawnHeight = static_cast<int32_t>(params.height * params.scale);
  entry.kind = kControlButton;
  entry.id = params.id;
  entry.toggle = params.toggle;
  entry.radioGroup = params.radioGroup;
  entry.x = params.x;
  entry.y = params.y;
  entry.width = drawnWidth;
  entry.height = drawnHeight;
  entry.layerId = params.topmost ? index + kTopmostControlLayerBase : index + params.layerOffset + kControlLayerBase;
  entry.picture = params.picture;
  entry.tag = params.tag;
  if (params.tagText) entry.tagText = params.tagText;
  entry.texture = LoadSheet(params.picture);
  if (entry.texture == nullptr) return NoSheet(entry, index);

  // The three looks lie one under the other when the sheet is tall enough for them, else side
  // by side; 2-pixel gutters part the cells.
  const int32_t w = params.width, h = params.height;
  const float srcX = static_cast<float>(params.srcX), srcY = static_cast<float>(params.srcY);
  entry.normalSrcX = srcX;
  entry.normalSrcY = srcY;
  if (params.srcY + 2 * h + 2 < entry.texture->Height()) {
    entry.hoverSrcX = srcX, entry.hoverSrcY = srcY + static_cast<float>(h + 2);
    entry.pressedSrcX = srcX, entry.pressedSrcY = srcY + static_cast<float>(2 * h + 4);
  } else {
    entry.hoverSrcX = srcX + static_cast<float>(w + 2), entry.hoverSrcY = srcY;
    entry.pressedSrcX = srcX + static_cast<float>(2 * w + 4), entry.pressedSrcY = srcY;
  }
  ShowLayer(entry.layerId, params.x, params.y, drawnWidth, drawnHeight, srcX, srcY, w, h, entry.texture);
  SetRegion(params.id, static_cast<int32_t>(params.x), static_cast<int32_t>(params.y), drawnWidth, drawnHeight);
  return index;
}

void MOUserInterface::FreeEntryLayers(ButtonEntry& entry) {
  g_layerControl.FreeLayer(entry.layerId);
  g_textureControl.ReleaseTexture(entry.texture);
  // The parts (knob or thumb, caps) go with their bar; their entries sit at their layer's
  // index and hold no texture reference of their own.
  for (int32_t partLayer : {entry.knobLayer, entry.capTopLayer, entry.capBottomLayer}) {
    if (partLayer < 0) continue;
    g_layerControl.FreeLayer(partLayer);
    int32_t partIndex = partLayer - kControlLayerBase;
    if (partIndex >= 0 && partIndex < count_ && At(partIndex).isPart) ClearEntry(At(partIndex));
  }
  ClearEntry(entry);
}

void MOUserInterface::FreeAllButtons() {
  for (int32_t i = 0; i < count_; ++i)
    if (At(i).inUse && !At(i).isPart) FreeEntryLayers(At(i));
  for (int32_t i = 0; i < count_; ++i) ClearEntry(At(i));
  count_ = 0;
}

void MOUserInterface::FreeButton(int32_t id) {
  for (int32_t i = 0; i < count_; ++i) {
    ButtonEntry& entry = At(i);
    if (!entry.inUse || entry.isPart || entry.id != id) continue;
    if (input_) input_->DisableRegion(id);
    FreeEntryLayers(entry);
  }
}

bool MOUserInterface::IsButtonEnabled(int32_t id) const {
  return FindControl(id, [](const ButtonEntry& entry) { return !entry.disabled; }) >= 0;
}

int32_t MOUserInterface::GetButtonState(int32_t id) const {
  int32_t index = FindControl(id, [](const ButtonEntry&) { return true; });
  return index < 0 ? -1 : Entry(index).state;
}

void MOUserInterface::DisableAllButtons() {
  for (int32_t i = 0; i < count_; ++i)
    if (At(i).inUse) At(i).disabled = 1;
}
