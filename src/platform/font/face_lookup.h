#pragma once
// Face lookup through fontconfig: which font file a face name stands for (the Windows
// Japanese face names through an alias table), which installed face has a character the
// chosen one lacks, and the installed families. Names here are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::fonts {

struct FaceFile {
  std::string path;
  int index = 0;       // face index inside a collection file
  std::string family;  // first family name of the face
};

// The face a name stands for (an empty name: the default "ＭＳ ゴシック"). False only when no
// font is installed at all.
bool ResolveFace(const std::string& name, FaceFile* face);
// An installed face that has the character (Japanese faces preferred); false when none has.
bool FaceWithCharacter(uint32_t codepoint, FaceFile* face);
// Families of the installed scalable faces, sorted, each once.
std::vector<std::string> InstalledFamilies();
// The Windows face names games store that always stand in the family list.
const std::vector<std::string>& ListedWindowsFaces();

}  // namespace platform::fonts
