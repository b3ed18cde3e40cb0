// The save and load screens' page: the dates and numbers of its slots as digit layers, the
// newest-slot badge, and the thumbnail and caption of the slot under the cursor.
#include <cstdio>
#include <vector>

#include "graphics/LayerInfo.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "graphics/TextStyle.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysSave.h"
#include "stages/MOStageSLBase.h"

namespace {

constexpr int32_t kPageGroup = 118, kThumbnailGroup = 119;
constexpr int32_t kFirstDigitLayer = 2620, kThumbnailLayer = 2302, kBadgeLayer = 5203, kCaptionFirstLayer = 2900;
constexpr char kDefaultThumbnail[] = "pSaveThumbDef";

// Digit cells of the button sheet: small (dates), medium (slot numbers), large (caption).
struct DigitCells {
  int32_t width, height, srcY;
};
constexpr DigitCells kSmallDigits{12, 21, 556}, kMediumDigits{22, 38, 516}, kLargeDigits{19, 26, 488};

// Where the date's digit pairs stand on a row: "20" and the year, month, day, hour, minute,
// second.
constexpr float kDatePairX[] = {120, 144, 180, 216, 252, 288, 324};

constexpr float kThumbnailX = 376, kThumbnailY = 156;
constexpr uint32_t kThumbnailWidth = 864, kThumbnailHeight = 486;

}  // namespace

std::string SlotThumbnailName(int32_t slot) {
  char name[32];
  std::snprintf(name, sizeof name, "pSaveThumb%03d", slot);
  return name;
}

void MOStageSLBase::PutPageLayer(int32_t id, const std::string& picture, float x, float y, int32_t width,
                                 int32_t height, int32_t srcX, int32_t srcY) {
  platform::Texture* sheet = g_textureControl.LoadPicture(g_graSystem.GetDevice(), picture, false, nullptr);
  LayerInfo layer = PictureLayer(id, kPageGroup, sheet, x, y, static_cast<uint32_t>(width),
                                 static_cast<uint32_t>(height), static_cast<uint32_t>(srcX),
                                 static_cast<uint32_t>(srcY), static_cast<uint32_t>(width),
                                 static_cast<uint32_t>(height));
  g_layerControl.SetLayer(layer);
}

void MOStageSLBase::PlaceDigit(float x, float y, int32_t digit, int32_t width, int32_t height, int32_t srcX,
                               int32_t srcY) {
  PutPageLayer(kFirstDigitLayer + digitLayers_, buttons_, x, y, width, height, srcX + width * digit, srcY);
  ++digitLayers_;
}

void MOStageSLBase::PlaceDigits(int32_t slot, int32_t row) {
  const float y = static_cast<float>(80 + 58 * row);
  auto digits = [&](float x, int32_t value, int32_t count, const DigitCells& cells) {
    for (int32_t i = count - 1, rest = value; i >= 0; --i, rest /= 10)
      PlaceDigit(x + static_cast<float>(cells.width * i), y, rest % 10, cells.width, cells.height, 2, cells.srcY);
  };
  if (SlotUsed(slot)) {
    LiveRecord record;
    std::copy_n(g_sysSave.SlotBytes(slot), LiveRecord::kSize, record.Bytes().data());
    const int32_t pairs[] = {20, record.Year() % 100, record.Month(), record.Day(), record.Hour(), record.Minute(),
                             record.Second()};
    for (size_t i = 0; i < std::size(pairs); ++i) digits(kDatePairX[i], pairs[i] % 100, 2, kSmallDigits);
  }
  digits(49, (slot + 1) % 1000, 3, kMediumDigits);
}

// The badge marks the slot saved last from the save screen, else the newest automatic save.
void MOStageSLBase::PlaceBadge() {
  const SettingsRecord& settings = g_sysConfig.Record();
  int32_t first = currentPage_ * kRows;
  int32_t marked = -1;
  for (int32_t slot : {settings.LastSaveSlot(), settings.LastAutoSaveSlot()}) {
    if (slot >= first && slot < first + kRows) {
      marked = slot;
      break;
    }
  }
  if (marked < 0) return;
  PutPageLayer(kBadgeLayer, buttons_, 208, static_cast<float>(102 + 58 * (marked - first)), 142, 16, 2, 615);
}

