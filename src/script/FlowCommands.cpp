// Flow: labels (with their save comments), jumps, subroutine calls and returns on the
// live record's stack, conditional jumps and calls on flags, case markers and Program.
#include "script/CommandFamilies.h"
#include "script/MOSceMain.h"
#include "script/MOSceSystem.h"
#include "script/ScriptHost.h"
#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "core/SettingsRecord.h"

namespace script {
namespace {

// "GOSUBで飛べる限界を超えました"
constexpr char kGosubLimit[] =
    "GOSUB\x82\xc5\x94\xf2\x82\xd7\x82\xe9\x8c\xc0\x8a\x45\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd";

// Reaching a label that has a save comment makes that comment the save status text.
int32_t LabelReached(Exec& e) {
  if (const std::string* comment = e.sce.Definitions().SaveCommentFor(std::string(e.record.operands[0].name)))
    e.host.Live().SetStatusText(*comment);
  return e.record.opcode;
}

int32_t Goto(Exec& e) {
  e.sce.SetPosition(e.Number(0));
  return e.record.opcode;
}

// Stores the return offset (after the record) and jumps; false when the stack already
// holds ten return offsets (the call is refused).
bool Call(Exec& e, int32_t target) {
  LiveRecord& live = e.host.Live();
  int32_t depth = live.StackDepth();
  if (depth >= LiveRecord::kStackSize) return false;
  live.SetReturnOffset(depth, static_cast<int32_t>(e.Next()));
  live.SetStackDepth(static_cast<uint8_t>(depth + 1));
  e.sce.SetPosition(target);
  return true;
}

int32_t Gosub(Exec& e) {
  Call(e, e.Number(0));
  return e.record.opcode;
}

// With an empty stack nothing happens. A return offset that is not a record of the code
// (from a damaged save) stops the run at the next step.
int32_t Return(Exec& e) {
  LiveRecord& live = e.host.Live();
  int32_t depth = live.StackDepth();
  if (depth == 0) return e.record.opcode;
  depth = depth > LiveRecord::kStackSize ? LiveRecord::kStackSize - 1 : depth - 1;
  live.SetStackDepth(static_cast<uint8_t>(depth));
  e.sce.SetPosition(live.ReturnOffset(depth));
  return e.record.opcode;
}

// Comparison k (0 ==, 1 !=, 2 <, 3 >, 4 <=, 5 >=) of a flag with a value.
bool Holds(int32_t k, int32_t flag, int32_t value) {
  switch (k) {
    case 0: return flag == value;
    case 1: return flag != value;
    case 2: return flag < value;
    case 3: return flag > value;
    case 4: return flag <= value;
    default: return flag >= value;
  }
}

// Operands: the flag (kind byte and number, read as a value operand), the value, the slot.
bool ComparisonHolds(Exec& e, uint8_t first) { return Holds(e.record.opcode - first, e.Value(0), e.Value(1)); }

int32_t JumpIf(Exec& e) {
  uint8_t first = e.record.opcode >= op::kJumpIfFlagEqual ? op::kJumpIfFlagEqual : op::kJumpIfEqual;
  if (ComparisonHolds(e, first)) e.sce.SetPosition(e.Number(2));
  return e.record.opcode;
}

int32_t CallIf(Exec& e) {
  if (ComparisonHolds(e, op::kCallIfEqual) && !Call(e, e.Number(2)))
    e.host.MessageBox(e.host.WindowTitle(), kGosubLimit, 0);
  return e.record.opcode;
}

// Program action n: 0 back to the title, 1 the scenario from its first record (in the
// same run), 2 state 29. n is not used.
int32_t Program(Exec& e) {
  switch (e.Number(0)) {
    case 0:
      e.LeavePlayScreen(kStateTitle, EndOfSkip::SkipOrAuto);
      return e.record.opcode;
    case 1:
      e.sce.SetPosition(MOSceMain::kFirstRecord);
      return kRunOn;
    case 2:
      e.LeavePlayScreen(kStateProgramEnd, EndOfSkip::AskSkipEnd);
      return e.record.opcode;
    default:
      return e.record.opcode;
  }
}

CommandFamily MakeFlow() {
  CommandFamily f{"flow", {}};
  f.entries.push_back({op::kLabel, "Label", LabelReached, Gap::None});
  f.entries.push_back({op::kGoto, "Goto", Goto, Gap::None});
  f.entries.push_back({op::kGosub, "Gosub", Gosub, Gap::None});
  f.entries.push_back({13, "Return", Return, Gap::None});
  for (uint8_t k = 0; k < 6; ++k) {
    f.entries.push_back({static_cast<uint8_t>(op::kJumpIfEqual + k), "FlagCheck", JumpIf, Gap::None});
    f.entries.push_back({static_cast<uint8_t>(op::kJumpIfFlagEqual + k), "if", JumpIf, Gap::None});
    f.entries.push_back({static_cast<uint8_t>(op::kCallIfEqual + k), "FlagCheckG", CallIf, Gap::None});
  }
  // A case marker does nothing when run; the case search of scan mode looks at it.
  f.entries.push_back({op::kCaseMarker, "case", nullptr, Gap::NoAction});
  f.entries.push_back({220, "Program", Program, Gap::None});
  return f;
}

}  // namespace

const CommandFamily& FlowCommands() {
  static const CommandFamily* family = new CommandFamily(MakeFlow());
  return *family;
}

}  // namespace script
