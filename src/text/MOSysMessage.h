#pragma once
// MOSysMessage: the message window at the bottom of the play screen (its three layers, the
// system buttons above it, the story text laid out letter by letter through the glyph
// renderer), the texts of the choice list, and the backlog of the last 100 messages with its
// scrolling and paged views. It keeps no timers: the letters appear through the layers' fades
// and the play screen decides when the reader moves on.
//
// Index: MessageWindow.cpp (window, buttons, ShowMessage, RedrawMessage, choice texts, font
// list), Backlog.cpp (entries, scrolling view, paged view).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/MOFontControl.h"

class MOStage;
class SettingsRecord;
class LiveRecord;

// What the message window reads and calls outside the graphics: the current stage (its mode
// and sub-state), the settings and save state, the choice list's redraw, the input regions,
// the voice playback of the backlog. Unset parts are simply not used.
struct MessageWindowHooks {
  std::function<MOStage*()> currentStage;
  std::function<const SettingsRecord*()> settings;
  std::function<const LiveRecord*()> live;
  std::function<void()> redrawChoices;      // the choice list's buttons, after the window's
  std::function<bool()> choicesShown;       // a choice list is up
  std::function<void()> clearInputRegions;  // every hit region disabled
  std::function<void(const std::string& voice)> playVoice;
};

class MOSysMessage {
 public:
  // Message text origin and width.
  static constexpr float kTextX = 172.0f, kTextY = 558.0f;
  static constexpr int32_t kTextWidth = 898;
  static constexpr float kNoNameIndent = 28.0f;
  // Window layers and their group.
  static constexpr int32_t kWindowLayer = 2310, kWindowLeftLayer = 2311, kWindowRightLayer = 2312;
  static constexpr int32_t kWindowGroup = 104;
  // Text groups: the message (0) and its cursor (1); the choice texts (112).
  static constexpr int32_t kMessageTextGroup = 0, kCursorTextGroup = 1, kLastWindowTextGroup = 4,
                           kChoiceTextGroup = 112;
  static constexpr int32_t kGlyphBaseLayer = 3500;
  // The window's sheets (its pieces, its system buttons).
  static constexpr const char* kWindowSheet = "spMessageWindow";
  static constexpr const char* kButtonSheet = "spMessageWindowButton";
  // Backlog.
  static constexpr int32_t kBacklogEntries = 100, kBacklogVisibleLines = 13, kBacklogLineHeight = 46;
  static constexpr int32_t kBacklogFirstTextGroup = 70, kBacklogTextGroups = 25;
  static constexpr int32_t kBacklogGroup = 111, kBacklogBackgroundLayer = 2301;
  static constexpr int32_t kScrollBarButton = 153, kScrollUpButton = 151, kScrollDownButton = 152,
                           kCloseBacklogButton = 154;
  static constexpr size_t kFontListLimit = 1000;

  struct BacklogEntry {
    std::optional<std::string> voice, name, text;
    bool Empty() const;
  };

  MOSysMessage() = default;
  virtual ~MOSysMessage() = default;

  void SetHooks(MessageWindowHooks hooks) { hooks_ = std::move(hooks); }
  // Start-up: the backlog emptied, the installed families (as the platform lists them) kept
  // as the font list, skipping vertical ("@"), "$" and "&" faces and "Symbol".
  void Initialise(const std::vector<std::string>& families);
  const std::vector<std::string>& FontList() const { return fontList_; }

  // Adds the message to the backlog and lays it out in the window (name on the first line).
  void ShowMessage(const std::optional<std::string>& voice, const std::optional<std::string>& name,
                   const std::string& text);
  // The current message again, all at once (after screen changes and dialogs).
  void RedrawMessage();
  const std::string& CurrentMessage() const { return current_; }
  // The message and its cursor leave the screen (text groups 0 and 1).
  void ClearMessageText();
  // Every text of the play screen's window leaves the screen (text groups 0 to 4).
  void ClearWindowTexts();
  // Back to the state after start-up (a new run of the engine's globals).
  void Reset();

  void SetWindowShown(bool show);
  bool IsWindowShown() const;
  void BuildWindow();
  void RebuildButtons();
  // One choice text: white when never chosen (mark below 0), tinted once chosen.
  void DrawChoiceText(int32_t mark, const std::string& text, float x, float y);

  // --- backlog ---
  void AddBacklogEntry(const std::optional<std::string>& voice, const std::optional<std::string>& name,
                       const std::optional<std::string>& text);
  void ClearBacklog();
  bool HasBacklog() const;
  const BacklogEntry& Entry(int32_t i) const { return backlog_[static_cast<size_t>(i)]; }
  // Entries counted from the newest up to the first empty one.
  int32_t CountEntries() const;
  void BuildBacklogBackground();
  void OpenBacklogView();
  void DrawBacklogView();
  void CloseBacklogView();
  void ReplayVoice(int32_t i);
  // The paged form: entry i in the message window's place; false when it has no text.
  bool ShowBacklogEntry(int32_t i, float x, float y);
  int32_t ScrollRange() const { return scrollRange_; }
  int32_t LineCount(int32_t i) const { return lineCounts_[static_cast<size_t>(i)]; }
  int32_t ViewEntryCount() const { return entryCount_; }
  int32_t FirstShownEntry() const { return firstShown_; }
  int32_t ShownEntryCount() const { return shownCount_; }

 private:
  // The message window's layout: 898 px wide, glyphs from layer 3500, 15 x 30, hanging marks.
  static TextLayoutOptions MessageOptions(int32_t group, const std::string& face, bool cursor);
  void LayOutMessage(const std::string& composed, bool hasName, int32_t appearMode, bool cursor);
  int32_t CurrentSubState() const;
  int32_t CurrentMode() const;
  uint8_t WindowOpacity() const;
  std::string BacklogText(int32_t i) const;
  void LayOutBacklogEntry(int32_t i, float y, int32_t group, int32_t lineLimit, int32_t topLimit, bool measure);

  MessageWindowHooks hooks_;
  std::vector<std::string> fontList_;
  std::string current_;
  bool currentHasName_ = false;
  std::array<BacklogEntry, kBacklogEntries> backlog_{};
  std::array<int32_t, kBacklogEntries> lineCounts_{};
  int32_t entryCount_ = 0;
  int32_t scrollRange_ = 1;
  int32_t firstShown_ = 0, shownCount_ = 0;
};

extern MOSysMessage g_sysMessage;
