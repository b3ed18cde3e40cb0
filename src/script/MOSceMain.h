#pragma once
// MOSceMain: the script engine. This part holds the compile ("orvo_sce.txt" into the
// enciphered "orvo_sce.dat", "modebug.bin" and "compile.log") and the loader that brings
// the compiled image, its tables and, in developer modes, the line records and numbered
// source lines into memory. The interpreter works on what the loader leaves here.
#include <cstdint>
#include <string>
#include <vector>

#include "script/ScriptCompiler.h"
#include "script/ScriptHooks.h"
#include "script/ScriptImage.h"
#include "script/ScriptResources.h"

class MOSceSystem;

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
  const std::vector<script::LineRecord>& LineRecords() const { return lineRecords_; }
  const std::vector<std::string>& NumberedLines() const { return numberedLines_; }

 private:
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
};

extern MOSceMain gSceMain;
