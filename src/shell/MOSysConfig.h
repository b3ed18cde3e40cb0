#pragma once
// MOSysConfig: the player's settings record and its file "orvo_system.dat" (sound volumes
// and presets, screen and text options, font face, global flags, seen, read and chosen
// marks). Written safely: a failed write keeps the old file.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SettingsRecord.h"

class MOSysConfig {
 public:
  // The default font face "ＭＳ ゴシック".
  static constexpr const char kDefaultFontFace[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
  static constexpr const char kFileName[] = "orvo_system.dat";

  // An all-zero record; Initialize gives it its defaults (start-up does, before the file is
  // read).
  MOSysConfig() = default;

  // The record at its defaults, with the first sound preset as the player's own copy.
  void Initialize();

  // The folder the file lives in (engine path ending in '\'; empty: current directory).
  void SetFolder(const std::string& folder) { folder_ = folder; }
  std::string FilePath() const;

  // Defaults of the screen, text, window, font and chosen-mark settings, and global flag 5;
  // volumes, flags, seen and read marks keep their values.
  void SetDefaults();
  // Presets 0 to 3 set the volumes; 4 takes back the player's own copy; others do nothing.
  void ApplySoundPreset(int32_t preset);
  // A font face not among the installed faces (compared without regard to case) becomes
  // the default face.
  void CheckFontFace(const std::vector<std::string>& installedFaces);

  // Reads the file over the record; a missing or unreadable file changes nothing.
  bool LoadSystemData();
  // The plain image of a file: at most the record's size is copied over its start.
  void LoadSystemImage(const uint8_t* plain, size_t size);
  // Writes the record; false (old file and record kept) when the write fails.
  [[nodiscard]] bool SaveSystemData();

  SettingsRecord& Record() { return record_; }
  const SettingsRecord& Record() const { return record_; }

 private:
  SettingsRecord record_;
  std::string folder_;
  std::vector<uint8_t> scratch_;
};

extern MOSysConfig g_sysConfig;
