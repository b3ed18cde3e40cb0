#pragma once
// The save and load screens' slot pictures, decoded on a worker thread ahead of their
// showing: drawing a page asks for its used slots, so that hovering a slot only uploads a
// picture already decoded. Only the pictures of the slots asked for last are kept.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/gfx.h"

class ThumbnailCache {
 public:
  // Decodes the picture of a slot; false when it is missing or damaged. Runs on the worker.
  using Decoder = std::function<bool(int32_t slot, platform::DecodedPicture* picture)>;

  explicit ThumbnailCache(Decoder decode);
  ~ThumbnailCache();
  ThumbnailCache(const ThumbnailCache&) = delete;
  ThumbnailCache& operator=(const ThumbnailCache&) = delete;

  // The slots now wanted (the page shown and its neighbours): their pictures are decoded in
  // this order, the others forgotten.
  void Prefetch(const std::vector<int32_t>& slots);
  // The picture of a slot, without waiting: kPending while the worker has it queued or in
  // hand; a slot not asked for is decoded here.
  enum class Result { kReady, kPending, kMissing };
  Result TryGet(int32_t slot, platform::DecodedPicture* picture);
  // The same, waiting for a decode in progress. False when there is no picture.
  bool Get(int32_t slot, platform::DecodedPicture* picture);
  // The slot's file changed: a kept picture is decoded again when next asked for.
  void Forget(int32_t slot);
  // Slots whose pictures are decoded and kept (for tests and measurements).
  std::vector<int32_t> Ready();

 private:
  struct Entry {
    bool found = false;
    platform::DecodedPicture picture;
  };
  void Work();

  Decoder decode_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<int32_t> queue_;
  std::set<int32_t> wanted_;
  int32_t decoding_ = -1;
  std::map<int32_t, Entry> done_;
  bool stopping_ = false;
  std::thread worker_;
};
