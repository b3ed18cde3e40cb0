#pragma once
// The developer windows of a run, by developer mode: the flag window (modes 1, 6 and 8),
// the running-scenario window with the scenario reload (5, 6 and 8) and the texture list (7
// and 8). In every other mode nothing opens and nothing is watched.
#include <cstdint>
#include <string>
#include <vector>

#include "devwin/PlacedDevWindow.h"
#include "devwin/ScenarioReload.h"
#include "devwin/ScenarioWindow.h"
#include "devwin/TextureListWindow.h"
#include "shell/DeveloperWindows.h"

class DeveloperWindowSet final : public DeveloperWindows {
 public:
  static bool HasFlagWindow(int32_t mode) { return mode == 1 || mode == 6 || mode == 8; }
  static bool HasScenarioWindow(int32_t mode) { return mode == 5 || mode == 6 || mode == 8; }
  static bool HasTextureList(int32_t mode) { return mode == 7 || mode == 8; }

  // Opens the windows of the mode; the game folder is watched for the reload.
  void Open(int32_t mode, const std::string& gameFolder);

  void FlagChanged(uint8_t kind, int32_t number) override;
  void SetSoundRow(int32_t row, const std::string& textCp932) override;
  void ClearSoundRows() override;
  void ShowScenarioRows(const std::vector<std::string>& rows) override;
  void Refresh() override;
  void CloseAll() override;

  ScenarioWindow& Scenario() { return scenario_; }

 private:
  PlacedDevWindow flagPlace_{"flag", "FLAGDW:"};
  PlacedDevWindow scenarioPlace_{"scenario", "SCENDW:"};
  PlacedDevWindow texturePlace_{"texture", "TEXEDW:"};
  ScenarioWindow scenario_;
  TextureListWindow textureList_;
  ScenarioReload reload_;
};

extern DeveloperWindowSet g_developerWindows;
