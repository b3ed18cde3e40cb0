// MOUserInterface, sliders and the scroll bar: their parts (knob, thumb, caps), their values,
// scrolling by one position, and the drag steps that follow the cursor.
#include <algorithm>

#include "graphics/MOUserInterface.h"

namespace {
// The fixed sheet cells of the scroll-bar thumb's caps, 30 x 3 pixels.
constexpr int32_t kCapWidth = 30, kCapHeight = 3, kCapSrcX = 2, kCapTopSrcY = 761, kCapBottomSrcY = 766;
// SetValue adds the same inset when it moves the caps, so they keep their x.
constexpr int32_t kCapInset = 5;
}  // namespace

// Returns the bar's table index, while GetValue and SetValue look a control up by its id.
int32_t MOUserInterface::AddSlider(const SliderParams& params) {
  if (!HasRoom(2)) return -1;  // bar and knob, or nothing
  int32_t index = TakeEntry();
  ButtonEntry& bar = At(index);
  bar.kind = kControlSlider;
  bar.id = params.id;
  bar.x = static_cast<float>(params.x);
  bar.y = static_cast<float>(params.y);
  bar.width = params.width;
  bar.height = params.height;
  bar.layerId = index + kControlLayerBase;
  // At least 1, because GetValue and SetValue divide by it.
  bar.units = std::max(params.units, 1);
  bar.picture = params.picture;
  bar.texture = LoadSheet(params.picture);
  if (bar.texture == nullptr) return NoSheet(bar, index);
  // The bar's looks always lie one under the other.
  const float srcX = static_cast<float>(params.srcX), srcY = static_cast<float>(params.srcY);
  bar.normalSrcX = bar.hoverSrcX = bar.pressedSrcX = srcX;
  bar.normalSrcY = srcY;
  // With a height of 20 the looks start at srcY, srcY + 22 and srcY + 44: two rows separate them.
  bar.hoverSrcY = srcY + static_cast<float>(params.height + 2);
  bar.pressedSrcY = srcY + static_cast<float>(2 * params.height + 4);
  ShowLayer(bar.layerId, bar.x, bar.y, params.width, params.height, srcX, srcY, params.width, params.height,
            bar.texture);
  // The region reaches half a knob past either end, so the knob's centre can reach them.
  int32_t halfKnob = (params.knobWidth - 1) / 2;
  // A 15 pixel knob gives halfKnob 7: the region starts 7 pixels left of the bar and is 14 wider.
  SetRegion(params.id, params.x - halfKnob, params.y, params.width + params.knobWidth - 1, params.height);

  // The bar reference is used again below, so taking an entry must not move the table's existing
  // entries.
  int32_t knobIndex = TakeEntry();
  ButtonEntry& knob = At(knobIndex);
  // UpdateButtons passes over parts; the knob changes its look through the bar's knobEntry in
  // UpdateLook.
  knob.isPart = 1;
  knob.x = bar.x;
  knob.y = bar.y;
  knob.width = params.knobWidth;
  knob.height = params.knobHeight;
  knob.layerId = knobIndex + kControlLayerBase;
  knob.texture = bar.texture;
  knob.normalSrcX = knob.hoverSrcX = static_cast<float>(params.knobSrcX);
  knob.normalSrcY = static_cast<float>(params.knobSrcY);
  knob.hoverSrcY = static_cast<float>(params.knobSrcY + params.knobHeight + 2);
  ShowLayer(knob.layerId, knob.x, knob.y, knob.width, knob.height, knob.normalSrcX, knob.normalSrcY, knob.width,
            knob.height, knob.texture);
  bar.knobLayer = knob.layerId;
  bar.knobEntry = knobIndex;
  return index;
}

