#pragma once
// MOSceMain: the script engine. This part holds the compile ("orvo_sce.txt" into the
// enciphered "orvo_sce.dat", "modebug.bin" and "compile.log") and the loader that brings
// the compiled image, its tables and, in developer modes, the line records and numbered
// source lines into memory. The interpreter (Interpreter.cpp, with the command families in
// *Commands.cpp) runs that image record by record against the program around it, which it
// reaches through a ScriptHost.
#include <cstdint>
#include <string>
#include <vector>

#include "script/ScriptCompiler.h"
#include "script/ScriptHooks.h"
#include "script/ScriptImage.h"
#include "script/ScriptRecords.h"
#include "script/ScriptResources.h"

class MOSceSystem;
namespace script {
class ScriptHost;
}

namespace script {
// Compiles folder + name + ".txt" into name + ".dat" and "modebug.bin" (and "compile.log"
// on problems) touching no engine object, so that it may run on a thread of its own (the
// developer reload); resources and definitions may be null. The problem lines go to
// logLines. True on success.
bool CompileScriptFiles(const std::string& folder, const std::string& name, const ScriptHooks& hooks,
                        ScriptResources* resources, const MOSceSystem* definitions,
                        std::vector<std::string>* logLines);
}  // namespace script

class MOSceMain {
 public:
  static constexpr size_t kMaxDebugLines = 60000;
  static constexpr int32_t kFirstRecord = 8;

  MOSceMain() = default;

  // The game folder (engine path ending in '\'; empty for the current directory) that the
  // sources, compiled files and the compile log live in.
  void SetGameFolder(const std::string& folder) { folder_ = folder; }
  void SetHooks(const script::ScriptHooks& hooks) { hooks_ = hooks; }
  // Resources for the compile checks; without them the game folder is read directly.
  void SetResources(script::ScriptResources* resources) { resources_ = resources; }
  // Definitions for the E-mote pattern check; the global definitions object by default.
  void SetDefinitions(const MOSceSystem* definitions) { definitions_ = definitions; }

  // Start-up: mode 2 compiles (when the source exists) and returns false; mode 3 compiles
  // and goes on when that succeeded; then the compiled script is read and checked. Modes
  // 1, 5, 6 and 8 also keep the line records and the numbered source lines.
  bool LoadScript(const std::string& name, int32_t mode);
  // Compiles name + ".txt" into name + ".dat" and "modebug.bin"; true on success.
  bool CompileScript(const std::string& name);
  // Problem lines of the last compile (as written to "compile.log").
  const std::vector<std::string>& CompileLogLines() const { return compileLogLines_; }

  const script::ScriptImage& Image() const { return image_; }
  int32_t Position() const { return position_; }
  void SetPosition(int32_t offset) { position_ = offset; }
  bool DebugDisplay() const { return debugDisplay_; }
  const MOSceSystem& Definitions() const;
  const std::vector<script::LineRecord>& LineRecords() const { return lineRecords_; }
  const std::vector<std::string>& NumberedLines() const { return numberedLines_; }

  // --- interpreter ---
  // The program around the script (play screen, records, clock, saving); null stops every
  // step.
  void SetHost(script::ScriptHost* host) { host_ = host; }
  script::ScriptHost* Host() const { return host_; }
  // Takes a plain image as the loader would (tools and tests); false when it is damaged.
  bool SetImage(std::vector<uint8_t> plain);
  // Start-up reset: no sought case, no remembered sub-state.
  void Reset();
  // Mode 0 runs one record, mode 1 steps over it (only the sought case marker acts). Returns
  // the opcode; kStepStopped when the step was refused or the run has to stop (end of the
  // code, a position that is not a record); kCaseFound in mode 1 at the sought case.
  int32_t StepScript(int32_t mode);
  // Runs records until one hands control back (an opcode of 168 or more, or the timed wait
  // 150); false when it stopped on the timed wait.
  bool RunScript();
  // Steps over records up to case marker n; when none follows, the position is put back
  // and false returned.
  bool SeekCase(int32_t n);
  // Developer jump to a 1-based source line, then RunScript.
  void JumpToLine(int32_t line);
  // The read mark of a message serial: an unread message ends skip mode (unless unread
  // messages may be skipped) and is marked.
  void MarkRead(int32_t serial);
  // True when offset is the start of a record of the code.
  bool IsRecordStart(int64_t offset) const { return image_.IsRecordStart(offset); }
  // The 1-based source line of the record at offset (line records of developer modes), or 0.
  int32_t LineOf(uint32_t offset) const;
  // The source line of the record run last (0 when unknown).
  int32_t RunningLine() const { return LineOf(record_.offset); }
  // The hooks between the scene commands and the draw effects, also used by the restore
  // after loading: the picture hook (the definitions' seen-mark, then the background) and
  // the slot hook (a character into slot 0 to 4; an empty name clears it).
  void ShowPicture(const std::string& name, bool restoring);
  void ShowSlot(int32_t slot, const std::string& name);
  int32_t RememberedSubState() const { return rememberedSubState_; }
  void SetRememberedSubState(int32_t subState) { rememberedSubState_ = subState; }

  static constexpr int32_t kStepStopped = 168, kCaseFound = 202, kTimedWait = 150;

 private:
  void ShowRunningLine(uint32_t afterOpcode);
  void LoadLineRecords();
  void LoadNumberedLines(const std::string& sourcePath);

  std::string folder_;
  script::ScriptHooks hooks_;
  script::ScriptResources* resources_ = nullptr;
  const MOSceSystem* definitions_ = nullptr;
  std::vector<std::string> compileLogLines_;

  script::ScriptImage image_;
  int32_t position_ = kFirstRecord;
  bool debugDisplay_ = false;
  std::vector<script::LineRecord> lineRecords_;
  std::vector<std::string> numberedLines_;

  script::ScriptHost* host_ = nullptr;
  script::Record record_;
  int32_t soughtCase_ = 0;
  int32_t rememberedSubState_ = -1;
};

extern MOSceMain g_sceMain;
