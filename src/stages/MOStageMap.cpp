#include "stages/MOStageMap.h"

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysAnime.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "stages/MapPanel.h"
#include "stages/ScreenEntry.h"
#include "text/MOSysSelect.h"

namespace {

constexpr char kMapPicture[] = "pMap";
constexpr char kSheetPicture[] = "pMAP_Button";

// The save and load labels lie under their buttons, whose own cells only light them up.
constexpr int32_t kSaveLabelLayer = 2302, kLoadLabelLayer = 2303;
constexpr float kLabelX = 65, kSaveY = 91, kLoadY = 128;
constexpr int32_t kLabelWidth = 104, kLabelHeight = 30;
constexpr SheetCell kSaveLabelCell{2, 2}, kLoadLabelCell{108, 2};
constexpr int32_t kSaveLoadCellX = 445, kSaveLoadCellY = 596;

// The status panel: icons in three columns from (42, 327), digits in a row from (199, 619).
constexpr int32_t kFirstIconLayer = 2625, kFirstDigitLayer = 2632;
constexpr float kIconX = 42, kIconY = 327, kIconPitch = 54;
constexpr float kDigitX = 199, kDigitY = 619, kDigitPitch = 28;

struct Destination {
  float x, y;
  int32_t srcX, srcY;
};
constexpr Destination kDestinations[MOStageMap::kDestinationCount] = {
    {275, 380, 2, 64},   {473, 293, 172, 64}, {528, 504, 342, 64}, {870, 488, 512, 64},
    {719, 281, 682, 64}, {539, 97, 852, 64},  {1008, 269, 2, 408}, {848, 95, 172, 408}};
constexpr int32_t kDestinationWidth = 168, kDestinationHeight = 170;

// The marker sits left of the hovered save or load button.
constexpr char kMarkerAnime[] = "MapTargetAnime";
constexpr float kMarkerX = 35, kMarkerTop = 92, kMarkerPitch = 37;
constexpr int32_t kMarkerWidth = 32, kMarkerHeight = 28;

constexpr int32_t kKeyFullScreen = 'F', kKeyWindow = 'W', kKeySave = 'S', kKeyLoad = 'L';

int32_t LocalFlag(int32_t flag) { return g_sysSave.Live().LocalFlag(flag); }

bool IsDestination(int32_t id) { return id >= 0 && id < MOStageMap::kDestinationCount; }

// The map's sheet for one more layer (each layer holds its own reference).
platform::Texture* LoadSheet() {
  return g_textureControl.LoadPicture(g_graSystem.GetDevice(), kSheetPicture, true, nullptr);
}

// One cut of the sheet on a layer of the screen's fade group.
void PutSheetCell(int32_t id, platform::Texture* sheet, float x, float y, uint32_t width, uint32_t height,
                  SheetCell cell) {
  LayerInfo layer = PictureLayer(id, kScreenFadeGroup, sheet, x, y, width, height, cell.srcX, cell.srcY, width, height);
  layer.alpha = 1.0f;
  g_layerControl.SetLayer(layer);
}

uint32_t HeightOf(const platform::Texture* sheet) {
  return sheet != nullptr ? static_cast<uint32_t>(sheet->Height()) : 0;
}

}  // namespace

bool MOStageMap::Step() {
  switch (mode_) {
    case kModeBuildAfterLoad:
      // The loaded game's play screen gets its window back under the map.
      g_sysMain.GetStage(kStatePlay)->SetMode(kPlayModeAfterMap);
      Build();
      break;
    case kModeBuild: Build(); break;
    case kModeActive: UpdateMarker(); break;
    default: break;
  }
  return false;
}

void MOStageMap::Build() {
  g_sysSelect.SetCounts(-1, -1);
  Close();
  hovered_ = focused_ = previousFocus_ = -1;
  OnMouseMove();
  mode_ = kModeActive;
  ShowScreen();
  UpdateMarker();
}

void MOStageMap::ShowScreen() {
  PutSheetCell(kSaveLabelLayer, LoadSheet(), kLabelX, kSaveY, kLabelWidth, kLabelHeight, kSaveLabelCell);
  PutSheetCell(kLoadLabelLayer, LoadSheet(), kLabelX, kLoadY, kLabelWidth, kLabelHeight, kLoadLabelCell);
  for (int32_t i = 0; i < kStatusIconCount; ++i) {
    float x = static_cast<float>(i % 3) * kIconPitch + kIconX, y = static_cast<float>(i / 3) * kIconPitch + kIconY;
    platform::Texture* sheet = LoadSheet();
    PutSheetCell(kFirstIconLayer + i, sheet, x, y, kIconSize, kIconSize,
                 StatusIconCell(i, LocalFlag(kFirstStatusFlag + i), HeightOf(sheet)));
  }
  std::array<int32_t, kCounterDigitCount> digits = CounterDigits(LocalFlag(kCounterFlag));
  for (int32_t k = 0; k < kCounterDigitCount; ++k)
    PutSheetCell(kFirstDigitLayer + k, LoadSheet(), static_cast<float>(k) * kDigitPitch + kDigitX, kDigitY, kDigitWidth,
                 kDigitHeight, DigitCell(digits[static_cast<size_t>(k)]));
  ShowFromBlack(kScreenBackgroundLayer, kMapPicture);
}

