// MOSceMain's interpreter: the step in its two modes, the run and its stop rule, the case
// search, the developer display of the running line and the jump to a line. A step never
// reads outside the code: the position must be the start of a record of the code, and a
// record is decoded whole (with its fields checked against the code's end) before it runs.
#include <array>

#include "script/CommandFamilies.h"
#include "script/MOSceMain.h"
#include "script/MOSceSystem.h"
#include "script/ScriptHost.h"
#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "core/SettingsRecord.h"
#include "script/ScriptTexts.h"

namespace {

// Play-screen sub-states during which no record runs (an effect is running).
bool WaitingForEffect(int32_t subState) {
  return subState == kSubStateEffectWait || subState == kSubStateEffectWaitInSkip ||
         subState == kSubStateEffectWaitInAuto;
}

constexpr int32_t kScenarioRows = 26;
constexpr int32_t kRowsAboveRunningLine = 11;

}  // namespace

const MOSceSystem& MOSceMain::Definitions() const { return definitions_ ? *definitions_ : g_sceSystem; }

bool MOSceMain::SetImage(std::vector<uint8_t> plain) {
  bool ok = image_.Load(std::move(plain));
  position_ = kFirstRecord;
  return ok;
}

void MOSceMain::Reset() {
  soughtCase_ = 0;
  rememberedSubState_ = -1;
}

int32_t MOSceMain::StepScript(int32_t mode) {
  if (host_ == nullptr) return kStepStopped;
  MOStage* play = host_->PlayStage();
  if (play != nullptr && WaitingForEffect(play->GetSubState())) return kStepStopped;
  host_->Live().SetResumeA(0);
  host_->Settings().SetMapFlag(0);
  // The end record, a position inside a record or outside the code: the run stops here and
  // stays stopped.
  if (!IsRecordStart(position_) ||
      !script::DecodeRecord(image_.Bytes().data(), image_.CodeEnd(), static_cast<uint32_t>(position_), &record_) ||
      record_.opcode == script::op::kEnd)
    return kStepStopped;
  if (debugDisplay_) ShowRunningLine(record_.offset + 1);
  position_ = static_cast<int32_t>(record_.offset + record_.size);
  if (mode == 1) {
    bool sought = record_.opcode == script::op::kCaseMarker && record_.operands[0].number == soughtCase_;
    return sought ? kCaseFound : record_.opcode;
  }
  const script::CommandEntry* entry = script::FindCommand(record_.opcode);
  if (entry == nullptr || entry->handler == nullptr) return record_.opcode;
  script::Exec exec{*this, *host_, record_};
  return entry->handler(exec);
}

bool MOSceMain::RunScript() {
  for (;;) {
    int32_t result = StepScript(0);
    if (result == kTimedWait) return false;
    if (result >= kStepStopped) return true;
  }
}

bool MOSceMain::SeekCase(int32_t n) {
  int32_t start = position_;
  soughtCase_ = n;
  for (;;) {
    int32_t result = StepScript(1);
    if (result == kCaseFound) return true;
    if (result == kStepStopped) break;
  }
  position_ = start;
  return false;
}

void MOSceMain::MarkRead(int32_t serial) {
  SettingsRecord& settings = host_->Settings();
  if (serial < 0 || serial >= SettingsRecord::kReadMarkCount || settings.Read(serial)) return;
  if (!settings.SkipUnread()) {
    if (MOStage* play = host_->PlayStage()) play->Request(kPlayRequestEndSkip);
  }
  settings.SetRead(serial);
}

int32_t MOSceMain::LineOf(uint32_t offset) const {
  for (const script::LineRecord& r : lineRecords_)
    if (r.at == static_cast<int32_t>(offset)) return r.line;
  return 0;
}

// The running command's line is shown in the 13th of the 26 rows.
void MOSceMain::ShowRunningLine(uint32_t afterOpcode) {
  for (const script::LineRecord& r : lineRecords_) {
    if (r.after == 0 && r.lineBefore == 0 && r.line == 0 && r.at == 0) break;
    if (r.after != static_cast<int32_t>(afterOpcode)) continue;
    std::vector<std::string> rows(kScenarioRows);
    int64_t first = static_cast<int64_t>(r.lineBefore) - kRowsAboveRunningLine;
    for (int32_t k = 0; k < kScenarioRows; ++k) {
      int64_t line = first + k;
      bool kept = line >= 0 && line < static_cast<int64_t>(numberedLines_.size());
      rows[k] = kept ? numberedLines_[static_cast<size_t>(line)] : " ";
    }
    host_->ShowScenarioRows(rows);
    return;
  }
}

// Line records are also kept for operand kind bytes: only one that stands at the start of
// a record is a place to run from. A line with no command starting on it moves nothing.
void MOSceMain::JumpToLine(int32_t line) {
  for (const script::LineRecord& r : lineRecords_) {
    if (r.after == 0 && r.lineBefore == 0) break;
    if (r.line == line && IsRecordStart(r.at)) {
      position_ = r.at;
      break;
    }
  }
  if (host_ != nullptr) host_->ClearMessageText();
  RunScript();
}

namespace script {

int32_t Exec::Value(size_t i) const {
  if (i >= record.operands.size()) return 0;
  const Operand& o = record.operands[i];
  if (o.kind == kLocalFlag) return host.Live().LocalFlag(o.number);
  if (o.kind == kGlobalFlag) return host.Settings().GlobalFlag(o.number);
  return o.number;
}

std::string_view Exec::Text(size_t i) const { return sce.Image().Text(Number(i)); }

MOStage* Exec::Play() const { return host.PlayStage(); }

int32_t Exec::SubState() const {
  MOStage* play = Play();
  return play != nullptr ? play->GetSubState() : -1;
}

void Exec::Request(int32_t code) const {
  if (MOStage* play = Play()) play->Request(code);
}

void Exec::SetPlayMode(int32_t mode) const {
  if (MOStage* play = Play()) play->SetMode(mode);
}

void Exec::LeavePlayScreen(int32_t next, EndOfSkip end) const {
  host.RequestStateChange(next, kStatePlay, false);
  host.StopAnime(kIndicatorAnimeSlot);
  int32_t sub = SubState();
  if (end == EndOfSkip::AskSkipEnd || sub == kSubStateSkip) Request(kPlayRequestEndSkip);
  else if (sub == kSubStateAuto) Request(kPlayRequestEndAuto);
  SetPlayMode(kPlayModeLeaving);
}

void Exec::SaveSettings() const {
  if (!host.SaveSystemData()) host.LogProblem(scripttext::kSettingsNotWritten);
}

void Exec::SaveIntoSlot(int32_t slot) const {
  if (!host.SaveSlot(slot)) host.LogProblem(scripttext::kSaveNotWritten + std::to_string(slot));
}

std::vector<const CommandFamily*> AllFamilies() {
  return {&FlowCommands(), &FlagCommands(), &StoryCommands(), &PictureCommands(), &SoundCommands()};
}

const CommandEntry* FindCommand(uint8_t opcode) {
  static const auto* table = [] {
    auto* t = new std::array<const CommandEntry*, 256>();
    t->fill(nullptr);
    for (const CommandFamily* family : AllFamilies())
      for (const CommandEntry& entry : family->entries) (*t)[entry.opcode] = &entry;
    return t;
  }();
  return (*table)[opcode];
}

}  // namespace script
