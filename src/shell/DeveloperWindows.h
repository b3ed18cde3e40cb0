#pragma once
// The developer windows as the shell reaches them: the script's flag changes and running
// rows, the audio front's sound rows, the refresh after every frame of the main loop, and
// their closing when the game window goes. The program hands the shell its set of windows
// (src/app); without one nothing of this happens.
#include <cstdint>
#include <string>
#include <vector>

class DeveloperWindows {
 public:
  virtual ~DeveloperWindows() = default;
  // Flag window: a flag changed (kind byte 0x41 global, otherwise local); a sound row (0
  // music, 1 to 12 the loop channels) shows text; every sound row blank.
  virtual void FlagChanged(uint8_t kind, int32_t number) = 0;
  virtual void SetSoundRow(int32_t row, const std::string& textCp932) = 0;
  virtual void ClearSoundRows() = 0;
  // Running-scenario window: the 26 source rows around the running command.
  virtual void ShowScenarioRows(const std::vector<std::string>& rows) = 0;
  // After each frame: the texture list refresh, the windows' input and drawing.
  virtual void Refresh() = 0;
  // The game window is going: the windows still open close, in the order they opened.
  virtual void CloseAll() = 0;
};
