#pragma once
// MOUserInterface: the one table of clickable controls every screen builds (push buttons,
// toggles and radio groups, horizontal sliders, the vertical scroll bar), and the display
// state (window or full screen). A control is cut from a picture sheet holding its normal,
// highlighted and pressed looks, shown on a layer of group 107 and hit-tested through the
// input region whose index is the control's id. The screens decide what a press means.
//
// Split over: MOUserInterface.cpp (the entry table, buttons, freeing, queries),
// UIControlLooks.cpp (hover and press looks, toggle and radio rules), UISliders.cpp (sliders
// and the scroll bar with their values), DisplayMode.cpp (desktop check, display state and
// the cover of a mode switch).
#include <array>
#include <cstdint>
#include <string>

#include "graphics/DisplayMode.h"
#include "graphics/UIInputPort.h"
#include "platform/gfx.h"
#include "platform/host.h"

// Control kinds and looks.
constexpr int32_t kControlButton = 0, kControlSlider = 1, kControlScrollBar = 3;
constexpr int32_t kLookNormal = 0, kLookHighlighted = 1, kLookPressed = 2;
// Toggle field: a button never highlighted, a plain push button, a toggle off / on.
constexpr int32_t kNeverHighlighted = -2, kPushButton = -1, kToggleOff = 0, kToggleOn = 1;
// Every control layer is in this group.
constexpr int32_t kControlLayerGroup = 107;
// Layer id = entry index + base (topmost controls sit above the message text).
constexpr int32_t kControlLayerBase = 2315, kTopmostControlLayerBase = 5215;

struct ButtonEntry {
  int32_t kind = kControlButton;
  int32_t state = kLookNormal;
  int32_t toggle = 0;
  int32_t id = 0;
  int32_t radioGroup = -1;
  int32_t layerId = -1;  // -1: no layer (the sheet did not load)
  float x = 0, y = 0;    // for a scroll bar y is the top of its track
  int32_t width = 0, height = 0;
  std::string picture;
  platform::Texture* texture = nullptr;
  float normalSrcX = 0, normalSrcY = 0;
  float hoverSrcX = 0, hoverSrcY = 0;
  float pressedSrcX = 0, pressedSrcY = 0;
  uint8_t inUse = 0;
  uint8_t disabled = 0;
  int32_t tag = 0;
  int32_t knobLayer = -1;  // slider knob or scroll-bar thumb
  int32_t capTopLayer = -1, capBottomLayer = -1;
  int32_t knobEntry = -1;
  int32_t units = 0;  // slider: value units; scroll bar: the number of positions
  uint8_t isPart = 0;  // a knob, thumb or cap: moved only through its bar
  int32_t trackLength = 0;
  int32_t capOffset = 0;
  std::string tagText;
};

// AddButton's arguments; the defaults are what the screens pass unless they need otherwise.
struct ButtonParams {
  int32_t id = 0;
  float x = 0, y = 0;
  int32_t width = 0, height = 0;
  int32_t srcX = 0, srcY = 0;
  std::string picture;
  int32_t toggle = kPushButton;
  int32_t radioGroup = -1;
  int32_t tag = -1;
  const char* tagText = nullptr;
  bool topmost = false;  // above ordinary controls and the message text (the message box)
  double scale = 1.0;
  int32_t layerOffset = 0;
};

// A plain push button: id at (x, y), width x height, cut from (srcX, srcY) of the sheet.
inline ButtonParams SheetButton(int32_t id, float x, float y, int32_t width, int32_t height, int32_t srcX,
                                int32_t srcY, const std::string& picture) {
  ButtonParams params;
  params.id = id;
  params.x = x;
  params.y = y;
  params.width = width;
  params.height = height;
  params.srcX = srcX;
  params.srcY = srcY;
  params.picture = picture;
  return params;
}

struct SliderParams {
  int32_t id = 0;
  int32_t x = 0, y = 0, width = 0, height = 0, srcX = 0, srcY = 0;
  int32_t units = 1;
  std::string picture;
  int32_t knobWidth = 0, knobHeight = 0, knobSrcX = 0, knobSrcY = 0;
};

struct ScrollBarParams {
  int32_t id = 0;
  int32_t x = 0, y = 0, width = 0, height = 0, srcX = 0, srcY = 0;
  int32_t range = 1;  // positions, at least 1
  std::string picture;
  int32_t trackLength = 0;
  float trackOffset = 0;
  int32_t capOffset = 0;
};

class MOUserInterface {
 public:
  static constexpr int32_t kEntryCount = 800;

  MOUserInterface() = default;
  virtual ~MOUserInterface() = default;

  // Start-up: where regions go and the cursor comes from (null: nowhere, nothing read).
  void SetInput(UIInputPort* input) { input_ = input; }

