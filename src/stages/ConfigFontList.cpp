// The config screen's font list: four rows of installed faces, each written in its own face,
// scrolled with wrapping, and the sample of the chosen face.
#include <string>
#include <vector>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOUserInterface.h"
#include "platform/sjis.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "stages/MOStageConfig.h"
#include "text/MOSysMessage.h"

namespace {

// Each row's names lie in a layer group of their own (70 to 73; 74 and 75 are kept free), the
// sample in group 77.
constexpr int32_t kFirstRowGroup = 70, kLastListGroup = 75, kSampleGroup = 77;
constexpr float kRowX = 719, kFirstRowY = 210, kRowPitch = 30;
constexpr float kSampleX = 715, kSampleY = 126;
constexpr int32_t kRowCell = 28, kRowWidth = 360, kSampleCell = 30, kSampleWidth = 620;
// Glyph layer ids: each row and the sample have a hundred.
constexpr int32_t kFirstRowLayer = 3500, kLayersPerText = 100;
constexpr float kInk = 34.0f / 255.0f;

void WriteName(const std::string& face, int32_t group, int32_t baseLayer, float x, float y, int32_t cell,
               int32_t width, float value1, float value2) {
  TextStyle style;
  MakeTextStyle(&style, kInk, kInk, kInk, 1, 0, 0, 0, 0, 0, x, y, value1, value2, 0, 0, static_cast<float>(cell),
                static_cast<float>(cell), 0);
  ParsedText parsed;
  // Face names are written as they are: an "@" in a name is no markup here.
  std::string plain;
  for (char c : face) plain += c == '@' ? std::string("@@") : std::string(1, c);
  g_fontControl.ParseTextMarkup(plain, &parsed, 0);
  TextLayoutOptions options;
  options.group = group;
  options.maxLineWidth = width;
  options.baseLayerId = baseLayer;
  options.fontWidth = cell / 2;
  options.fontHeight = cell;
  options.faceName = face;
  options.lineLimit = 1;
  g_fontControl.LayoutText(style, &parsed, options);
}

}  // namespace

const std::vector<std::string>& MOStageConfig::Faces() const { return g_sysMessage.FontList(); }

int32_t MOStageConfig::SettingsFaceIndex() const {
  const std::string face = g_sysConfig.Record().FontFace();
  const std::vector<std::string>& faces = Faces();
  for (size_t i = 0; i < faces.size(); ++i)
    if (sjis::EqualNoCase(face, faces[i])) return static_cast<int32_t>(i);
  return -1;
}

// The list wraps both ways; an empty list stays at its start.
void MOStageConfig::ScrollFontList(int32_t rows) {
  const int32_t count = static_cast<int32_t>(Faces().size());
  firstFont_ = count > 0 ? ((firstFont_ + rows) % count + count) % count : 0;
  DrawFontList();
  g_inputControl.ClearCode();
}

void MOStageConfig::DrawFontList() {
  for (int32_t group = kFirstRowGroup; group <= kLastListGroup; ++group) g_fontControl.ClearTextGroup(group);
  const std::vector<std::string>& faces = Faces();
  const int32_t count = static_cast<int32_t>(faces.size());
  if (count == 0) return;
  firstFont_ = (firstFont_ % count + count) % count;
  for (int32_t row = 0; row < kFontRows; ++row) {
    const std::string& face = faces[static_cast<size_t>((firstFont_ + row) % count)];
    WriteName(face, kFirstRowGroup + row, kFirstRowLayer + kLayersPerText * row, kRowX,
              kFirstRowY + kRowPitch * static_cast<float>(row), kRowCell, kRowWidth, 0, 0);
  }
}

void MOStageConfig::DrawFontSample() {
  g_fontControl.ClearTextGroup(kSampleGroup);
  const std::string face = g_sysConfig.Record().FontFace();
  WriteName(face, kSampleGroup, kFirstRowLayer + kLayersPerText * kFontRows, kSampleX, kSampleY, kSampleCell,
            kSampleWidth, 500, 100);
}

void MOStageConfig::ChooseFontRow(int32_t row) {
  const std::vector<std::string>& faces = Faces();
  const int32_t count = static_cast<int32_t>(faces.size());
  if (count == 0) return;
  chosenFont_ = faces[static_cast<size_t>((firstFont_ + row) % count)];
  g_sysConfig.Record().SetFontFace(chosenFont_);
  DrawFontSample();
  Focus(kFirstFontRow + row);
}
