// The choice list: placement by count, the buttons with their centred texts, chosen-marks.
#include "text/MOSysSelect.h"

#include "core/SettingsRecord.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOUserInterface.h"
#include "text/MOSysMessage.h"

MOSysSelect g_sysSelect;

namespace {

constexpr float kButtonX = 131;
constexpr int32_t kButtonWidth = 1022, kButtonHeight = 90;
constexpr float kTextDrop = 60;  // the text line below the button top
constexpr int32_t kScreenWidth = 1280, kHalfCharWidth = 15;
const char* const kSheet = "spSelect";
// Button tops by visible count; a sixth choice continues the five-choice spacing.
constexpr int32_t kPositions[6][6] = {
    {208}, {122, 252}, {67, 197, 327}, {10, 140, 270, 400}, {0, 100, 204, 312, 420}, {0, 100, 204, 312, 420, 528},
};
const std::string kNoText;

}  // namespace

int32_t MOSysSelect::PositionY(int32_t visibleCount, int32_t position) {
  if (visibleCount < 1 || visibleCount > kEntries || position < 0 || position >= visibleCount) return 0;
  return kPositions[visibleCount - 1][position];
}

void MOSysSelect::SetCounts(int32_t visible, int32_t total) {
  // The list holds six entries: a longer visible count is cut to them.
  visible_ = visible > kEntries ? kEntries : visible;
  total_ = total;
}

void MOSysSelect::AddChoice(int32_t number, int32_t position, const std::string& text) {
  if (!InRange(position)) return;
  Choice& choice = choices_[static_cast<size_t>(position)];
  choice.number = number;
  choice.text = text.substr(0, kTextLimit);
  choice.y = PositionY(visible_, position);
}

void MOSysSelect::ShowChoices() {
  g_layerControl.FreeGroup(kButtonGroup);
  for (int32_t k = 0; k < visible_ && k < kEntries; ++k) {
    const Choice& choice = choices_[static_cast<size_t>(k)];
    g_userInterface.AddButton(SheetButton(kFirstChoiceButton + k, kButtonX, static_cast<float>(choice.y), kButtonWidth,
                                          kButtonHeight, 2, 2, kSheet));
    if (window_ == nullptr) continue;
    // A choice without a number can never be chosen: it is drawn as never chosen.
    int32_t mark = -1;
    if (choice.number >= 0 && choice.number < SettingsRecord::kChosenMarkCount && settings_ != nullptr)
      mark = settings_->ChosenMark(choice.number);
    int32_t length = static_cast<int32_t>(choice.text.size());
    float x = static_cast<float>((kScreenWidth - kHalfCharWidth * length) / 2);
    window_->DrawChoiceText(mark, choice.text, x, static_cast<float>(choice.y) + kTextDrop);
  }
}

void MOSysSelect::MarkChosen(int32_t position) {
  if (!InRange(position) || settings_ == nullptr) return;
  // Choice numbers without a mark (negative, or past the 300 marks) write nothing.
  int32_t number = choices_[static_cast<size_t>(position)].number;
  if (number >= 0 && number < SettingsRecord::kChosenMarkCount) settings_->SetChosenMark(number, 1);
}

const std::string& MOSysSelect::ChoiceText(int32_t position) const {
  return InRange(position) ? choices_[static_cast<size_t>(position)].text : kNoText;
}

int32_t MOSysSelect::ChoiceNumber(int32_t position) const {
  return InRange(position) ? choices_[static_cast<size_t>(position)].number : -1;
}

int32_t MOSysSelect::ChoiceY(int32_t position) const {
  return InRange(position) ? choices_[static_cast<size_t>(position)].y : 0;
}
