// Text, choices, waits, saving and screens: the record side of messages (resume position,
// read marks and the skip rule, the wait for the reader), choice visibility, key and timed
// waits, skip and auto stops, save status, automatic saves and the screen changes. Showing
// the text, the voice and the choice list arrive with the message window and choice list.
#include <string>

#include "script/CommandFamilies.h"
#include "script/MOSceMain.h"
#include "script/ScriptHost.h"
#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "core/SettingsRecord.h"

namespace script {
namespace {

constexpr int32_t kSerialOperand[] = {3, 2, 2, 1};  // of records 210, 211, 212, 213

int32_t Message(Exec& e) {
  e.host.Live().SetResumeB(static_cast<int32_t>(e.record.offset));
  e.sce.MarkRead(e.Number(kSerialOperand[e.record.opcode - op::kMessageVoiceName]));
  // A voice-only line (212) shows its text without waiting for the reader.
  if (e.record.opcode != op::kMessageVoice) e.Request(kPlayRequestMessageWait);
  return e.record.opcode;
}

// Lines of the block up to its end record: each message is marked read. The block ends the
// run without a wait request.
int32_t TextBlock(Exec& e) {
  e.host.Live().SetResumeB(static_cast<int32_t>(e.record.offset));
  const auto& code = e.sce.Image();
  Record line;
  uint32_t at = e.Next();
  while (DecodeRecord(code.Bytes().data(), code.CodeEnd(), at, &line) && line.opcode != op::kEnd) {
    at += line.size;
    e.sce.SetPosition(static_cast<int32_t>(at));
    if (line.opcode == 215) break;
    if (line.opcode == op::kMessageName) e.sce.MarkRead(line.operands[2].number);
  }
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
      {210, "message with voice and name", Message, Gap::MessageWindow},  // text shown, voice played
      {211, "message with name", Message, Gap::MessageWindow},
      {212, "message with voice", Message, Gap::MessageWindow},
      {213, "message", Message, Gap::MessageWindow},
      {214, "TextSet", TextBlock, Gap::MessageWindow},
      {215, "TextEnd", nullptr, Gap::NoAction},
      {216, "TextStartTime", nullptr, Gap::NoAction},
      {155, "ClearText", nullptr, Gap::NoAction},
      {156, "ShowWindow", nullptr, Gap::MessageWindow},
      {151, "WordInit", nullptr, Gap::NoAction},
      {167, "DicwordButton", nullptr, Gap::MessageWindow},
      {op::kChoiceList, "choice list", nullptr, Gap::ChoiceList},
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
