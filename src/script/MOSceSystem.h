#pragma once
// MOSceSystem: the definitions file. Compiles "orvo_define.txt" into the tagged record
// stream "orvo_define.dat" (enciphered) and reads it back at start-up into the name tables
// (pictures, movies, dictionary words), save comments, E-mote patterns and waiting poses,
// the E-mote size factor, animation definitions and the tables kept for other screens.
// A missing or damaged compiled file leaves every table empty.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/AnimeDefinition.h"
#include "script/ScriptHooks.h"

struct EmoteVariable {
  std::string name;
  float value = 0.0f;
};

struct EmotePattern {
  std::string name;
  int32_t position = 0;  // index in the pattern table
  int32_t number = 0;    // the n of its definition
  std::vector<EmoteVariable> variables;  // at most kMaxVariables
};

struct EmoteWaitVariable {
  std::string name;
  float first = 0.0f;
  float second = 0.0f;
};

struct EmoteWaitPose {
  std::string name;
  std::vector<EmoteWaitVariable> variables;  // at most kMaxVariables
};

struct SaiminPartEntry {
  int32_t id = -1;  // -1: empty
  std::array<int32_t, 4> values{};
};

class MOSceSystem {
 public:
  static constexpr int32_t kPictureNames = 800;
  static constexpr int32_t kMovieNames = 800;
  static constexpr int32_t kDictionaryWords = 200;
  static constexpr int32_t kSaveComments = 6000;
  static constexpr int32_t kPatterns = 400;
  static constexpr int32_t kWaitPoses = 400;
  static constexpr int32_t kMaxVariables = 50;
  static constexpr int32_t kMemoryTexts = 200;
  static constexpr int32_t kFlowTexts = 1000;
  static constexpr int32_t kFlowPositions = 1000;
  static constexpr int32_t kVoicePairs = 100;
  static constexpr int32_t kCharacterCodes = 11;
  static constexpr int32_t kPartSets = 100;
  static constexpr int32_t kPartsPerSet = 20;

  MOSceSystem() = default;

  // The game folder (engine path ending in '\') that sources and compiled files live in,
  // and the program's hooks (message boxes).
  void SetGameFolder(const std::string& folder) { folder_ = folder; }
  void SetHooks(const script::ScriptHooks& hooks) { hooks_ = hooks; }

  // Start-up: modes 2 and 3 compile the source when there is one (false when that fails),
  // mode 4 compiles and returns false; then the compiled file is read if it can be.
  bool LoadDefinitions(const std::string& name, int32_t mode);

  // The plain record stream of a source; false (with the message box) when an E-mote
  // pattern or waiting pose has no end entry. Also sets the system part names.
  bool CompileDefinitions(const uint8_t* source, uint32_t size, std::vector<uint8_t>* stream);
  // Reads a plain record stream into the tables; a damaged stream leaves them all empty
  // and gives false.
  bool ReadDefinitions(const uint8_t* stream, uint32_t size);
  // Empties every table.
  void Clear();

  int32_t PictureCount() const { return pictureCount_; }
  const std::string& PictureName(int32_t index) const;
  int32_t MovieCount() const { return movieCount_; }
  const std::string& MovieName(int32_t index) const;
  int32_t DictionaryCount() const { return dictionaryCount_; }
  const std::string& DictionaryName(int32_t index) const;
  const std::string& DictionaryText(int32_t index) const;
  // Position of the first name equal without regard to case, or -1.
  int32_t FindPicture(const std::string& name) const;
  int32_t FindMovie(const std::string& name) const;
  int32_t FindDictionaryWord(const std::string& name) const;

  // The first save comment whose label equals label without regard to case, or null.
  const std::string* SaveCommentFor(const std::string& label) const;
  int32_t PatternIndex(const std::string& name) const;
  int32_t PatternNumber(int32_t index) const;
  const EmotePattern* Pattern(int32_t index) const;
  int32_t WaitPoseIndex(const std::string& name) const;
  const EmoteWaitPose* WaitPose(int32_t index) const;
  bool IsSystemPart(const std::string& name) const;
  const std::vector<std::string>& SystemParts() const { return systemParts_; }
  float SizeFactor() const { return sizeFactor_; }
  // The character codes (the first letters of motion files' names) with the vertical offset
  // added to the y coordinate of a motion file shown under such a name (`EMOTEOffsetSet`).
  const std::vector<std::pair<std::string, float>>& CharacterOffsets() const { return characterOffsets_; }
  // Animation definitions in file order, for the sprite-sheet animation object.
  const std::vector<script::AnimeDefinition>& AnimeDefinitions() const { return animes_; }

  // Tables kept for screens outside this engine.
  const std::string& MemoryText(int32_t n) const;
  bool MemoryTextUsed(int32_t n) const;
  const std::string& FlowText(int32_t n) const;
  const std::vector<std::array<int32_t, 4>>& FlowPositions() const { return flowPositions_; }
  const std::vector<std::pair<std::string, std::string>>& VoicePairs() const { return voicePairs_; }
  const SaiminPartEntry& PartSetEntry(int32_t set, int32_t part) const;
  int32_t PartDebugNumber() const { return partDebug_; }

 private:
  class Reader;
  class Compiler;
  void SetSystemParts(std::vector<std::string> names);
  void ShowBox(const char* caption, const std::string& text, uint32_t flags) const;

  std::string folder_;
  script::ScriptHooks hooks_;

  std::vector<std::string> pictureNames_;  // sized by Clear, so construction does no work
  int32_t pictureCount_ = 0;
  std::vector<std::string> movieNames_;
  int32_t movieCount_ = 0;
  std::vector<std::string> dictionaryNames_;
  std::vector<std::string> dictionaryTexts_;
  int32_t dictionaryCount_ = 0;
  std::vector<std::pair<std::string, std::string>> saveComments_;
  std::unordered_map<std::string, int32_t> saveCommentIndex_;
  std::vector<EmotePattern> patterns_;
  std::unordered_map<std::string, int32_t> patternIndex_;
  std::vector<EmoteWaitPose> waitPoses_;
  std::unordered_map<std::string, int32_t> waitPoseIndex_;
  float sizeFactor_ = 1.0f;
  std::vector<std::pair<std::string, float>> characterOffsets_;
  std::vector<script::AnimeDefinition> animes_;
  std::vector<std::string> systemParts_;
  std::unordered_set<std::string> systemPartKeys_;
  std::vector<std::string> memoryTexts_;
  std::vector<bool> memoryUsed_;
  std::vector<std::string> flowTexts_;
  std::vector<std::array<int32_t, 4>> flowPositions_;
  std::vector<std::pair<std::string, std::string>> voicePairs_;
  std::vector<SaiminPartEntry> partSets_;
  int32_t partDebug_ = 0;
};

extern MOSceSystem g_sceSystem;
