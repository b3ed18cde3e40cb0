// The text markup: "@n", "@m", "@b", "@r", "@c"/"@s" + 8 hex digits, "@w"/"@h" + 2 hex
// digits, "@@" for a literal "@", "@[base:ruby]". Scans stop at the end of the text: hex
// digits past it count as 0, an unclosed ruby ends with the text, a lead byte with nothing
// after it is dropped.
#include "graphics/MOFontControl.h"
#include "platform/sjis.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// Reads `digits` hex digits from text[*at] on (as many as there are) as one value.
uint32_t ReadHex(const std::string& text, size_t* at, int digits) {
  uint32_t value = 0;
  for (int i = 0; i < digits; ++i) {
    value <<= 4;
    if (*at < text.size()) value |= static_cast<uint32_t>(HexValue(text[(*at)++]));
  }
  return value;
}

// Copies the character at text[*at] to plain with a glyph code; false for a lead byte that
// ends the text (dropped).
bool CopyCharacter(const std::string& text, size_t* at, ParsedText* parsed) {
  bool lead = sjis::IsLeadByte(static_cast<uint8_t>(text[*at]));
  if (lead && *at + 1 >= text.size()) {
    *at = text.size();
    return false;
  }
  size_t width = lead ? 2 : 1;
  parsed->plain.append(text, *at, width);
  parsed->codes.push_back(kCodeGlyph);
  *at += width;
  return true;
}

}  // namespace

int32_t MOFontControl::ParseTextMarkup(const std::string& text, ParsedText* parsed, int32_t rubyCharWidth) {
  ParseMarkup(text, parsed, rubyCharWidth, true);
  return static_cast<int32_t>(parsed->plain.size());
}

void MOFontControl::ParseMarkup(const std::string& text, ParsedText* parsed, int32_t rubyCharWidth,
                                bool allowRuby) {
  parsed->codes.clear();
  parsed->plain.clear();
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] != '@') {
      CopyCharacter(text, &at, parsed);
      continue;
    }
    if (at + 1 >= text.size()) break;
    char letter = text[at + 1];
    at += 2;
    switch (letter) {
      case 'n': parsed->codes.push_back(kCodeNewLine); break;
      case 'm': parsed->codes.push_back(kCodeNameLine); break;
      case 'b': parsed->codes.push_back(kCodeHalfLine); break;
      case 'r': parsed->codes.push_back(kCodeReset); break;
      case 'c':
      case 's': {
        parsed->codes.push_back(letter == 'c' ? kCodeTextColour : kCodeShadowColour);
        parsed->codes.push_back(static_cast<uint16_t>(ReadHex(text, &at, 4)));
        parsed->codes.push_back(static_cast<uint16_t>(ReadHex(text, &at, 4)));
        break;
      }
      case 'w':
      case 'h':
        parsed->codes.push_back(letter == 'w' ? kCodeCharWidth : kCodeGlyphHeight);
        parsed->codes.push_back(static_cast<uint16_t>(ReadHex(text, &at, 2)));
        break;
      case '@':
        parsed->plain.push_back('@');
        parsed->codes.push_back(kCodeGlyph);
        break;
      case '[': {
        if (allowRuby) parsed->codes.push_back(kCodeRuby);
        int32_t baseCount = 0;
        while (at < text.size() && text[at] != ':')
          if (CopyCharacter(text, &at, parsed)) ++baseCount;
        if (at < text.size()) ++at;  // ':'
        size_t rubyStart = at;
        while (at < text.size() && text[at] != ']') at += sjis::CharWidth(text, at);
        std::string ruby = text.substr(rubyStart, std::min(at - rubyStart, kRubyTextBytes));
        if (at < text.size()) ++at;  // ']'
        // Entries beyond the table are not kept: their base characters show without ruby.
        if (allowRuby && rubyCount_ < kRubyEntries) {
          rubyTexts_[static_cast<size_t>(rubyCount_)] = RubyText{std::move(ruby), rubyCharWidth * baseCount};
          ++rubyCount_;
        }
        break;
      }
      default:
        break;  // an unknown "@x" is skipped
    }
  }
  parsed->codes.push_back(kCodeEnd);
}
