#pragma once
// Pictures decoded on worker threads before they are asked for: the pictures of the first
// screen are decoded beside the window and device set-up, and loading one of them then
// only waits for its decode (if it has not finished) and uploads it.
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx.h"

class PictureReadAhead {
 public:
  PictureReadAhead() = default;
  ~PictureReadAhead();  // waits for the decodes still running
  PictureReadAhead(const PictureReadAhead&) = delete;
  PictureReadAhead& operator=(const PictureReadAhead&) = delete;

  // Starts decoding each picture name ("cg\" of the game folder, as LoadPictureFile reads
  // it) on a worker thread; a name already started is left alone. Any thread.
  void Start(const std::string& gameFolder, const std::vector<std::string>& names);
  // The picture read ahead for the name (letter case ignored), waited for and handed over;
  // false when none was started for it or its file could not be decoded.
  bool Take(const std::string& name, platform::DecodedPicture* picture);
  // Forgets what nobody took (waiting for its decode to end).
  void Clear();

 private:
  struct Decode {
    std::string name;
    std::future<bool> done;
    platform::DecodedPicture picture;
  };
  // The decode started for the name (letter case ignored), or the end; under the mutex.
  std::vector<std::unique_ptr<Decode>>::iterator Find(const std::string& name);

  std::mutex mutex_;
  std::vector<std::unique_ptr<Decode>> decodes_;
};
