/*
 * Gives the menu and settings screens their common parts: screen-mode keys, toggle lookup, help
 * lines, slider arithmetic and the way out. A settings screen takes the help sheet with
 * LoadHelpSheet as it builds, draws strips from it with ShowHelpLine, and gives it back through
 * LeaveSettingsScreen.
 */
#include "stages/MenuControls.h"

#include <algorithm>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysMain.h"
#include "shell/MOSystemMessageBox.h"

namespace {

constexpr int32_t kKeyFullScreen = 'F', kKeyWindow = 'W';
constexpr char kHelpSheet[] = "spconfigMessage";
constexpr int32_t kHelpLineLayer = 2302;
constexpr float kHelpLineX = 260, kHelpLineY = 15;
constexpr uint32_t kHelpLineWidth = 500, kHelpLineHeight = 24, kHelpStripPitch = 26, kHelpStripTop = 2;

}  // namespace

// True means the code was used up; on false the caller goes on to handle it, for instance as a
// hover update.
bool SwitchScreenMode(int32_t code, bool skipMovieRestart) {
  if (code == kKeyFullScreen) {
    g_sysMain.SetFullScreen(skipMovieRestart);
    return true;
  }
  if (code == kKeyWindow) {
    g_sysMain.SetWindowed(skipMovieRestart);
    return true;
  }
  return false;
}

bool IsAnswer(int32_t id) { return id == MOSystemMessageBox::kYesButton || id == MOSystemMessageBox::kNoButton; }

// Entries not in use and parts of other controls are passed over. An id that is not found reads as
// off.
bool ToggleIsOn(int32_t id) {
  for (int32_t i = 0; i < g_userInterface.Count(); ++i) {
    const ButtonEntry& entry = g_userInterface.Entry(i);
    if (entry.inUse && !entry.isPart && entry.id == id) return entry.toggle == kToggleOn;
  }
  return false;
}

void AddHelpArea(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height) {
  g_inputControl.SetRegion(id, x, y, width, height);
}

void ShowHelpLine(int32_t srcX, int32_t strip) {
  platform::Texture* sheet = g_textureControl.LoadPicture(g_graSystem.GetDevice(), kHelpSheet, false, nullptr);
  if (sheet == nullptr) return;
  // Strip 3 starts at 2 + 26 x 3 = 80. The strip must not be negative, as the cast would wrap;
  // callers check first.
  const uint32_t srcY = kHelpStripTop + kHelpStripPitch * static_cast<uint32_t>(strip);
  LayerInfo line = PictureLayer(kHelpLineLayer, kHelpLineGroup, sheet, kHelpLineX, kHelpLineY, kHelpLineWidth,
                                kHelpLineHeight, static_cast<uint32_t>(srcX), srcY, kHelpLineWidth, kHelpLineHeight);
  g_layerControl.SetLayer(line);
}

platform::Texture* LoadHelpSheet() {
  return g_textureControl.LoadPicture(g_graSystem.GetDevice(), kHelpSheet, true, nullptr);
}

// Nulling the caller's pointer keeps a second call from releasing the sheet twice.
void ReleaseHelpSheet(platform::Texture** sheet) {
  if (*sheet != nullptr) g_textureControl.ReleaseTexture(*sheet);
  *sheet = nullptr;
}

// The early return avoids dividing by zero. Fractions are cut: 25 of 100 over a travel of 301
// gives 75, or 225 inverted.
int32_t KnobForSetting(int32_t setting, int32_t top, int32_t travel, bool inverted) {
  if (top <= 0) return 0;
  const double share = static_cast<double>(std::clamp(setting, 0, top)) / top;
  return static_cast<int32_t>((inverted ? 1.0 - share : share) * travel);
}

// Cuts fractions too, so position 150 of 301 reads as 49 of 100.
int32_t SettingAtKnob(int32_t position, int32_t top, int32_t travel, bool inverted) {
  if (travel <= 0) return 0;
  const double share = static_cast<double>(std::clamp(position, 0, travel)) / travel;
  return static_cast<int32_t>((inverted ? 1.0 - share : share) * top);
}

void LeaveSettingsScreen(platform::Texture** helpSheet, int32_t next, int32_t code) {
  ReleaseHelpSheet(helpSheet);
  g_sysMain.RequestStateChange(next, code, false);
  g_inputControl.ClearCode();
  g_inputControl.ResetCursor();
}

// Relies on three consecutive codes: play first, then title or restart, then map. Any other return
// code counts as play.
int32_t HandOverCode(int32_t returnCode, int32_t fromPlayCode) {
  if (returnCode == kStateRestart || returnCode == kStateTitle) return fromPlayCode + 1;
  if (returnCode == kStateMap) return fromPlayCode + 2;
  return fromPlayCode;
}

// The travel doubles as the slider's width, so it has to match the travel used in the knob
// arithmetic.
void AddSettingSlider(const SliderLook& look, int32_t id, int32_t x, int32_t y) {
  SliderParams slider;
  slider.id = id;
  slider.x = x;
  slider.y = y;
  slider.width = look.travel;
  slider.height = look.trackHeight;
  slider.srcX = look.trackSrcX;
  slider.srcY = look.trackSrcY;
  slider.picture = look.sheet;
  slider.knobWidth = look.knobWidth;
  slider.knobHeight = look.knobHeight;
  slider.knobSrcX = look.knobSrcX;
  slider.knobSrcY = look.knobSrcY;
  g_userInterface.AddSlider(slider);
}
