#pragma once
// Text as one layer per glyph: markup parsed into codes and plain characters, the plain
// characters rendered into font textures, and a layer made for each glyph with line breaks,
// wrapping, hanging punctuation, the quote indent, colours, shadows, ruby and the
// letter-by-letter appearance of the message window.
//
// Index: MOFontControl.cpp (state, groups, styles), TextMarkup.cpp (ParseTextMarkup),
// TextLayout.cpp (LayoutText); the glyph rendering is MOTextureControl's (TextRendering.cpp).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/TextStyle.h"

class SettingsRecord;

// How a text is laid out besides its style.
struct TextLayoutOptions {
  int32_t group = 0;         // layer group of the glyphs
  int32_t maxLineWidth = 0;  // wrap width in pixels
  int32_t baseLayerId = 0;   // first glyph layer id
  int32_t fontWidth = 0, fontHeight = 0;
  std::string faceName;      // CP932; empty: "ＭＳ ゴシック"
  bool showCursor = false;   // start the click cursor once the text has faded in
  int32_t lineLimit = 0;     // lines shown (0: all)
  int32_t topLimit = 0;      // glyphs above this y are only advanced (0: none)
  int32_t delayOverride = 0;  // appear mode 2: start delay of every glyph (0: by the text speed)
  bool keepCount = false;    // count-only mode: leave the message window's line total alone
  bool measureOnly = false;  // stop at the first wrap
  bool allowHanging = false;  // a closing mark may hang past the edge once
};

class MOFontControl {
 public:
  static constexpr int32_t kRubyEntries = 100;
  static constexpr size_t kRubyTextBytes = 1000;
  static constexpr int32_t kTextGroups = 200;

  // Inert: no settings (text speed 0, default face) and no line counting until start-up.
  MOFontControl() = default;
  virtual void InitTextBaseIds();
  virtual ~MOFontControl();
  // Back to the state after construction.
  void Reset();

  // The settings record whose text speed and font face the layout reads (null: none).
  void SetSettings(const SettingsRecord* settings) { settings_ = settings; }
  // The message window's count-only mode (its backlog measures texts with it): while
  // countOnly answers true, LayoutText makes no layers and hands the line count (lines
  // started + 1) to addLines unless the layout keeps the count.
  void SetLineCountHook(std::function<bool()> countOnly, std::function<void(int32_t lines)> addLines);

  // Parses markup (CP932): line breaks, colours, sizes, "@@", ruby ("@[base:ruby]", stored
  // with a base width of rubyCharWidth per base character). Returns the plain byte count.
  int32_t ParseTextMarkup(const std::string& text, ParsedText* parsed, int32_t rubyCharWidth);
  // Lays the parsed text out as glyph layers; returns the group, or -1 for no text.
  int32_t LayoutText(TextStyle& style, const ParsedText* text, const TextLayoutOptions& options);
  // Frees the group's layers and forgets the ruby entries.
  void ClearTextGroup(int32_t group);

  int32_t TextBaseId(int32_t index) const { return textBaseIds_[static_cast<size_t>(index)]; }
  bool TextGroupInUse(int32_t group) const;
  int32_t RubyCount() const { return rubyCount_; }
  int32_t RubyCursor() const { return rubyCursor_; }

 private:
  struct RubyText {
    std::string text;
    int32_t baseWidth = 0;
  };
  class Layout;
  int32_t TextSpeed() const;
  std::string SettingsFace() const;
  void ParseMarkup(const std::string& text, ParsedText* parsed, int32_t rubyCharWidth, bool allowRuby);

  std::array<int32_t, 50> textBaseIds_{};
  std::array<uint8_t, kTextGroups> textGroupInUse_{};
  std::array<RubyText, kRubyEntries> rubyTexts_;
  int32_t rubyCount_ = 0;
  int32_t rubyCursor_ = 0;
  const SettingsRecord* settings_ = nullptr;
  std::function<bool()> countOnly_;
  std::function<void(int32_t)> addLines_;
  bool reportedDroppedGlyphs_ = false;
  friend class Layout;
};

extern MOFontControl g_fontControl;
