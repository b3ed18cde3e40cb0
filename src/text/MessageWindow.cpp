// The message window: its layers and system buttons, the story text of each message, the
// redraw after screen changes, the choice texts and the font list.
#include "text/MOSysMessage.h"

#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "core/SettingsRecord.h"
#include "graphics/LayerInfo.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"

// ShowMessage joins name and text into one marked-up string, keeps it in current_ and has
// LayOutMessage parse and lay it out through g_fontControl; RedrawMessage lays the same string out
// again without adding a second backlog entry. The window's pieces go to g_layerControl and its
// buttons to g_userInterface, with SetWindowShown choosing between building the pieces and only
// switching them. Stage, settings and save state are asked for through hooks_ on each call, so a
// changed setting takes effect at the next build or layout.
MOSysMessage g_sysMessage;

namespace {

// "　": a full-width space leads the name line.
const std::string kFullWidthSpace = "\x81\x40";

// The window's middle and its two end pieces.
struct WindowPiece {
  // Width and height serve both the screen and the sheet rectangle, so a piece is drawn unscaled.
  int32_t layer;
  uint32_t width, height, srcX, srcY;
  float x, y;
};
// The pieces meet without overlap: left 0 to 130, middle 130 to 130 + 1020 = 1150, right 1150 to
// 1280. Changing one width means moving its neighbour.
constexpr WindowPiece kWindowPieces[] = {
    {MOSysMessage::kWindowLayer, 1020, 201, 2, 2, 130, 509},
    {MOSysMessage::kWindowLeftLayer, 130, 201, 2, 205, 0, 509},
    {MOSysMessage::kWindowRightLayer, 130, 201, 134, 205, 1150, 509},
};

struct SystemButton {
  int32_t id;
  float x;
  int32_t width, srcX, srcY;
};
constexpr float kButtonY = 520;
constexpr int32_t kButtonHeight = 32;
// Each x is the previous x plus its width (451 + 62 = 513), except for the gap between button 7,
// which ends at 947, and button 10 at 1071.
constexpr SystemButton kSystemButtons[] = {
    {0, 451, 62, 2, 2},     {1, 513, 62, 66, 2},    {2, 575, 62, 130, 2},   {3, 637, 62, 194, 2},
    {4, 699, 62, 258, 2},   {5, 761, 62, 322, 2},   {6, 823, 62, 386, 2},   {7, 885, 62, 2, 104},
    {10, 1071, 62, 194, 104}, {11, 1133, 32, 258, 104},
};
// Save and load have no place in a replayed memory or ending.
constexpr int32_t kSaveButton = 0, kLoadButton = 1;

// The array runs red, green, blue, alpha, the order MakeTextStyle takes, not the order of the ARGB
// word.
constexpr float kChosenTint[4] = {0x88 / 255.0f, 0x88 / 255.0f, 1.0f, 1.0f};  // ARGB 0xff8888ff

}  // namespace

TextLayoutOptions MOSysMessage::MessageOptions(int32_t group, const std::string& face, bool cursor) {
  TextLayoutOptions options;
  options.group = group;
  options.maxLineWidth = MOSysMessage::kTextWidth;
  options.baseLayerId = MOSysMessage::kGlyphBaseLayer;
  options.fontWidth = 15;
  options.fontHeight = 30;
  options.faceName = face;
  options.showCursor = cursor;
  options.allowHanging = true;
  return options;
}

// An unset field and an empty string count alike; a voice alone is enough to make an entry
// non-empty.
bool MOSysMessage::BacklogEntry::Empty() const {
  return (!voice || voice->empty()) && (!name || name->empty()) && (!text || text->empty());
}

void MOSysMessage::Initialise(const std::vector<std::string>& families) {
  ClearBacklog();
  fontList_.clear();
  for (const std::string& face : families) {
    // The limit counts the faces kept, so skipped ones use up no place.
    if (fontList_.size() >= kFontListLimit) break;
    if (face.empty() || face[0] == '@' || face[0] == '$' || face[0] == '&' || face == "Symbol") continue;
    fontList_.push_back(face);
  }
}

