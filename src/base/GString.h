#pragma once
// The engine's byte string: zero-terminated, in the system code page (Shift_JIS for the
// game's texts), growing in steps. Only Left and Right know about double-byte characters,
// through a look at the two bytes before a position.
#include <cstdint>

// Case-insensitive comparison of two zero-terminated CP932 texts (the Windows lstrcmpiA
// stand-in): ASCII letters fold, both bytes of a double-byte character compare exactly.
// Negative, 0 or positive; a null text sorts before every other.
int32_t GCompareNoCase(const char* a, const char* b);
// True when the byte starts a double-byte character (0x81-0x9F, 0xE0-0xFF).
bool GIsLeadByte(uint8_t byte);

class GString {
 public:
  GString();
  explicit GString(const char* text, int32_t minimumCapacity = 0);
  GString(const GString& other, int32_t minimumCapacity = 0);
  GString& operator=(const GString& other);
  virtual ~GString();

  virtual int32_t Length() const { return length_; }
  virtual int32_t Capacity() const { return capacity_; }
  virtual const char* GetText() const { return data_; }
  virtual int32_t FindString(const GString& other, int32_t from) const;
  virtual int32_t Find(const char* text, int32_t from) const;
  virtual int32_t FindChar(char c, int32_t from) const;
  virtual int32_t CompareNoCase(const GString& other) const;
  virtual int32_t CompareNoCase(const char* text) const;
  // Fills the buffer with c; the length is set to capacity - 1, the bytes now in the text.
  virtual void Fill(char c);
  virtual void Left(int32_t pos);
  virtual void Right(int32_t n);
  virtual void Mid(int32_t pos, int32_t n);
  virtual void Grow(int32_t size);
  virtual void Reserve(int32_t size);

  // Process-wide sizing of every string; zero or negative values are ignored.
  static void SetInitialCapacity(int32_t size);
  static void SetGrowthStep(int32_t step);

  void Assign(const char* text);
  void Assign(const GString& other);
  void Append(const char* text);
  bool IsTrailByte(int32_t pos) const;

 private:
  void AssignBytes(const char* text, int32_t n);
  void ConstructFrom(const char* text, int32_t n, int32_t minimumCapacity);

  char* data_ = nullptr;
  int32_t length_ = 0;
  int32_t capacity_ = 0;
};
