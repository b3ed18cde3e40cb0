// Engine paths to host paths: '\' separators (doubled ones collapse) become '/', names
// become UTF-8, and each existing component is found without regard to case.
#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sjis.h"

namespace platform {
namespace {

std::array<std::string, 26> driveRoots;

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Host names are UTF-8, whose bytes above 0x7F are never letters: only ASCII letters fold.
bool EqualNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (sjis::FoldAscii(static_cast<uint8_t>(a[i])) != sjis::FoldAscii(static_cast<uint8_t>(b[i]))) return false;
  }
  return i == a.size() && b[i] == '\0';
}

// The directory entry of folder that matches name without regard to case, or name itself.
std::string MatchComponent(const std::string& folder, const std::string& name) {
  std::string exact = folder.empty() ? name : folder + "/" + name;
  if (name == "." || name == ".." || Exists(exact)) return name;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    if (EqualNoCase(name, entry->d_name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

void SetDriveRoot(char letter, std::string_view hostFolder) {
  int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i >= 0 && i < 26) driveRoots[i] = std::string(hostFolder);
}

void ClearDriveRoots() {
  for (auto& root : driveRoots) root.clear();
}

std::string HostPath(std::string_view enginePath) {
  // Split at separators, working on CP932 bytes: a '\' that is the second byte of a
  // double-byte character is part of the name, not a separator.
  std::vector<std::string> parts;
  sjis::ForEachComponent(enginePath, [&](std::string_view part) { parts.emplace_back(part); });

  std::string host;
  size_t first = 0;
  bool absolute = parts.size() > 1 && parts[0].empty();
  if (parts[0].size() == 2 && parts[0][1] == ':' && std::isalpha(static_cast<unsigned char>(parts[0][0]))) {
    int drive = std::toupper(static_cast<unsigned char>(parts[0][0])) - 'A';
    host = driveRoots[drive].empty() ? "/" : driveRoots[drive];
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    absolute = true;
    first = 1;
  } else if (absolute) {
    host = "/";
  }
  for (size_t i = first; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;  // doubled or leading/trailing separators
    std::string name = MatchComponent(host, Utf8FromCp932(parts[i]));
    if (!host.empty() && host.back() != '/') host.push_back('/');
    host += name;
  }
  if (host.empty()) host = absolute ? "/" : ".";
  return host;
}

std::string EnginePath(std::string_view hostPath) {
  std::string engine = Cp932FromUtf8(hostPath);
  // Only ASCII '/' are separators; CP932 trail bytes are never 0x2F.
  for (char& c : engine)
    if (c == '/') c = '\\';
  return engine;
}

}  // namespace platform
