// The definitions compiler, its record stream, the reader and the lookups.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "script/MOSceSystem.h"
#include "script/compile_support.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

namespace {

using scripttest::Bytes;
using scripttest::Hex;

// Records the message boxes a definitions compile or read raises. The hook holds a pointer to this
// object, so it must stay in place and outlive the system that uses the hooks; the tests declare
// it before the system for that reason. Captions are kept as they arrive, texts are converted to
// UTF-8.
struct Boxes {
  std::vector<std::string> captions, texts;
  script::ScriptHooks Hooks() {
    script::ScriptHooks hooks;
    hooks.messageBox = [this](const std::string& caption, const std::string& text, uint32_t) {
      captions.push_back(caption);
      texts.push_back(scripttest::Utf8(text));
    };
    return hooks;
  }
};

// Compiles the source without touching a file. Tests that look at tables hand the stream on to
// ReadDefinitions themselves. The stream is returned even when the compile fails, so the result
// has to be checked through ok.
std::vector<uint8_t> Stream(MOSceSystem& system, const std::string& utf8, bool* ok = nullptr) {
  std::string bytes = testsupport::Sjis(utf8);
  std::vector<uint8_t> stream;
  bool compiled = system.CompileDefinitions(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            static_cast<uint32_t>(bytes.size()), &stream);
  if (ok != nullptr) *ok = compiled;
  return stream;
}

TEST(Definitions, RecordsOfEachKeyword) {
  struct Case {
    const char* source;
    Bytes expected;
  };
  // Each record opens with a 4-byte tag. Names are numbered per kind: a, b and c get 0, 1 and 2
  // although the movie name m, number 0 of its own kind, stands between them. Lists close in
  // different ways: SaiminPart with -1, voice and offset sets with the string }, a pattern with
  // two empty strings and a wait pose with three.
  const Case cases[] = {
      {"FlagCGNameSet a\r\nFCGNS b\r\nFlagMVNameSet m\r\nflagcgnameset c",
       Bytes().I32(2).I32(0).Str("a").I32(2).I32(1).Str("b").I32(3).I32(0).Str("m").I32(2).I32(2).Str("c")},
      {"FlagDicNameSet word \"a text\"", Bytes().I32(4).I32(0).Str("word").Str("a text")},
      {"SaveComment L1 hello", Bytes().I32(7).Str("L1").Str("hello")},
      {"MemoryText 3 t", Bytes().I32(8).I32(3).Str("t")},
      {"FlowText -1 t", Bytes().I32(18).I32(0).Str("t")},
      {"FlowXYSet 1 2 3 4", Bytes().I32(17).I32(1).I32(2).I32(3).I32(4)},
      {"SaiminPartDebug -2", Bytes().I32(16).I32(-2)},
      {"SaiminPart 1 { HEAD 1 2 3 4 foo 5 6 7 8 }",
       Bytes().I32(15).I32(1).I32(13).I32(1).I32(2).I32(3).I32(4).I32(0).I32(5).I32(6).I32(7).I32(8).I32(-1)},
      {"EMOTESizeSet 0.1", Bytes().I32(12).Real(static_cast<float>(0.1))},
      {"EMOTEVoiceSet { a b }", Bytes().I32(11).Str("a").Str("b").Str("}")},
      {"EMOTEOffsetSet { mira0 -24 }", Bytes().I32(19).Str("mira0").Str("-24").Str("}")},
      {"EMOTEVoiceSet { a b \"\" c d e }  // an empty name does not end a voice set",
       Bytes().I32(11).Str("a").Str("b").Str("").Str("c").Str("d").Str("e").Str("}")},
      {"EmotePatSet 5 smile { face 1.5 \"\" \"\" }",
       Bytes().I32(9).I32(5).Str("smile").Str("face").Str("1.5").Str("").Str("")},
      {"EmotePatSet 5 smile { \"\" \"\" after 1 }  // nothing after the end entry",
       Bytes().I32(9).I32(5).Str("smile").Str("").Str("")},
      {"EmotePatWaitposeSet idle { v 1 2 \"\" \"\" \"\" }",
       Bytes().I32(10).Str("idle").Str("v").Str("1").Str("2").Str("").Str("").Str("")},
      {"SystemParts { a b } // nothing written", Bytes()},
      {"unknown tokens are skipped", Bytes()},
  };
  for (const Case& c : cases) {
    // A fresh system for each case keeps numbers and names of one source out of the next.
    MOSceSystem system;
    bool ok = false;
    EXPECT_EQ(Hex(Stream(system, c.source, &ok)), Hex(c.expected.Get())) << c.source;
    EXPECT_TRUE(ok) << c.source;
  }
}

TEST(Definitions, AnimationDefinitionBlock) {
  MOSceSystem system;
  // The two entries show both ways to fill the list. Kind 1 gives a count and a step, so 4 and 100
  // become 0, 100, 200, 300; kind 0 gives a count and then the numbers themselves, 9 and 8.
  auto stream = Stream(system, "SetAnime spark 1 pSpark 1 2 3 4 5 6 7 -8 4 100\r\nSA list 0 pic 0 0 0 0 0 0 0 0 2 9 8");
  // Animation records have a fixed size, a 4-byte tag and a block of kSize bytes, however short
  // the names and lists are.
  ASSERT_EQ(stream.size(), 2u * (4 + script::AnimeDefinition::kSize));
  ASSERT_TRUE(system.ReadDefinitions(stream.data(), static_cast<uint32_t>(stream.size())));
  ASSERT_EQ(system.AnimeDefinitions().size(), 2u);
  const auto& step = system.AnimeDefinitions()[0];
  EXPECT_EQ(step.name, "spark");
  EXPECT_EQ(step.picture, "pSpark");
  EXPECT_EQ(step.kind, 1);
  EXPECT_EQ(step.values, (std::array<int32_t, 7>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(step.extra, -8);
  EXPECT_EQ(step.count, 4);
  // The list has room for more than is used, so the comparison stops after the -1 that ends the
  // used part.
  EXPECT_EQ(std::vector<int32_t>(step.list.begin(), step.list.begin() + 5), (std::vector<int32_t>{0, 100, 200, 300, -1}));
  const auto& list = system.AnimeDefinitions()[1];
  EXPECT_EQ(std::vector<int32_t>(list.list.begin(), list.list.begin() + 3), (std::vector<int32_t>{9, 8, -1}));
  // the kind sits in the last four bytes of the block
  EXPECT_EQ(stream[4 + script::AnimeDefinition::kSize - 4], 1);
}

TEST(Definitions, ReadBackTablesAndLookups) {
  MOSceSystem system;
  std::string longComment(150, 'c');
  // The source mixes the kinds and repeats a save comment key in another case, so the lookups
  // below show separate numbering, case-blind search and which of two equal keys wins.
  auto stream = Stream(system,
                       "FCGNS bg01\r\nFMVNS op\r\nFCGNS bg02\r\nFDICNS 言葉 説明\r\nFCGNS Bg03\r\n"
                       "SaveComment Chapter1 " + longComment + "\r\nSaveComment chapter1 second\r\n"
                       "EmotePatSet 7 Smile { face_eye 0.5 body 2 \"\" \"\" }\r\n"
                       "EmotePatWaitposeSet Idle { v 1 2 \"\" \"\" \"\" }\r\nEMOTESizeSet 1.5\r\n"
                       "SystemParts { pFrame pButton }\r\n");
  ASSERT_TRUE(system.ReadDefinitions(stream.data(), static_cast<uint32_t>(stream.size())));
  EXPECT_EQ(system.PictureCount(), 3);
  // The table keeps the spelling of the source; only the search ignores case.
  EXPECT_EQ(system.PictureName(2), "Bg03");
  EXPECT_EQ(system.FindPicture("BG03"), 2);
  EXPECT_EQ(system.FindMovie("OP"), 0);
  EXPECT_EQ(scripttest::Utf8(system.DictionaryText(0)), "説明");
  ASSERT_NE(system.SaveCommentFor("CHAPTER1"), nullptr);
  // Both comments have the same key when case is ignored, and the lookup returns the first one,
  // with all its 150 characters.
  EXPECT_EQ(*system.SaveCommentFor("CHAPTER1"), longComment);
  EXPECT_EQ(system.SaveCommentFor("Chapter2"), nullptr);
  EXPECT_EQ(system.PatternIndex("smile"), 0);
  // The index is the position in the table, the number is the one written in the source: smile is
  // at index 0 and has number 7. An index past the end gives -1.
  EXPECT_EQ(system.PatternNumber(0), 7);
  ASSERT_EQ(system.Pattern(0)->variables.size(), 2u);
  EXPECT_FLOAT_EQ(system.Pattern(0)->variables[0].value, 0.5f);
  EXPECT_EQ(system.PatternIndex("frown"), -1);
  EXPECT_EQ(system.PatternNumber(3), -1);
  EXPECT_EQ(system.WaitPoseIndex("IDLE"), 0);
  // A wait pose entry is a name with two values, and second is the latter of them, here 2.
  EXPECT_FLOAT_EQ(system.WaitPose(0)->variables[0].second, 2.0f);
  EXPECT_FLOAT_EQ(system.SizeFactor(), 1.5f);
  // SystemParts puts no record into the stream, so these names come from the compile on this same
  // object and have to survive ReadDefinitions. A system that was given the stream alone would not
  // know them.
  EXPECT_TRUE(system.IsSystemPart("PFRAME"));
  EXPECT_FALSE(system.IsSystemPart("bg01"));
  // A word before the opening brace is passed over, as the script compile's check reads it.
  MOSceSystem named;
  auto namedStream = Stream(named, "SystemParts list { pFrame }\r\n");
  ASSERT_TRUE(named.ReadDefinitions(namedStream.data(), static_cast<uint32_t>(namedStream.size())));
  EXPECT_TRUE(named.IsSystemPart("pframe"));
  EXPECT_FALSE(named.IsSystemPart("list"));
}

TEST(Definitions, VoiceSetReadsBackEveryPair) {
  MOSceSystem system;
  auto stream = Stream(system, "EMOTEVoiceSet { a b \"\" c d e }");
  ASSERT_TRUE(system.ReadDefinitions(stream.data(), static_cast<uint32_t>(stream.size())));
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The six strings are taken two at a time. The empty third string is the first half of the pair
  // with c, so it must not be read as the end of the set.
  EXPECT_EQ(system.VoicePairs(), (Pairs{{"a", "b"}, {"", "c"}, {"d", "e"}}));
}

// Codes beyond the table's eleven, empty codes and offsets that are no numbers are left out.
TEST(Definitions, CharacterOffsetsReadBackUpToTheTablesRoom) {
  MOSceSystem system;
  // Of these four entries two are kept: one has an empty code, and nan is a word that the C
  // library's number parsing accepts, so a successful parse is not enough to let it through.
  std::string source = "EMOTEOffsetSet { mira0 -24 \"\" 5 renxx 12.5 bad nan";
  for (int i = 0; i < 12; ++i) source += " c" + std::to_string(i) + " " + std::to_string(i);
  auto stream = Stream(system, source + " }");
  ASSERT_TRUE(system.ReadDefinitions(stream.data(), static_cast<uint32_t>(stream.size())));
  const auto& offsets = system.CharacterOffsets();
  ASSERT_EQ(offsets.size(), static_cast<size_t>(MOSceSystem::kCharacterCodes));
  EXPECT_EQ(offsets[0], (std::pair<std::string, float>{"mira0", -24.0f}));
  EXPECT_EQ(offsets[1], (std::pair<std::string, float>{"renxx", 12.5f}));
  // mira0 and renxx take places 0 and 1, so c0 is at 2 and c8 fills the last place, 10. The codes
  // c9 to c11 find no room.
  EXPECT_EQ(offsets[10].first, "c8");
}

TEST(Definitions, PatternWithoutEndEntryFailsWithABox) {
  Boxes boxes;
  MOSceSystem system;
  system.SetHooks(boxes.Hooks());
  // Starting from true shows that the false below was set by the compile.
  bool ok = true;
  // The brace closes the block after a normal entry, without the pair of empty strings. The box
  // text then starts with the name of the pattern concerned.
  Stream(system, "EmotePatSet 1 smile { face 1 }", &ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.captions[0], "ScriptSystem");
  EXPECT_EQ(boxes.texts[0], "smileには、終端が存在しません。\r\nエラーになるので、終端を追加してください。");
}

TEST(Definitions, FullTablesKeepTheirCapacityAndWarnOnce) {
  Boxes boxes;
  MOSceSystem system;
  system.SetHooks(boxes.Hooks());
  std::string source;
  // The patterns p0 to p399 fill the table, and p400 is one too many. It is dropped while the read
  // as a whole still succeeds.
  for (int i = 0; i < 401; ++i) source += "EmotePatSet 1 p" + std::to_string(i) + " { \"\" \"\" }\r\n";
  auto stream = Stream(system, source);
  ASSERT_TRUE(system.ReadDefinitions(stream.data(), static_cast<uint32_t>(stream.size())));
  EXPECT_EQ(system.PatternIndex("p399"), 399);
  EXPECT_EQ(system.PatternIndex("p400"), -1);
  ASSERT_EQ(boxes.texts.size(), 1u);
  // This caption is in capitals, unlike the one for a pattern without an end entry, so the two
  // kinds of box can be told apart.
  EXPECT_EQ(boxes.captions[0], "SCRIPTSYSTEM");
  EXPECT_EQ(boxes.texts[0], "EMOTEパターンを設定する領域がいっぱいになりました。\r\nプログラムの修正が必要です。");
}

TEST(Definitions, DamagedStreamsLeaveEveryTableEmpty) {
  MOSceSystem system;
  auto good = Stream(system, "FCGNS bg01\r\nSaveComment a b\r\nEmotePatSet 1 p { \"\" \"\" }");
  // Three of the four streams begin with sound records, so a reader that filled the tables as it
  // went would leave bg01 behind. The first one lacks just the terminator of its last string.
  const std::vector<std::vector<uint8_t>> damaged = {
      std::vector<uint8_t>(good.begin(), good.end() - 1),          // last string cut
      [&] { auto s = good; s.push_back(99); return s; }(),         // partial tag
      [&] { auto s = good; s.insert(s.end(), {99, 0, 0, 0}); return s; }(),  // unknown tag
      {6, 0, 0, 0, 1, 2, 3},                                       // animation block cut
  };
  for (const auto& stream : damaged) {
    EXPECT_FALSE(system.ReadDefinitions(stream.data(), static_cast<uint32_t>(stream.size())));
    EXPECT_EQ(system.PictureCount(), 0);
    EXPECT_EQ(system.SaveCommentFor("a"), nullptr);
    EXPECT_EQ(system.PatternIndex("p"), -1);
  }
}

TEST(Definitions, LoadDefinitionsModes) {
  testsupport::TempDir dir;
  // The folder is handed over in the engine's path form and with its closing backslash.
  std::string folder = platform::EnginePath(dir.Path()) + "\\";
  dir.Write("orvo_define.txt", "FCGNS bg01\r\n");
  MOSceSystem system;
  system.SetGameFolder(folder);
  // Mode 0 does not compile, so the source lying in the folder has no effect yet.
  EXPECT_TRUE(system.LoadDefinitions("orvo_define", 0));  // no .dat: optional, empty tables
  EXPECT_EQ(system.PictureCount(), 0);
  // The call returns false although it does its work: the mode 0 load that follows finds bg01 in
  // the file it wrote.
  EXPECT_FALSE(system.LoadDefinitions("orvo_define", 4));  // compile only
  EXPECT_TRUE(system.LoadDefinitions("orvo_define", 0));
  EXPECT_EQ(system.FindPicture("bg01"), 0);
  // The explicit length 4 is needed because the literal holds zero bytes; without it the string
  // would end after the first byte.
  dir.Write("orvo_define.dat", std::string("\1\0\0\0", 4) + std::string(30, 'x'));  // wrong cipher tag
  // An unreadable file counts as success with empty tables, and bg01 from the load before is gone.
  EXPECT_TRUE(system.LoadDefinitions("orvo_define", 0));
  EXPECT_EQ(system.PictureCount(), 0);
  dir.Write("orvo_define.txt", "EmotePatSet 1 p { a 1 }");
  // Mode 3 compiles first and passes the failure on, here for a pattern without its end entry.
  EXPECT_FALSE(system.LoadDefinitions("orvo_define", 3));
}

// An empty source is a source: it compiles to an empty definitions file in place of the
// stale one, instead of being taken as missing.
TEST(Definitions, EmptySourceCompilesToEmptyDefinitions) {
  testsupport::TempDir dir;
  MOSceSystem system;
  system.SetGameFolder(platform::EnginePath(dir.Path()) + "\\");
  dir.Write("orvo_define.txt", "FCGNS bg01\r\n");
  ASSERT_TRUE(system.LoadDefinitions("orvo_define", 3));
  ASSERT_EQ(system.PictureCount(), 1);
  dir.Write("orvo_define.txt", "");
  EXPECT_TRUE(system.LoadDefinitions("orvo_define", 3));
  EXPECT_EQ(system.PictureCount(), 0);
  // Mode 0 reads the file without compiling, so the count of 0 speaks for the disk and not just
  // for the tables in memory.
  EXPECT_TRUE(system.LoadDefinitions("orvo_define", 0));
  EXPECT_EQ(system.PictureCount(), 0) << "the stale file was replaced";
}

}  // namespace
