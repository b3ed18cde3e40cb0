#pragma once
// Token reader over a whole text file in memory, counting lines. The plain analyser splits at
// a delimiter set (default CR, LF, tab, space, comma; a 0 byte always ends a token);
// GFileAnalyzeCpp also skips // and /* */ comments, takes "quoted" tokens whole and reads
// numbers. Tokens never overrun the destination: NextToken copies at most kTokenMax bytes,
// NextTokenMax at most the maximum given (GFileAnalyzeCpp: the maximum cuts quoted tokens
// only, unquoted ones are cut at kTokenMax); the rest of an over-long token is passed over
// and TokenTruncated() tells.
#include <cstdint>
#include <string>

#include "base/GFileMem.h"

class GFileAnalyze : public GFileMem {
 public:
  // Longest token NextToken copies; callers give buffers of kTokenMax + 1 bytes or more.
  static constexpr uint32_t kTokenMax = 32767;

  GFileAnalyze();

  virtual void SkipDelimiters(const char* set, int32_t count);
  virtual void ReadTokenMax(const char* set, int32_t count, char* destination, uint32_t maximum);
  virtual void ReadToken(const char* set, int32_t count, char* destination);
  // Loads the file; line and position 0.
  virtual int32_t Open(const char* path);
  virtual int32_t SetDelimiters(const char* set);
  virtual int32_t SetDefaultDelimiters();
  virtual int32_t NextTokenMax(char* destination, uint32_t maximum);
  virtual int32_t NextToken(char* destination);
  virtual int32_t GetLine() const { return line_; }
  // The line counter at the first byte of the last token read (GetLine may already count
  // the line end that closed it).
  int32_t TokenLine() const { return tokenLine_; }
  virtual void SetLine(int32_t line) { line_ = line; }

  // True when the last token was longer than its maximum (and was cut), or was a quoted
  // token that reached the end of the text before its closing quote.
  bool TokenTruncated() const { return truncated_; }

 protected:
  bool IsDelimiter(uint8_t byte, const char* set, int32_t count) const;
  // True while the memory position is inside the text.
  bool InText() const { return Pos() < Size(); }
  uint8_t ByteAt(uint32_t position) const { return GetBuffer()[position]; }
  uint8_t Current() const { return ByteAt(Pos()); }
  void Advance() { SetPos(Pos() + 1); }
  void CountLineAt(uint32_t position) { if (ByteAt(position) == '\n') ++line_; }
  void SetTruncated(bool truncated) { truncated_ = truncated; }

 private:
  int32_t Next(char* destination, uint32_t maximum);

  int32_t line_ = 0;
  int32_t tokenLine_ = 0;
  std::string delimiters_;
  bool hasDelimiters_ = false;
  bool truncated_ = false;
};
