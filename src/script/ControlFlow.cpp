// Control flow: labels and jump slots, FlagCheck, if/else/endif and the two choice forms,
// all lowered to plain conditional and unconditional jumps to (mostly generated) labels.
#include <cstdio>
#include <cstdlib>

#include "script/ScriptCompiler.h"
#include "script/ScriptRecords.h"
#include "script/ScriptTexts.h"

namespace script {
namespace {

constexpr int32_t kChoiceMarks = 300;   // chosen-marks kept by the system data
constexpr int32_t kVisibleChoices = 10; // visibility flags of a choice list
constexpr int32_t kSelectPrintLimit = 8;

// ==, !=, <, >, <=, >= as 0..5 ("=" is "=="), or -1.
int ComparisonIndex(const std::string& op) {
  static const char* const kOperators[] = {"==", "!=", "<", ">", "<=", ">="};
  if (op == "=") return 0;
  for (int i = 0; i < 6; ++i)
    if (op == kOperators[i]) return i;
  return -1;
}

// The comparison that fails exactly when the given one holds.
constexpr int kNegated[] = {1, 0, 5, 4, 3, 2};

}  // namespace

// Reads a comparison operator: its index, or -1 (logged) for an unknown one.
int ScriptCompiler::ReadComparison() {
  std::string comparison = ReadToken(kOperandTokenMax);
  int index = ComparisonIndex(comparison);
  if (index < 0)
    log_.Write(std::string(scripttext::kUnknownOperatorHead) + comparison + scripttext::kUnknownOperatorTail, Line());
  return index;
}

bool ScriptCompiler::DefineLabel(const std::string& name) {
  if (labels_.size() + 1 >= limits_.labels) {
    Report(scripttext::kLabelTableFull);
    return false;
  }
  labels_.push_back(Label{name, static_cast<uint32_t>(code_.Pos())});
  return true;
}

// Reserves a 4-byte jump slot here, filled with the target's offset at the end.
bool ScriptCompiler::AddJump(const std::string& target) {
  if (jumps_.size() + 1 >= limits_.jumps) {
    Report(scripttext::kJumpTableFull);
    return false;
  }
  jumps_.push_back(Jump{target, static_cast<uint32_t>(code_.Pos())});
  Put(code_.I32(0));
  return true;
}

std::string ScriptCompiler::MakeSystemLabel() {
  char name[32];
  std::snprintf(name, sizeof name, "_SYSLABEL_%05d", systemLabelCounter_++);
  return name;
}

bool ScriptCompiler::Stray(const char* keyword, const char* opener) {
  log_.Write(std::string(scripttext::kOpenBracket) + keyword + scripttext::kStrayMid + opener +
                 scripttext::kStrayTail,
             Line());
  return false;
}

bool ScriptCompiler::CompileLabel() {
  std::string name = ReadToken(kKeywordTokenMax);
  if (name.empty()) {  // an empty name would end the label table when read back
    log_.Write(scripttext::kEmptyText, Line());
    return false;
  }
  if (!DefineLabel(name)) return false;
  WriteOp(op::kLabel);
  Put(code_.String(name));
  return true;
}

bool ScriptCompiler::CompileJump(uint8_t opcode) {
  WriteOp(opcode);
  return AddJump(ReadToken(kKeywordTokenMax));
}

// FlagCheck flag op value label: jumps (or calls) when flag op value holds. The flag is a
// g or f token (either case); its number must be 0-999.
bool ScriptCompiler::CompileFlagCheck(bool call) {
  std::string flag = ReadToken(kOperandTokenMax);
  char first = flag.empty() ? '\0' : flag[0];
  uint8_t kind = (first == 'g' || first == 'G') ? kGlobalFlag : kLocalFlag;
  if (first != 'g' && first != 'G' && first != 'f' && first != 'F') {
    LogOperandError(flag);
    return false;
  }
  int32_t number = DecimalValue(flag.c_str() + 1);
  if (number < 0 || number > 999) {
    LogFlagNumber(number);
    return false;
  }
  int index = ReadComparison();
  if (index < 0) return false;
  WriteOp(static_cast<uint8_t>((call ? op::kCallIfEqual : op::kJumpIfEqual) + index));
  WriteOp(kind);
  Put(code_.U16(static_cast<uint16_t>(number)));
  if (!WriteValueOperand(ReadToken(kOperandTokenMax), false)) return false;
  return AddJump(ReadToken(kKeywordTokenMax));
}

// if left op right: a jump on the negated comparison to the else label (when the block has
// an else) or the endif label. The body is found by reading ahead and then read again.
bool ScriptCompiler::CompileIf() {
  if (++ifDepth_ > kMaxIfDepth) {
    log_.Write(scripttext::kIfTooDeep, Line());
    return false;
  }
  int32_t ifLine = Line();
  std::string left = ReadToken(kOperandTokenMax);
  int index = ReadComparison();
  std::string right = ReadToken(kOperandTokenMax);
  if (index < 0) return false;
  bool flagRight = !right.empty() && (right[0] == 'g' || right[0] == 'f');
  WriteOp(static_cast<uint8_t>((flagRight ? op::kJumpIfFlagEqual : op::kJumpIfEqual) + kNegated[index]));
  if (!WriteFlagOperand(left) || !WriteValueOperand(right, false)) return false;

  int32_t resumeAt = analyzer_.GetPos(), resumeLine = analyzer_.GetLine();
  tokenLogging_ = false;  // the body is read again below; its quotes and cut tokens are logged then
  bool foundElse = false, found = false;
  for (int nesting = 0; !found;) {
    std::string token = ReadToken(kKeywordTokenMax);
    if (atEnd_) break;
    if (IsKeyword(token, "if")) {
      ++nesting;
    } else if (IsKeyword(token, "endif")) {
      found = nesting-- == 0;
    } else if (IsKeyword(token, "else") && nesting == 0) {
      found = foundElse = true;
    }
  }
  tokenLogging_ = true;
  if (!found) {
    log_.Write(scripttext::kMissingEndif, ifLine);
    return false;
  }
  IfLabels& labels = ifStack_[static_cast<size_t>(ifDepth_)];
  labels.elseLabel = MakeSystemLabel();
  labels.endifLabel = MakeSystemLabel();
  if (!AddJump(foundElse ? labels.elseLabel : labels.endifLabel)) return false;
  analyzer_.Seek(resumeAt);
  analyzer_.SetLine(resumeLine);
  return true;
}

bool ScriptCompiler::CompileElse() {
  if (ifDepth_ < 1) return Stray("else", "if");
  const IfLabels& labels = ifStack_[static_cast<size_t>(ifDepth_)];
  WriteOp(op::kGoto);
  return AddJump(labels.endifLabel) && DefineLabel(labels.elseLabel);
}

bool ScriptCompiler::CompileEndif() {
  if (ifDepth_ < 1) return Stray("endif", "if");
  if (!DefineLabel(ifStack_[static_cast<size_t>(ifDepth_)].endifLabel)) return false;
  --ifDepth_;
  return true;
}

// Writes a choice count into the byte reserved for it (through the opcode writer).
bool ScriptCompiler::PatchCount(uint32_t countAt, int32_t count) {
  size_t end = code_.Pos();
  code_.Seek(countAt);
  WriteOp(static_cast<uint8_t>(count));
  code_.Seek(end);
  return true;
}

// Select: the choice list (with a continue label before it) collects every case text up to
// endselect; the cases themselves become case markers when the body is compiled.
bool ScriptCompiler::CompileSelect() {
  if (inSelect_) {
    log_.Write(scripttext::kNestedSelect, Line());
    return false;
  }
  inSelect_ = true;
  caseCounter_ = 0;
  int32_t selectLine = Line();
  continueLabel_ = MakeSystemLabel();
  if (!DefineLabel(continueLabel_)) return false;
  breakLabel_ = MakeSystemLabel();
  WriteOp(op::kChoiceList);
  uint32_t countAt = static_cast<uint32_t>(code_.Pos());
  Put(code_.U8(0));

  int32_t resumeAt = analyzer_.GetPos(), resumeLine = analyzer_.GetLine();
  tokenLogging_ = false;  // as for if: the body is read again
  int32_t count = 0;
  bool ok = true, found = false;
  while (ok && !found) {
    std::string token = ReadToken(kKeywordTokenMax);
    if (atEnd_) break;
    if (IsKeyword(token, "endselect")) {
      found = true;
    } else if (IsKeyword(token, "case")) {
      if (choiceCounter_ >= kChoiceMarks) log_.Write(scripttext::kChoiceNumberOver, Line());
      Put(code_.I32(choiceCounter_++));
      ok = WriteTextOperand(ReadToken(kKeywordTokenMax), 't');
      ++count;
    }
  }
  tokenLogging_ = true;
  if (!ok) return false;
  if (!found) {
    log_.Write(scripttext::kMissingEndselect, selectLine);
    return false;
  }
  if (count > kVisibleChoices) {
    log_.Write(scripttext::kTooManyChoices, selectLine);
    if (count > 255) return false;  // the count is a byte
  }
  PatchCount(countAt, count);
  analyzer_.Seek(resumeAt);
  analyzer_.SetLine(resumeLine);
  return true;
}

bool ScriptCompiler::CompileCase() {
  if (!inSelect_) return Stray("case", "select");
  WriteOp(op::kCaseMarker);
  Put(code_.U8(static_cast<uint8_t>(++caseCounter_)));
  // The choice text, compiled with the list: read here the same way as there, so that a
  // broken quote is passed over alike (and logged here, the look-ahead being silent).
  ReadToken(kKeywordTokenMax);
  return true;
}

bool ScriptCompiler::CompileSelectJump(bool toContinue) {
  if (!inSelect_) return Stray(toContinue ? "continue" : "break", "select");
  WriteOp(op::kGoto);
  return AddJump(toContinue ? continueLabel_ : breakLabel_);
}

bool ScriptCompiler::CompileEndSelect() {
  if (!inSelect_) return Stray("endselect", "select");
  inSelect_ = false;
  return DefineLabel(breakLabel_);
}

// SelectPrint text ... end: the list form. Its choices carry the choice number -1, which
// means a choice without a chosen-mark.
bool ScriptCompiler::CompileSelectPrint() {
  WriteOp(op::kChoiceList);
  uint32_t countAt = static_cast<uint32_t>(code_.Pos());
  Put(code_.U8(0));
  int32_t count = 0;
  for (;;) {
    std::string token = ReadToken(kKeywordTokenMax);
    if (!atEnd_ && IsKeyword(token, "end")) break;
    if (atEnd_ || ++count >= kSelectPrintLimit) {
      Report(scripttext::kSelectPrintNoEnd);
      return false;
    }
    Put(code_.I32(-1));
    if (!WriteTextOperand(token, 't')) return false;
  }
  return PatchCount(countAt, count);
}

// FlowOn n is FlagSet g<n> 1, FlagSet f<n> 1, FlagSet f90 <n>, FlowAutoSave <n>.
bool ScriptCompiler::CompileFlowOn() {
  std::string n = ReadToken(kOperandTokenMax);
  const std::string destinations[] = {"g" + n, "f" + n, "f90"};
  const std::string values[] = {"1", "1", n};
  for (int i = 0; i < 3; ++i) {
    WriteOp(op::kFlagSet);
    if (!WriteValueOperand(destinations[i], true) || !WriteValueOperand(values[i], false)) return false;
  }
  WriteOp(op::kFlowAutoSave);
  Put(code_.I32(GFileAnalyzeCpp::ParseInt(n.c_str())));
  return true;
}

}  // namespace script
