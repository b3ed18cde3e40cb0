// The compile's resource checks and unused-resource reports over a fake set of resources.
#include <gtest/gtest.h>

#include <set>

#include "script/MOSceSystem.h"
#include "script/compile_support.h"

namespace {

// Stands in for the game's folders and packs with plain lists held in memory. The lists are
// public, so a test can change one before it compiles. Folder listings carry file extensions,
// while the set of existing pictures holds bare names except for the psb file.
class FakeResources : public script::ScriptResources {
 public:
  // psbpack.dat is a container and not a picture. The expected logs below never name it as unused.
  std::vector<std::string> pictureFolder = {"bg01.png", "bg02.png", "chara.psb", "psbpack.dat", "pFrame.png"};
  // This name appears in neither the folder nor the existing pictures, so a script using it passes
  // because of the pack list.
  std::vector<std::string> pack = {"inpack.psb"};
  std::set<std::string> pictures = {"bg01", "bg02", "chara.psb"};
  std::vector<std::string> voiceFolder = {"se01.wav", "se02.ogg", "orvo_wave.pck"};
  std::vector<std::string> voicePack = {"w0000001.ogg", "w0000002.ogg"};
  // The definition names pFrame as a system part, which at level 4 keeps pFrame.png out of the
  // unused report although no script line uses it.
  std::string define = "SystemParts X { pFrame }";
  bool pictureFolderExists = true;

  // The names are filled in even when the folder is said to be missing; the return value alone
  // carries that fact.
  bool ListPictureFolder(std::vector<std::string>* names) override {
    *names = pictureFolder;
    return pictureFolderExists;
  }
  std::vector<std::string> PicturePackNames() override { return pack; }
  bool PictureExists(const std::string& name) override { return pictures.count(name) != 0; }
  bool ListVoiceFolder(std::vector<std::string>* names) override {
    *names = voiceFolder;
    return true;
  }
  // Names come back for the one pack file listed in the voice folder; another file name gives an
  // empty list.
  std::vector<std::string> VoicePackNames(const std::string& file) override {
    return file == "orvo_wave.pck" ? voicePack : std::vector<std::string>{};
  }
  bool ReadDefineSource(std::string* bytes) override {
    *bytes = define;
    return true;
  }
};

// Findings go to the log and do not fail the compile, so ok stays true. Missing files come first,
// in script order with their line, then the unused ones without a line. The sound files are unused
// as well, but this level does not report them.
TEST(ResourceChecks, PicturesAtTheDefaultLevel) {
  FakeResources resources;
  auto c = scripttest::CompileUtf8(
      "CF bg01\r\nCF nothere\r\nCF inpack.psb\r\nCF gone.psb\r\nCF bg01\r\nSS bg02\r\nCF bg02", &resources);
  ASSERT_TRUE(c.ok);
  // bg02 first appeared as a plain text, so its picture use is neither checked nor counted;
  // pFrame is not a system part at this level (the lists are collected by CompileLevel 4).
  std::vector<std::string> expected = {
      "画像ファイル「nothere」は存在しません。(Line:2)",
      "画像ファイル「gone」は存在しません。(Line:4)",
      "画像ファイル「bg02」は、スクリプト内で使用されていません。",
      "画像ファイル「chara.psb」は、スクリプト内で使用されていません。",
      "画像ファイル「pFrame」は、スクリプト内で使用されていません。",
  };
  EXPECT_EQ(c.log, expected);
}

TEST(ResourceChecks, SoundsAndSystemPartsAtLevel4) {
  FakeResources resources;
  auto c = scripttest::CompileUtf8(
      "CompileLevel 4\r\nSEP 1 SE01\r\nSEPLAD 2 missing\r\nw0000001「あ」\r\nCF bg01\r\nCF bg02\r\nCF chara.psb\r\n"
      "CF inpack.psb",
      &resources);
  ASSERT_TRUE(c.ok);
  // "SystemParts X { pFrame }": a word before the opening brace is passed over.
  std::vector<std::string> expected = {
      "音ファイル「missing」は存在しません。(Line:3)",
      "音ファイル「se02」は、スクリプト内で使用されていません。",
      "音ファイル「w0000002」は、スクリプト内で使用されていません。",
  };
  EXPECT_EQ(c.log, expected);
}

TEST(ResourceChecks, LevelTwoChecksNothingButPatterns) {
  FakeResources resources;
  MOSceSystem definitions;
  std::vector<uint8_t> stream;
  std::string source = "EmotePatSet 1 smile { \"\" \"\" }";
  // The definitions are compiled to a stream and read back from it before use, because the
  // compiler looks patterns up in the loaded object and not in the source text.
  ASSERT_TRUE(definitions.CompileDefinitions(reinterpret_cast<const uint8_t*>(source.data()),
                                             static_cast<uint32_t>(source.size()), &stream));
  ASSERT_TRUE(definitions.ReadDefinitions(stream.data(), static_cast<uint32_t>(stream.size())));
  auto c = scripttest::CompileUtf8("CompileLevel 2\r\nCF nothere\r\nEMT 0 SMILE 10\r\nEMT 0 frown 10", &resources,
                                   &definitions);
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.log, std::vector<std::string>{"EMOTEパターン「frown」は存在しません。(Line:4)"});
}

// The missing folder is told to the user in a box titled with windowTitle, yet the compile itself
// still succeeds.
TEST(ResourceChecks, MissingPictureFolderShowsABox) {
  FakeResources resources;
  resources.pictureFolderExists = false;
  std::vector<std::string> boxes;
  std::string source = "KeyWait";
  script::CompileLog log;
  script::ScriptHooks hooks;
  hooks.windowTitle = "Title";
  hooks.messageBox = [&](const std::string& caption, const std::string& text, uint32_t) {
    boxes.push_back(caption + "|" + scripttest::Utf8(text));
  };
  script::ScriptCompiler compiler(log, hooks, &resources, nullptr);
  // 7 is the length of "KeyWait"; the source is passed by pointer and length.
  EXPECT_TRUE(compiler.Compile(reinterpret_cast<const uint8_t*>(source.data()), 7));
  EXPECT_EQ(boxes, std::vector<std::string>{"Title|CGフォルダが存在しない"});
}

TEST(ResourceChecks, ProgressAndCancel) {
  std::string source = "KeyWait\r\nKeyWait\r\nKeyWait";
  script::CompileLog log;
  script::ScriptHooks hooks;
  std::vector<std::string> progress;
  hooks.progress = [&](const std::string& text, int32_t) { progress.push_back(scripttest::Utf8(text)); };
  hooks.cancelRequested = [&] { return progress.size() == 2; };
  script::ScriptCompiler compiler(log, hooks, nullptr, nullptr);
  EXPECT_FALSE(compiler.Compile(reinterpret_cast<const uint8_t*>(source.data()), static_cast<uint32_t>(source.size())));
  EXPECT_EQ(progress, (std::vector<std::string>{"処理済みの行：1", "処理済みの行：2"}));
}

}  // namespace
