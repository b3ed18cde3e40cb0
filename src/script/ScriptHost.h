#pragma once
// What the interpreter needs from the program around it: the play screen (through the
// stage interface), screen changes, the clock and the keyboard, the settings and live
// records with their files, and the developer windows. The shell supplies the real one;
// tests supply their own, so scripts run without a window.
#include <cstdint>
#include <string>
#include <vector>

class MOStage;
class SettingsRecord;
class LiveRecord;

namespace script {

class TextHost;
class SceneHost;
class SoundHost;

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // The stage of the play screen (state 6), or null.
  virtual MOStage* PlayStage() = 0;
  virtual void RequestStateChange(int32_t next, int32_t code, bool immediate) = 0;
  // Millisecond tick count.
  virtual uint32_t Now() = 0;
  virtual bool ControlDown() = 0;
  // True when input code 1 or 13 is pending; the code is then cleared.
  virtual bool TakeClick() = 0;
  // End time of a timed wait, which the play screen waits for.
  virtual void SetWaitEnd(uint32_t time) = 0;

  // The message window and the choice list.
  virtual TextHost& Text() = 0;

  virtual SettingsRecord& Settings() = 0;
  virtual LiveRecord& Live() = 0;
  // Writes the settings file; false when it could not be written (the old file is kept).
  [[nodiscard]] virtual bool SaveSystemData() = 0;
  // Saves the live record into a slot (0 to 499) and writes the save file; false when
  // refused or not written.
  [[nodiscard]] virtual bool SaveSlot(int32_t slot) = 0;
  // The thumbnail of an automatic save (written at once in a window, before the next frame
  // in full screen).
  virtual void AutoSaveThumbnail(int32_t slot) = 0;
  // Sprite-sheet animations: starts the named animation in a slot at x, y with the given
  // size (back: behind the pictures), or stops a slot.
  virtual void StartAnime(const std::string& name, float x, float y, int32_t width, int32_t height, int32_t slot,
                          bool back) = 0;
  virtual void StopAnime(int32_t slot) = 0;
  // A layer fades out over ms and stays in use.
  virtual void FadeOutLayer(int32_t id, uint32_t ms) = 0;
  // Backgrounds, transitions and character slots.
  virtual SceneHost& Scene() = 0;

  virtual void MessageBox(const std::string& caption, const std::string& text, uint32_t flags) = 0;
  virtual std::string WindowTitle() = 0;
  // A problem line for the compile log (flag numbers out of range at run time).
  virtual void LogProblem(const std::string& line) = 0;

  // Developer display: a flag changed (kind byte, number) for the flag window; the 26 rows
  // of the running-scenario window; the message text cleared before a jump to a line.
  virtual void FlagChanged(uint8_t kind, int32_t number) = 0;
  virtual void ShowScenarioRows(const std::vector<std::string>& rows) = 0;
  virtual void ClearMessageText() = 0;

  // Music, effects, ambient loops and movies.
  virtual SoundHost& Sound() = 0;
};

}  // namespace script
