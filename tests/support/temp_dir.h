#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes away.
#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Host path of the folder, without a trailing slash.
  const std::string& Path() const { return path_; }
  // Host path of a file inside the folder.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Writes bytes to a file inside the folder (host name) and returns its host path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Reads a whole file (host path); empty when it cannot be read.
  static std::string Read(const std::string& hostPath);

 private:
  std::string path_;
};

}  // namespace testsupport
