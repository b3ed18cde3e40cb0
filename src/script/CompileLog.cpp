/*
 * Formats each problem line once and passes the same text to the file, if a path was given, and to
 * the list in memory; the first Write calls Start, so the header always comes before any line.
 */
#include "script/CompileLog.h"

#include "script/ScriptTexts.h"

namespace script {

std::string LineSuffix(int32_t line) { return "(Line:" + std::to_string(line) + ")"; }

CompileLog::CompileLog(std::string path) {
  if (!path.empty()) {
    file_.SetPath(path.c_str());
    toFile_ = true;
  }
}

void CompileLog::Start() {
  started_ = true;
  if (!toFile_) return;
  file_.AppendNewlines(1);
  file_.AppendLine(scripttext::kLogStart, 1);
  file_.AppendNewlines(2);
}

void CompileLog::Write(const std::string& text, int32_t line) {
  if (!started_) Start();
  std::string full = line > 0 ? text + LineSuffix(line) : text;
  if (toFile_) file_.AppendLine(full.c_str(), 1);
  // Moved only here, since the file write above still reads the text.
  lines_.push_back(std::move(full));
}

void CompileLog::Finish() {
  if (!started_ || !toFile_) return;
  file_.AppendNewlines(2);
  file_.AppendLine(scripttext::kLogEnd, 1);
}

}  // namespace script
