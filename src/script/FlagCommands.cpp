// Flags: the arithmetic commands (32-bit, wrapping), FlagGetMovie and FlagRand, the flag
// queries, and the seen-mark commands. Destinations are checked (0 to 999); a global flag
// written by a saving command writes the settings file at once.
#include <cstdint>
#include <string>

#include "base/GRandom.h"
#include "script/CommandFamilies.h"
#include "script/MOSceMain.h"
#include "script/MOSceSystem.h"
#include "script/ScriptHost.h"
#include "script/ScriptTexts.h"
#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "core/SettingsRecord.h"

namespace script {

bool CheckFlagNumber(Exec& e, size_t operand) {
  int32_t number = e.Number(operand);
  if (number >= 0 && number <= 999) return true;
  std::string line = std::string(scripttext::kFlagNumberHead) + std::to_string(number) + scripttext::kFlagNumberTail;
  int32_t sourceLine = e.sce.LineOf(e.record.offset);
  if (sourceLine > 0) line += LineSuffix(sourceLine);
  e.host.LogProblem(line);
  return false;
}

void WriteFlag(Exec& e, size_t operand, int32_t value, FlagWrite how) {
  uint8_t kind = e.record.operands[operand].kind;
  int32_t number = e.Number(operand);
  bool global = kind == kGlobalFlag;
  if (global) e.host.Settings().SetGlobalFlag(number, value);
  else e.host.Live().SetLocalFlag(number, value);
  if (e.sce.DebugDisplay()) e.host.FlagChanged(global ? kGlobalFlag : kLocalFlag, number);
  if (how != FlagWrite::Saving) return;
  // Local flag 91 back at 0 clears its companion word of the live record.
  if (number == 91 && e.host.Live().LocalFlag(91) == 0) e.host.Live().SetFlag91Word(0);
  if (global) e.SaveSettings();
}

namespace {

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// The arithmetic of opcodes 25 to 30; false when the flag keeps its value (division or
// remainder by zero).
bool Arithmetic(uint8_t opcode, int32_t flag, int32_t value, int32_t* out) {
  switch (opcode) {
    case 25: *out = Wrap(static_cast<int64_t>(flag) + value); return true;
    case 26: *out = Wrap(static_cast<int64_t>(flag) - value); return true;
    case 27: *out = Wrap(static_cast<int64_t>(flag) * value); return true;
    case 28:
      if (value == 0) return false;
      *out = Wrap(static_cast<int64_t>(flag) / value);  // truncated toward zero
      return true;
    case 29:
      if (value == 0) return false;
      *out = static_cast<int32_t>(static_cast<int64_t>(flag) % value);  // sign of the flag
      return true;
    default: *out = value; return true;
  }
}

int32_t FlagArithmetic(Exec& e) {
  if (!CheckFlagNumber(e, 0)) return e.record.opcode;
  int32_t result = 0;
  if (Arithmetic(e.record.opcode, e.Value(0), e.Value(1), &result)) WriteFlag(e, 0, result, FlagWrite::Saving);
  return e.record.opcode;
}

int32_t FlagGetMovie(Exec& e) {
  if (CheckFlagNumber(e, 0)) WriteFlag(e, 0, e.host.Settings().MoviesOn(), FlagWrite::Saving);
  return e.record.opcode;
}

// lo + (r mod span), span = max(hi - lo, 1) + 1: with hi <= lo the result is lo or lo + 1.
int32_t FlagRand(Exec& e) {
  if (!CheckFlagNumber(e, 0)) return e.record.opcode;
  int32_t lo = e.Number(1), hi = e.Number(2);
  int64_t span = Wrap(static_cast<int64_t>(hi) - lo);
  if (span <= 0) span = 1;
  span += 1;
  WriteFlag(e, 0, Wrap(GRand() % span + lo), FlagWrite::Saving);
  return e.record.opcode;
}

// Queries write one value and never the settings file.
int32_t Query(Exec& e) {
  if (!CheckFlagNumber(e, 0)) return e.record.opcode;
  int32_t value = 0;
  switch (e.record.opcode) {
    case 159: value = static_cast<int32_t>(e.host.Now()); break;
    case 161: value = e.SubState() == kSubStateSkip ? 1 : 0; break;
    case 162: value = e.host.ControlDown() ? 1 : 0; break;
    case 163: value = e.host.Live().MemoryReplay(); break;
    case 164: value = e.host.Live().EndingReplay(); break;
    case 165: value = e.host.TakeClick() ? 1 : 0; break;
  }
  WriteFlag(e, 0, value, FlagWrite::Query);
  return e.record.opcode;
}

// Sets a seen-mark that is still 0 and writes the settings file.
template <typename Get, typename Set>
void MarkSeen(Exec& e, int32_t index, Get get, Set set) {
  SettingsRecord& s = e.host.Settings();
  if ((s.*get)(index) != 0) return;
  (s.*set)(index, 1);
  e.SaveSettings();
}

int32_t FlagCg(Exec& e) {
  int32_t i = e.sce.Definitions().FindPicture(std::string(e.Text(0)));
  if (i >= 0 && i < SettingsRecord::kPictureMarks) MarkSeen(e, i, &SettingsRecord::PictureSeen, &SettingsRecord::SetPictureSeen);
  return e.record.opcode;
}

// Movie marks have room for 200; a movie further down the table is not marked.
int32_t FlagAnime(Exec& e) {
  int32_t i = e.sce.Definitions().FindMovie(std::string(e.Text(0)));
  if (i >= 0 && i < SettingsRecord::kMovieMarks) MarkSeen(e, i, &SettingsRecord::MovieSeen, &SettingsRecord::SetMovieSeen);
  return e.record.opcode;
}

int32_t FlagDic(Exec& e) {
  int32_t i = e.sce.Definitions().FindDictionaryWord(std::string(e.Text(0)));
  if (i < 0 || i >= SettingsRecord::kDictionaryMarks) return e.record.opcode;
  e.host.Live().SetLastDictionaryWord(i);
  MarkSeen(e, i, &SettingsRecord::DictionarySeen, &SettingsRecord::SetDictionarySeen);
  return e.record.opcode;
}

// Video marks have room for 200; a larger number is ignored.
int32_t VideoStart(Exec& e) {
  int32_t n = e.Number(0);
  if (n < SettingsRecord::kVideoMarks) MarkSeen(e, n, &SettingsRecord::VideoSeen, &SettingsRecord::SetVideoSeen);
  return e.record.opcode;
}

CommandFamily MakeFlags() {
  CommandFamily f{"flags, queries and seen-marks", {}};
  const char* arithmetic[] = {"FlagAdd", "FlagSub", "FlagMul", "FlagDiv", "FlagExc", "FlagSet"};
  for (uint8_t k = 0; k < 6; ++k) f.entries.push_back({static_cast<uint8_t>(25 + k), arithmetic[k], FlagArithmetic, Gap::None});
  f.entries.push_back({34, "FlagGetMovie", FlagGetMovie, Gap::None});
  f.entries.push_back({38, "FlagRand", FlagRand, Gap::None});
  f.entries.push_back({57, "F2FRand", nullptr, Gap::NoAction});
  f.entries.push_back({159, "TimeGet", Query, Gap::None});
  f.entries.push_back({160, "GetSEPPlayNow", nullptr, Gap::NoAction});
  f.entries.push_back({161, "SkipGet", Query, Gap::None});
  f.entries.push_back({162, "CtrlGet", Query, Gap::None});
  f.entries.push_back({163, "MemoryGet", Query, Gap::None});
  f.entries.push_back({164, "EndingListNoGet", Query, Gap::None});
  f.entries.push_back({165, "ClickGet", Query, Gap::None});
  f.entries.push_back({31, "FlagCg", FlagCg, Gap::None});
  f.entries.push_back({32, "FlagDic", FlagDic, Gap::None});
  f.entries.push_back({33, "FlagAnime", FlagAnime, Gap::None});
  f.entries.push_back({2, "VideoStart", VideoStart, Gap::None});
  return f;
}

}  // namespace

const CommandFamily& FlagCommands() {
  static const CommandFamily* family = new CommandFamily(MakeFlags());
  return *family;
}

}  // namespace script
