#include "shell/MOSystemMessageBox.h"

#include <tuple>

#include "core/MOStage.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "shell/MOSysConfig.h"

MOSystemMessageBox g_systemMessageBox;

namespace {

constexpr int32_t kBackgroundLayer = 5205, kBoxLayer = 5206, kQuestionLayer = 5207;
constexpr char kBackgroundPicture[] = "spMsgboxBase";
constexpr char kSheetPicture[] = "spMsgbox";

bool ConfirmationsOn() { return g_sysConfig.Record().U8(SettingsRecord::kConfirmations) != 0; }

// Each layer holds a reference to its picture, which freeing the box's layer group gives back;
// a layer put again over itself gives back the one it held.
void PutLayer(int32_t id, const char* picture, float x, float y, uint32_t width, uint32_t height, uint32_t srcX,
              uint32_t srcY) {
  if (const LayerInfo* old = g_layerControl.GetLayer(id); old->inUse && old->texture)
    g_textureControl.ReleaseTexture(old->texture);
  platform::Texture* texture = g_textureControl.LoadPicture(g_graSystem.GetDevice(), picture, true, nullptr);
  LayerInfo layer = PictureLayer(id, MOSystemMessageBox::kLayerGroup, texture, x, y, width, height, srcX, srcY,
                                 width, height);
  layer.visible = texture != nullptr;  // a missing picture leaves the layer empty
  layer.alphaByte = 0;                 // the fade-in makes it opaque after one step
  g_layerControl.SetLayer(layer);
  g_layerControl.FadeInLayer(id, 1);
}

}  // namespace

bool MOSystemMessageBox::ShowMessageBox(int32_t n) {
  message_ = n;
  if (n < 0 || !ConfirmationsOn()) return false;
  // Whatever the cursor was over on the screen beneath loses its look.
  g_userInterface.UpdateButtons(-1);
  PutLayer(kBackgroundLayer, kBackgroundPicture, 0.0f, 0.0f, 1280, 720, 0, 0);
  PutLayer(kBoxLayer, kSheetPicture, 320.0f, 195.0f, 640, 330, 2, 2);
  // The question strips stand in two columns below the box and the buttons.
  uint32_t stripX = static_cast<uint32_t>((n % 2) * 511 + 2);
  uint32_t stripY = static_cast<uint32_t>((n / 2) * 57 + 734);
  PutLayer(kQuestionLayer, kSheetPicture, 386.0f, 280.0f, 509, 55, stripX, stripY);
  PlaceButtons();
  return true;
}

void MOSystemMessageBox::PlaceButtons() {
  if (!IsOpen()) return;
  for (const auto& [id, x, srcX] : {std::tuple{kYesButton, 345.0f, 2}, std::tuple{kNoButton, 656.0f, 284}}) {
    ButtonParams button;
    button.id = id;
    button.x = x;
    button.y = 363.0f;
    button.width = 280;
    button.height = 100;
    button.srcX = srcX;
    button.srcY = 334;
    button.picture = kSheetPicture;
    button.topmost = true;  // above the box's own layers
    g_userInterface.AddButton(button);
  }
}

bool AskConfirm(MOStage& stage, int32_t message, int32_t mode) {
  stage.SetCurrentMode(mode);
  if (!ConfirmationsOn()) return false;
  return g_systemMessageBox.ShowMessageBox(message);
}
