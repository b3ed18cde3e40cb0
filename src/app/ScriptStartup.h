#pragma once
// The start-up steps that bring the saved data, the definitions and the script in, with
// the program's hooks: message boxes, the compile progress line (messages are pumped while
// compiling, so closing the window ends a compile) and the game folder.
#include <cstdint>

// A shake that runs out zeroes the live record's shake record (a loaded game does not
// start the finished shake again).
void ClearShakeRecordWhenShakesEnd();
// Save data, then the settings at their defaults with the settings file over them (and the
// shake record wired to the layers).
void LoadSavedData();
// "orvo_define" and "orvo_sce" with the developer mode; false ends the program (a failed
// load, and the compile-only modes 2 and 4).
bool LoadDefinitionsAndScript(int32_t mode);
// Tear-down: the settings go to their file; a failed write is told on standard error.
void SaveSettingsAtExit();
