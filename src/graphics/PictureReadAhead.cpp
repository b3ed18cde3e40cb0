#include "graphics/PictureReadAhead.h"

#include <utility>

#include "base/GString.h"
#include "graphics/PictureFile.h"

PictureReadAhead::~PictureReadAhead() { Clear(); }

void PictureReadAhead::Start(const std::string& gameFolder, const std::vector<std::string>& names) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& name : names) {
    bool started = name.empty();
    for (const auto& decode : decodes_) started = started || GCompareNoCase(decode->name.c_str(), name.c_str()) == 0;
    if (started) continue;
    auto decode = std::make_unique<Decode>();
    decode->name = name;
    Decode* into = decode.get();
    decode->done = std::async(std::launch::async,
                              [gameFolder, into] { return LoadPictureFile(gameFolder, into->name, &into->picture); });
    decodes_.push_back(std::move(decode));
  }
}

bool PictureReadAhead::Take(const std::string& name, platform::DecodedPicture* picture) {
  std::unique_ptr<Decode> decode;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = decodes_.begin(); it != decodes_.end(); ++it) {
      if (GCompareNoCase((*it)->name.c_str(), name.c_str()) != 0) continue;
      decode = std::move(*it);
      decodes_.erase(it);
      break;
    }
  }
  if (!decode || !decode->done.get()) return false;
  *picture = std::move(decode->picture);
  return true;
}

void PictureReadAhead::Clear() {
  std::vector<std::unique_ptr<Decode>> decodes;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    decodes.swap(decodes_);
  }
  for (auto& decode : decodes) decode->done.wait();
}
