// The developer windows' lines in the window-position text: each window reads only its own
// key, and a line shorter than the key is never read past.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/WindowPositionText.h"

namespace {

TEST(WindowPositionKeys, EachWindowReadsItsOwnLines) {
  struct Case {
    std::string text;
    const char* key;
    bool found;
    int32_t left, top;
  };
  const Case cases[] = {
      {"FLAGDW:50\r\nFLAGDW:60\r\nSCENDW:900\r\nSCENDW:70\r\n", "SCENDW:", true, 900, 70},
      {"FLAGDW:50\r\nFLAGDW:60\r\nSCENDW:900\r\nSCENDW:70\r\n", "FLAGDW:", true, 50, 60},
      {"FLAGDW:50\r\nFLAGDW:60\r\n", "TEXEDW:", false, 0, 0},
      {"TEXE\r\nTEXEDW\r\nTEXEDW:\r\n", "TEXEDW:", false, 0, 0},  // shorter than the key, or no number
      {"SCENDW:5\r\nFLAGDW:6\r\n", "SCENDW:", true, 5, 0},         // the next line is another key's
      {"WINDDW:1\r\nWINDDW:2\r\n", "FLAGDW:", false, 0, 0},
  };
  for (const Case& c : cases) {
    GFileText text;
    text.Allocate(static_cast<uint32_t>(c.text.size()));
    std::memcpy(text.GetBuffer(), c.text.data(), c.text.size());
    int32_t left = 0, top = 0;
    EXPECT_EQ(ReadWindowPosition(text, &left, &top, c.key), c.found) << c.key << " in " << c.text;
    EXPECT_EQ(left, c.left) << c.key << " in " << c.text;
    EXPECT_EQ(top, c.top) << c.key << " in " << c.text;
  }
}

}  // namespace
