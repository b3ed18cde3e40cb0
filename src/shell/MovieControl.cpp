// Movies for the script and the screens: requests wait for the end of the frame, the movie
// player shows the movie on layer 502 (or 5298 above the scene), its volume follows the
// music level, and a device reset or display switch stops it keeping its place and plays
// it on afterwards.
#include <string>

#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "graphics/MO2DLayerControl.h"
#include "platform/files.h"
#include "platform/host.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "sound/GDShow.h"

namespace {

constexpr int32_t kMovieOnTopLayer = 5298;

// A movie path kept in save data names a file inside the movie folder.
bool IsInsideMovieFolder(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
         platform::IsNameInsideFolder(path.substr(folder.size()));
}

}  // namespace

void MOSysMain::RequestMovieStart(const std::string& path, int32_t loop, int32_t layerMode) {
  movieStartRequested_ = true;
  requestedMovie_ = path;
  requestedMovieLoop_ = loop;
  requestedMovieMode_ = layerMode;
}

void MOSysMain::RequestMovieStop() {
  movieStopRequested_ = true;
  movieStartRequested_ = false;
}

void MOSysMain::RunMovieRequests() {
  if (movieStopRequested_) {
    movieStopRequested_ = false;
    StopMovie();
  }
  if (movieStartRequested_) {
    movieStartRequested_ = false;
    StartMovie(requestedMovie_, requestedMovieLoop_, requestedMovieMode_);
    SetMovieVolume(g_sysConfig.Record().MusicVolume());
  }
}

void MOSysMain::StartMovie(const std::string& path, int32_t loop, int32_t layerMode) {
  if (layerMode < 0) layerMode = lastMovieMode_;
  g_show.Init(GetWindow());
  // Mode 1 shows the movie over the scene, in full colour.
  g_show.SetMovieLayer(layerMode == 1 ? kMovieOnTopLayer : GDShow::kMovieLayer);
  g_layerControl.SetMovieLayer(g_show.GetMovieLayer());
  const bool playing = g_show.Play(path.c_str(), loop);
  platform::Trace(playing ? "movie playing" : "movie refused");
  lastMovieMode_ = layerMode;
}

void MOSysMain::StopMovie() {
  g_sysSave.Live().SetMovieName("");
  g_show.Stop(0);
  g_layerControl.FreeLayer(kMovieOnTopLayer);
}

void MOSysMain::StopMovieForReset() { g_show.Stop(1); }

// Only a movie that was playing when it was stopped for the reset plays on: one that ended
// by itself is still named in the save data but has given up its name in the player.
void MOSysMain::RestartMovie() {
  const LiveRecord& live = g_sysSave.Live();
  const std::string path = live.MovieName();
  if (GetState() != kStatePlay || path.empty() || g_show.GetFileName().empty() ||
      !IsInsideMovieFolder(path, movieFolder_.GetText()))
    return;
  StartMovie(path, g_show.GetLoop(), -1);
  SetMovieVolume(g_sysConfig.Record().MusicVolume());
}

void MOSysMain::PollMovie() {
  const bool loaded = !g_show.GetFileName().empty();
  g_show.Poll();
  if (loaded && g_show.GetFileName().empty()) g_sysSave.Live().SetMovieName("");
}

void MOSysMain::SetMovieVolume(int32_t volume) {
  g_show.SetVolume(soundlevels::MovieLevel(g_sysConfig.Record(), volume));
}
