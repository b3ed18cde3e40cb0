#pragma once
// Ogg Vorbis streams encoded with libvorbisenc, and eog images (the "CRM" header, one byte,
// the claimed PCM size, then the Ogg stream) as the engine reads them.
#include <cstdint>
#include <string>
#include <vector>

namespace soundencode {

// An Ogg Vorbis stream of interleaved 16-bit samples at the given VBR quality (0 to 1).
std::string Ogg(const std::vector<int16_t>& samples, int channels, uint32_t rate, float quality = 0.4f);
std::string Eog(const std::string& ogg, uint32_t claimedPcmBytes);

}  // namespace soundencode
