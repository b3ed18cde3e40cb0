#include "base/GFileAnalyzeCpp.h"

namespace {

int DigitValue(uint8_t c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Bits of a base-2 token: "1*oO" are ones, "0-xX" zeros; with the pattern form the digits
// 0 and 1 are not bits.
int BitValue(uint8_t c, bool digits) {
  if (c == '*' || c == 'o' || c == 'O' || (digits && c == '1')) return 1;
  if (c == '-' || c == 'x' || c == 'X' || (digits && c == '0')) return 0;
  return -1;
}

// The value is multiplied by the base before each byte is tested, so a token that ends in
// an invalid byte carries one multiplication more (12a reads as 120), as the engine's
// sources have always been read.
template <typename DigitOf>
uint32_t Accumulate(const char* text, uint32_t base, DigitOf digitOf, int maxDigits = -1) {
  uint32_t value = 0;
  for (int n = 0; *text != '\0' && n != maxDigits; ++text, ++n) {
    value *= base;
    int digit = digitOf(static_cast<uint8_t>(*text));
    if (digit < 0) break;
    value += static_cast<uint32_t>(digit);
  }
  return value;
}

uint32_t Hex(const char* t, int maxDigits = -1) {
  return Accumulate(t, 16, [](uint8_t c) { return DigitValue(c, 16); }, maxDigits);
}
uint32_t Binary(const char* t) { return Accumulate(t, 2, [](uint8_t c) { return BitValue(c, true); }); }
uint32_t Pattern(const char* t) { return Accumulate(t, 2, [](uint8_t c) { return BitValue(c, false); }); }
uint32_t Decimal(const char* t) { return Accumulate(t, 10, [](uint8_t c) { return DigitValue(c, 10); }); }

bool HasPrefix(const char* t, char lower) { return t[0] == '0' && (t[1] == lower || t[1] == lower - 32); }

// Reads the common forms; the pattern form also takes * and - as first bits and has no sign.
int32_t ParseIntForm(const char* t, bool pattern) {
  if (HasPrefix(t, 'x')) return static_cast<int32_t>(Hex(t + 2));
  if (HasPrefix(t, 'b')) return static_cast<int32_t>(Binary(t + 2));
  uint8_t first = static_cast<uint8_t>(t[0]);
  bool patternLead = first == 'o' || first == 'x' || first == 'O' || first == 'X' ||
                     (pattern && (first == '*' || first == '-'));
  if (patternLead) return static_cast<int32_t>(Pattern(t));
  if (!pattern && first == '-') return static_cast<int32_t>(0u - Decimal(t + 1));
  return static_cast<int32_t>(Decimal(t));
}

}  // namespace

int32_t GFileAnalyzeCpp::ParseInt(const char* token) { return ParseIntForm(token, false); }
int32_t GFileAnalyzeCpp::ParsePattern(const char* token) { return ParseIntForm(token, true); }

int32_t GFileAnalyzeCpp::ParseHex(const char* token) {
  return static_cast<int32_t>(Hex(HasPrefix(token, 'x') ? token + 2 : token));
}

int32_t GFileAnalyzeCpp::ParseHex8(const char* token) { return static_cast<int32_t>(Hex(token, 8)); }

double GFileAnalyzeCpp::ParseDouble(const char* token) {
  bool negative = token[0] == '-';
  const char* t = negative ? token + 1 : token;
  double value = 0.0;
  int fractionDigits = 0;
  bool dot = false;
  for (; *t != '\0'; ++t) {
    if (*t == '.' && !dot) {
      dot = true;
      continue;
    }
    value *= 10.0;
    int digit = DigitValue(static_cast<uint8_t>(*t), 10);
    if (digit < 0) break;
    value += digit;
    if (dot) ++fractionDigits;
  }
  for (int i = 0; i < fractionDigits; ++i) value /= 10.0;
  return negative ? -value : value;
}

void GFileAnalyzeCpp::SkipComments() {
  while (InText() && Current() == '/' && Pos() + 1 < Size()) {
    uint8_t next = ByteAt(Pos() + 1);
    if (next == '/') {
      SetPos(Pos() + 2);
      while (InText() && Current() != 0) {
        uint8_t c = Current();
        CountLineAt(Pos());
        Advance();
        if (c == '\n') break;
      }
    } else if (next == '*') {
      SetPos(Pos() + 2);
      while (InText() && Current() != 0) {
        if (Current() == '*' && Pos() + 1 < Size() && ByteAt(Pos() + 1) == '/') {
          SetPos(Pos() + 2);
          break;
        }
        CountLineAt(Pos());
        Advance();
      }
    } else {
      return;  // a lone '/' is text
    }
  }
}

void GFileAnalyzeCpp::SkipDelimiters(const char* set, int32_t count) {
  while (InText()) {
    SkipComments();
    if (!InText() || !IsDelimiter(Current(), set, count)) return;
    CountLineAt(Pos());
    Advance();
  }
}

void GFileAnalyzeCpp::ReadQuoted(char* destination, uint32_t maximum) {
  Advance();  // the opening quote
  uint32_t copied = 0;
  bool closed = false;
  while (InText()) {
    uint8_t c = Current();
    CountLineAt(Pos());
    Advance();
    if (c == '"') {
      closed = true;
      break;
    }
    if (copied < maximum)
      destination[copied++] = static_cast<char>(c);
    else
      SetTruncated(true);  // the rest up to the closing quote is passed over
  }
  if (!closed) SetTruncated(true);
  destination[copied] = '\0';
}

// The maximum cuts quoted tokens only: an unquoted token (a long message line) is copied up
// to kTokenMax, the room every caller's buffer has.
void GFileAnalyzeCpp::ReadCppToken(const char* set, int32_t count, char* destination, uint32_t maximum) {
  uint32_t copied = 0;
  SetTruncated(false);
  while (InText()) {
    SkipComments();
    if (!InText()) break;
    uint8_t c = Current();
    if (c == '"') {
      if (copied == 0 && !TokenTruncated()) {
        ReadQuoted(destination, maximum);
        return;
      }
      break;  // the token ends before the quote
    }
    CountLineAt(Pos());
    Advance();
    if (IsDelimiter(c, set, count)) break;
    if (copied < kTokenMax)
      destination[copied++] = static_cast<char>(c);
    else
      SetTruncated(true);
  }
  destination[copied] = '\0';
}

void GFileAnalyzeCpp::ReadTokenMax(const char* set, int32_t count, char* destination, uint32_t maximum) {
  ReadCppToken(set, count, destination, maximum);
}

void GFileAnalyzeCpp::ReadToken(const char* set, int32_t count, char* destination) {
  ReadCppToken(set, count, destination, kTokenMax);
}

template <typename Value>
Value GFileAnalyzeCpp::ReadWith(char* token, Value (*parse)(const char*)) {
  lastResult_ = NextToken(token);
  return lastResult_ == 0 ? parse(token) : Value{};
}

int32_t GFileAnalyzeCpp::ReadInt(char* token) { return ReadWith(token, ParseInt); }
int32_t GFileAnalyzeCpp::ReadPattern(char* token) { return ReadWith(token, ParsePattern); }
int32_t GFileAnalyzeCpp::ReadHex(char* token) { return ReadWith(token, ParseHex); }
double GFileAnalyzeCpp::ReadDouble(char* token) { return ReadWith(token, ParseDouble); }
int32_t GFileAnalyzeCpp::ReadHex8(char* token) { return ReadWith(token, ParseHex8); }
