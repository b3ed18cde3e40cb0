#pragma once
// The application's central object: the game window, the stage table and the current state
// with its state changes, the main loop and frame routine, and the paths worked out once at
// start-up (executable folder, movie folder, install disc) with the window / full-screen
// switch.
//
// Index: MOSysMain.cpp (fields, Initialize, tear-down), StateChange.cpp (state changes),
// MainLoop.cpp (main loop, RunFrame), WindowProcedure.cpp (messages), SystemServices.cpp
// (folders, install disc, screen modes), PicturePack.cpp (the picture pack), app/GameMain.cpp
// (the start-up sequence), AudioFront.cpp (voices, effects, ambient and system sounds, lip
// sync), MusicControl.cpp (numbered music), MovieControl.cpp (movies).
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "base/GFileMem.h"
#include "base/GFilePack.h"
#include "base/GFileText.h"
#include "base/GString.h"
#include "platform/window.h"
#include "core/MOStage.h"
#include "shell/DeveloperWindows.h"
#include "shell/LipSync.h"
#include "shell/SoundLevels.h"
#include "sound/GDSound.h"

// The settings' screen-mode byte and the display state.
enum : uint8_t { kScreenModeWindow = 0, kScreenModeFull = 1 };

class MOSysMain {
 public:
  MOSysMain() = default;
  virtual ~MOSysMain();

  // Makes the stage of a state, or null for a state without one. The program hands in the
  // stage table of its screens; the shell knows stages only through MOStage.
  using StageFactory = std::unique_ptr<MOStage> (*)(int32_t state);

  // Stores the command line, sets the title, disc label and voice pack name, works out the
  // executable's folder, builds the stage table from the factory (state 0) and opens the
  // picture pack.
  void Initialize(const std::string& commandLine, StageFactory makeStage);
  // Frees the stages and the command line (tear-down).
  void Shutdown();

  const char* GetTitle() const { return title_.GetText(); }
  const char* GetExeFolder() const { return exeFolder_.GetText(); }
  // The game folder (engine path ending in '\'), set by Initialize; tests set their own.
  void SetExeFolder(const char* folder) { exeFolder_.Assign(folder); }
  platform::HWND GetWindow() const { return window_; }
  void SetWindow(platform::HWND window) { window_ = window; }
  const std::string& GetCommandLine() const { return commandLine_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }

  // --- states and stages ---
  int32_t GetState() const { return state_; }
  void SetState(int32_t state) { state_ = state; }
  // Null for a state without a stage, and for a number outside 0 to 35.
  MOStage* GetStage(int32_t state) const;
  void RequestStateChange(int32_t next, int32_t code, bool immediate);
  void ApplyStateChange();
  bool IsStateChangePending() const { return changePending_; }
  // Puts a stage in a state's slot (replacing what was there); it is created at once.
  void SetStage(int32_t state, std::unique_ptr<MOStage> stage);
  void SetPendingLoadSlot(int32_t slot) { pendingLoadSlot_ = slot; }
  int32_t GetPendingLoadSlot() const { return pendingLoadSlot_; }

  // --- frames ---
  // Runs the main loop until the state is 35.
  void RunMainLoop();
  // One frame of the current screen plus the shared per-frame work; false when the current
  // state has no stage.
  bool RunFrame();
  // The play screen passes messages every frame (skip mode): frames then go unpaced.
  bool SkippingText();
  // Called after each frame's present (automated runs watch the start-up with it); a call
  // that returns false ends the watch.
  void SetFrameWatch(std::function<bool()> watch) { frameWatch_ = std::move(watch); }

  // --- system services ---
  // Drive letter of a mounted install disc with the game's volume label, or 0.
  char FindInstallDisc();
  void SetupMovieFolder();
  const GString& GetMovieFolder() const { return movieFolder_; }
  // The player's choice is the settings' screen-mode byte; the display in use is the user
  // interface's display state.
  void SetFullScreen(bool skipMovieRestart);
  void SetWindowed(bool skipMovieRestart);
  // At start-up the window was just made at its size: no pause for the display to settle.
  void ApplyScreenMode(bool skipMovieRestart, bool atStartUp = false);

