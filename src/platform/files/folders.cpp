// Existence, removal and listing of files and folders by engine path, and the check that
// keeps names taken from data files inside the game folder.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"
#include "platform/sjis.h"

namespace platform {
namespace {

bool StatIs(std::string_view enginePath, mode_t type) {
  struct stat info;
  return stat(HostPath(enginePath).c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

}  // namespace

bool FileExists(std::string_view enginePath) { return StatIs(enginePath, S_IFREG); }

bool FolderExists(std::string_view enginePath) { return StatIs(enginePath, S_IFDIR); }

int64_t FileModificationTime(std::string_view enginePath) {
  struct stat info;
  if (stat(HostPath(enginePath).c_str(), &info) != 0) return 0;
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

bool DeleteFile(std::string_view enginePath) {
  // unlink removes a link itself, never its target, and refuses folders.
  return unlink(HostPath(enginePath).c_str()) == 0 || errno == ENOENT;
}

bool ListFolder(std::string_view engineFolder, std::vector<std::string>* names) {
  std::string host = HostPath(engineFolder);
  DIR* dir = opendir(host.c_str());
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    if (stat((host + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    names->push_back(Cp932FromUtf8(name));
  }
  closedir(dir);
  return true;
}

bool IsNameInsideFolder(std::string_view name) {
  if (!name.empty() && sjis::IsSeparator(name[0])) return false;
  bool inside = true;
  sjis::ForEachComponent(name, [&](std::string_view part) {
    if (part == "..") inside = false;
  });
  // ':' is never the second byte of a double-byte character, so a plain search finds it.
  return inside && name.find(':') == std::string_view::npos;
}

}  // namespace platform
