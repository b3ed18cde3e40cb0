#pragma once
// The game's resources as the script compile's checks see them: the picture folder and the
// picture pack, the voice folder and its pack, and the definitions source that lists the
// system parts. A caller may hand an implementation in; FolderResources reads a game folder
// directly, with the picture pack's names from whoever holds the pack open.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace script {

class ScriptResources {
 public:
  virtual ~ScriptResources() = default;
  // File names (not folders) in the picture folder "cg"; false when it cannot be listed.
  virtual bool ListPictureFolder(std::vector<std::string>* names) = 0;
  // Entry names of the shell's picture pack (empty without one).
  virtual std::vector<std::string> PicturePackNames() = 0;
  // The texture slots' picture lookup: a ".psb" name as a file, else name.png or name.gax.
  virtual bool PictureExists(const std::string& name) = 0;
  // File names in the voice folder "voice"; false when it cannot be listed.
  virtual bool ListVoiceFolder(std::vector<std::string>* names) = 0;
  // Entry names of a voice pack file of the voice folder.
  virtual std::vector<std::string> VoicePackNames(const std::string& packFile) = 0;
  // Bytes of the first "*_define.txt" of the game folder; false when there is none.
  virtual bool ReadDefineSource(std::string* bytes) = 0;
};

// Resources of a game folder (engine path ending in '\'); the entry names of its picture
// pack ("cg\psbpack.dat") come from packNames (none when it is empty).
std::unique_ptr<ScriptResources> MakeFolderResources(const std::string& gameFolder,
                                                     std::function<std::vector<std::string>()> packNames);

}  // namespace script
