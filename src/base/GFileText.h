#pragma once
// Line-oriented text in a memory buffer, lines ending in CR LF. Writers always leave one
// byte free for a terminator; ReadLine splits only at CR.
#include <cstdint>

#include "base/GFileMem.h"

class GFileText : public GFileMem {
 public:
  // Counts the lines of the text up to the first 0 byte (a last line without CR LF counts).
  virtual int32_t CountLines();
  // A buffer of size bytes, all zero.
  virtual int32_t CreateText(uint32_t size);
  // Saves the text written so far (up to the memory position).
  virtual int32_t SaveText(const char* path);
  virtual int32_t LoadText(const char* path);
  virtual int32_t SetTextPos(int32_t position);
  virtual int32_t WriteLine(const char* text);
  virtual int32_t WriteText(const char* text);
  virtual int32_t WriteNewlines(int32_t count);
  // Pads the current line with spaces up to column, or cuts it back to column.
  virtual int32_t PadToColumn(int32_t column);
  // Copies up to maximum bytes of the line at the position into destination (which holds
  // maximum + 1 bytes) and terminates it; null without buffer or destination.
  virtual char* ReadLine(char* destination, uint32_t maximum);
  virtual int32_t GetLineCount();
  virtual int32_t GetColumn() const;

 private:
  int32_t lineCount_ = -1;
};
