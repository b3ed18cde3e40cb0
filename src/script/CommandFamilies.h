#pragma once
// The interpreter's command families: one table per family binding each opcode to its
// handler. Opcodes whose work belongs to a subsystem that is not part of the program yet
// are listed with that subsystem as their gap, so what is missing stays visible; their
// records are stepped over whole like every other.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/ScriptRecords.h"

class MOSceMain;
class MOStage;

namespace script {

class ScriptHost;

// How leaving the play screen ends skip and auto mode: by the sub-state (skip or auto
// ends), or by asking for the end of skip mode whatever the sub-state.
enum class EndOfSkip : uint8_t { SkipOrAuto, AskSkipEnd };

// One record being run.
struct Exec {
  MOSceMain& sce;
  ScriptHost& host;
  const Record& record;

  uint32_t Next() const { return record.offset + record.size; }
  int32_t Number(size_t i) const { return i < record.operands.size() ? record.operands[i].number : 0; }
  // A value operand: a local or global flag (0 outside the banks) or a constant.
  int32_t Value(size_t i) const;
  std::string_view Text(size_t i) const;
  MOStage* Play() const;
  int32_t SubState() const;
  // A request to the play screen.
  void Request(int32_t code) const;
  // Writes the settings file; a failed write is logged.
  void SaveSettings() const;
  // Saves the live record into a slot; a refused or failed save is logged.
  void SaveIntoSlot(int32_t slot) const;
  // Sets the play screen's mode, if there is a play screen.
  void SetPlayMode(int32_t mode) const;
  // The script leaves the play screen for the state next (after the fade): the skip/auto
  // indicator stops, skip or auto mode ends, and the play screen takes no more input.
  void LeavePlayScreen(int32_t next, EndOfSkip end) const;
};

// What a handler gives back: the opcode (the run goes on unless the stop rule says
// otherwise), MOSceMain::kStepStopped to end the run, or kRunOn to go on whatever the opcode.
constexpr int32_t kRunOn = 0;
using Handler = int32_t (*)(Exec&);

// Why an opcode has no handler.
enum class Gap : uint8_t {
  None,             // handled
  NoAction,         // the command has no run-time action
  DrawEffects,      // arrives with backgrounds, character slots and transitions
};

struct CommandEntry {
  uint8_t opcode;
  const char* name;
  Handler handler;  // null: the record is only stepped over
  Gap gap;          // what of the command is not handled yet (None: all of it is)
};

struct CommandFamily {
  const char* name;
  std::vector<CommandEntry> entries;
};

// Each family's table (defined in its own file).
const CommandFamily& FlowCommands();
const CommandFamily& FlagCommands();
const CommandFamily& StoryCommands();
const CommandFamily& PictureCommands();
const CommandFamily& SoundCommands();
std::vector<const CommandFamily*> AllFamilies();
// The entry of an opcode, or null for opcodes no command uses.
const CommandEntry* FindCommand(uint8_t opcode);

// Shared by the families: writes a flag destination with the checks, the flag window
// notice, the local flag 91 rule and (for saving commands) the settings file.
enum class FlagWrite : uint8_t { Query, Saving };
void WriteFlag(Exec& e, size_t operand, int32_t value, FlagWrite how);
// False (and the problem logged) for a destination flag number above 999.
bool CheckFlagNumber(Exec& e, size_t operand);

}  // namespace script
