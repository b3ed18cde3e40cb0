#pragma once
// The source-text analyser of scripts, definitions and lip-sync tables: comments are
// skipped wherever they stand (also inside a token), "quoted" tokens are one token with
// their delimiters, and numbers are read in decimal, hexadecimal, base 2 and bit patterns.
#include <cstdint>

#include "base/GFileAnalyze.h"

class GFileAnalyzeCpp : public GFileAnalyze {
 public:
  void SkipDelimiters(const char* set, int32_t count) override;
  void ReadTokenMax(const char* set, int32_t count, char* destination, uint32_t maximum) override;
  void ReadToken(const char* set, int32_t count, char* destination) override;

  // Each reader reads the next token into the caller's buffer (kTokenMax + 1 bytes), keeps
  // the read's result code in LastResult() and returns 0 when it failed.
  virtual int32_t ReadInt(char* token);
  virtual int32_t ReadPattern(char* token);
  virtual int32_t ReadHex(char* token);
  virtual double ReadDouble(char* token);
  virtual int32_t ReadHex8(char* token);

  int32_t LastResult() const { return lastResult_; }

  // The conversions alone, on a token already read.
  static int32_t ParseInt(const char* token);
  static int32_t ParsePattern(const char* token);
  static int32_t ParseHex(const char* token);
  static double ParseDouble(const char* token);
  static int32_t ParseHex8(const char* token);

 private:
  void SkipComments();
  void ReadQuoted(char* destination, uint32_t maximum);
  void ReadCppToken(const char* set, int32_t count, char* destination, uint32_t maximum);
  // Reads the next token and converts it, keeping the read's result.
  template <typename Value>
  Value ReadWith(char* token, Value (*parse)(const char*));

  int32_t lastResult_ = 0;
};