  // Each Add gives the entry index of the control, or -1 when the table has no room for it
  // (a slider takes two entries, a scroll bar four).
  int32_t AddButton(const ButtonParams& params);
  int32_t AddSlider(const SliderParams& params);
  int32_t AddScrollBar(const ScrollBarParams& params);
  // Every control goes; input regions are left to the screens.
  void FreeAllButtons();
  // The controls with this id go, with their regions; their entries are reused.
  void FreeButton(int32_t id);
  // Every control's look for the control under the cursor or focused by keys (-1: none);
  // while dragging, a hovered slider or scroll bar follows the cursor.
  void UpdateButtons(int32_t hoveredId);
  // Acts on a press (toggle rules, or a drag step); true when an enabled control has the id.
  bool PressButton(int32_t id);
  bool IsButtonEnabled(int32_t id) const;
  // The first entry with this id: its state, or -1 when it is not in use.
  int32_t GetButtonState(int32_t id) const;
  // Slider: the knob centre's distance from the bar's left edge; scroll bar: 0 (bottom) to
  // range - 1 (top). 0 for anything else.
  int32_t GetValue(int32_t id) const;
  void SetValue(int32_t id, int32_t value);
  void ScrollUp(int32_t id);
  void ScrollDown(int32_t id);
  // Every control now in use keeps its look and stops answering presses.
  void DisableAllButtons();

  int32_t Count() const { return count_; }
  const ButtonEntry& Entry(int32_t index) const { return entries_[static_cast<size_t>(index)]; }

  // Display mode. The start-up check: false (after telling the player) when the desktop is
  // smaller than 1280 x 720; it also records whether full screen can be offered.
  bool CheckDisplay(platform::Size desktop, bool fullScreenOffered, const std::string& windowTitle,
                    const DisplayMessageBox& messageBox);
  bool CheckDisplay(const std::string& windowTitle);
  bool IsFullScreenModeAvailable() const { return fullScreenModeAvailable_; }
  int32_t GetDisplayState() const { return displayState_; }
  // The cover fades in, then the state changes; the shell's switch then resets the device.
  void EnterFullScreenState();
  void EnterWindowState();
  // Layer 2197 (group 106) covers the screen in black, fading in over 400 ms.
  void CoverScreen();

 private:
  ButtonEntry& At(int32_t index) { return entries_[static_cast<size_t>(index)]; }
  // True when `needed` entries can be taken.
  bool HasRoom(int32_t needed) const;
  // A cleared entry in use: the first free one below count, else the one at count.
  int32_t TakeEntry();
  void ClearEntry(ButtonEntry& entry);
  // The first control (not a part) with this id that passes the test; -1 for none.
  template <typename Test>
  int32_t FindControl(int32_t id, Test test) const;
  platform::Texture* LoadSheet(const std::string& name);
  // The entry of a control whose sheet did not load; gives its index.
  int32_t NoSheet(ButtonEntry& entry, int32_t index);
  void SetRegion(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
  // A control layer of group 107, drawn at (x, y) with the size given, cut from the sheet.
  static void ShowLayer(int32_t layerId, float x, float y, int32_t width, int32_t height, float srcX, float srcY,
                        int32_t srcWidth, int32_t srcHeight, platform::Texture* texture);
  // Re-cuts a shown layer at a new source position (its size kept), in full colour.
  static void RecutLayer(int32_t layerId, float srcX, float srcY);
  // Re-submits a shown layer at a new position, in full colour.
  static void MoveLayer(int32_t layerId, float x, float y);
  void FreeEntryLayers(ButtonEntry& entry);

  void UpdateLook(ButtonEntry& entry, bool hovered);
  void UpdateThumb(ButtonEntry& bar, bool hovered);
  void DragSlider(ButtonEntry& bar);
  void DragScrollBar(ButtonEntry& bar);
  // Distance between two scroll-bar positions on the track, in pixels.
  static float PositionStep(const ButtonEntry& bar);
  // Scroll-bar positions between the track top and the thumb.
  int32_t PositionsAboveThumb(const ButtonEntry& bar) const;

  std::array<ButtonEntry, kEntryCount> entries_{};
  int32_t count_ = 0;
  UIInputPort* input_ = nullptr;

  int32_t displayState_ = 0;  // 0 window, 1 full screen
  bool fullScreenModeAvailable_ = false;
};

template <typename Test>
int32_t MOUserInterface::FindControl(int32_t id, Test test) const {
  for (int32_t i = 0; i < count_; ++i) {
    const ButtonEntry& entry = entries_[static_cast<size_t>(i)];
    if (entry.inUse && !entry.isPart && entry.id == id && test(entry)) return i;
  }
  return -1;
}

extern MOUserInterface g_userInterface;
