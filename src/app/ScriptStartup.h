#pragma once
// The start-up steps that bring the saved data, the definitions and the script in, with
// the program's hooks: message boxes, the compile progress line (messages are pumped while
// compiling, so closing the window ends a compile) and the game folder.
#include <cstdint>
#include <functional>
#include <future>

// A shake that runs out zeroes the live record's shake record (a loaded game does not
// start the finished shake again).
void ClearShakeRecordWhenShakesEnd();
// The save file's folder (its slots are read on first use), then the settings at their
// defaults with the settings file over them (and the shake record wired to the layers).
void LoadSavedData();
// In the modes that only read the compiled script (normal play and mode 7: no compile, no
// developer display), "orvo_sce.dat" is read and deciphered on a worker thread from here on,
// beside the window and device set-up; otherwise the result is empty and the script is read
// in its turn.
// `thenOnWorker` runs on the worker after a successful read.
std::future<bool> ReadScriptAhead(int32_t mode, std::function<void()> thenOnWorker);
// "orvo_define" and "orvo_sce" with the developer mode (the script's result taken from the
// read ahead when it was started); false ends the program (a failed load, and the
// compile-only modes 2 and 4).
bool LoadDefinitionsAndScript(int32_t mode, std::future<bool> scriptReadAhead);
// Tear-down: the settings go to their file; a failed write is told on standard error.
void SaveSettingsAtExit();
