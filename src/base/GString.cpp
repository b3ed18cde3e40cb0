/*
 * Holds a text in one heap buffer that each string owns, with its length kept beside it. Assigning
 * and appending enlarge the buffer through Grow, which rounds the size up and leaves the
 * allocation to Reserve; Left, Right and Mid cut in place. A failed allocation leaves a null
 * buffer with length and capacity 0, which the editing methods test for before they touch bytes.
 */
#include "base/GString.h"

#include <cstring>
#include <new>

#include "platform/sjis.h"

namespace {
// Shared by all strings; the setters keep both values above zero, which Grow needs when it divides
// by growthStep.
int32_t initialCapacity = 16;
int32_t growthStep = 16;

int32_t TextLength(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

}  // namespace

bool GIsLeadByte(uint8_t byte) { return sjis::IsLeadByte(byte); }

int32_t GCompareNoCase(const char* a, const char* b) { return sjis::CompareNoCase(a, b); }

GString::GString() { Reserve(initialCapacity); if (data_) data_[0] = '\0'; }

GString::GString(const char* text, int32_t minimumCapacity) {
  if (text != nullptr) ConstructFrom(text, TextLength(text), minimumCapacity);
}

// With its default argument this is also the copy constructor; the new string gets a buffer of its
// own, so each destructor deletes a different one.
GString::GString(const GString& other, int32_t minimumCapacity) {
  if (other.GetText() != nullptr) ConstructFrom(other.GetText(), other.Length(), minimumCapacity);
}

GString& GString::operator=(const GString& other) {
  if (this != &other) Assign(other);
  return *this;
}

GString::~GString() { delete[] data_; }

void GString::ConstructFrom(const char* text, int32_t n, int32_t minimumCapacity) {
  // A given minimum sizes the buffer exactly: 3 bytes with a minimum of 10 get 11, while without
  // one Grow gives 32 at the default settings.
  if (minimumCapacity != 0)
    Reserve((n > minimumCapacity ? n : minimumCapacity) + 1);
  else
    Grow(n + 1);
  if (data_ != nullptr) {
    std::memcpy(data_, text, n);
    data_[n] = '\0';
    length_ = n;
  }
}

void GString::AssignBytes(const char* text, int32_t n) {
  if (n >= capacity_) Grow(n + 1);
  if (data_ == nullptr) return;
  // The text may lie in this string's own buffer, so the ranges can overlap; such a text is
  // shorter than the capacity and causes no Grow that would free it.
  std::memmove(data_, text, n);
  data_[n] = '\0';
  length_ = n;
}

void GString::Assign(const char* text) {
  if (text != nullptr) AssignBytes(text, TextLength(text));
}

void GString::Assign(const GString& other) {
  if (other.GetText() != nullptr) AssignBytes(other.GetText(), other.Length());
}

void GString::Append(const char* text) {
  if (text == nullptr) return;
  int32_t added = TextLength(text);
  int32_t n = length_ + added;
  // Appending our own text: keep it safe across the reallocation.
  if (data_ != nullptr && text >= data_ && text < data_ + capacity_) {
    GString copy(text);
    Append(copy.GetText());
    return;
  }
  if (n >= capacity_) Grow(n + 1);
  if (data_ == nullptr) return;
  std::memcpy(data_ + length_, text, added);
  data_[n] = '\0';
  length_ = n;
}

bool GString::IsTrailByte(int32_t pos) const {
  if (data_ == nullptr || pos <= 0 || pos >= capacity_) return false;
  if (!GIsLeadByte(static_cast<uint8_t>(data_[pos - 1]))) return false;
  // Two lead bytes in a row form one whole character, so 83 83 41 has no second byte at position
  // 2, whereas 20 83 41 has one.
  return pos - 1 == 0 || !GIsLeadByte(static_cast<uint8_t>(data_[pos - 2]));
}

int32_t GString::FindString(const GString& other, int32_t from) const {
  return Find(other.GetText(), from);
}

int32_t GString::Find(const char* text, int32_t from) const {
  if (from < 0 || from >= capacity_ || data_ == nullptr || text == nullptr || text[0] == '\0')
    return -1;
  int32_t n = TextLength(text);
  for (int32_t p = from; p + n <= length_; ++p) {
    if (std::memcmp(data_ + p, text, n) == 0) return p;
  }
  return -1;
}

int32_t GString::FindChar(char c, int32_t from) const {
  if (from < 0 || from >= capacity_ || data_ == nullptr) return -1;
  for (int32_t p = from; p < length_; ++p) {
    if (data_[p] == c) return p;
  }
  return -1;
}

int32_t GString::CompareNoCase(const GString& other) const {
  return GCompareNoCase(GetText(), other.GetText());
}

int32_t GString::CompareNoCase(const char* text) const { return GCompareNoCase(GetText(), text); }

void GString::Fill(char c) {
  if (data_ == nullptr) return;
  std::memset(data_, c, capacity_ - 1);
  data_[capacity_ - 1] = '\0';
  length_ = capacity_ - 1;
}

void GString::Left(int32_t pos) {
  if (data_ == nullptr || pos >= length_ || pos < 0) return;
  if (IsTrailByte(pos)) --pos;  // never split a double-byte character
  data_[pos] = '\0';
  length_ = pos;
}

void GString::Right(int32_t n) {
  if (data_ == nullptr || n >= length_ || n < 0) return;
  int32_t start = length_ - n;
  if (IsTrailByte(start)) ++start;  // drop the orphaned second byte
  int32_t kept = length_ - start;
  std::memmove(data_, data_ + start, kept + 1);
  length_ = kept;
}

void GString::Mid(int32_t pos, int32_t n) {
  if (n < 1) return;
  if (pos < 0) {
    n += pos;
    pos = 0;
    if (n < 1) return;
  }
  if (pos + n >= length_) {
    Right(length_ - pos);
    return;
  }
  // Cutting the end first keeps pos valid: Mid(1, 3) on "abcdef" goes to "abcd", then to its last
  // 3 bytes, "bcd".
  Left(pos + n);
  Right(n);
}

void GString::Grow(int32_t size) {
  // The rounded capacity exceeds size even when size is below the initial capacity: at the default
  // 16 and 16, size 4 gives 32 and size 32 gives 48.
  int64_t steps = (static_cast<int64_t>(size) - initialCapacity) / growthStep + 1;
  int64_t capacity = steps * growthStep + initialCapacity;
  if (capacity > INT32_MAX || capacity <= 0) capacity = static_cast<int64_t>(size) + 1;
  Reserve(static_cast<int32_t>(capacity));
}

void GString::Reserve(int32_t size) {
  if (data_ != nullptr && size <= length_) size = length_ + 1;
  if (size == capacity_) return;
  char* fresh = size > 0 ? new (std::nothrow) char[size] : nullptr;
  // Only an existing text is copied, so a first buffer starts without a terminator and the caller
  // has to write one.
  if (fresh != nullptr && data_ != nullptr) std::memcpy(fresh, data_, length_ + 1);
  delete[] data_;
  data_ = fresh;
  if (fresh == nullptr) {
    capacity_ = 0;
    length_ = 0;
  } else {
    capacity_ = size;
  }
}

void GString::SetInitialCapacity(int32_t size) {
  if (size > 0) initialCapacity = size;
}

void GString::SetGrowthStep(int32_t step) {
  if (step > 0) growthStep = step;
}
