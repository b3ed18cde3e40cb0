#pragma once
// The engine's own data files (settings, saves): one enciphered block of a plain image,
// read whole and written whole with a safe replace, so a crash during a write leaves the
// previous file.
#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// Reads and deciphers a file whose plain image is at most maxPlain bytes; false when it is
// missing, larger, or does not decipher.
bool ReadEnciphered(const std::string& enginePath, size_t maxPlain, std::vector<uint8_t>* plain);
// Enciphers the bytes and replaces the file with them; false (old file kept) on failure.
// scratch holds the enciphered image between calls so that large files are not allocated
// again for every write.
[[nodiscard]] bool WriteEnciphered(const std::string& enginePath, const uint8_t* plain, size_t size,
                                   std::vector<uint8_t>* scratch);

}  // namespace shell