void MOStageSLBase::DrawPage() {
  g_layerControl.FreeGroup(kPageGroup);
  digitLayers_ = 0;
  for (int32_t row = 0; row < kRows; ++row) PlaceDigits(currentPage_ * kRows + row, row);
  PlaceBadge();
  // The pictures of this page first, then those of the pages the wheel turns to next.
  std::vector<int32_t> used;
  for (int32_t step : {0, 1, -1}) {
    int32_t page = (currentPage_ + step + PageCount()) % PageCount();
    for (int32_t row = 0; row < kRows; ++row)
      if (SlotUsed(page * kRows + row)) used.push_back(page * kRows + row);
  }
  thumbnails_.Prefetch(used);
}

// The slot under the cursor (its row or its delete button) shows its picture and caption;
// anything else shows none.
void MOStageSLBase::UpdateHoverDisplay() {
  bool onSlot = (hovered_ >= kFirstDelete && hovered_ < kFirstRow + kRows) && g_userInterface.IsButtonEnabled(hovered_);
  if (onSlot) {
    if (hovered_ == shownHover_) {
      if (pendingThumbnail_ >= 0) ShowThumbnail(pendingThumbnail_);
      return;
    }
    DrawPage();
    int32_t row = (hovered_ - kFirstDelete) % kRows;
    int32_t slot = currentPage_ * kRows + row;
    if (SlotUsed(slot)) {
      ShowThumbnail(slot);
      ShowCaption(slot);
    } else {
      g_layerControl.FreeGroup(kThumbnailGroup);
    }
    shownHover_ = hovered_;
    return;
  }
  if (shownHover_ == -1) return;
  pendingThumbnail_ = -1;
  g_layerControl.FreeGroup(kThumbnailGroup);
  DrawPage();
  shownHover_ = -1;
}

void MOStageSLBase::ShowThumbnail(int32_t slot, bool wait) {
  g_layerControl.FreeGroup(kThumbnailGroup);
  pendingThumbnail_ = -1;
  platform::GraphicsDevice* device = g_graSystem.GetDevice();
  std::string name = SlotThumbnailName(slot);
  platform::DecodedPicture picture;
  platform::Texture* texture = nullptr;
  ThumbnailCache::Result result = wait ? (thumbnails_.Get(slot, &picture) ? ThumbnailCache::Result::kReady
                                                                          : ThumbnailCache::Result::kMissing)
                                       : thumbnails_.TryGet(slot, &picture);
  if (result == ThumbnailCache::Result::kPending) {
    pendingThumbnail_ = slot;
    return;
  }
  if (result == ThumbnailCache::Result::kReady) texture = g_textureControl.AdoptPicture(device, name, picture);
  if (texture == nullptr) texture = g_textureControl.LoadPicture(device, kDefaultThumbnail, false, nullptr);
  if (texture == nullptr) return;
  // Pictures are shown whole, whatever their size (the slots' pictures, the default one).
  uint32_t srcWidth = static_cast<uint32_t>(texture->Width());
  uint32_t srcHeight = static_cast<uint32_t>(texture->Height());
  LayerInfo layer = PictureLayer(kThumbnailLayer, kThumbnailGroup, texture, kThumbnailX, kThumbnailY, kThumbnailWidth,
                                 kThumbnailHeight, 0, 0, srcWidth, srcHeight);
  g_layerControl.SetLayer(layer);
}

// The slot's number in large digits and its caption text in black.
void MOStageSLBase::ShowCaption(int32_t slot) {
  for (int32_t i = 0, rest = (slot + 1) % 1000; i < 3; ++i, rest /= 10) {
    static constexpr float kX[] = {309, 290, 272};
    PlaceDigit(kX[i], 12, rest % 10, kLargeDigits.width, kLargeDigits.height, 2, kLargeDigits.srcY);
  }
  LiveRecord record;
  std::copy_n(g_sysSave.SlotBytes(slot), LiveRecord::kSize, record.Bytes().data());
  std::string caption = record.StatusText();
  if (caption.empty()) return;
  ParsedText parsed;
  g_fontControl.ParseTextMarkup(caption, &parsed, 0);
  TextStyle style;
  MakeTextStyle(&style, 0, 0, 0, 1, 0, 0, 0, 0, 0, 272, 101, 700, 100, 0, 0, 24, 24, 0);
  TextLayoutOptions options;
  options.group = kPageGroup;
  options.maxLineWidth = 740;
  options.baseLayerId = kCaptionFirstLayer;
  options.fontWidth = 12;
  options.fontHeight = 24;
  options.faceName = "";
  g_fontControl.LayoutText(style, &parsed, options);
}
