/*
 * Moves whole files between disk and memory through GSecret. Both directions size the output
 * buffer first, then use the length the cipher reports.
 */
#include "shell/EncipheredFile.h"

#include "base/GSecret.h"
#include "platform/files.h"

namespace shell {

bool ReadEnciphered(const std::string& enginePath, size_t maxPlain, std::vector<uint8_t>* plain) {
  int fd = platform::OpenFile(enginePath, platform::FileAccess::SharedRead);
  if (fd < 0) return false;
  int64_t size = platform::FileSize(fd);
  // The limit is checked before anything is allocated. A negative size fails the first test, so
  // the unsigned cast never sees it.
  bool ok = size >= GSecret::kHeaderSize && static_cast<uint64_t>(size) <= maxPlain + GSecret::kHeaderSize;
  std::vector<uint8_t> stored;
  if (ok) {
    stored.resize(static_cast<size_t>(size));
    ok = platform::ReadFile(fd, stored.data(), static_cast<uint32_t>(size)) == size;
  }
  platform::CloseFile(fd);
  if (!ok) return false;
  GSecret cipher;
  std::vector<uint8_t> out(cipher.DecodedSize(static_cast<uint32_t>(size)));
  uint32_t length = 0;
  if (cipher.Decrypt(stored.data(), static_cast<uint32_t>(size), out.data(), static_cast<uint32_t>(out.size()),
                     &length) != 0)
    return false;
  // The buffer was sized from the stored size; the reported length is the real one. The caller's
  // vector is replaced only here, after every step succeeded.
  out.resize(length);
  *plain = std::move(out);
  return true;
}

bool WriteEnciphered(const std::string& enginePath, const uint8_t* plain, size_t size, std::vector<uint8_t>* scratch) {
  GSecret cipher;
  scratch->resize(cipher.EncodedSize(static_cast<uint32_t>(size)));
  uint32_t length = 0;
  if (cipher.Encrypt(plain, static_cast<uint32_t>(size), scratch->data(), static_cast<uint32_t>(scratch->size()),
                     &length) != 0)
    return false;
  return platform::ReplaceFile(enginePath, scratch->data(), length);
}

}  // namespace shell
