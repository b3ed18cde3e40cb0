/*
 * Answers questions about a game's pictures, voices and definition source straight from a folder
 * on disk. Listings and single files go through the platform and GFile layers, while picture pack
 * names come from a callback the caller supplies. Nothing is cached, so a later call sees changed
 * files. The class stays local, and callers get it from MakeFolderResources as a ScriptResources.
 */
#include <algorithm>

#include "base/GFile.h"
#include "base/GFileMem.h"
#include "base/GFilePack.h"
#include "platform/files.h"
#include "script/NameKey.h"
#include "script/ScriptResources.h"

namespace script {
namespace {

bool Readable(const std::string& enginePath) {
  GFile file;
  return file.OpenRead(enginePath.c_str()) == 0;
}

class FolderResources : public ScriptResources {
 public:
  FolderResources(std::string folder, std::function<std::vector<std::string>()> packNames)
      : folder_(std::move(folder)), packNames_(std::move(packNames)) {}

  bool ListPictureFolder(std::vector<std::string>* names) override {
    return platform::ListFolder(folder_ + "cg", names);
  }

  std::vector<std::string> PicturePackNames() override {
    // Calling an unset std::function would throw, so no callback means no packs.
    return packNames_ ? packNames_() : std::vector<std::string>();
  }

  bool PictureExists(const std::string& name) override {
    // A name from the script that would leave the game folder is no picture of the game.
    if (name.empty() || !platform::IsNameInsideFolder(name)) return false;
    std::string base = folder_ + "cg\\" + name;
    // A name containing ".psb" is tried as it stands. Any other gets an extension, so "bg01" is
    // found as cg\bg01.png or, failing that, cg\bg01.gax.
    if (ContainsNoCase(name, ".psb")) return Readable(base);
    return Readable(base + ".png") || Readable(base + ".gax");
  }

  bool ListVoiceFolder(std::vector<std::string>* names) override {
    return platform::ListFolder(folder_ + "voice", names);
  }

  // An empty list can mean a pack that did not open as well as one without names.
  std::vector<std::string> VoicePackNames(const std::string& packFile) override {
    std::vector<std::string> names;
    GFilePackWaveCheck pack;
    if (pack.OpenForNames((folder_ + "\\voice\\" + packFile).c_str()) != 0) return names;
    while (const char* name = pack.NextName()) names.emplace_back(name);
    return names;
  }

  bool ReadDefineSource(std::string* bytes) override {
    std::vector<std::string> names;
    if (!platform::ListFolder(folder_, &names)) return false;
    std::sort(names.begin(), names.end());  // "first" must not depend on the directory order
    for (const std::string& name : names) {
      if (!EndsWithNoCase(name, "_define.txt")) continue;
      GFileMem file;
      // Only the first match counts: when it fails to load, later ones are not tried and bytes
      // stays unchanged.
      if (file.LoadFromFile((folder_ + name).c_str(), 0) != 0) return false;
      bytes->assign(reinterpret_cast<const char*>(file.GetBuffer()),
                    static_cast<size_t>(file.GetMemSize()));
      return true;
    }
    return false;
  }

 private:
  std::string folder_;
  std::function<std::vector<std::string>()> packNames_;
};

}  // namespace

std::unique_ptr<ScriptResources> MakeFolderResources(const std::string& gameFolder,
                                                     std::function<std::vector<std::string>()> packNames) {
  return std::make_unique<FolderResources>(gameFolder, std::move(packNames));
}

}  // namespace script
