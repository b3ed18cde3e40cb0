/*
 * Writes and reads lines of text at the memory position of the inherited buffer. Writers test the
 * room first and then advance the position, which also marks how much SaveText stores. The line
 * count is cached, with -1 meaning it must be counted again.
 */
#include "base/GFileText.h"

#include <cstring>

#include "base/GResult.h"

using namespace gresult;

// Each LF ends a line, and bytes after the last one make another: "a", CR, LF, "b" gives 2.
int32_t GFileText::CountLines() {
  lineCount_ = 0;
  const uint8_t* text = GetBuffer();
  if (text == nullptr) return lineCount_;
  uint32_t i = 0;
  bool open = false;  // bytes seen since the last line end
  for (; i < Size() && text[i] != 0; ++i) {
    if (text[i] == '\n') {
      ++lineCount_;
      open = false;
    } else {
      open = true;
    }
  }
  if (open) ++lineCount_;
  return lineCount_;
}

int32_t GFileText::CreateText(uint32_t size) {
  Allocate(size);
  // The zeros terminate the text wherever writing stops. This result also reveals a failed
  // allocation, which Allocate does not report.
  return FillMemory(0);
}

int32_t GFileText::SaveText(const char* path) { return SaveToFile(path, Pos()); }

int32_t GFileText::LoadText(const char* path) {
  lineCount_ = -1;
  return LoadFromFile(path, 0);
}

int32_t GFileText::SetTextPos(int32_t position) {
  lineCount_ = -1;
  return Seek(position);
}

int32_t GFileText::WriteLine(const char* text) {
  int32_t result = WriteText(text);
  if (result != kOk) return result;
  return WriteNewlines(1);
}

int32_t GFileText::WriteText(const char* text) {
  if (GetBuffer() == nullptr) return kNoBuffer;
  if (text == nullptr) return kNullPointer;
  size_t n = std::strlen(text);
  // One byte always stays free for the terminator.
  if (n >= Remaining()) return kOutOfRange;
  std::memcpy(GetBuffer() + Pos(), text, n);
  SetPos(Pos() + static_cast<uint32_t>(n));
  return kOk;
}

int32_t GFileText::WriteNewlines(int32_t count) {
  if (GetBuffer() == nullptr) return kNoBuffer;
  if (count <= 0) return kOk;
  // The room for all pairs is tested at once, so either every pair is written or none.
  if (2 * static_cast<uint64_t>(count) >= Remaining()) return kOutOfRange;
  for (int32_t i = 0; i < count; ++i) {
    GetBuffer()[Pos()] = '\r';
    GetBuffer()[Pos() + 1] = '\n';
    SetPos(Pos() + 2);
  }
  return kOk;
}

int32_t GFileText::PadToColumn(int32_t column) {
  // Without a buffer this is an error code, not a column, so the next test must come before its
  // use.
  int32_t current = GetColumn();
  if (GetBuffer() == nullptr) return kNoBuffer;
  if (column < 0) column = 0;
  if (current == column) return kOk;
  if (current < column) {
    uint32_t spaces = static_cast<uint32_t>(column - current);
    if (spaces >= Remaining()) return kOutOfRange;
    std::memset(GetBuffer() + Pos(), ' ', spaces);
    SetPos(Pos() + spaces);
    return kOk;
  }
  // Cutting back only moves the position; the bytes beyond it stay until overwritten.
  SetPos(Pos() - static_cast<uint32_t>(current - column));
  return kOk;
}

char* GFileText::ReadLine(char* destination, uint32_t maximum) {
  if (GetBuffer() == nullptr || destination == nullptr) return nullptr;
  const uint8_t* text = GetBuffer();
  uint32_t copied = 0;
  // A longer line continues in the next call. At the end of the buffer the result is an empty
  // string, not null, so callers must watch the position.
  while (copied < maximum && Pos() < Size()) {
    uint8_t c = text[Pos()];
    if (c == '\r') {
      // Skip the CR and the byte after it, taken as its LF.
      SetPos(Pos() + 2 <= Size() ? Pos() + 2 : Size());
      break;
    }
    destination[copied++] = static_cast<char>(c);
    SetPos(Pos() + 1);
  }
  destination[copied] = '\0';
  return destination;
}

int32_t GFileText::GetLineCount() {
  if (lineCount_ < 0) CountLines();
  return lineCount_;
}

int32_t GFileText::GetColumn() const {
  if (GetBuffer() == nullptr) return kNoBuffer;
  uint32_t position = Pos();
  if (position == 0) return 0;
  for (uint32_t i = position - 1; i > 0; --i) {
    // For "ab", CR, LF, "cd" at position 6 the LF is at 3, giving 6 - 1 - 3 = 2.
    if (GetBuffer()[i] == '\n') return static_cast<int32_t>(position - 1 - i);
  }
  return static_cast<int32_t>(position);
}
