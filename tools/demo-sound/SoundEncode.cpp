// Ogg Vorbis encoding with libvorbisenc and the engine's eog image around an Ogg stream:
// the demo's music and sounds, and the sound tests' files.
#include "SoundEncode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>

namespace soundencode {
namespace {

// Appends the lowest byte first: 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string Ogg(const std::vector<int16_t>& samples, int channels, uint32_t rate, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, long(rate), quality) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The number is the Ogg serial; a fixed one will do because the output holds a single logical
  // stream.
  ogg_stream_init(&stream, 1234);
  std::string out;
  ogg_page page;
  // Moves finished pages to the output. Without flush only pages that libogg considers full come
  // out; with it a partly filled page is forced out too.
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
  // Vorbis audio has to begin on a fresh page, so the header pages are closed here.
  drain(true);
  // Counts whole frames; leftover samples are dropped, so 5 samples in stereo give 2 frames.
  // channels must not be 0.
  const size_t frames = samples.size() / channels;
  size_t done = 0;
  ogg_packet packet;
  while (true) {
    // For 10000 frames the passes take 4096, 4096, 1808 and finally 0.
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
    // Tested only after the blocks are drained, since the end mark releases the last ones.
    if (n == 0) break;
  }
  drain(true);
  // The block depends on dsp and dsp on info, so they are cleared in that order.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// The size is stored as given, without being compared with the stream. The header takes 8 bytes: 3
// + 1 + 4.
std::string Eog(const std::string& ogg, uint32_t claimedPcmBytes) {
  std::string out = "CRM";
  out.push_back('\x01');
  PutU32(out, claimedPcmBytes);
  return out + ogg;
}

}  // namespace soundencode
