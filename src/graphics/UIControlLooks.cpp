// MOUserInterface, looks and presses: the hover and toggle looks of every control, the
// toggle and radio rules, and the drag steps that move a hovered slider or scroll bar.
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOUserInterface.h"

void MOUserInterface::UpdateButtons(int32_t hoveredId) {
  for (int32_t i = 0; i < count_; ++i) {
    ButtonEntry& entry = At(i);
    if (!entry.inUse || entry.disabled || entry.isPart) continue;
    bool hovered = entry.id == hoveredId;
    if (entry.kind == kControlScrollBar)
      UpdateThumb(entry, hovered);
    else
      UpdateLook(entry, hovered);
    bool dragged = entry.kind == kControlSlider || entry.kind == kControlScrollBar;
    if (dragged && hovered && input_ && input_->IsDragging()) PressButton(entry.id);
  }
}

void MOUserInterface::UpdateLook(ButtonEntry& entry, bool hovered) {
  if (hovered && entry.toggle == kNeverHighlighted) return;
  const ButtonEntry* knob = entry.knobEntry >= 0 ? &Entry(entry.knobEntry) : nullptr;
  float srcX = entry.normalSrcX, srcY = entry.normalSrcY;
  if (hovered) {
    entry.state = kLookHighlighted;
    srcX = entry.hoverSrcX, srcY = entry.hoverSrcY;
    if (knob) RecutLayer(knob->layerId, knob->hoverSrcX, knob->hoverSrcY);
  } else if (entry.toggle == kToggleOn) {
    entry.state = kLookPressed;
    srcX = entry.pressedSrcX, srcY = entry.pressedSrcY;
  } else {
    entry.state = kLookNormal;
    if (knob) RecutLayer(knob->layerId, knob->normalSrcX, knob->normalSrcY);
  }
  RecutLayer(entry.layerId, srcX, srcY);  // passes by an entry whose sheet did not load
}

void MOUserInterface::UpdateThumb(ButtonEntry& bar, bool hovered) {
  if (hovered && bar.toggle == kNeverHighlighted) return;
  if (bar.knobEntry < 0) return;  // the sheet did not load
  const ButtonEntry& thumb = Entry(bar.knobEntry);
  const LayerInfo* shown = g_layerControl.GetLayer(thumb.layerId);
  if (shown == nullptr) return;
  // The thumb's looks are the sheet's second (normal) and third (highlighted) columns.
  float srcX = static_cast<float>(shown->srcX);
  if (hovered) {
    bar.state = kLookHighlighted;
    srcX = bar.normalSrcX + static_cast<float>(2 * bar.width + 4);
  } else if (bar.toggle == kToggleOn) {
    bar.state = kLookPressed;
  } else {
    bar.state = kLookNormal;
    srcX = bar.normalSrcX + static_cast<float>(bar.width + 2);
  }
  RecutLayer(thumb.layerId, srcX, static_cast<float>(shown->srcY));
}

bool MOUserInterface::PressButton(int32_t id) {
  int32_t index = FindControl(id, [](const ButtonEntry& entry) { return !entry.disabled; });
  if (index < 0) return false;
  ButtonEntry& entry = At(index);
  switch (entry.kind) {
    case kControlSlider:
      DragSlider(entry);
      break;
    case kControlScrollBar:
      DragScrollBar(entry);
      break;
    default:
      // Push buttons change nothing; a radio button that is on stays on. The looks follow at
      // the next UpdateButtons.
      if (entry.toggle < 0) break;
      if (entry.toggle == kToggleOn) {
        if (entry.radioGroup >= 0) break;
        entry.state = kLookHighlighted;
        entry.toggle = kToggleOff;
        break;
      }
      if (entry.radioGroup >= 0) {
        for (int32_t i = 0; i < count_; ++i) {
          ButtonEntry& other = At(i);
          if (other.inUse && !other.isPart && other.radioGroup == entry.radioGroup && other.toggle >= 0)
            other.toggle = kToggleOff;
        }
      }
      entry.state = kLookPressed;
      entry.toggle = kToggleOn;
      break;
  }
  return true;
}
