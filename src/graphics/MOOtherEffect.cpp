#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysDrawEffect.h"

MOOtherEffect g_otherEffect;

void MOOtherEffect::SettleLayers() {
  static constexpr int32_t kRanges[3][2] = {{515, 574}, {576, 635}, {1046, 1105}};
  for (const auto& range : kRanges)
    for (int32_t id = range[0]; id <= range[1]; ++id) {
      LayerInfo* layer = g_layerControl.GetLayer(id);
      if (layer->flags == 0) continue;
      // Flags and vertices stay: the animation goes on from its settled values.
      layer->x = layer->targetX;
      layer->y = layer->targetY;
      layer->alpha = layer->alphaTarget;
    }
}
