// Opens movies through the movie module, loaded when the first movie plays: FFmpeg and the
// hundred-odd libraries it brings cost every start time and memory while most of a game
// plays no movie. Without the module a movie cannot be opened, like a missing file, and the
// game goes on.
#include <dlfcn.h>

#include <string>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/video.h"

namespace platform {

namespace {

using OpenMovie = MoviePlayback* (*)(const char* hostPath, bool loop, int64_t startMs, SoundMixer* mixer);

constexpr const char kModuleName[] = "miravell-movie.so";

// The module beside the program, else in the folder the build or package put it in; loaded
// once and kept for the rest of the run (its code is behind every open movie).
OpenMovie LoadMovieModule() {
  static const OpenMovie open = []() -> OpenMovie {
    std::string why;
    for (const std::string& folder : {ExecutableFolder(), std::string(MIRAVELL_MODULE_DIR) + "/"}) {
      if (folder.size() <= 1) continue;
      void* module = dlopen((folder + kModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) {
        const char* error = dlerror();
        why = error != nullptr ? error : folder + kModuleName;
        continue;
      }
      if (void* entry = dlsym(module, "miravell_open_movie")) return reinterpret_cast<OpenMovie>(entry);
      why = folder + kModuleName + " has no movie entry";
    }
    Trace("movies cannot be played: " + why);
    return nullptr;
  }();
  return open;
}

}  // namespace

std::unique_ptr<MoviePlayback> MoviePlayback::Open(std::string_view enginePath, bool loop, int64_t startMs,
                                                   SoundMixer* mixer) {
  if (!FileExists(enginePath)) return nullptr;
  OpenMovie open = LoadMovieModule();
  if (open == nullptr) return nullptr;
  return std::unique_ptr<MoviePlayback>(open(HostPath(enginePath).c_str(), loop, startMs, mixer));
}

}  // namespace platform