  // --- audio front (AudioFront.cpp, MusicControl.cpp) ---
  // Start-up: finds the voice pack (game folder, then the install disc), remembers the voice
  // folder and starts the sound device on the window.
  void SetupVoice();
  GDSound& GetSound() { return sound_; }
  const GString& GetVoiceFolder() const { return voiceFolder_; }
  bool IsVoicePackFound() const { return voicePackFound_; }
  // Voice on 0x10000 with lip sync; not played in skip mode or when its character's voice is
  // off. 8-byte names belong to the character of their eighth byte.
  void PlayVoice(const char* name, int32_t loop);
  void StopVoice();
  bool IsVoicePlaying() { return sound_.IsPlaying(soundlevels::kVoiceHandle) != 0; }
  // Lip sync: the channels of the voice's character read its table; RunFrame advances them.
  void LoadLipSync(const char* name);
  void UpdateLipSync();
  void EndLipSync();
  LipSyncChannels& GetLipSync() { return lipSync_; }
  // Numbered music "bgm\NN.eog" (or ".wav"): 0 stops; the same track again does nothing; a
  // request while music plays waits in the pending music until the track has stopped.
  void PlayMusic(int32_t number, int32_t loop, int32_t remember);
  void StartPendingMusic(int32_t force);
  void StopMusic(int32_t clear);
  void FadeOutMusic(int32_t seconds, int32_t clear);
  // The sound settings screen's music sample: follows the current track's fade.
  void QueueMusic(const char* fileName, int32_t clear);
  // No file follows the current track any more.
  void CancelQueuedMusic();
  uint32_t GetMusicHandle() const { return musicHandle_; }
  int32_t GetPendingMusic() const { return pendingMusic_; }
  void PlayEffect(int32_t channel, const char* name);
  void StopEffect(int32_t channel);
  void PlayAmbient(const char* name, int32_t channel);
  void StopAmbient(int32_t channel);
  void StopMusicAndAmbient();
  void RestoreSoundFromSave();
  void PlaySystemSound(const char* name);
  void StopSystemSound();
  void PlayTestSound(const char* name);
  void PlayOnHandle(const char* name, uint32_t handle, int32_t volume);
  void StopHandle(uint32_t handle);
  void SetChannelVolume(uint32_t handle, int32_t volume, int32_t override, int32_t overrideMute);
  void SetTestVolume(uint32_t handle, int32_t volume);
  void SetAmbientVolume(int32_t channel, uint32_t handle);
  // The device's stream tick on the music (the window procedure's timer message).
  void OnStreamTick();

  // --- movies (MovieControl.cpp) ---
  // Script requests, carried out at the end of the frame (RunMovieRequests).
  void RequestMovieStart(const std::string& path, int32_t loop, int32_t layerMode);
  void RequestMovieStop();
  void RunMovieRequests();
  // Plays on the movie player; layer mode 1 shows it on layer 5298 above the scene, a
  // negative mode repeats the last one.
  void StartMovie(const std::string& path, int32_t loop, int32_t layerMode);
  void StopMovie();
  // Around a device reset and a display switch: stop keeping the position, then play on.
  void StopMovieForReset();
  void RestartMovie();
  void SetMovieVolume(int32_t volume);
  // The movie's frame (the picture that is due); a movie that ends by itself leaves the save
  // data, so a game saved after it does not play it again when loaded.
  void PollMovie();

  // --- picture pack ---
  // Opens the pack at an engine path (Initialize opens the game's "cg\psbpack.dat").
  void OpenPicturePack(const std::string& path);
  // An entry's bytes; false when it is absent, empty or cannot be read.
  [[nodiscard]] bool ReadPictureEntry(const char* name, GFileMem* memory) const;
  // The entry exists and is not empty.
  bool HasPictureEntry(const char* name) const;
  // The index: entry names in order, and their count (the compile's resource lists).
  const std::vector<std::string>& GetPictureNames() const { return picturePack_.Names(); }
  int32_t GetPictureCount() const { return picturePack_.Count(); }

