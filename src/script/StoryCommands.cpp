// Text, choices, waits, saving and screens: the record side of messages (resume position,
// read marks and the skip rule, the wait for the reader), choice visibility, key and timed
// waits, skip and auto stops, save status, automatic saves and the screen changes. The text
// goes to the message window, the choices to the choice list, a message's voice to the audio
// front.
#include <optional>
#include <string>

#include "script/CommandFamilies.h"
#include "script/MOSceMain.h"
#include "script/ScriptHost.h"
#include "script/SoundHost.h"
#include "script/TextHost.h"
#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "core/SettingsRecord.h"

namespace script {
namespace {

// Operand positions of records 210, 211, 212 and 213 (-1: the record has none).
struct MessageLayout {
  int voice, name, text, serial;
};
constexpr MessageLayout kMessageLayouts[] = {{0, 1, 2, 3}, {-1, 0, 1, 2}, {0, -1, 1, 2}, {-1, -1, 0, 1}};

std::optional<std::string> OptionalText(Exec& e, int operand) {
  if (operand < 0) return std::nullopt;
  return std::string(e.Text(static_cast<size_t>(operand)));
}

int32_t Message(Exec& e) {
  const MessageLayout& layout = kMessageLayouts[e.record.opcode - op::kMessageVoiceName];
  e.host.Live().SetResumeB(static_cast<int32_t>(e.record.offset));
  e.sce.MarkRead(e.Number(static_cast<size_t>(layout.serial)));
  e.host.Text().ShowMessage(OptionalText(e, layout.voice), OptionalText(e, layout.name),
                            std::string(e.Text(static_cast<size_t>(layout.text))));
  // Every message waits for the reader, a voice-only line (212) too: without the wait the next
  // message would be written over it. Its voice is kept for the backlog only.
  e.Request(kPlayRequestMessageWait);
  if (e.record.opcode == op::kMessageVoiceName) e.host.Sound().PlayVoice(std::string(e.Text(0)), 0);
  return e.record.opcode;
}

// Lines of the block up to its end record: each message is marked read and shown. The block
// ends the run without a wait request.
int32_t TextBlock(Exec& e) {
  e.host.Live().SetResumeB(static_cast<int32_t>(e.record.offset));
  const auto& code = e.sce.Image();
  Record line;
  uint32_t at = e.Next();
  while (DecodeRecord(code.Bytes().data(), code.CodeEnd(), at, &line) && line.opcode != op::kEnd) {
    at += line.size;
    e.sce.SetPosition(static_cast<int32_t>(at));
    if (line.opcode == 215) break;
    if (line.opcode != op::kMessageName) continue;
    e.sce.MarkRead(line.operands[2].number);
    e.host.Text().ShowMessage(std::nullopt, std::string(code.Text(line.operands[0].number)),
                              std::string(code.Text(line.operands[1].number)));
  }
  return e.record.opcode;
}

// 1 shows the message window; anything else hides it.
int32_t ShowWindow(Exec& e) {
  if (e.Number(0) == 1) {
    e.host.Text().ShowWindow();
  } else {
    e.host.Text().HideWindow();
  }
  return e.record.opcode;
}

int32_t DicwordButton(Exec& e) {
  e.host.Text().RebuildButtons();
  return e.record.opcode;
}

// The choices whose items are offered go to the choice list in order, and the play screen
// waits for the pick. Only the first ten items have an offered flag: later ones never show.
int32_t ChoiceList(Exec& e) {
  LiveRecord& live = e.host.Live();
  live.SetResumeB(static_cast<int32_t>(e.record.offset));
  live.SetResumeA(0);
  TextHost& text = e.host.Text();
  text.RebuildButtons();
  const int32_t count = e.Number(0);
  int32_t visible = 0;
  for (int32_t i = 0; i < count; ++i)
    if (live.ChoiceOffered(i) == 1) ++visible;
  text.SetChoiceCounts(visible, count);
  int32_t position = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (live.ChoiceOffered(i) != 1) continue;
    size_t at = 1 + 2 * static_cast<size_t>(i);
    text.AddChoice(e.Number(at), position++, std::string(e.Text(at + 1)));
  }
  text.ShowChoices();
  e.Request(kPlayRequestChoice);
  return e.record.opcode;
}

// Choice item (1 to 10) shown (1) or hidden (0) in the following choice lists.
int32_t SelectSwitch(Exec& e) {
  e.host.Live().SetChoiceOffered(e.Number(0) - 1, e.Number(1));
  return e.record.opcode;
}

int32_t KeyWait(Exec& e) {
  e.Request(kPlayRequestKeyWait);
  e.host.Live().SetResumeB(static_cast<int32_t>(e.record.offset));
  return e.record.opcode;
}

int32_t KeyWaitMovie(Exec& e) {
  e.Request(kPlayRequestMovie);
  return e.record.opcode;
}

// The wait end time is set and the run stops here (the play screen resumes it); with the
// Control key held no wait is asked for, so the next frame runs on at once.
int32_t Sleep(Exec& e) {
  e.host.SetWaitEnd(e.host.Now() + static_cast<uint32_t>(e.Number(0)));
  if (!e.host.ControlDown()) e.Request(kPlayRequestTimedWait);
  return e.record.opcode;
}

int32_t SkipStop(Exec& e) {
  e.Request(e.record.opcode == 14 ? kPlayRequestEndSkip : kPlayRequestEndAuto);
  return e.record.opcode;
}

int32_t SaveStatus(Exec& e) {
  e.host.Live().SetStatusText(e.Text(0));
  return e.record.opcode;
}

// Saves into the ring of automatic slots 100 to 109, resuming after this record.
int32_t AutoSave(Exec& e) {
  SettingsRecord& settings = e.host.Settings();
  int32_t ring = settings.AutoSaveRing() % 10;
  if (ring < 0) ring += 10;  // a damaged settings file
  int32_t slot = 100 + ring;
  e.host.Live().SetResumeB(static_cast<int32_t>(e.Next()));
  e.SaveIntoSlot(slot);
  e.host.AutoSaveThumbnail(slot);
  settings.SetLastAutoSaveSlot(slot);
  settings.SetAutoSaveRing((ring + 1) % 10);
  e.SaveSettings();
  return e.record.opcode;
}

int32_t FlowAutoSave(Exec& e) {
  LiveRecord& live = e.host.Live();
  if (live.MemoryReplay() > 0 || live.EndingReplay() > 0) return e.record.opcode;
  live.SetResumeB(static_cast<int32_t>(e.Next()));
  e.SaveIntoSlot(e.Number(0));
  return e.record.opcode;
}

// The end of a replayed video or ending: back to the replay screen. The run always stops.
int32_t VideoEnd(Exec& e) {
  if (e.host.Live().MemoryReplay() > 0) e.LeavePlayScreen(kStateVideoReplay, EndOfSkip::SkipOrAuto);
  return MOSceMain::kStepStopped;
}

int32_t EndingEnd(Exec& e) {
  if (e.host.Live().EndingReplay() > 0) {
    e.host.RequestStateChange(kStateEndingReplay, kStatePlay, false);
    e.SetPlayMode(kPlayModeLeaving);
  }
  return MOSceMain::kStepStopped;
}

int32_t CardSelectLoad(Exec& e) {
  e.host.Live().SetResumeA(static_cast<int32_t>(e.record.offset));
  e.host.RequestStateChange(kStateCardSelect, kStatePlay, false);
  e.SetPlayMode(kPlayModeLeaving);
  return e.record.opcode;
}

int32_t PrincessSelect(Exec& e) {
  e.host.Live().SetResumeA(static_cast<int32_t>(e.record.offset));
  e.host.RequestStateChange(kStateMap, kStatePlay, true);
  e.host.Settings().SetMapFlag(1);
  if (MOStage* play = e.Play()) play->StartAutoTimer();
  return e.record.opcode;
}

CommandFamily MakeStory() {
  CommandFamily f{"text, choices, waits, saving and screens", {}};
  f.entries = {
      {210, "message with voice and name", Message, Gap::None},
      {211, "message with name", Message, Gap::None},
      {212, "message with voice", Message, Gap::None},
      {213, "message", Message, Gap::None},
      {214, "TextSet", TextBlock, Gap::None},
      {215, "TextEnd", nullptr, Gap::NoAction},
      {216, "TextStartTime", nullptr, Gap::NoAction},
      {155, "ClearText", nullptr, Gap::NoAction},
      {156, "ShowWindow", ShowWindow, Gap::None},
      {151, "WordInit", nullptr, Gap::NoAction},
      {167, "DicwordButton", DicwordButton, Gap::None},
      {op::kChoiceList, "choice list", ChoiceList, Gap::None},
      {166, "SelectSwitch", SelectSwitch, Gap::None},
      {203, "KeyWait", KeyWait, Gap::None},
      {204, "KeyWaitMovie", KeyWaitMovie, Gap::None},
      {150, "Sleep", Sleep, Gap::None},
      {14, "SkipStop", SkipStop, Gap::None},
      {15, "AutoStop", SkipStop, Gap::None},
      {20, "SaveStatus", SaveStatus, Gap::None},
      {21, "AutoSave", AutoSave, Gap::None},
      {op::kFlowAutoSave, "FlowAutoSave", FlowAutoSave, Gap::None},
      {3, "VideoEnd", VideoEnd, Gap::None},
      {4, "EndingEnd", EndingEnd, Gap::None},
      {205, "CardSelectLoad", CardSelectLoad, Gap::None},
      {206, "PrincessSelect", PrincessSelect, Gap::None},
      {207, "SaiminPartLoad", nullptr, Gap::NoAction},
  };
  return f;
}

}  // namespace

const CommandFamily& StoryCommands() {
  static const CommandFamily* family = new CommandFamily(MakeStory());
  return *family;
}

}  // namespace script
