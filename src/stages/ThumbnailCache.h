#pragma once
// The save and load screens' slot pictures, decoded on a worker thread ahead of their
// showing: drawing a page asks for its used slots, so that hovering a slot only uploads a
// picture already decoded. Only the pictures of the page asked for last are kept.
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

  // The slots of the page now shown: their pictures are decoded in this order, the others
  // forgotten.
  void Prefetch(const std::vector<int32_t>& slots);
  // The picture of a slot: waits for a decode in progress, decodes here when the slot was
  // not asked for. False when there is none.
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