// The hooks and the font list survive, and no text group is cleared here.
void MOSysMessage::Reset() {
  ClearBacklog();
  current_.clear();
  currentHasName_ = false;
  scrollRange_ = 1;
  entryCount_ = firstShown_ = shownCount_ = 0;
}

int32_t MOSysMessage::CurrentSubState() const {
  MOStage* stage = hooks_.currentStage ? hooks_.currentStage() : nullptr;
  return stage ? stage->GetSubState() : -1;
}

int32_t MOSysMessage::CurrentMode() const {
  MOStage* stage = hooks_.currentStage ? hooks_.currentStage() : nullptr;
  return stage ? stage->GetMode() : -1;
}

uint8_t MOSysMessage::WindowOpacity() const {
  const SettingsRecord* settings = hooks_.settings ? hooks_.settings() : nullptr;
  return settings ? settings->WindowOpacity() : 255;
}

void MOSysMessage::ShowMessage(const std::optional<std::string>& voice, const std::optional<std::string>& name,
                               const std::string& text) {
  std::optional<std::string> backlogName;
  if (name) backlogName = kFullWidthSpace + *name;
  AddBacklogEntry(voice, backlogName, text);

  // The name stands on the first line and the text starts on the next.
  bool hasName = name.has_value();
  // Name "A" with text "B" gives the space, then "A@mB"; without a name it is the space, then
  // "@nB". A name that is set but empty still takes the first form.
  current_ = hasName ? kFullWidthSpace + *name + "@m" + text : kFullWidthSpace + "@n" + text;
  currentHasName_ = hasName;
  int32_t subState = CurrentSubState();
  const SettingsRecord* settings = hooks_.settings ? hooks_.settings() : nullptr;
  // Skipping or text speed 1 selects appear mode 0, the same mode RedrawMessage uses; without
  // settings only skipping does.
  bool atOnce = subState == kSubStateSkip || (settings != nullptr && settings->TextSpeed() == 1);
  bool cursor = subState != kSubStateAuto && subState != kSubStateSkip;
  LayOutMessage(current_, hasName, atOnce ? 0 : 2, cursor);
}

void MOSysMessage::RedrawMessage() {
  // While choices are up the message text is left alone; RebuildButtons brings the choices back
  // through its last hook.
  if (hooks_.choicesShown && hooks_.choicesShown()) {
    RebuildButtons();
    return;
  }
  ClearMessageText();
  if (current_.empty()) return;
  LayOutMessage(current_, currentHasName_, 0, true);
  RebuildButtons();
}

void MOSysMessage::ClearMessageText() {
  g_fontControl.ClearTextGroup(kMessageTextGroup);
  g_fontControl.ClearTextGroup(kCursorTextGroup);
}

void MOSysMessage::ClearWindowTexts() {
  for (int32_t group = kMessageTextGroup; group <= kLastWindowTextGroup; ++group) g_fontControl.ClearTextGroup(group);
}

void MOSysMessage::LayOutMessage(const std::string& composed, bool hasName, int32_t appearMode, bool cursor) {
  TextStyle style;
  // A nameless message starts at x 172 + 28 = 200, a named one at 172.
  MakeTextStyle(&style, 1, 1, 1, 1, 0, 0, 0, 1, 1, hasName ? kTextX : kTextX + kNoNameIndent, kTextY, 500, 100, 0,
                16, 30, 30, appearMode);
  ParsedText parsed;
  g_fontControl.ParseTextMarkup(composed, &parsed, 30);
  const SettingsRecord* settings = hooks_.settings ? hooks_.settings() : nullptr;
  g_fontControl.LayoutText(style, &parsed,
                           MessageOptions(kMessageTextGroup, settings ? settings->FontFace() : std::string(), cursor));
}

