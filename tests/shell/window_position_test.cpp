/*
 * Checks how a window coordinate is parsed from one line and how a left and top pair is read from
 * a whole text. The first test gives single lines straight to the parser. The second copies raw
 * bytes into a text object through Fill and reads the pair with the default key.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/WindowPositionText.h"

namespace {

TEST(WindowPositionLine, OnlyWellFormedLinesGiveANumber) {
  struct Case {
    const char* line;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"WINDDW:320", true, 320}, {"WINDDW:-8", true, -8},     {"WINDDW:0", true, 0},
      {"WINDDW:", false, 0},     {"WINDDW:-", false, 0},      {"WINDDW:12x", false, 0},
      {"xWINDDW:12", false, 0},  {"WINDDW: 12", false, 0},    {"WINDDW:99999999999999", false, 0},
      {"windDW:5", false, 0},    {"", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = -12345;
    EXPECT_EQ(ParseWindowPositionLine(c.line, &value), c.ok) << '"' << c.line << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.line << '"';
    }
  }
}

void Fill(GFileText& text, const std::string& bytes) {
  text.Allocate(static_cast<uint32_t>(bytes.size()));
  // Skipped for an empty string, since memcpy requires valid pointers even for a count of zero.
  if (!bytes.empty()) std::memcpy(text.GetBuffer(), bytes.data(), bytes.size());
  text.SetTextPos(0);
}

TEST(WindowPositionText, LeftFromTheFirstWellFormedLineTopFromTheNext) {
  struct Case {
    std::string text;
    bool found;
    int32_t left, top;
  };
  // In the row of 195 spaces, 200 bytes end after "WINDD", so neither piece holds the whole key.
  const Case cases[] = {
      {"\r\nWINDDW:320\r\nWINDDW:180", true, 320, 180},
      {"FLAGWND:3\r\nWINDDW:-8\r\nWINDDW:40\r\nWINDDW:99\r\n", true, -8, 40},
      {"WINDDW:40\r\nsomething else\r\n", true, 40, 0},
      {"WINDDW:40", true, 40, 0},
      {"WINDDW:x\r\nWINDDW:7\r\n", true, 7, 0},
      {std::string(5000, 'W') + "WINDDW:", false, 0, 0},
      {std::string(195, ' ') + "WINDDW:12\r\n", false, 0, 0},  // split by the 200-byte line limit
      {std::string("\0\0\xff\r", 4) + "WINDDW:-", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    GFileText text;
    Fill(text, c.text);
    // Starting at -1 shows that the reader itself writes the 0 expected for a missing top.
    int32_t left = -1, top = -1;
    EXPECT_EQ(ReadWindowPosition(text, &left, &top), c.found) << c.text.substr(0, 40);
    if (c.found) {
      EXPECT_EQ(left, c.left) << c.text.substr(0, 40);
      EXPECT_EQ(top, c.top) << c.text.substr(0, 40);
    }
  }
}

}  // namespace
