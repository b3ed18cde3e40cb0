#pragma once
// The script engine's view of the program: the play stage of the stage table, state
// changes, the clock and the input state, the settings and save records with their files,
// the sprite-sheet animations and layer fades, the message window and the choice list. What
// belongs to subsystems that are not in the program yet (save thumbnails, developer windows)
// is named where it joins.
#include <memory>
#include <string>

#include "script/ScriptHost.h"
#include "shell/ShellSceneHost.h"

namespace script {
class CompileLog;
class TextHost;
}

class ShellScriptHost final : public script::ScriptHost {
 public:
  ShellScriptHost();
  ~ShellScriptHost() override;

  MOStage* PlayStage() override;
  void RequestStateChange(int32_t next, int32_t code, bool immediate) override;
  uint32_t Now() override;
  bool ControlDown() override;
  bool TakeClick() override;
  void SetWaitEnd(uint32_t time) override { waitEnd_ = time; }
  // End of the last timed wait, for the play screen.
  uint32_t WaitEnd() const { return waitEnd_; }
  script::TextHost& Text() override;
  SettingsRecord& Settings() override;
  LiveRecord& Live() override;
  bool SaveSystemData() override;
  bool SaveSlot(int32_t slot) override;
  void AutoSaveThumbnail(int32_t slot) override;
  void StartAnime(const std::string& name, float x, float y, int32_t width, int32_t height, int32_t slot,
                  bool back) override;
  void StopAnime(int32_t slot) override;
  void FadeOutLayer(int32_t id, uint32_t ms) override;
  script::SceneHost& Scene() override { return scene_; }
  void MessageBox(const std::string& caption, const std::string& text, uint32_t flags) override;
  std::string WindowTitle() override;
  void LogProblem(const std::string& line) override;
  void FlagChanged(uint8_t kind, int32_t number) override;
  void ShowScenarioRows(const std::vector<std::string>& rows) override;
  void ClearMessageText() override;
  script::SoundHost& Sound() override;

 private:
  std::unique_ptr<script::TextHost> text_;  // over the message window and the choice list
  uint32_t waitEnd_ = 0;
  ShellSceneHost scene_;
  std::unique_ptr<script::CompileLog> log_;  // opened on the first problem of the run
};

extern ShellScriptHost g_scriptHost;
