/*
 * Keeps a block of memory with a cursor into it, fills the block from a file and writes it back.
 * Allocate sizes the block, and the load, copy and skip calls then work on it. A buffer exists
 * exactly when the size is above 0, so a null buffer is the one test for having nothing to work
 * on.
 */
#include "base/GFileMem.h"

#include <cstring>
#include <new>

#include "base/GResult.h"

using namespace gresult;

int32_t GFileMem::Seek(int32_t position) {
  if (!buffer_) return kNoBuffer;
  // The cast turns a negative position into a huge one, so one comparison refuses both ends: -1
  // becomes 4294967295.
  if (static_cast<uint32_t>(position) < memSize_) {
    memPos_ = static_cast<uint32_t>(position);
    return kOk;
  }
  memPos_ = memSize_;
  return kOutOfRange;
}

int32_t GFileMem::SeekEnd() {
  if (!buffer_) return kNoBuffer;
  memPos_ = memSize_ - 1;
  return kOk;
}

int32_t GFileMem::Allocate(uint32_t size) {
  // An equal size also keeps the bytes and the memory position; a new buffer starts at position 0.
  if (size == memSize_ && (buffer_ || size == 0)) return kOk;
  Free();
  if (size != 0) {
    buffer_.reset(new (std::nothrow) uint8_t[size]);
    memSize_ = buffer_ ? size : 0;
  }
  return kOk;
}

int32_t GFileMem::Free() {
  buffer_.reset();
  memPos_ = 0;
  memSize_ = 0;
  return kOk;
}

int32_t GFileMem::FillMemory(uint8_t value) {
  if (!buffer_) return kNoBuffer;
  std::memset(buffer_.get(), value, memSize_);
  return kOk;
}

int32_t GFileMem::SaveToFile(const char* path, uint32_t count) {
  if (!buffer_) return kNoBuffer;
  if (count == 0) count = memPos_;
  if (count > memSize_) count = memSize_;
  if (path == nullptr) return kOpenFailed;
  Close();
  // The file is replaced whole: a full disk or a crash leaves the old file as it was,
  // never a part of the new one in its place.
  if (!platform::ReplaceFile(path, buffer_.get(), count)) return kIoFailed;
  return count == 0 ? kZeroCount : kOk;
}

int32_t GFileMem::LoadFromFile(const char* path, uint32_t count) {
  int32_t result = OpenRead(path);
  if (result != kOk) return result;
  if (count == 0) {
    int32_t size = GetSize();
    if (size < 0) {
      Close();
      return kIoFailed;
    }
    count = static_cast<uint32_t>(size);
  }
  Allocate(count);
  // Allocate reports success even when memory runs out, so the buffer itself is tested.
  if (count != 0 && !buffer_) {
    Close();
    return kNoMemory;
  }
  // A file shorter than count leaves the rest of the buffer as it was.
  int32_t readResult = count == 0 ? kZeroCount : (ReadUpTo(buffer_.get(), count) < 0 ? kIoFailed : kOk);
  int32_t closed = Close();
  return readResult != kOk ? readResult : closed;
}

int32_t GFileMem::Skip(int32_t delta) {
  if (!buffer_) return kNoBuffer;
  if (delta == 0) return kOk;
  // 64 bits keep the sum from wrapping: position 10 with delta -20 gives -10 and stops at 0.
  int64_t target = static_cast<int64_t>(memPos_) + delta;
  if (target < 0) {
    memPos_ = 0;
    return kOutOfRange;
  }
  if (target >= memSize_) {
    memPos_ = memSize_;
    return kOutOfRange;
  }
  memPos_ = static_cast<uint32_t>(target);
  return kOk;
}

int32_t GFileMem::WriteMem(const void* source, uint32_t count, uint32_t* written) {
  if (!buffer_) return kNoBuffer;
  if (source == nullptr) return kNullPointer;
  if (count == 0) return kZeroCount;
  // A request past the end is shortened and still gives kOk: with 6 bytes left, asking for 10
  // copies 6, and only written tells the caller.
  if (count > Remaining()) count = Remaining();
  std::memcpy(buffer_.get() + memPos_, source, count);
  memPos_ += count;
  if (written != nullptr) *written = count;
  return kOk;
}

int32_t GFileMem::ReadMem(void* destination, uint32_t count, uint32_t* read) {
  if (!buffer_) return kNoBuffer;
  if (destination == nullptr) return kNullPointer;
  if (count == 0) return kZeroCount;
  if (count > Remaining()) count = Remaining();
  std::memcpy(destination, buffer_.get() + memPos_, count);
  memPos_ += count;
  if (read != nullptr) *read = count;
  return kOk;
}
