// The text, window and choice commands against a recording message window and choice list.
#include <gtest/gtest.h>

#include "script/interpreter_support.h"
#include "support/cp932.h"

using scripttest::Machine;
using testsupport::Sjis;

namespace {

// A dash in the recorded call stands for a part the line does not have, which is different from an
// empty one. The leading "@!" is not part of the shown text.
TEST(TextCommands, MessagesReachTheWindowWithTheirParts) {
  struct Case {
    const char* line;
    std::string call;
    std::vector<int32_t> requests;  // after the end of skip for an unread message
  } cases[] = {
      {"w0010001ミラ「やあ」", "message w0010001|ミラ|「やあ」", {14, 1}},
      {"ミラ「やあ」", "message -|ミラ|「やあ」", {14, 1}},
      {"w0010001「やあ」", "message w0010001|-|「やあ」", {14, 1}},
      {"「やあ」", "message -|-|「やあ」", {14, 1}},
      {"@!「やあ」", "message -|-|「やあ」", {14, 1}},
  };
  for (const Case& c : cases) {
    Machine m(c.line);
    ASSERT_TRUE(m.compiled) << c.line;
    m.sce.RunScript();
    EXPECT_EQ(m.host.text.calls, std::vector<std::string>{Sjis(c.call)}) << c.line;
    EXPECT_EQ(m.host.play.requests, c.requests) << c.line;
    bool voicePlayed = !m.host.sound.calls.empty() && m.host.sound.calls[0] == "PlayVoice 0 w0010001";
    // A voice code alone is not enough: the line with a code but no speaker reaches the window
    // with its code, yet plays nothing.
    EXPECT_EQ(voicePlayed, c.call.find("w0010001|ミラ") != std::string::npos) << c.line << ": only 210 plays its voice";
  }
}

// A single message asks for 14 and then 1; inside the braces the 1 is missing, so the lines follow
// each other without a wait. The run still stops at the closing brace, which is why the flag set
// after it is 0.
TEST(TextCommands, ATextBlockShowsEveryLineAndEndsTheRunWithoutAWait) {
  Machine m("{\nミラ「一」\nTST 500\nアル「二」\n}\nFlagSet f1 1\n");
  ASSERT_TRUE(m.compiled);
  m.sce.RunScript();
  EXPECT_EQ(m.host.text.calls, (std::vector<std::string>{Sjis("message -|ミラ|「一」"), Sjis("message -|アル|「二」")}));
  // Messages are marked as read by their text number, and both lines of the block are marked in
  // the one run.
  EXPECT_TRUE(m.host.settings->Read(0));
  EXPECT_TRUE(m.host.settings->Read(1));
  EXPECT_EQ(m.host.live->LocalFlag(1), 0) << "the block ends the run";
  EXPECT_EQ(m.host.play.requests, (std::vector<int32_t>{14, 14})) << "each unread line ends skipping";
}

// The window argument is not a plain on and off: 1 shows it, while 2 hides it just as 0 does.
TEST(TextCommands, WindowAndButtons) {
  Machine m("SW 0\nSW 1\nShowWindow 2\nDicwordButton 5\nKeyWait");
  ASSERT_TRUE(m.compiled);
  m.sce.RunScript();
  EXPECT_EQ(m.host.text.calls, (std::vector<std::string>{"hide", "show", "hide", "buttons"}));
}

// Hidden choices keep their case number, but the shown ones are numbered afresh from 0. With the
// second of three switched off, the counts are 2 shown of 3, and C appears at place 1 although it
// is still case 3.
TEST(TextCommands, OnlyOfferedChoicesAreShownAndThePlayScreenWaits) {
  Machine m("SelectSwitch 2 0\nSelect\ncase \"A\"\n「一」\nbreak\ncase \"B\"\n「二」\nbreak\ncase \"C\"\n「三」\n"
            "break\nendselect\n");
  ASSERT_TRUE(m.compiled);
  // This has to come before the run, since SelectSwitch clears one of these marks and filling them
  // in afterwards would undo it.
  for (int32_t item = 0; item < 10; ++item) m.host.live->SetChoiceOffered(item, 1);  // a new game
  m.sce.RunScript();
  ASSERT_EQ(m.host.text.calls.size(), 5u);
  EXPECT_EQ(m.host.text.calls[0], "buttons");
  EXPECT_EQ(m.host.text.calls[1], "counts 2 3");
  EXPECT_EQ(m.host.text.calls[2].substr(0, 8), "choice 0") << m.host.text.calls[2];
  // The check begins at the ninth character, past the first number, and reads the place in the
  // list and the text.
  EXPECT_EQ(m.host.text.calls[2].substr(9), "0 A");
  EXPECT_EQ(m.host.text.calls[3].substr(9), "1 C") << "the hidden second choice is not shown";
  EXPECT_EQ(m.host.text.calls[4], "choices");
  EXPECT_EQ(m.host.play.requests, std::vector<int32_t>{5});
  // The resume position is the Select record itself, opcode 200, and not the record after it, so a
  // game loaded at this point can offer the choices again.
  EXPECT_EQ(m.host.live->ResumeB(), static_cast<int32_t>(m.OffsetOf(200)));
  // Picking the second shown choice runs case 3.
  ASSERT_TRUE(m.sce.SeekCase(3));
  m.sce.RunScript();
  EXPECT_EQ(m.host.text.calls.back(), Sjis("message -|-|「三」"));
}

}  // namespace