int32_t MOUserInterface::AddScrollBar(const ScrollBarParams& params) {
  if (!HasRoom(4)) return -1;  // bar, thumb and two caps, or nothing
  // Both minimums keep later divisions valid: range divides the track here and in PositionStep,
  // and a zero track would make that step a zero divisor.
  const int32_t range = std::max(params.range, 1);
  const int32_t track = std::max(params.trackLength, 1);
  int32_t index = TakeEntry();
  ButtonEntry& bar = At(index);
  bar.kind = kControlScrollBar;
  bar.id = params.id;
  bar.x = static_cast<float>(params.x);
  // The stored y is the track top, from which SetValue, PositionsAboveThumb and DragScrollBar
  // measure. The picture itself is shown at params.y, held in the local y below.
  bar.y = static_cast<float>(params.y + static_cast<int32_t>(params.trackOffset));  // the track top
  bar.width = params.width;
  bar.height = params.height;
  bar.layerId = index + kControlLayerBase;
  bar.units = range;
  bar.trackLength = track;
  bar.capOffset = params.capOffset;
  bar.picture = params.picture;
  bar.texture = LoadSheet(params.picture);
  if (bar.texture == nullptr) return NoSheet(bar, index);
  // Columns of the sheet: the bar, the thumb's normal look, the thumb's highlighted look.
  const float srcX = static_cast<float>(params.srcX), srcY = static_cast<float>(params.srcY);
  bar.normalSrcX = srcX, bar.normalSrcY = srcY;
  // UpdateThumb works these two columns out again from normalSrcX and width, so a change of the
  // sheet's spacing has to be made in both places.
  bar.hoverSrcX = srcX + static_cast<float>(params.width + 2), bar.hoverSrcY = srcY;
  bar.pressedSrcX = srcX + static_cast<float>(2 * params.width + 4), bar.pressedSrcY = srcY;
  const float x = bar.x, y = static_cast<float>(params.y);
  ShowLayer(bar.layerId, x, y, params.width, params.height, srcX, srcY, params.width, params.height, bar.texture);
  SetRegion(params.id, params.x, params.y, params.width, params.height);

  // The thumb is one position long; a thumb too short for its picture is cut from the middle
  // of the sheet's thumb column, 2 pixels high.
  const int32_t step = track / range;
  int32_t thumbIndex = TakeEntry();
  ButtonEntry& thumb = At(thumbIndex);
  thumb.isPart = 1;
  thumb.x = x;
  // A starting place only: thumb and caps lie relative to the picture's top until SetValue puts
  // them at a position on the track.
  thumb.y = y;
  thumb.width = params.width;
  // A track of 300 with 10 positions has a step of 30 and a thumb 28 high. Steps of 0 or 1 would
  // leave nothing to show, so the height becomes 1.
  thumb.height = step - 2 >= 0 ? step - 2 : 1;
  thumb.layerId = thumbIndex + kControlLayerBase;
  thumb.texture = bar.texture;
  int32_t thumbSrcHeight = step, thumbSrcY = params.srcY + static_cast<int32_t>(params.trackOffset);
  // True just when the whole-pixel step is 0 or 1. Otherwise the cut is step rows high, centred in
  // the column: height 300 and step 30 start 135 rows down. A single position keeps the cut at the
  // track offset.
  if (range > track / 2) {
    thumbSrcHeight = 2;
    thumbSrcY = params.srcY + (params.height - 2) / 2;
  } else if (range > 1) {
    thumbSrcY = params.srcY + (params.height - step) / 2;
  }
  thumb.normalSrcX = bar.hoverSrcX;
  thumb.normalSrcY = static_cast<float>(thumbSrcY);
  ShowLayer(thumb.layerId, x, y, thumb.width, thumb.height, thumb.normalSrcX, thumb.normalSrcY, params.width,
            thumbSrcHeight, thumb.texture);
  bar.knobLayer = thumb.layerId;
  bar.knobEntry = thumbIndex;

  int32_t* capLayers[] = {&bar.capTopLayer, &bar.capBottomLayer};
  const int32_t capSrcY[] = {kCapTopSrcY, kCapBottomSrcY};
  for (int cap = 0; cap < 2; ++cap) {
    int32_t capIndex = TakeEntry();
    ButtonEntry& part = At(capIndex);
    part.isPart = 1;
    part.x = x + kCapInset;
    // Both caps start at the same y; SetValue parts them to the thumb's two ends.
    part.y = y + static_cast<float>(params.capOffset);
    part.width = kCapWidth;
    part.height = kCapHeight;
    part.layerId = capIndex + kControlLayerBase;
    part.texture = bar.texture;
    part.normalSrcX = kCapSrcX;
    part.normalSrcY = static_cast<float>(capSrcY[cap]);
    ShowLayer(part.layerId, part.x, part.y, kCapWidth, kCapHeight, part.normalSrcX, part.normalSrcY, kCapWidth,
              kCapHeight, part.texture);
    *capLayers[cap] = part.layerId;
  }
  return index;
}

// Kept fractional, unlike the whole-pixel step that sizes the thumb, so rounding doesn't add up
// along the track: 300 pixels over 7 positions give about 42.86.
float MOUserInterface::PositionStep(const ButtonEntry& bar) {
  return static_cast<float>(bar.trackLength) / static_cast<float>(bar.units);
}

// Counts whole steps from the track top to the thumb's top edge, dropping the fraction. The bar
// must have a thumb, so callers check knobEntry first.
int32_t MOUserInterface::PositionsAboveThumb(const ButtonEntry& bar) const {
  return static_cast<int32_t>((Entry(bar.knobEntry).y - bar.y) / PositionStep(bar));
}

// An unknown id, a push button or a control without its knob gives 0, which is also a valid value.
int32_t MOUserInterface::GetValue(int32_t id) const {
  int32_t index = FindControl(id, [](const ButtonEntry& entry) {
    return (entry.kind == kControlSlider || entry.kind == kControlScrollBar) && entry.knobEntry >= 0;
  });
  if (index < 0) return 0;
  const ButtonEntry& bar = Entry(index);
  const ButtonEntry& knob = Entry(bar.knobEntry);
  if (bar.kind == kControlSlider) {
    // A slider's value is the distance in pixels from the bar's left edge to the knob's centre.
    float centre = knob.x + static_cast<float>((knob.width - 1) / 2) - bar.x;
    float units = static_cast<float>(bar.units);
    return static_cast<int32_t>(centre / units * units);
  }
  // Counted from the bottom: with 10 positions and 3 above the thumb, the value is 6.
  return bar.units - (PositionsAboveThumb(bar) + 1);
}

