// Resource checks of a compile: picture, sound and E-mote pattern names on their first
// use, the resource lists that CompileLevel 4 collects, and the unused-resource reports.
#include "script/MOSceSystem.h"
#include "script/NameKey.h"
#include "script/ScriptCompiler.h"
#include "script/ScriptTexts.h"
#include "script/SourceAnalyzer.h"

namespace script {
namespace {

constexpr size_t kUsedPictureCapacity = 60000;

std::string WithoutExtension(const std::string& name) {
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

}  // namespace

void ScriptCompiler::LogMissing(const char* head, const std::string& name) {
  log_.Write(std::string(head) + name + scripttext::kMissingTail, Line());
}

// System parts (from the definitions source) and sounds (voice folder and voice packs).
void ScriptCompiler::CollectResourceLists() {
  systemParts_.clear();
  systemPartKeys_.clear();
  soundNames_.clear();
  soundUsed_.clear();
  soundIndex_.clear();
  if (resources_ == nullptr) return;
  std::string define;
  if (resources_->ReadDefineSource(&define)) {
    GFileAnalyzeCpp analyzer;
    LoadAnalyzer(analyzer, reinterpret_cast<const uint8_t*>(define.data()), static_cast<uint32_t>(define.size()));
    std::vector<char> token(GFileAnalyze::kTokenMax + 1);
    while (analyzer.NextToken(token.data()) == 0) {
      if (!IsKeyword(token.data(), "SystemParts")) continue;
      for (std::string& name : ReadSystemPartNames(analyzer)) {
        systemPartKeys_.insert(NameKey(name));
        systemParts_.push_back(std::move(name));
      }
    }
  }
  std::vector<std::string> files, packs;
  resources_->ListVoiceFolder(&files);
  for (const std::string& file : files) {
    if (file == "." || file == "..") continue;
    if (EndsWithNoCase(file, ".pck")) packs.push_back(file);
    else soundNames_.push_back(WithoutExtension(file));
  }
  for (const std::string& pack : packs)
    for (const std::string& entry : resources_->VoicePackNames(pack)) soundNames_.push_back(WithoutExtension(entry));
  soundUsed_.assign(soundNames_.size(), false);
  for (size_t i = 0; i < soundNames_.size(); ++i) soundIndex_.emplace(NameKey(soundNames_[i]), i);
}

// The picture folder as names: ".psb" files whole, the picture pack (".dat") by its entry
// names, other files without their extension; each name once, system parts left out.
bool ScriptCompiler::ListPictureNames(std::vector<std::string>* names) {
  std::vector<std::string> files;
  if (resources_ == nullptr || !resources_->ListPictureFolder(&files)) return false;
  std::unordered_set<std::string> seen;
  auto add = [&](const std::string& name) {
    std::string key = NameKey(name);
    if (systemPartKeys_.count(key) != 0 || !seen.insert(key).second) return;
    names->push_back(name);
  };
  for (const std::string& file : files) {
    if (EndsWithNoCase(file, ".psb")) {
      add(file);
    } else if (EndsWithNoCase(file, ".dat")) {
      for (const std::string& entry : resources_->PicturePackNames()) add(entry);
    } else {
      add(WithoutExtension(file));
    }
  }
  return true;
}

void ScriptCompiler::CheckNewText(char check, const std::string& text) {
  if (check == 'p' && resources_ != nullptr && level_ >= 3) {
    if (!resources_->PictureExists(text)) {
      if (!ContainsNoCase(text, ".psb")) {
        LogMissing(scripttext::kPictureHead, text);
      } else {
        if (!packNamesRead_) {
          for (const std::string& entry : resources_->PicturePackNames()) packNames_.insert(NameKey(entry));
          packNamesRead_ = true;
        }
        if (packNames_.count(NameKey(text)) == 0) LogMissing(scripttext::kPictureHead, WithoutExtension(text));
      }
    }
    if (usedPictureCount_ < kUsedPictureCapacity) {
      ++usedPictureCount_;
      usedPictures_.insert(NameKey(text));
    }
  } else if (check == 'o' && resources_ != nullptr && level_ >= 4) {
    auto found = soundIndex_.find(NameKey(text));
    if (found != soundIndex_.end()) soundUsed_[found->second] = true;
    else LogMissing(scripttext::kSoundHead, text);
  } else if (check == 'a' && (definitions_ == nullptr || definitions_->PatternIndex(text) < 0)) {
    LogMissing(scripttext::kPatternHead, text);
  }
}

void ScriptCompiler::ReportUnusedPictures() {
  if (resources_ == nullptr) return;
  std::vector<std::string> names;
  if (!ListPictureNames(&names)) {
    if (hooks_.messageBox) hooks_.messageBox(hooks_.windowTitle, scripttext::kNoPictureFolder, 0);
    return;
  }
  for (const std::string& name : names)
    if (usedPictures_.count(NameKey(name)) == 0)
      log_.Write(std::string(scripttext::kPictureHead) + name + scripttext::kUnusedTail);
}

void ScriptCompiler::ReportUnusedSounds() {
  // A voice and its lip-sync table ("NAME.eog", "NAME.csv") list the same name: a name is
  // reported once, by its first entry, which is the one the operands mark.
  for (size_t i = 0; i < soundNames_.size(); ++i)
    if (!soundUsed_[i] && soundIndex_.at(NameKey(soundNames_[i])) == i) log_.Write(std::string(scripttext::kSoundHead) + soundNames_[i] + scripttext::kUnusedTail);
}

}  // namespace script