// The middle piece answers for all three, since SetWindowShown switches them together.
bool MOSysMessage::IsWindowShown() const {
  const LayerInfo* layer = g_layerControl.GetLayer(kWindowLayer);
  return layer != nullptr && layer->inUse && layer->visible;
}

void MOSysMessage::SetWindowShown(bool show) {
  LayerInfo* window = g_layerControl.GetLayer(kWindowLayer);
  // A layer in use but without a texture counts as not built, so showing it goes through
  // BuildWindow instead of the loop below.
  bool built = window != nullptr && window->inUse && window->texture != nullptr;
  if (built || !show) {
    uint8_t opacity = WindowOpacity();
    for (const WindowPiece& piece : kWindowPieces) {
      LayerInfo* layer = g_layerControl.GetLayer(piece.layer);
      if (layer == nullptr || !layer->inUse) continue;
      // Editing a copy keeps the piece's texture and position; only visibility, colour and opacity
      // are replaced before SetLayer takes it.
      LayerInfo record = *layer;
      record.visible = show ? 1 : 0;
      record.red = record.green = record.blue = 255;
      record.alphaByte = opacity;
      g_layerControl.SetLayer(record);
    }
    // Hiding ends here: the system buttons are not touched, and a window never built is not built
    // just to be hidden.
    if (!show) return;
  }
  if (!built) BuildWindow();
  RebuildButtons();
}

void MOSysMessage::BuildWindow() {
  platform::Texture* sheet = g_textureControl.LoadPicture(g_graSystem.GetDevice(), kWindowSheet, true, nullptr);
  uint8_t opacity = WindowOpacity();
  for (const WindowPiece& piece : kWindowPieces) {
    LayerInfo layer = PictureLayer(piece.layer, kWindowGroup, sheet, piece.x, piece.y, piece.width, piece.height,
                                   piece.srcX, piece.srcY, piece.width, piece.height);
    layer.alphaByte = opacity;
    g_layerControl.SetLayer(layer);
  }
}

void MOSysMessage::RebuildButtons() {
  // This must come before anything is freed, so that the paged backlog keeps its own buttons and
  // input regions.
  if (CurrentMode() == kPlayModePagedBacklog) return;
  if (hooks_.clearInputRegions) hooks_.clearInputRegions();
  g_userInterface.FreeAllButtons();
  const LiveRecord* live = hooks_.live ? hooks_.live() : nullptr;
  bool replaying = live != nullptr && (live->MemoryReplay() > 0 || live->EndingReplay() > 0);
  for (const SystemButton& button : kSystemButtons) {
    if (replaying && (button.id == kSaveButton || button.id == kLoadButton)) continue;
    g_userInterface.AddButton(
        SheetButton(button.id, button.x, kButtonY, button.width, kButtonHeight, button.srcX, button.srcY, kButtonSheet));
  }
  g_userInterface.UpdateButtons(-1);
  // The choice buttons live in the same g_userInterface that was emptied above, so they have to be
  // added again, after the window's.
  if (hooks_.redrawChoices) hooks_.redrawChoices();
}

void MOSysMessage::DrawChoiceText(int32_t mark, const std::string& text, float x, float y) {
  if (text.empty()) return;
  const float* colour = kChosenTint;
  static constexpr float kWhite[4] = {1, 1, 1, 1};
  if (mark < 0) colour = kWhite;
  TextStyle style;
  // The glyphs are 15 wide as in the message, which MOSysSelect relies on for centring: 20 bytes
  // start at (1280 - 15 * 20) / 2 = 490.
  MakeTextStyle(&style, colour[0], colour[1], colour[2], colour[3], 0, 0, 0, 1, 1, x, y, 512, 40, 0, 3, 30, 30, 0);
  ParsedText parsed;
  g_fontControl.ParseTextMarkup(text, &parsed, 0);
  g_fontControl.LayoutText(style, &parsed, MessageOptions(kChoiceTextGroup, std::string(), false));
}
