#pragma once
// The script compiler: turns the scenario source into the plain compiled image (header,
// records, label table, text table) and the line records of the developer modes. The
// front (ScriptCompiler.cpp) walks the tokens and dispatches keywords; OperandEncoder.cpp
// writes operands; ControlFlow.cpp lowers labels, jumps, if and select blocks;
// CompileFinish.cpp lays out the tables and fills the jump slots; ResourceChecks.cpp checks
// picture, sound and pattern names and writes the unused-resource reports.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/GFileAnalyzeCpp.h"
#include "base/ByteStream.h"
#include "script/CompileLog.h"
#include "script/ScriptCommands.h"
#include "script/ScriptHooks.h"
#include "script/ScriptImage.h"
#include "script/ScriptResources.h"
#include "script/TextTable.h"

class MOSceSystem;

namespace script {

// One line record of "modebug.bin": four signed 32-bit fields.
struct LineRecord {
  int32_t after = 0;      // code offset just after the byte written
  int32_t lineBefore = 0; // 0-based source line minus 1
  int32_t line = 0;       // 1-based source line
  int32_t at = 0;         // code offset of the byte written
};

// How much one compile may hold; a compile fails when storing would make the count of
// labels, jumps or texts reach its limit, or the image pass its byte limit. The defaults are
// what the loader accepts; tests give small ones.
struct CompileLimits {
  size_t codeBytes = ScriptImage::kMaxImageSize;
  size_t labels = ScriptImage::kMaxLabels;
  size_t jumps = 1000000;
  int32_t texts = static_cast<int32_t>(ScriptImage::kMaxTexts);
};

// The longest beginning of text of at most maximum bytes that ends on a whole character
// (a Shift_JIS lead byte is never left without its second byte).
std::string WholeCharacters(const std::string& text, size_t maximum);

// Decimal with an optional sign, like the C library's string-to-integer conversion on a
// 32-bit long: 0x and 0b forms read as 0, and a value beyond int32 is held at its nearest end.
int32_t DecimalValue(const char* text);

class ScriptCompiler {
 public:
  static constexpr int kMaxIfDepth = 19;
  static constexpr uint32_t kKeywordTokenMax = 1000;
  static constexpr uint32_t kOperandTokenMax = 40;
  static constexpr int32_t kDefaultLevel = 3;

  // resources and definitions may be null: the checks that need them are then skipped.
  ScriptCompiler(CompileLog& log, const ScriptHooks& hooks, ScriptResources* resources,
                 const MOSceSystem* definitions, CompileLimits limits = {});

  // Compiles a whole source; false when the compile failed (the image is then empty).
  bool Compile(const uint8_t* source, uint32_t size);

  const std::vector<uint8_t>& Image() const { return image_; }
  const std::vector<LineRecord>& LineRecords() const { return lineRecords_; }
  // The line records as "modebug.bin" stores them.
  std::vector<uint8_t> LineRecordBytes() const;

 private:
  struct Label {
    std::string name;
    uint32_t offset;
  };
  struct Jump {
    std::string target;
    uint32_t slot;
  };
  struct IfLabels {
    std::string elseLabel, endifLabel;
  };

  // Front.
  bool CompileToken(const std::string& token);
  bool CompilePlain(const CommandDef& command);
  bool CompileMessageLine(const std::string& token);
  bool CompileCompileLevel();
  bool Cancelled();

  // Tokens, each read with the quote check. A token is empty at the end of the source
  // (atEnd_ tells).
  std::string ReadToken(uint32_t maximum);
  bool CheckQuote(uint32_t maximum);
  int32_t Line() const { return analyzer_.GetLine() + 1; }

  // Operands. Put notes a write that did not fit under the code limit.
  void Put(bool written) { codeFull_ = codeFull_ || !written; }
  void WriteOp(uint8_t byte);
  void WriteOpAtLine(uint8_t byte, int32_t line);
  bool WriteOperand(char kind);
  bool WriteValueOperand(const std::string& token, bool destination);
  bool WriteFlagOperand(const std::string& token);
  bool WriteFlagReference(uint8_t kind, const std::string& token, int32_t number);
  bool WriteTextOperand(const std::string& token, char check);
  bool WriteEffectBody();
  void LogOperandError(const std::string& token);
  void LogFlagNumber(int32_t number);

  // Control flow.
  int ReadComparison();
  bool DefineLabel(const std::string& name);
  bool AddJump(const std::string& target);
  std::string MakeSystemLabel();
  bool CompileLabel();
  bool CompileJump(uint8_t opcode);
  bool CompileFlagCheck(bool call);
  bool CompileIf();
  bool CompileElse();
  bool CompileEndif();
  bool CompileSelect();
  bool CompileCase();
  bool CompileSelectJump(bool toContinue);
  bool CompileEndSelect();
  bool CompileSelectPrint();
  bool CompileFlowOn();
  bool Stray(const char* keyword, const char* opener);
  bool PatchCount(uint32_t countAt, int32_t count);

  // Finish.
  bool Finish();
  void ResolveJumps(uint32_t endRecord);

  // Resources.
  void CollectResourceLists();
  bool ListPictureNames(std::vector<std::string>* names);
  void CheckNewText(char check, const std::string& text);
  void ReportUnusedPictures();
  void ReportUnusedSounds();
  void LogMissing(const char* head, const std::string& name);
  void Report(const char* text);

  CompileLog& log_;
  const ScriptHooks& hooks_;
  ScriptResources* resources_;
  const MOSceSystem* definitions_;
  CompileLimits limits_;

  GFileAnalyzeCpp analyzer_;
  std::vector<char> token_;
  bool atEnd_ = false;
  bool tokenLogging_ = true;
  ByteWriter code_;
  bool codeFull_ = false;
  std::vector<LineRecord> lineRecords_;
  std::vector<uint8_t> image_;
  TextTable texts_;
  std::vector<Label> labels_;
  std::vector<Jump> jumps_;
  int32_t systemLabelCounter_ = 0;
  std::array<IfLabels, kMaxIfDepth + 1> ifStack_;
  int ifDepth_ = 0;
  bool inSelect_ = false;
  std::string continueLabel_, breakLabel_;
  int32_t caseCounter_ = 0;
  int32_t choiceCounter_ = 0;
  int32_t messageSerial_ = 0;
  int32_t level_ = kDefaultLevel;

  std::vector<std::string> systemParts_;
  std::unordered_set<std::string> systemPartKeys_;
  std::vector<std::string> soundNames_;
  std::vector<bool> soundUsed_;
  std::unordered_map<std::string, size_t> soundIndex_;
  std::unordered_set<std::string> usedPictures_;
  size_t usedPictureCount_ = 0;
  bool packNamesRead_ = false;
  std::unordered_set<std::string> packNames_;
};

}  // namespace script
