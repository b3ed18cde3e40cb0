/*
 * Carries the script's sound commands to g_sysMain, which does the playing. The object keeps no
 * state of its own, so it can be called in whatever order g_sysMain accepts. Movie starts and
 * stops are handed over as requests, while music, effects, ambient loops and voices are forwarded
 * as direct calls.
 */
#include "shell/ShellSoundHost.h"

#include "base/GFile.h"
#include "shell/MOSysMain.h"

ShellSoundHost g_soundHost;

void ShellSoundHost::PlayMusic(int32_t number, int32_t loop, int32_t remember) {
  g_sysMain.PlayMusic(number, loop, remember);
}
void ShellSoundHost::StopMusic(int32_t clear) { g_sysMain.StopMusic(clear); }
void ShellSoundHost::FadeOutMusic(int32_t seconds, int32_t clear) { g_sysMain.FadeOutMusic(seconds, clear); }
void ShellSoundHost::PlayEffect(int32_t channel, const std::string& name) { g_sysMain.PlayEffect(channel, name.c_str()); }
void ShellSoundHost::StopEffect(int32_t channel) { g_sysMain.StopEffect(channel); }
// The name comes before the channel here, the opposite of PlayEffect.
void ShellSoundHost::PlayAmbient(const std::string& name, int32_t channel) {
  g_sysMain.PlayAmbient(name.c_str(), channel);
}
void ShellSoundHost::StopAmbient(int32_t channel) { g_sysMain.StopAmbient(channel); }
void ShellSoundHost::StopSystemSound() { g_sysMain.StopSystemSound(); }
void ShellSoundHost::PlayVoice(const std::string& name, int32_t loop) { g_sysMain.PlayVoice(name.c_str(), loop); }
// Returned as a string of its own, so the caller does not hold a pointer into the folder object.
std::string ShellSoundHost::MovieFolder() { return g_sysMain.GetMovieFolder().GetText(); }

// OpenRead reports success as 0. The file object is local to the test, so the caller gets only the
// answer and opens the file again to use it.
bool ShellSoundHost::CanOpen(const std::string& path) {
  GFile file;
  return file.OpenRead(path.c_str()) == 0;
}

void ShellSoundHost::StartMovie(const std::string& path, int32_t loop, int32_t layerMode) {
  g_sysMain.RequestMovieStart(path, loop, layerMode);
}
void ShellSoundHost::StopMovie() { g_sysMain.RequestMovieStop(); }
void ShellSoundHost::SetMovieVolume(int32_t volume) { g_sysMain.SetMovieVolume(volume); }

// The flag window's sound rows join here with the developer windows.
void ShellSoundHost::SetSoundRow(int32_t row, const std::string& text) {
  if (DeveloperWindows* developer = g_sysMain.GetDeveloperWindows()) developer->SetSoundRow(row, text);
}
