#pragma once
// Sound files made by the tests: RIFF/WAVE images, Ogg Vorbis streams encoded with
// libvorbisenc, and eog images (the "CRM" header before an Ogg stream).
#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// Interleaved 16-bit samples of a sine on every channel, with a slow amplitude sweep so
// that no stretch of the signal repeats (positions in it can be told apart).
std::vector<int16_t> Tone(double hertz, uint32_t rate, uint32_t frames, int channels);

std::string Bytes(const std::vector<int16_t>& samples);

// A RIFF/WAVE image: "fmt " (16 bytes, format tag `tag`) then `extra` chunks bytes placed
// before "data".
std::string Wav(const std::vector<int16_t>& samples, int channels, uint32_t rate,
                uint16_t tag = 1, const std::string& extraChunks = "");
std::string Chunk(const char* tag, const std::string& body);
void PutU32(std::string& out, uint32_t v);

// An Ogg Vorbis stream of the samples (quality 0.4).
std::string Ogg(const std::vector<int16_t>& samples, int channels, uint32_t rate);
// The eog image: "CRM", one byte, the claimed PCM size, then the Ogg stream.
std::string Eog(const std::string& ogg, uint32_t claimedPcmBytes);

// 16-bit samples of a byte string (little-endian).
std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes);

}  // namespace soundtest
