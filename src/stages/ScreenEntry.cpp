/*
 * Brings a full-screen page in from black: the page's layer is set first, a black cover is put
 * over it, and the cover fades out in 300 ms.
 */
#include "stages/ScreenEntry.h"

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"

namespace {

constexpr uint32_t kCurtainFadeMs = 300;

}  // namespace

LayerInfo FullScreenLayer(int32_t id, platform::Texture* texture) {
  LayerInfo layer = PictureLayer(id, kScreenFadeGroup, texture, 0, 0, 1280, 720, 0, 0, 1280, 720);
  layer.alpha = 1.0f;
  return layer;
}

void PutBlackCurtain() {
  LayerInfo curtain = FullScreenLayer(kStateChangeCoverLayer, nullptr);
  curtain.red = curtain.green = curtain.blue = 0;
  // There is no texture to take an area from, so the source size is zero and only the black colour
  // remains.
  curtain.srcWidth = curtain.srcHeight = 0;
  g_layerControl.SetLayer(curtain);
}

void ShowFromBlack(int32_t layerId, const char* picture) {
  platform::Texture* texture = g_textureControl.LoadPicture(g_graSystem.GetDevice(), picture, true, nullptr);
  LiftCurtainOver(FullScreenLayer(layerId, texture));
}

void LiftCurtainOver(LayerInfo page) {
  g_layerControl.SetLayer(page);
  PutBlackCurtain();
  // The curtain has no texture to give back when it has faded.
  g_layerControl.FadeOutLayer(kStateChangeCoverLayer, kCurtainFadeMs, false);
}
