/*
 * Runs short scripts through the interpreter and checks what they leave in flags, read marks,
 * resume positions and the fake host's call lists. Each script test builds a Machine, asserts that
 * the source compiled, sets the host's inputs, then calls RunScript, which goes on until something
 * stops the run, or StepScript, which takes one record: mode 0 runs it, mode 1 only scans past it.
 * Positions are byte offsets into the image with the first record at 8, and messages are numbered
 * from 0 in script order. The command table test checks the listed opcodes without running a
 * script.
 */
#include <gtest/gtest.h>

#include <set>

#include "script/CommandFamilies.h"
#include "script/ScriptTexts.h"
#include "script/interpreter_support.h"

using scripttest::Machine;

namespace {

TEST(Interpreter, RunsEveryRecordBeforeAMessageInOneRunAndStopsThere) {
  Machine m("FlagSet f1 1\nCgFull bg01\nCgMidAuto 0 chara\nEffectNowait 0 500\nFlagAdd f1 2\n"
            "「こんにちは」\nFlagSet f1 99\n");
  ASSERT_TRUE(m.compiled);
  EXPECT_TRUE(m.sce.RunScript());
  EXPECT_EQ(m.host.live->LocalFlag(1), 3);
  EXPECT_EQ(m.host.play.requests, std::vector<int32_t>({14, 1})) << "unread message: skip ends, then the wait";
  uint32_t message = m.OffsetOf(213);
  EXPECT_EQ(m.host.live->ResumeB(), static_cast<int32_t>(message));
  EXPECT_TRUE(m.host.settings->Read(0));
  // The next run goes on after the message.
  EXPECT_TRUE(m.sce.RunScript());
  EXPECT_EQ(m.host.live->LocalFlag(1), 99);
}

// Request 14 comes only for a message that is unread while skip-unread is off. All three cases end
// with the message marked read, the skipped unread one included.
TEST(Interpreter, ReadMessagesAndSkippingUnread) {
  struct Case {
    bool alreadyRead, skipUnread;
    std::vector<int32_t> requests;
  };
  const Case cases[] = {{false, false, {14, 1}}, {true, false, {1}}, {false, true, {1}}};
  for (const Case& c : cases) {
    Machine m("「一」");
    ASSERT_TRUE(m.compiled);
    if (c.alreadyRead) m.host.settings->SetRead(0);
    m.host.settings->SetSkipUnread(c.skipUnread);
    m.sce.RunScript();
    EXPECT_EQ(m.host.play.requests, c.requests) << "read " << c.alreadyRead << " skip-unread " << c.skipUnread;
    EXPECT_TRUE(m.host.settings->Read(0));
  }
}

// Both passes get false and a wait end of 1000 + 500 = 1500; only request 12 depends on the
// Control key.
TEST(Interpreter, SleepWaitsUnlessControlIsHeld) {
  for (bool control : {false, true}) {
    Machine m("Sleep 500\nFlagSet f1 1\n「a」");
    ASSERT_TRUE(m.compiled);
    m.host.control = control;
    m.host.settings->SetRead(0);
    EXPECT_FALSE(m.sce.RunScript()) << "a timed wait ends the run with false";
    EXPECT_EQ(m.host.waitEnd, 1500u);
    EXPECT_EQ(m.host.live->LocalFlag(1), 0);
    if (control) {
      // No wait is asked for: the play screen's next frame runs on at once.
      EXPECT_TRUE(m.host.play.requests.empty());
      EXPECT_TRUE(m.sce.RunScript());
      EXPECT_EQ(m.host.live->LocalFlag(1), 1);
      EXPECT_EQ(m.host.play.requests, std::vector<int32_t>({1}));
    } else {
      EXPECT_EQ(m.host.play.requests, std::vector<int32_t>({12}));
    }
  }
}

TEST(Interpreter, SubroutinesOnTheLiveRecordsStack) {
  // The first Return finds an empty stack and is passed over. Gosub adds 1 at sub and comes back
  // to add 10, and Goto end keeps the run from entering sub a second time: 1 + 10 = 11.
  Machine m("Return\nGosub sub\nFlagAdd f1 10\nGoto end\nLabel sub\nFlagAdd f1 1\nReturn\nLabel end\n");
  ASSERT_TRUE(m.compiled);
  m.sce.RunScript();
  EXPECT_EQ(m.host.live->LocalFlag(1), 11) << "a Return without Gosub is ignored";
  EXPECT_EQ(m.host.live->StackDepth(), 0);

  // Calls beyond ten return offsets are refused; FlagCheckG says so in a message box.
  Machine deep("Label r\nFlagAdd f1 1\nFlagCheckG f1 < 15 r\nFlagSet f2 1\n");
  ASSERT_TRUE(deep.compiled);
  deep.sce.RunScript();
  // Each pass adds 1 to f1 and calls r again, so ten calls fill the stack. On the eleventh pass 11
  // < 15 still holds, so it is the depth and not the condition that ends the loop.
  EXPECT_EQ(deep.host.live->LocalFlag(1), 11);
  EXPECT_EQ(deep.host.live->StackDepth(), 10);
  EXPECT_EQ(deep.host.live->LocalFlag(2), 1) << "the refused call runs on";
  ASSERT_EQ(deep.host.boxes.size(), 1u);
  EXPECT_EQ(deep.host.boxes[0].rfind("title|GOSUB", 0), 0u);

  // The exit at 12 is out of reach: the eleventh Gosub is refused with f1 at 11. Were it accepted,
  // f1 would become 12. Unlike FlagCheckG, a plain Gosub shows no box.
  Machine plain("Label r\nFlagAdd f1 1\nFlagCheck f1 >= 12 out\nGosub r\nLabel out\n");
  ASSERT_TRUE(plain.compiled);
  plain.sce.RunScript();
  EXPECT_EQ(plain.host.live->LocalFlag(1), 11) << "the eleventh Gosub is refused and the run goes on";
  EXPECT_TRUE(plain.host.boxes.empty());
}

TEST(Interpreter, ScanModeToACaseSetsNoReadMarks) {
  Machine m("Select\ncase \"A\"\n「一」\nbreak\ncase \"B\"\n「二」\nbreak\nendselect\n「三」");
  ASSERT_TRUE(m.compiled);
  EXPECT_TRUE(m.sce.RunScript()) << "the choice list hands control back";
  EXPECT_EQ(m.sce.Position(), static_cast<int32_t>(m.OffsetOf(201)));
  // Cases count from 1, so 2 is "B". The seek scans over the message of case "A", and neither
  // message may be marked by it.
  ASSERT_TRUE(m.sce.SeekCase(2));
  EXPECT_FALSE(m.host.settings->Read(0));
  EXPECT_FALSE(m.host.settings->Read(1));
  m.sce.RunScript();
  EXPECT_FALSE(m.host.settings->Read(0));
  EXPECT_TRUE(m.host.settings->Read(1)) << "case 2's message runs";

  // No such case: the position is put back.
  int32_t before = m.sce.Position();
  EXPECT_FALSE(m.sce.SeekCase(7));
  EXPECT_EQ(m.sce.Position(), before);
}

TEST(Interpreter, ProgramOneStartsTheScenarioAgainInTheSameRun) {
  // Program 1 0 goes back to the start with the flags kept, so f1 counts the passes: 1, 2, then 3,
  // where FlagCheck jumps to done. The single request from KeyWait shows that one RunScript
  // covered them all.
  Machine m("FlagAdd f1 1\nFlagCheck f1 >= 3 done\nProgram 1 0\nLabel done\nKeyWait");
  ASSERT_TRUE(m.compiled);
  m.sce.RunScript();
  EXPECT_EQ(m.host.live->LocalFlag(1), 3);
  EXPECT_EQ(m.host.play.requests, std::vector<int32_t>({2}));
}

TEST(Interpreter, TheRunStopsCleanlyAtBadPositions) {
  Machine m("FlagSet f1 1\nGoto nowhere\nFlagSet f1 2\n");
  ASSERT_TRUE(m.compiled);
  EXPECT_TRUE(m.sce.RunScript());
  EXPECT_EQ(m.host.live->LocalFlag(1), 1) << "a jump to a missing label lands on the end record";
  int32_t end = m.sce.Position();
  EXPECT_EQ(m.sce.StepScript(0), MOSceMain::kStepStopped);
  EXPECT_EQ(m.sce.Position(), end) << "the end record is not passed";
  // In turn: negative, before the first record at 8, inside that first record, past the start of
  // the end record, and far outside the image. Each must stop both modes.
  for (int32_t at : {-1, 0, 9, end + 1, 1 << 30}) {
    m.sce.SetPosition(at);
    EXPECT_EQ(m.sce.StepScript(0), MOSceMain::kStepStopped) << "position " << at;
    EXPECT_EQ(m.sce.StepScript(1), MOSceMain::kStepStopped) << "position " << at;
  }
  // A return offset from a damaged save stops the run instead of jumping into a record.
  Machine r("Return\nFlagSet f1 1");
  ASSERT_TRUE(r.compiled);
  r.host.live->SetStackDepth(1);
  r.host.live->SetReturnOffset(0, 10);  // inside the FlagSet record at 9
  EXPECT_TRUE(r.sce.RunScript());
  EXPECT_EQ(r.host.live->LocalFlag(1), 0);
}

TEST(Interpreter, NoRecordRunsWhileAnEffectIsRunning) {
  Machine m("FlagSet f1 1");
  ASSERT_TRUE(m.compiled);
  for (int32_t sub : {8, 9, 11}) {
    m.host.play.subState = sub;
    m.host.live->SetResumeA(5);
    EXPECT_EQ(m.sce.StepScript(0), MOSceMain::kStepStopped) << "sub-state " << sub;
    EXPECT_EQ(m.host.live->ResumeA(), 5);
  }
  m.host.play.subState = 4;
  EXPECT_EQ(m.sce.StepScript(0), 30);
  EXPECT_EQ(m.host.live->ResumeA(), 0) << "every step clears resume position A";
}

TEST(Interpreter, SavingCommands) {
  Machine m("SaveStatus \"chapter\"\nSelectSwitch 2 0\nAutoSave 0\nFlowAutoSave 42\nKeyWait");
  ASSERT_TRUE(m.compiled);
  // The ring at 9 makes AutoSave write slot 100 + 9 = 109 and then go back to 0; FlowAutoSave
  // takes its operand as the slot.
  m.host.settings->SetAutoSaveRing(9);
  // Set so that the clearing shows: SelectSwitch 2 0 clears index 1, as the script counts from 1
  // and the live record from 0.
  m.host.live->SetChoiceOffered(1, 1);
  m.sce.RunScript();
  EXPECT_EQ(m.host.live->StatusText(), "chapter");
  EXPECT_EQ(m.host.live->ChoiceOffered(1), 0);
  EXPECT_EQ(m.host.savedSlots, std::vector<int32_t>({109, 42}));
  EXPECT_EQ(m.host.savedResumeB, std::vector<int32_t>({static_cast<int32_t>(m.OffsetOf(22)),
                                                       static_cast<int32_t>(m.OffsetOf(203))}))
      << "each save resumes after its own record";
  EXPECT_EQ(m.host.thumbnails, std::vector<int32_t>({109}));
  EXPECT_EQ(m.host.settings->LastAutoSaveSlot(), 109);
  EXPECT_EQ(m.host.settings->AutoSaveRing(), 0);
  EXPECT_EQ(m.host.systemSaves, 1);
  EXPECT_EQ(m.host.live->ResumeB(), static_cast<int32_t>(m.OffsetOf(203))) << "the key wait is the resume point";

  Machine replay("FlowAutoSave 42");
  ASSERT_TRUE(replay.compiled);
  replay.host.live->SetMemoryReplay(1);
  replay.sce.RunScript();
  EXPECT_TRUE(replay.host.savedSlots.empty()) << "no saves while replaying";
}

// A settings or save write that fails is logged, once per failed write, naming the slot.
TEST(Interpreter, FailedSettingsAndSaveWritesAreLogged) {
  Machine m("AutoSave 0\nFlowAutoSave 42\nFlagSet g7 1\nKeyWait");
  ASSERT_TRUE(m.compiled);
  m.host.filesWritable = false;
  m.host.settings->SetAutoSaveRing(3);
  m.sce.RunScript();
  const std::string saveFailed = scripttext::kSaveNotWritten, settingsFailed = scripttext::kSettingsNotWritten;
  // The lines follow the script: AutoSave fails for slot 100 + 3 and then for the settings,
  // FlowAutoSave for slot 42, and FlagSet on g7 for the settings, since setting a g flag writes
  // them as well.
  EXPECT_EQ(m.host.problems, std::vector<std::string>({saveFailed + "103", settingsFailed, saveFailed + "42",
                                                       settingsFailed}));

  Machine good("AutoSave 0\nFlowAutoSave 42\nFlagSet g7 1\nKeyWait");
  ASSERT_TRUE(good.compiled);
  good.sce.RunScript();
  EXPECT_TRUE(good.host.problems.empty());
  EXPECT_EQ(good.host.systemSaves, 2);
}

TEST(Interpreter, ScreenChanges) {
  Machine m("PrincessSelect");
  ASSERT_TRUE(m.compiled);
  m.sce.RunScript();
  EXPECT_EQ(m.host.stateChanges, std::vector<std::vector<int32_t>>({{34, 6, 1}}));
  EXPECT_EQ(m.host.settings->MapFlag(), 1);
  // Resume position A is the offset of the PrincessSelect record itself, the first in the image,
  // whereas an ordinary step leaves A at 0.
  EXPECT_EQ(m.host.live->ResumeA(), 8);
  EXPECT_EQ(m.host.play.autoTimers, 1);

  Machine title("Program 0 0");
  ASSERT_TRUE(title.compiled);
  title.host.play.subState = 13;
  title.sce.RunScript();
  EXPECT_EQ(title.host.stateChanges, std::vector<std::vector<int32_t>>({{2, 6, 0}}));
  EXPECT_EQ(title.host.play.requests, std::vector<int32_t>({14}));
  EXPECT_EQ(title.host.play.modes, std::vector<int32_t>({5}));
  EXPECT_EQ(title.host.stoppedAnimes, std::vector<int32_t>({90}));
}

// The script leaves the play screen the same way for the title, Program 2 and the end of a
// replayed video: the change with its fade, the indicator stopped, skip or auto ended (Program
// 2 always asks for the end of skip), the play screen leaving.
TEST(Interpreter, LeavingThePlayScreen) {
  struct Case {
    const char* source;
    int32_t subState;
    int32_t next;
    std::vector<int32_t> requests;
  };
  const Case cases[] = {
      {"Program 0 0", kSubStateSkip, kStateTitle, {kPlayRequestEndSkip}},
      {"Program 0 0", kSubStateAuto, kStateTitle, {kPlayRequestEndAuto}},
      {"Program 0 0", kSubStateMessageWait, kStateTitle, {}},
      {"Program 2 0", kSubStateAuto, kStateProgramEnd, {kPlayRequestEndSkip}},
      {"Program 2 0", kSubStateMessageWait, kStateProgramEnd, {kPlayRequestEndSkip}},
      {"VideoEnd", kSubStateAuto, kStateVideoReplay, {kPlayRequestEndAuto}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " in sub-state " + std::to_string(c.subState));
    Machine m(c.source);
    ASSERT_TRUE(m.compiled);
    m.host.live->SetMemoryReplay(1);
    m.host.play.subState = c.subState;
    m.sce.RunScript();
    EXPECT_EQ(m.host.stateChanges, std::vector<std::vector<int32_t>>({{c.next, kStatePlay, 0}}));
    EXPECT_EQ(m.host.stoppedAnimes, std::vector<int32_t>({kIndicatorAnimeSlot}));
    EXPECT_EQ(m.host.play.requests, c.requests);
    EXPECT_EQ(m.host.play.modes, std::vector<int32_t>({kPlayModeLeaving}));
  }
}

// Every opcode the compiler writes belongs to exactly one family; opcodes without a handler
// say which subsystem they wait for.
TEST(CommandFamilies, EveryCompiledOpcodeIsListedOnce) {
  std::set<int> listed;
  for (const script::CommandFamily* family : script::AllFamilies())
    for (const script::CommandEntry& entry : family->entries) {
      // insert gives false in second when the opcode is already there, which catches one opcode in
      // two families or twice in one.
      EXPECT_TRUE(listed.insert(entry.opcode).second) << "opcode " << int(entry.opcode) << " listed twice";
      EXPECT_TRUE(script::LayoutOf(entry.opcode).known) << entry.name;
      if (entry.handler == nullptr) {
        EXPECT_NE(entry.gap, script::Gap::None) << entry.name;
      }
    }
  // The check runs the other way too: each known opcode but kEnd must be in a family, and no
  // unknown one may be. The counter is an int because a uint8_t would wrap from 255 to 0 and the
  // loop would never end.
  for (int opcode = 0; opcode < 256; ++opcode) {
    bool known = script::LayoutOf(static_cast<uint8_t>(opcode)).known && opcode != script::op::kEnd;
    EXPECT_EQ(listed.count(opcode) == 1, known) << "opcode " << opcode;
  }
}

// Scan mode steps over each record whole, whatever its family.
TEST(Interpreter, ScanModeStepsOverEveryRecordWhole) {
  Machine m("Effect 40 100 1 2 3 4 5\nEffect 71 100 1 2 3 4\nCgFullAxeMove 1 2 0.5 1 2 3 4 5\n"
            "SelectPrint \"a\" \"b\" end\nSD 1\nCutIn 1 10 20 f1 2 3 4 5 1 pic\nMusicPlay 3\n"
            "SEP 2 sound\n「x」\nLabel here\nFlagCheckG g2 != 5 here\nMoviePlayLoop 0 op\n");
  ASSERT_TRUE(m.compiled);
  std::vector<int32_t> stops;
  int32_t result = 0;
  while ((result = m.sce.StepScript(1)) != MOSceMain::kStepStopped) stops.push_back(m.sce.Position());
  // The expected stops are worked out from the record sizes alone, without the interpreter: a
  // record at 8 with size 5 would give 13.
  std::vector<int32_t> expected;
  script::Record r;
  const auto& code = m.sce.Image();
  for (uint32_t at = 8; script::DecodeRecord(code.Bytes().data(), code.CodeEnd(), at, &r) && r.opcode != 1;
       at += r.size)
    expected.push_back(static_cast<int32_t>(at + r.size));
  EXPECT_EQ(stops, expected);
  // Twelve commands give twelve records, Label included. The count also fails a walk that broke
  // off early, which could otherwise match a scan that did the same.
  EXPECT_EQ(expected.size(), 12u);
  EXPECT_FALSE(m.host.settings->Read(0));
  EXPECT_TRUE(m.host.play.requests.empty());
}

}  // namespace
