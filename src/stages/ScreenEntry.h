#pragma once
// How a screen comes up: a full-screen picture on a layer of the fade group (the group the
// state change removes when the screen is left), under a black curtain on layer 6500 that
// fades out over 300 ms.
#include <cstdint>

#include "graphics/LayerInfo.h"

constexpr int32_t kScreenFadeGroup = 109;
// The layer of a menu screen's background picture (the logo's first page too).
constexpr int32_t kScreenBackgroundLayer = 2301;

// A full-screen, opaque layer of the fade group showing the texture (null: plain white).
LayerInfo FullScreenLayer(int32_t id, platform::Texture* texture);
// The black curtain over the whole screen, opaque until something fades it.
void PutBlackCurtain();
// Shows the picture on the layer (a missing one is reported and leaves a white page) and lifts
// the curtain over it.
void ShowFromBlack(int32_t layerId, const char* picture);
// Shows the page and lifts the curtain over it.
void LiftCurtainOver(LayerInfo page);