  // --- developer support ---
  int32_t GetDeveloperMode() const { return developerMode_; }
  void SetDeveloperMode(int32_t mode) { developerMode_ = mode; }
  // Developer display switch (developer modes 1, 5, 6 and 8).
  bool IsDeveloperDisplay() const { return developerDisplay_; }
  void SetDeveloperDisplay(bool on) { developerDisplay_ = on; }
  // The window-position text that the developer windows and the window procedure append to
  // and that is written to "DebugWindowSetting.ini" when the window closes.
  GFileText& GetWindowPositionText() { return windowPositionText_; }
  // Moves the window to the position stored in "DebugWindowSetting.ini", if any.
  void RestoreWindowPosition();
  // Appends the window position to the position text and writes the file.
  void SaveWindowPosition();
  // Any window's two lines: the stored left and top edges for a key ("FLAGDW:", ...), false
  // when the file cannot be read or holds no line for it; appending a window's edges to the
  // position text and writing the file.
  bool ReadStoredPosition(const char* key, int32_t* left, int32_t* top) const;
  void AppendWindowPosition(const char* key, int32_t left, int32_t top);
  // The developer windows the program opened (null when none).
  void SetDeveloperWindows(DeveloperWindows* windows) { developerWindows_ = windows; }
  DeveloperWindows* GetDeveloperWindows() const { return developerWindows_; }

  // The window procedure of the game window.
  static platform::LRESULT WindowProcedure(platform::HWND window, uint32_t message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);

 private:
  void BuildStageTable(StageFactory makeStage);
  void LeaveStage(int32_t* next, int32_t* code);
  void LeaveLoadScreen(int32_t* next, int32_t code);
  void RestartPlayIndicator(MOStage* play);
  void PrepareNextState(int32_t next, int32_t code);
  bool StateChangeCoverDone() const;
  void SwitchScreenMode(uint8_t mode, bool skipMovieRestart);
  // Loads a named sound into a fixed handle with the shared lookup (pack, then the voice
  // folder); false when found nowhere.
  bool LoadNamedSound(uint32_t handle, const char* name);
  // The path of a music file in "bgm\" (game folder, then the install disc), or empty.
  std::string FindMusicFile(const std::string& fileName);
  // Frees the previous music object and opens `path` as the new music stream.
  void OpenMusic(const std::string& path);

  platform::HWND window_ = nullptr;
  std::string commandLine_;
  GString exeFolder_;
  GString title_;
  GString discLabel_;
  int32_t state_ = 0;
  int32_t width_ = 1280, height_ = 720;
  int32_t pendingLoadSlot_ = -1;
  std::array<std::unique_ptr<MOStage>, kStateCount> stages_;
  GString voicePackName_;
  GString movieFolder_;
  int32_t nextState_ = 0, nextCode_ = 0;
  bool changePending_ = false;
  std::function<bool()> frameWatch_;
  GFilePack picturePack_;
  GString picturePackPath_;
  int32_t developerMode_ = 0;
  bool developerDisplay_ = false;
  GFileText windowPositionText_;
  DeveloperWindows* developerWindows_ = nullptr;
  // Audio front.
  GDSound sound_;
  GString voiceFolder_;
  bool voicePackFound_ = false;
  uint32_t musicHandle_ = 0;
  int32_t pendingMusic_ = -1, pendingMusicLoop_ = 0;
  LipSyncChannels lipSync_;
  int32_t lastMovieMode_ = 0;
  bool movieStopRequested_ = false, movieStartRequested_ = false;
  std::string requestedMovie_;
  int32_t requestedMovieLoop_ = 0, requestedMovieMode_ = 0;
};

extern MOSysMain g_sysMain;
