#pragma once
// Appends lines to a named file; each call opens and closes the file, so the log survives a
// crash up to its last line.
#include <cstdint>
#include <string>

#include "base/GFile.h"

class GFileLog : public GFile {
 public:
  virtual int32_t Disable() { enabled_ = 0; return 0; }
  virtual int32_t Enable() { enabled_ = 1; return 0; }
  virtual int32_t SetPath(const char* path);
  // The text, then CR LF max(newlines, 1) times. An empty text gives 2 and writes nothing.
  virtual int32_t AppendLine(const char* text, int32_t newlines);
  virtual int32_t AppendNewlines(int32_t count);

  int32_t IsEnabled() const { return enabled_; }
  const char* Path() const { return hasPath_ ? path_.c_str() : nullptr; }

 private:
  int32_t Append(const char* text, int32_t newlines);

  std::string path_;
  bool hasPath_ = false;
  int32_t enabled_ = 0;
};
