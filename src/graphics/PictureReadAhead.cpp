/*
 * Runs one asynchronous decode per name and hands each result over once. The mutex guards only the
 * list: waiting is done after a record has left it, so a slow decode does not hold up other
 * callers.
 */
#include "graphics/PictureReadAhead.h"

#include <algorithm>
#include <utility>

#include "base/GString.h"
#include "graphics/PictureFile.h"

PictureReadAhead::~PictureReadAhead() { Clear(); }

std::vector<std::unique_ptr<PictureReadAhead::Decode>>::iterator PictureReadAhead::Find(const std::string& name) {
  return std::find_if(decodes_.begin(), decodes_.end(), [&](const std::unique_ptr<Decode>& decode) {
    return GCompareNoCase(decode->name.c_str(), name.c_str()) == 0;
  });
}

void PictureReadAhead::Start(const std::string& gameFolder, const std::vector<std::string>& names) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& name : names) {
    if (name.empty() || Find(name) != decodes_.end()) continue;
    auto decode = std::make_unique<Decode>();
    decode->name = name;
    // The task writes through this pointer. The record sits on the heap, so its address holds
    // while the vector grows, and it must outlive the task.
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
    if (auto found = Find(name); found != decodes_.end()) {
      decode = std::move(*found);
      decodes_.erase(found);
    }
  }
  // get() waits for the worker, so the picture is complete before it is moved out. A second Take
  // of the name finds no record and gives false.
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
