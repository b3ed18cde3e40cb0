#include <gtest/gtest.h>

#include "shell/WindowPositionLine.h"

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

}  // namespace
