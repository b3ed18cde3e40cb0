// The backlog: the last 100 messages, newest first, shown as a scrolling page with a scroll
// bar and voice-replay buttons, or one message at a time in the message window's place.
#include <algorithm>

#include "graphics/LayerInfo.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "text/MOSysMessage.h"

namespace {

constexpr float kViewTextX = 130;
constexpr float kMeasureX = 200, kMeasureY = 580;
constexpr int32_t kViewWidth = 960;
constexpr int32_t kViewBottom = 695;      // baseline reference of the newest shown entry
constexpr int32_t kButtonBottom = 715;    // the same for the voice buttons
constexpr int32_t kOldestTopLimit = 52;   // the oldest shown entry is cut above this y
constexpr int32_t kVoiceButtonMinY = 51, kVoiceButtonMaxY = 647;
constexpr int32_t kLastBacklogButton = 119;
const char* const kBackground = "spBackLog";
const char* const kButtonSheet = "spBackLogButton";

ButtonParams BacklogButton(int32_t id, float x, float y, int32_t width, int32_t height, int32_t srcX, int32_t srcY) {
  return SheetButton(id, x, y, width, height, srcX, srcY, kButtonSheet);
}

}  // namespace

void MOSysMessage::AddBacklogEntry(const std::optional<std::string>& voice, const std::optional<std::string>& name,
                                   const std::optional<std::string>& text) {
  // Moves from the oldest end towards the newest, so no entry is overwritten before it has been
  // passed on. The last one drops out, and index 0 is free for the new message.
  for (size_t i = backlog_.size() - 1; i > 0; --i) backlog_[i] = std::move(backlog_[i - 1]);
  backlog_[0] = BacklogEntry{voice, name, text};
}

void MOSysMessage::ClearBacklog() {
  for (BacklogEntry& entry : backlog_) entry = BacklogEntry{};
}

bool MOSysMessage::HasBacklog() const { return !backlog_[0].Empty(); }

// Stops at the first empty entry, relying on AddBacklogEntry filling the list from index 0 without
// gaps.
int32_t MOSysMessage::CountEntries() const {
  int32_t n = 0;
  while (n < kBacklogEntries && !backlog_[static_cast<size_t>(n)].Empty()) ++n;
  return n;
}

std::string MOSysMessage::BacklogText(int32_t i) const {
  const BacklogEntry& entry = backlog_[static_cast<size_t>(i)];
  std::string text = entry.text.value_or(std::string());
  return entry.name ? *entry.name + "@m" + text : text;
}

// Measuring and drawing share the width and font size, so the lines counted when the view opens
// match those drawn later. Change these for both modes together, or entries will overlap or drift
// apart.
void MOSysMessage::LayOutBacklogEntry(int32_t i, float y, int32_t group, int32_t lineLimit, int32_t topLimit,
                                      bool measure) {
  TextStyle style;
  MakeTextStyle(&style, 1, 1, 1, 1, 0, 0, 0, 1, 1, measure ? kMeasureX : kViewTextX, y, 960, 100, 0, 16, 32, 32, 0);
  ParsedText parsed;
  g_fontControl.ParseTextMarkup(BacklogText(i), &parsed, measure ? 0 : 32);
  TextLayoutOptions options;
  options.group = group;
  options.maxLineWidth = kViewWidth;
  options.baseLayerId = kGlyphBaseLayer;
  options.fontWidth = 16;
  options.fontHeight = 32;
  options.lineLimit = lineLimit;
  options.topLimit = topLimit;
  g_fontControl.LayoutText(style, &parsed, options);
}

void MOSysMessage::BuildBacklogBackground() {
  platform::Texture* picture = g_textureControl.LoadPicture(g_graSystem.GetDevice(), kBackground, true, nullptr);
  LayerInfo layer = PictureLayer(kBacklogBackgroundLayer, kBacklogGroup, picture, 0, 0, 1280, 720, 0, 0, 1280, 720);
  g_layerControl.SetLayer(layer);
}

