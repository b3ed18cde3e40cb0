#include "sound/sound_data.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>

namespace soundtest {

std::vector<int16_t> Tone(double hertz, uint32_t rate, uint32_t frames, int channels) {
  std::vector<int16_t> out;
  out.reserve(size_t(frames) * channels);
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = double(i) / rate;
    const double amplitude = 0.3 + 0.2 * std::sin(2 * M_PI * 0.37 * t);
    const double v = amplitude * std::sin(2 * M_PI * hertz * t);
    for (int c = 0; c < channels; ++c) out.push_back(int16_t(std::lround(v * 32767 * (c ? 0.8 : 1.0))));
  }
  return out;
}

std::string Bytes(const std::vector<int16_t>& samples) {
  std::string out;
  for (int16_t s : samples) {
    out.push_back(char(s & 0xFF));
    out.push_back(char((s >> 8) & 0xFF));
  }
  return out;
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

static void PutU16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}

std::string Chunk(const char* tag, const std::string& body) {
  std::string out(tag, 4);
  PutU32(out, uint32_t(body.size()));
  return out + body;
}

std::string Wav(const std::vector<int16_t>& samples, int channels, uint32_t rate, uint16_t tag,
                const std::string& extraChunks) {
  std::string fmt;
  PutU16(fmt, tag);
  PutU16(fmt, uint16_t(channels));
  PutU32(fmt, rate);
  PutU32(fmt, rate * channels * 2);
  PutU16(fmt, uint16_t(channels * 2));
  PutU16(fmt, 16);
  const std::string body = "WAVE" + Chunk("fmt ", fmt) + extraChunks + Chunk("data", Bytes(samples));
  std::string out = "RIFF";
  PutU32(out, uint32_t(body.size()));
  return out + body;
}

std::string Ogg(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, long(rate), 0.4f) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);
  std::string out;
  ogg_page page;
  auto drain = [&](bool flush) {
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
      out.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
      out.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
    }
  };
  ogg_packet header, commentPacket, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebooks);
  drain(true);
  const size_t frames = samples.size() / channels;
  size_t done = 0;
  ogg_packet packet;
  while (true) {
    const size_t n = std::min<size_t>(4096, frames - done);
    float** buffer = vorbis_analysis_buffer(&dsp, int(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
    vorbis_analysis_wrote(&dsp, int(n));  // 0 marks the end
    done += n;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        drain(false);
      }
    }
    if (n == 0) break;
  }
  drain(true);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::string Eog(const std::string& ogg, uint32_t claimedPcmBytes) {
  std::string out = "CRM";
  out.push_back('\x01');
  PutU32(out, claimedPcmBytes);
  return out + ogg;
}

std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
  return out;
}

}  // namespace soundtest