void MOStageMap::Close() {
  g_inputControl.ClearRegions();
  g_userInterface.FreeAllButtons();
  g_userInterface.AddButton(
      SheetButton(kSaveButton, kLabelX, kSaveY, kLabelWidth, kLabelHeight, kSaveLoadCellX, kSaveLoadCellY, kSheetPicture));
  g_userInterface.AddButton(
      SheetButton(kLoadButton, kLabelX, kLoadY, kLabelWidth, kLabelHeight, kSaveLoadCellX, kSaveLoadCellY, kSheetPicture));
  offered_ = 0;
  for (int32_t id = 0; id < kDestinationCount; ++id) {
    if (LocalFlag(kFirstDestinationFlag + id) != 1) continue;
    const Destination& place = kDestinations[id];
    g_userInterface.AddButton(SheetButton(id, place.x, place.y, kDestinationWidth, kDestinationHeight, place.srcX,
                                          place.srcY, kSheetPicture));
    ++offered_;
  }
}

// The marker follows the hovered button: it starts again whenever the cursor comes onto the
// save or load button, and goes when it leaves them.
void MOStageMap::UpdateMarker() {
  if (hovered_ != markerOwner_) {
    g_sysAnime.StopAnime(kMarkerAnimeSlot);
    markerOwner_ = hovered_;
  }
  bool onSaveOrLoad = hovered_ == kSaveButton || hovered_ == kLoadButton;
  if (onSaveOrLoad && !g_sysAnime.Slot(kMarkerAnimeSlot)->active)
    g_sysAnime.StartAnime(kMarkerAnime, kMarkerX, static_cast<float>(hovered_ - kSaveButton) * kMarkerPitch + kMarkerTop,
                          kMarkerWidth, kMarkerHeight, kMarkerAnimeSlot, false, 1.0);
}

void MOStageMap::OnInput(int32_t code) {
  if (mode_ == kModeLeaving) return;
  g_inputControl.SetCode(code);
  g_inputControl.Tick();
  if (mode_ == kModeActive) OnActiveInput(g_inputControl.GetCode());
}

void MOStageMap::OnActiveInput(int32_t code) {
  switch (code) {
    case kInputLeftClick:
    case platform::VK_RETURN: Press(hovered_); break;
    case platform::VK_UP:
      previousFocus_ = focused_;
      hovered_ = focused_;
      g_userInterface.UpdateButtons(hovered_);
      break;
    // The two switches take different skip arguments here: the full-screen one may restart
    // a movie, the window one never does.
    case kKeyFullScreen: g_sysMain.SetFullScreen(false); break;
    case kKeyWindow: g_sysMain.SetWindowed(true); break;
    case kKeySave: LeaveFor(kStateSave); break;
    case kKeyLoad: LeaveFor(kStateLoad); break;
    // Y (the confirmations' yes key) does nothing on the map, not even the hover test.
    case 'Y': break;
    case kInputRightClick:
    case platform::VK_ESCAPE:
      if (offered_ == 0) {
        Pick(kNoDestination);
        break;
      }
      [[fallthrough]];
    default: HoverFromCursor(); break;
  }
}

void MOStageMap::Press(int32_t id) {
  if (!g_userInterface.PressButton(id)) return;
  g_userInterface.UpdateButtons(-1);
  if (IsDestination(id)) Pick(id);
  else if (id == kSaveButton) LeaveFor(kStateSave);
  else if (id == kLoadButton) LeaveFor(kStateLoad);
}

void MOStageMap::Pick(int32_t destination) {
  g_sysSave.Live().SetLocalFlag(kPickedFlag, destination);
  BeginLeaving();
  g_sysMain.RequestStateChange(kStatePlay, kStateMap, false);
  g_inputControl.ResetCursor();
}

void MOStageMap::LeaveFor(int32_t state) {
  BeginLeaving();
  markerOwner_ = -1;
  g_sysAnime.StopAnime(kMarkerAnimeSlot);
  g_sysMain.RequestStateChange(state, kStateMap, false);
  g_inputControl.ResetCursor();
}

void MOStageMap::BeginLeaving() {
  mode_ = kModeLeaving;
  hovered_ = focused_ = previousFocus_ = -1;
  g_inputControl.ClearCode();
}