// Has to run before DrawBacklogView, which takes the entry count, the line counts and the scroll
// bar from here.
void MOSysMessage::OpenBacklogView() {
  entryCount_ = CountEntries();
  // Every entry is measured with the layout in its count-only mode: no layers, only lines.
  int32_t lastCount = 0;
  // The second hook holds a reference to the local lastCount, so the hooks must be removed before
  // this method returns. While they are set, layouts are meant only to count.
  g_fontControl.SetLineCountHook([] { return true; }, [&lastCount](int32_t lines) { lastCount = lines; });
  int32_t sum = 0;
  for (int32_t i = 0; i < entryCount_; ++i) {
    // Reset for each entry, so that one whose layout reports nothing counts as 0 lines and not as
    // the one before it.
    lastCount = 0;
    LayOutBacklogEntry(i, kMeasureY, kBacklogFirstTextGroup, 0, 0, true);
    lineCounts_[static_cast<size_t>(i)] = lastCount;
    sum += lastCount;
  }
  g_fontControl.SetLineCountHook(nullptr, nullptr);

  // A total one line over the view gives a range of 2, and each further line adds one, up to
  // kBacklogEntries. A total that fits gives 1.
  scrollRange_ = sum > kBacklogVisibleLines ? std::min(sum - kBacklogVisibleLines + 1, kBacklogEntries) : 1;
  ScrollBarParams bar;
  bar.id = kScrollBarButton;
  bar.x = 1220;
  bar.y = 36;
  bar.width = 40;
  bar.height = 649;
  bar.srcX = 2;
  bar.srcY = 2;
  bar.range = scrollRange_;
  bar.picture = kButtonSheet;
  bar.trackLength = 601;
  bar.trackOffset = 24.0f;
  bar.capOffset = -3;
  g_userInterface.AddScrollBar(bar);
  g_userInterface.SetValue(kScrollBarButton, 0);
  g_userInterface.AddButton(BacklogButton(kScrollUpButton, 1227, 41, 26, 14, 2, 713));
  g_userInterface.AddButton(BacklogButton(kScrollDownButton, 1227, 666, 26, 14, 30, 713));
  g_userInterface.AddButton(BacklogButton(kCloseBacklogButton, 62, 670, 280, 40, 2, 771));
}

void MOSysMessage::DrawBacklogView() {
  for (int32_t g = 0; g < kBacklogTextGroups; ++g) g_fontControl.ClearTextGroup(kBacklogFirstTextGroup + g);
  g_fontControl.ClearTextGroup(kCursorTextGroup);
  // A voice button's id is its entry's index, so the buttons of the former scroll position are
  // freed before new ones reuse those ids.
  for (int32_t id = 0; id <= kLastBacklogButton; ++id) g_userInterface.FreeButton(id);

  const int32_t scrolled = g_userInterface.GetValue(kScrollBarButton);
  const int32_t n = entryCount_;
  auto lines = [this](int32_t i) { return lineCounts_[static_cast<size_t>(i)]; };
  // Skip the entries scrolled below the view; p lines of entry i still lie below it.
  int32_t s = 0, i = 0, last = 0;
  // With entries of 3 and 4 lines and a scroll of 5, the loop ends at s = 7 and last = 4. Stepping
  // back to entry 1 gives d = 2 lines still in view and p = 2 below it. At a scroll of 7, d is 0
  // and p is 4, so that entry lies wholly below the view.
  while (s < scrolled && i < n) {
    s += lines(i);
    last = lines(i);
    ++i;
  }
  int32_t p = 0;
  if (i > 0) {
    --i;
    int32_t d = s - scrolled;
    if (d >= 0) p = d < last ? last - d : d;
  }

  // The entries that fit, newest first, with the voice buttons of those that have a voice.
  firstShown_ = i;
  std::vector<int32_t> shownLines;
  int32_t above = 0;  // lines of the shown entries newer than entry i
  s = 0;
  // The p lines below the view do not use up its height, so they are added to the limit. The
  // number of entries is bounded too, because each one is drawn into a text group of its own.
  while (s < kBacklogVisibleLines + p && i < n && static_cast<int32_t>(shownLines.size()) < kBacklogTextGroups) {
    s += lines(i);
    shownLines.push_back(lines(i));
    const BacklogEntry& entry = backlog_[static_cast<size_t>(i)];
    if (entry.voice && !entry.voice->empty()) {
      // This is the y at which the entry's text is drawn further down, plus 20 and less one line
      // height. The two formulas must change together to keep the button beside its text.
      int32_t y = p * kBacklogLineHeight + kButtonBottom - kBacklogLineHeight * above -
                  kBacklogLineHeight * lines(i) - kBacklogLineHeight;
      if (y > kVoiceButtonMinY && y < kVoiceButtonMaxY) {
        ButtonParams params = BacklogButton(i, 74, static_cast<float>(y), 26, 26, 2, 891);
        // The pointer leads into the backlog entry itself, so it holds only as long as that
        // entry's voice string is not changed or moved.
        params.tagText = entry.voice->c_str();
        g_userInterface.AddButton(params);
      }
    }
    above += lines(i);
    ++i;
  }
  shownCount_ = static_cast<int32_t>(shownLines.size());

  // Drawn from the bottom up; the newest shown entry may be cut at the bottom, the oldest at
  // the top.
  int32_t y = p * kBacklogLineHeight + kViewBottom;
  int32_t lineLimit = shownCount_ > 0 ? shownLines[0] - p : 0;
  // An entry with no line left in view must be skipped, but 0 is also what the uncut entries pass.
  // It becomes -1, which the test in the loop leaves out; an entry of 4 lines with p = 2 keeps a
  // limit of 2.
  if (lineLimit == 0) lineLimit = -1;
  for (int32_t k = 0; k < shownCount_; ++k) {
    y -= kBacklogLineHeight * shownLines[static_cast<size_t>(k)];
    int32_t topLimit = k == shownCount_ - 1 ? kOldestTopLimit : 0;
    if (lineLimit >= 0)
      LayOutBacklogEntry(firstShown_ + k, static_cast<float>(y), kBacklogFirstTextGroup + k, lineLimit, topLimit,
                         false);
    // Only the first entry drawn can be cut at the bottom, so the rest go without a line limit.
    lineLimit = 0;
  }
}

