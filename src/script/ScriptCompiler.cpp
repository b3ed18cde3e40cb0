// Compiler front: tokens with the quote check, the progress hook, keyword dispatch, plain
// commands and message lines.
#include "script/ScriptCompiler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/GString.h"
#include "script/ScriptRecords.h"
#include "script/ScriptTexts.h"
#include "script/SourceAnalyzer.h"

namespace script {

std::string WholeCharacters(const std::string& text, size_t maximum) {
  size_t end = 0;
  while (end < text.size()) {
    size_t width = GIsLeadByte(static_cast<uint8_t>(text[end])) ? 2 : 1;
    if (end + width > maximum || end + width > text.size()) break;
    end += width;
  }
  return text.substr(0, end);
}

ScriptCompiler::ScriptCompiler(CompileLog& log, const ScriptHooks& hooks, ScriptResources* resources,
                               const MOSceSystem* definitions, CompileLimits limits)
    : log_(log), hooks_(hooks), resources_(resources), definitions_(definitions), limits_(limits),
      token_(GFileAnalyze::kTokenMax + 1), texts_(limits.texts) {}

bool ScriptCompiler::Compile(const uint8_t* source, uint32_t size) {
  image_.clear();
  LoadAnalyzer(analyzer_, source, size);
  code_ = ByteWriter(limits_.codeBytes);
  code_.Zeros(8);  // the header, filled in at the end
  // Room reserved from the source size, so that growing seldom copies; untouched room costs
  // address space only. All are bounded by the code limit: a record per code byte at most,
  // texts inside it.
  code_.Reserve(static_cast<size_t>(size) * 2);
  lineRecords_.reserve(std::min<size_t>(size / 4, limits_.codeBytes));  // about one record per token
  texts_.Reserve(std::min<size_t>(size, limits_.codeBytes));
  atEnd_ = false;
  codeFull_ = false;
  while (!atEnd_) {
    std::string token = ReadToken(kKeywordTokenMax);
    if (Cancelled()) return false;
    if (token.empty()) continue;  // an empty token (or the end of the source) is skipped
    if (!CompileToken(token)) return false;
    if (codeFull_) {
      log_.Write(scripttext::kCodeFull, Line());
      return false;
    }
  }
  return Finish();
}

bool ScriptCompiler::Cancelled() {
  if (hooks_.progress) hooks_.progress(std::string(scripttext::kProgress) + std::to_string(Line()), Line());
  return hooks_.cancelRequested && hooks_.cancelRequested();
}

// A token is cut only where it is quoted and reaches maximum, or where it reaches the
// analyser's room; a cut never leaves half of a double-byte character, and is logged with
// the token's line unless the quote check has already said so.
std::string ScriptCompiler::ReadToken(uint32_t maximum) {
  bool quoteLogged = CheckQuote(maximum);
  if (analyzer_.NextTokenMax(token_.data(), maximum) != 0) {
    atEnd_ = true;  // the end of the text or a 0 byte, which ends a text
    return std::string();
  }
  std::string token(token_.data());
  if (!analyzer_.TokenTruncated()) return token;
  if (!quoteLogged && tokenLogging_) log_.Write(scripttext::kTokenCut, analyzer_.TokenLine() + 1);
  return WholeCharacters(token, token.size());
}

// Looks ahead over blanks, tabs, commas and CR LF pairs for a quoted string that is not
// closed on its line or is too long, and logs it (unless logging is off for a look-ahead);
// true when the string is one of these. One not closed on its line is read from just after
// its opening quote as an unquoted token.
bool ScriptCompiler::CheckQuote(uint32_t maximum) {
  const uint8_t* text = analyzer_.GetBuffer();
  uint32_t size = static_cast<uint32_t>(analyzer_.GetMemSize());
  uint32_t p = static_cast<uint32_t>(analyzer_.GetPos());
  int32_t lines = 0;
  while (p < size) {
    if (text[p] == ' ' || text[p] == '\t' || text[p] == ',') {
      ++p;
    } else if (text[p] == '\r' && p + 1 < size && text[p + 1] == '\n') {
      p += 2;
      ++lines;
    } else {
      break;
    }
  }
  if (p >= size || text[p] != '"') return false;
  uint32_t q = p + 1;
  bool pastLine = true;  // also when no closing quote follows at all
  for (; q < size; ++q) {
    if (text[q] == '"') {
      pastLine = false;
      break;
    }
    if (text[q] == '\r' && q + 1 < size && text[q + 1] == '\n') break;
  }
  int32_t line = analyzer_.GetLine() + lines;
  bool suspicious = pastLine || q - (p + 1) >= maximum;
  if (suspicious && tokenLogging_) {
    char message[160];
    std::snprintf(message, sizeof message, scripttext::kQuoteWarningFormat, line + 1);
    log_.Write(message);
    Report(message);
  }
  if (pastLine) {
    analyzer_.Seek(static_cast<int32_t>(p + 1));
    analyzer_.SetLine(line);
  }
  return suspicious;
}

void ScriptCompiler::Report(const char* text) {
  if (hooks_.report) hooks_.report(text);
}

bool ScriptCompiler::CompileToken(const std::string& token) {
  const CommandDef* command = FindKeyword(token);
  if (command == nullptr) return CompileMessageLine(token);
  switch (command->special) {
    case Special::None: return CompilePlain(*command);
    case Special::CompileLevel: return CompileCompileLevel();
    case Special::Label: return CompileLabel();
    case Special::Goto: return CompileJump(op::kGoto);
    case Special::Gosub: return CompileJump(op::kGosub);
    case Special::FlowOn: return CompileFlowOn();
    case Special::If: return CompileIf();
    case Special::Else: return CompileElse();
    case Special::Endif: return CompileEndif();
    case Special::FlagCheck: return CompileFlagCheck(false);
    case Special::FlagCheckCall: return CompileFlagCheck(true);
    case Special::SelectPrint: return CompileSelectPrint();
    case Special::Select: return CompileSelect();
    case Special::Case: return CompileCase();
    case Special::Break: return CompileSelectJump(false);
    case Special::Continue: return CompileSelectJump(true);
    case Special::EndSelect: return CompileEndSelect();
  }
  return false;
}

bool ScriptCompiler::CompilePlain(const CommandDef& command) {
  WriteOp(command.opcode);
  for (const char* kind = command.operands; *kind != '\0'; ++kind)
    if (!WriteOperand(*kind)) return false;
  return true;
}

bool ScriptCompiler::CompileCompileLevel() {
  level_ = GFileAnalyzeCpp::ParseInt(ReadToken(kKeywordTokenMax).c_str());
  if (level_ >= 4) CollectResourceLists();
  return true;
}

namespace {

constexpr size_t kMaxSpeakerName = 199;

// Offset of the first opening bracket at or after from, looked for byte by byte: the byte
// pairs 0x81 0x75 (「) and 0x81 0x69 (（).
size_t FindOpeningBracket(const std::string& text, size_t from) {
  for (size_t i = from; i + 1 < text.size(); ++i) {
    uint8_t a = static_cast<uint8_t>(text[i]), b = static_cast<uint8_t>(text[i + 1]);
    if (a == 0x81 && (b == 0x75 || b == 0x69)) return i;
  }
  return std::string::npos;
}

}  // namespace

// A message line: optional 8-byte voice name starting with 'w', then "@!" (no name) or a
// speaker name up to the first opening bracket, then the text.
bool ScriptCompiler::CompileMessageLine(const std::string& token) {
  std::string voice, name;
  size_t p = 0;
  if (token[0] == 'w') {
    voice = token.substr(0, 8);
    p = voice.size();
  }
  if (token.compare(p, 2, "@!") == 0) {
    p += 2;
  } else {
    size_t bracket = FindOpeningBracket(token, p);
    if (bracket != std::string::npos) {
      name = WholeCharacters(token.substr(p, bracket - p), kMaxSpeakerName);
      p = bracket;
    }
  }
  std::string text = token.substr(p);
  uint8_t opcode = !voice.empty() ? (!name.empty() ? op::kMessageVoiceName : op::kMessageVoice)
                                  : (!name.empty() ? op::kMessageName : op::kMessage);
  WriteOp(opcode);
  // The voice of a message line is a sound name: it is checked and marked used like one.
  if (!voice.empty() && !WriteTextOperand(voice, 'o')) return false;
  if (!name.empty() && !WriteTextOperand(name, 't')) return false;
  if (text.empty()) {
    log_.Write(scripttext::kEmptyText, Line());
    return false;
  }
  int32_t index = texts_.Add(text);  // the text of a message is always a new entry
  if (index < 0) {
    Report(scripttext::kTextTableFull);
    return false;
  }
  Put(code_.I32(index));
  Put(code_.I32(messageSerial_++));
  return true;
}

}  // namespace script
