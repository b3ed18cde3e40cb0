/*
 * Splits loaded text into tokens, one per call, moving the buffer's position forward. Next does
 * the work for both public readers: it skips leading delimiters, notes the line, then copies up to
 * the next delimiter. Skipping and copying are virtual calls, so a derived analyser changes the
 * syntax while these checks and the line bookkeeping stay shared.
 */
#include "base/GFileAnalyze.h"

#include <cstring>

#include "base/GResult.h"

using namespace gresult;

namespace {
const char kDefaultDelimiters[] = "\r\n\t ,";
}

GFileAnalyze::GFileAnalyze() { SetDefaultDelimiters(); }

bool GFileAnalyze::IsDelimiter(uint8_t byte, const char* set, int32_t count) const {
  // The count includes the set's terminator, so a 0 byte is always a delimiter.
  for (int32_t i = 0; i < count; ++i)
    if (static_cast<uint8_t>(set[i]) == byte) return true;
  return false;
}

void GFileAnalyze::SkipDelimiters(const char* set, int32_t count) {
  while (InText() && IsDelimiter(Current(), set, count)) {
    CountLineAt(Pos());
    Advance();
  }
}

void GFileAnalyze::ReadTokenMax(const char* set, int32_t count, char* destination, uint32_t maximum) {
  uint32_t copied = 0;
  SetTruncated(false);
  while (InText()) {
    uint8_t c = Current();
    CountLineAt(Pos());
    Advance();
    if (IsDelimiter(c, set, count)) break;  // the delimiter that ends a token is passed
    if (copied < maximum)
      destination[copied++] = static_cast<char>(c);
    else
      SetTruncated(true);
  }
  // The terminator comes on top of the maximum, so the destination needs maximum + 1 bytes: "abcd"
  // with a maximum of 3 stores "abc" and the 0.
  destination[copied] = '\0';
}

void GFileAnalyze::ReadToken(const char* set, int32_t count, char* destination) {
  ReadTokenMax(set, count, destination, kTokenMax);
}

int32_t GFileAnalyze::Open(const char* path) {
  line_ = 0;
  SetPos(0);
  int32_t result = LoadFromFile(path, 0);
  SetPos(0);
  return result;
}

int32_t GFileAnalyze::SetDelimiters(const char* set) {
  // A null set leaves the current delimiters in force.
  if (set == nullptr) return kNullPointer;
  delimiters_ = set;
  hasDelimiters_ = true;
  return kOk;
}

int32_t GFileAnalyze::SetDefaultDelimiters() { return SetDelimiters(kDefaultDelimiters); }

int32_t GFileAnalyze::Next(char* destination, uint32_t maximum) {
  if (destination == nullptr) return kNullPointer;
  destination[0] = '\0';
  if (GetBuffer() == nullptr || !hasDelimiters_) return kNothingLoaded;
  // Tested before skipping, because a 0 byte counts as a delimiter and would be stepped over. The
  // position stays put, so repeated calls here give the same result.
  if (!InText() || Current() == 0) return kOutOfRange;
  const char* set = delimiters_.c_str();
  int32_t count = static_cast<int32_t>(delimiters_.size()) + 1;
  SkipDelimiters(set, count);
  if (!InText() || Current() == 0) return kOutOfRange;
  tokenLine_ = line_;
  ReadTokenMax(set, count, destination, maximum);
  return kOk;
}

int32_t GFileAnalyze::NextTokenMax(char* destination, uint32_t maximum) {
  return Next(destination, maximum);
}

int32_t GFileAnalyze::NextToken(char* destination) { return Next(destination, kTokenMax); }