void MOSysMessage::CloseBacklogView() {
  for (int32_t g = 0; g < kBacklogTextGroups; ++g) g_fontControl.ClearTextGroup(kBacklogFirstTextGroup + g);
  g_fontControl.ClearTextGroup(kCursorTextGroup);
  // The save screen's kept thumbnail is released here with the save thumbnails.
  g_layerControl.FreeGroup(kBacklogGroup);
}

// Does nothing for an index out of range, an entry without a voice or a missing playVoice hook, so
// ShowBacklogEntry can call it without checks.
void MOSysMessage::ReplayVoice(int32_t i) {
  if (i < 0 || i >= kBacklogEntries) return;
  const BacklogEntry& entry = backlog_[static_cast<size_t>(i)];
  if (entry.voice && !entry.voice->empty() && hooks_.playVoice) hooks_.playVoice(*entry.voice);
}

bool MOSysMessage::ShowBacklogEntry(int32_t i, float x, float y) {
  if (i < 0 || i >= kBacklogEntries) return false;
  const BacklogEntry& entry = backlog_[static_cast<size_t>(i)];
  // Decided before anything is cleared, so a false result leaves the text on screen as it was. An
  // entry holding only a voice counts as nothing to show.
  if (!entry.name && (!entry.text || entry.text->empty())) return false;
  std::string text = entry.text.value_or(std::string());
  std::string shown;
  if (entry.name) {
    shown = *entry.name + "@m" + text;
  } else {
    shown = " @n" + text;
    x += kNoNameIndent;
  }
  // Uses the first text group of the scrolling view, so the single message and the page cannot be
  // on screen together.
  g_fontControl.ClearTextGroup(kBacklogFirstTextGroup);
  g_fontControl.ClearTextGroup(kCursorTextGroup);
  TextStyle style;
  MakeTextStyle(&style, 0xcc / 255.0f, 0x88 / 255.0f, 0x88 / 255.0f, 1, 0, 0, 0, 1, 1, x, y, 512, 40, 0, 16, 30, 30,
                0);
  ParsedText parsed;
  g_fontControl.ParseTextMarkup(shown, &parsed, 30);
  g_fontControl.LayoutText(style, &parsed, MessageOptions(kBacklogFirstTextGroup, std::string(), false));
  ReplayVoice(i);
  return true;
}
