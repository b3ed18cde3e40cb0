/*
 * Passes slot pictures from one worker thread to its callers, with a single mutex guarding the
 * queue, the wanted set, the results and the slot in hand. Prefetch fills the queue and Work
 * empties it, releasing the lock during each decode. The condition variable wakes the worker for
 * new slots and the callers waiting in Get or Forget for finished ones.
 */
#include "stages/ThumbnailCache.h"

#include <algorithm>

// The thread starts running at once, so worker_ must stay the last member declared; the others are
// then built before Work uses them.
ThumbnailCache::ThumbnailCache(Decoder decode) : decode_(std::move(decode)), worker_([this] { Work(); }) {}

ThumbnailCache::~ThumbnailCache() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  worker_.join();
}

void ThumbnailCache::Prefetch(const std::vector<int32_t>& slots) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = std::set<int32_t>(slots.begin(), slots.end());
    for (auto it = done_.begin(); it != done_.end();) it = wanted_.count(it->first) ? std::next(it) : done_.erase(it);
    queue_.clear();
    // The slot in hand is not queued again: Work stores its result when done, since the slot is in
    // the new wanted set.
    for (int32_t slot : slots)
      if (!done_.count(slot) && slot != decoding_) queue_.push_back(slot);
  }
  changed_.notify_all();
}

ThumbnailCache::Result ThumbnailCache::TryGet(int32_t slot, platform::DecodedPicture* picture) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = done_.find(slot);
  if (it != done_.end()) {
    if (!it->second.found) return Result::kMissing;
    *picture = it->second.picture;
    return Result::kReady;
  }
  if (wanted_.count(slot) != 0 && !stopping_) return Result::kPending;
  // Not asked for ahead: decoded here, and not kept.
  lock.unlock();
  return decode_(slot, picture) ? Result::kReady : Result::kMissing;
}

bool ThumbnailCache::Get(int32_t slot, platform::DecodedPicture* picture) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // A slot that is no longer wanted also ends the wait, as nobody would decode it; TryGet then
    // does so on this thread.
    changed_.wait(lock, [&] { return done_.count(slot) != 0 || wanted_.count(slot) == 0 || stopping_; });
  }
  return TryGet(slot, picture) == Result::kReady;
}

void ThumbnailCache::Forget(int32_t slot) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // A decode in hand may have read the old file, so it must finish and store its result before
    // that is erased.
    changed_.wait(lock, [&] { return decoding_ != slot; });
    done_.erase(slot);
    if (wanted_.count(slot) && std::find(queue_.begin(), queue_.end(), slot) == queue_.end()) queue_.push_back(slot);
  }
  changed_.notify_all();
}

std::vector<int32_t> ThumbnailCache::Ready() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int32_t> ready;
  for (const auto& [slot, entry] : done_) ready.push_back(slot);
  return ready;
}

void ThumbnailCache::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    int32_t slot = queue_.front();
    queue_.pop_front();
    decoding_ = slot;
    lock.unlock();
    Entry entry;
    entry.found = decode_(slot, &entry.picture);
    lock.lock();
    decoding_ = -1;
    // A page changed meanwhile: the picture is no longer wanted.
    if (wanted_.count(slot)) done_[slot] = std::move(entry);
    changed_.notify_all();
  }
}
