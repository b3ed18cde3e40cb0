#pragma once
// Byte-level rules of the system code page (Shift_JIS / CP932) shared by the file layer, the
// foundation library and the engine: which bytes start a double-byte character, how names
// compare without regard to case, and where the separators of a path are. Header-only, so
// the file layer (below the foundation library) and every layer above it use one copy.
//
// The rule everywhere: the second byte of a double-byte character may have the value of an
// ASCII letter, '\' or '/' without being one, so scans step over double-byte characters
// whole; only ASCII letters fold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sjis {

// True when the byte starts a double-byte character (0x81-0x9F, 0xE0-0xFF).
constexpr bool IsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; }

// 'A'-'Z' to 'a'-'z'; every other byte as it is.
constexpr uint8_t FoldAscii(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') ? static_cast<uint8_t>(byte + 32) : byte;
}

// Width in bytes of the character that starts at text[at]: 2 for a lead byte with a byte
// after it, else 1.
constexpr size_t CharWidth(std::string_view text, size_t at) {
  return IsLeadByte(static_cast<uint8_t>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// The key under which names compare without regard to case: ASCII letters fold, both bytes
// of a double-byte character stay. Two names are equal without regard to case exactly when
// their keys are equal.
inline std::string FoldCase(std::string_view text) {
  std::string key(text);
  for (size_t i = 0; i < key.size(); i += CharWidth(key, i))
    key[i] = static_cast<char>(FoldAscii(static_cast<uint8_t>(key[i])));
  return key;
}

// Compares two zero-terminated texts without regard to case (the Windows lstrcmpiA rule):
// negative, 0 or positive; a null text sorts before every other.
inline int CompareNoCase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  const uint8_t* x = reinterpret_cast<const uint8_t*>(a);
  const uint8_t* y = reinterpret_cast<const uint8_t*>(b);
  for (;;) {
    if (IsLeadByte(*x) && *x == *y && x[1] != 0 && y[1] != 0) {
      if (x[1] != y[1]) return x[1] < y[1] ? -1 : 1;
      x += 2;
      y += 2;
      continue;
    }
    uint8_t cx = FoldAscii(*x), cy = FoldAscii(*y);
    if (cx != cy) return cx < cy ? -1 : 1;
    if (cx == 0) return 0;
    ++x;
    ++y;
  }
}

inline bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size();) {
    size_t width = CharWidth(a, i);
    if (width == 2) {
      if (a.substr(i, 2) != b.substr(i, 2)) return false;
    } else if (FoldAscii(static_cast<uint8_t>(a[i])) != FoldAscii(static_cast<uint8_t>(b[i]))) {
      return false;
    }
    i += width;
  }
  return true;
}

// True for the separators of an engine path.
constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Position of the last '\' of a path (also '/' when slashToo) that is a separator and not the
// second byte of a double-byte character; npos when there is none.
inline size_t LastSeparator(std::string_view path, bool slashToo = false) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < path.size(); i += CharWidth(path, i)) {
    if (CharWidth(path, i) == 1 && (path[i] == '\\' || (slashToo && path[i] == '/'))) last = i;
  }
  return last;
}

// Calls visit(component) for each part of a path between separators ('\' and '/'), empty
// parts included, so "a\\b" gives "a", "", "b".
template <typename Visit>
void ForEachComponent(std::string_view path, Visit&& visit) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); i += CharWidth(path, i)) {
    if (CharWidth(path, i) == 1 && IsSeparator(path[i])) {
      visit(path.substr(start, i - start));
      start = i + 1;
    }
  }
  visit(path.substr(start));
}

}  // namespace sjis
