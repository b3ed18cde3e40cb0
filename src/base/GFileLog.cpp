/*
 * Appends text and CR LF pairs to a file; both public append calls go through one private routine
 * that opens, seeks to the end, writes and closes.
 */
#include "base/GFileLog.h"

#include <cstring>

#include "base/GResult.h"

using namespace gresult;

int32_t GFileLog::SetPath(const char* path) {
  if (path == nullptr) return kNullPointer;
  path_ = path;
  hasPath_ = true;
  return kOk;
}

int32_t GFileLog::Append(const char* text, int32_t newlines) {
  int32_t result = OpenOrCreate(Path());
  if (result == kOk) result = SeekEnd();
  if (result == kOk && text != nullptr) result = Write(text, static_cast<uint32_t>(std::strlen(text)));
  for (int32_t i = 0; result == kOk && i < (newlines > 1 ? newlines : 1); ++i) result = Write("\r\n", 2);
  int32_t closed = Close();
  // Close runs even after a failed step, and the first failure outranks its result.
  return result != kOk ? result : closed;
}

int32_t GFileLog::AppendLine(const char* text, int32_t newlines) {
  if (text == nullptr) return kNullPointer;
  return Append(text, newlines);
}

int32_t GFileLog::AppendNewlines(int32_t count) { return Append(nullptr, count); }