// The value is not clamped. For a scroll bar, callers keep it within 0 to units - 1, or the thumb
// leaves the track.
void MOUserInterface::SetValue(int32_t id, int32_t value) {
  int32_t index = FindControl(id, [](const ButtonEntry&) { return true; });
  if (index < 0) return;
  ButtonEntry& bar = At(index);
  if (bar.kind == kControlButton || bar.knobEntry < 0) return;
  ButtonEntry& knob = At(bar.knobEntry);
  if (bar.kind == kControlSlider) {
    float units = static_cast<float>(bar.units);
    knob.x = static_cast<float>(value) / units * units + bar.x - static_cast<float>(knob.width - 1) / 2.0f;
    MoveLayer(knob.layerId, knob.x, knob.y);
    return;
  }
  // Position 0 is the bottom of the track, range - 1 its top.
  float step = PositionStep(bar);
  // The extra pixel makes up for the cut to whole pixels. With track 300, 7 positions, value 2 and
  // the track top at 0, y is 172, and PositionsAboveThumb finds 4. Without it y would be 171 and
  // the count 3, one position off.
  knob.y = static_cast<float>(static_cast<int32_t>(static_cast<float>(bar.trackLength) + bar.y + 1.0f -
                                                   (static_cast<float>(value) * step + step)));
  MoveLayer(knob.layerId, knob.x, knob.y);
  float capY[] = {knob.y + static_cast<float>(bar.capOffset), knob.y + static_cast<float>(knob.height)};
  int32_t capLayers[] = {bar.capTopLayer, bar.capBottomLayer};
  for (int cap = 0; cap < 2; ++cap) {
    // Layer ids are table index plus kControlLayerBase, so subtracting the base leads back to the
    // cap's entry.
    At(capLayers[cap] - kControlLayerBase).y = capY[cap];
    MoveLayer(capLayers[cap], bar.x + kCapInset, capY[cap]);
  }
}

void MOUserInterface::ScrollUp(int32_t id) {
  int32_t index = FindControl(id, [](const ButtonEntry& entry) {
    return entry.kind == kControlScrollBar && entry.knobEntry >= 0;
  });
  if (index < 0) return;
  const ButtonEntry& bar = Entry(index);
  int32_t above = PositionsAboveThumb(bar);
  // The present value is units - above - 1, so units - above is one higher. At the top, above is 0
  // and the value stays at units - 1.
  SetValue(id, above > 0 ? bar.units - above : bar.units - 1);
}

void MOUserInterface::ScrollDown(int32_t id) {
  int32_t index = FindControl(id, [](const ButtonEntry& entry) {
    return entry.kind == kControlScrollBar && entry.knobEntry >= 0;
  });
  if (index < 0) return;
  const ButtonEntry& bar = Entry(index);
  int32_t above = PositionsAboveThumb(bar);
  // One lower than the present value, if a position is left below. With 10 positions and 9 above,
  // 11 exceeds 10 and the value stays 0.
  SetValue(id, above + 2 <= bar.units ? bar.units - above - 2 : bar.units - above - 1);
}

void MOUserInterface::DragSlider(ButtonEntry& bar) {
  int32_t cursorX = 0, cursorY = 0;
  if (bar.knobEntry < 0 || !input_ || !input_->CursorPosition(&cursorX, &cursorY)) return;
  // The knob's centre follows the cursor, never past the bar's ends.
  float x = std::clamp(static_cast<float>(cursorX), bar.x, bar.x + static_cast<float>(bar.width));
  ButtonEntry& knob = At(bar.knobEntry);
  // A bar at 100, 200 wide, with the cursor at 350 clamps to 300; a 15 pixel knob then goes to
  // 293, its centre on the bar's end.
  knob.x = static_cast<float>(static_cast<int32_t>(x) - (knob.width - 1) / 2);
  MoveLayer(knob.layerId, knob.x, knob.y);
}

void MOUserInterface::DragScrollBar(ButtonEntry& bar) {
  int32_t cursorX = 0, cursorY = 0;
  if (bar.knobEntry < 0 || !input_ || !input_->CursorPosition(&cursorX, &cursorY)) return;
  // The last pixel is trackLength - 1: on a track of 300 with 10 positions, 299 / 30 gives 9 and
  // value 0, while 300 would give 10 and value -1.
  float y = std::clamp(static_cast<float>(cursorY), bar.y, bar.y + static_cast<float>(bar.trackLength - 1));
  // Going through SetValue snaps the thumb to a position and takes the caps along.
  SetValue(bar.id, bar.units - static_cast<int32_t>((y - bar.y) / PositionStep(bar)) - 1);
}
