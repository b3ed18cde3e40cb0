#pragma once
// The compile log "compile.log": nothing is written until the first problem, which starts
// the log with its header; Finish writes the footer when the log was started. Lines are
// appended to the file as they come (CR LF endings) and also kept in memory for tools.
#include <string>
#include <vector>

#include "base/GFileLog.h"
#include "script/ScriptHooks.h"

namespace script {

class CompileLog {
 public:
  // path: engine path of the log file; empty keeps the log in memory only.
  explicit CompileLog(std::string path = std::string());

  // One problem line; a 1-based line number above 0 appends "(Line:n)".
  void Write(const std::string& text, int32_t line = 0);
  // Writes the footer if the log was started.
  void Finish();
  bool Started() const { return started_; }
  // Problem lines written so far, without header and footer.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void Start();

  GFileLog file_;
  bool toFile_ = false;
  bool started_ = false;
  std::vector<std::string> lines_;
};

// "(Line:n)" as the log appends it.
std::string LineSuffix(int32_t line);

}  // namespace script
