/*
 * Decodes one Ogg Vorbis stream to interleaved 16-bit samples, pulling its bytes from an OggSource
 * in blocks. Open has to succeed first: it settles on the logical stream of the first page, takes
 * the three header packets and starts synthesis. ReadChunk then hands out frames that are already
 * decoded and, when there are none, puts the next packet through synthesis. Both get their packets
 * from NextPacket, which goes down to pages and then to blocks only when the level above has run
 * dry.
 */
#include "platform/ogg_decoder.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>

// The three flags record how far Open got, so that Close clears just the parts that were
// initialised, even after an Open that failed halfway.
struct OggDecoder::Codec {
  ogg_sync_state sync{};
  ogg_stream_state stream{};
  ogg_page page{};
  ogg_packet packet{};
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  bool streamReady = false, headersReady = false, synthesisReady = false;
};

OggDecoder::OggDecoder() = default;

OggDecoder::~OggDecoder() { Close(); }

void OggDecoder::Close() {
  if (!codec_) return;
  Codec& c = *codec_;
  // Synthesis state goes first because the dsp state refers to the info cleared below it.
  if (c.synthesisReady) {
    vorbis_block_clear(&c.block);
    vorbis_dsp_clear(&c.dsp);
  }
  if (c.headersReady) {
    vorbis_comment_clear(&c.comment);
    vorbis_info_clear(&c.info);
  }
  if (c.streamReady) ogg_stream_clear(&c.stream);
  ogg_sync_clear(&c.sync);
  codec_.reset();
  channels_ = 0;
  rate_ = 0;
}

bool OggDecoder::FeedBlock() {
  char* buffer = ogg_sync_buffer(&codec_->sync, kBlockBytes);
  if (!buffer) return false;
  const uint32_t got = source_->ReadBlock(reinterpret_cast<uint8_t*>(buffer), kBlockBytes);
  ++blocksRead_;
  ogg_sync_wrote(&codec_->sync, long(got));
  return got > 0;
}

// Takes the next packet of the logical stream into codec_->packet, reading pages (and
// blocks) as needed. Holes in the data are skipped; pages of other streams are ignored.
bool OggDecoder::NextPacket() {
  Codec& c = *codec_;
  for (;;) {
    const int got = ogg_stream_packetout(&c.stream, &c.packet);
    if (got == 1) return true;
    if (got < 0) continue;
    // Tested only after packetout has nothing more, so the packets of the last page are still
    // delivered.
    if (endOfStream_) return false;
    const int page = ogg_sync_pageout(&c.sync, &c.page);
    if (page == 1) {
      if (ogg_page_serialno(&c.page) != c.stream.serialno) continue;
      if (ogg_stream_pagein(&c.stream, &c.page) < 0) continue;
      if (ogg_page_eos(&c.page)) endOfStream_ = true;
    } else if (page == 0 && !FeedBlock()) {
      return false;
    }
  }
}

int OggDecoder::Open(OggSource& source) {
  Close();
  codec_ = std::make_unique<Codec>();
  Codec& c = *codec_;
  source_ = &source;
  blocksRead_ = 0;
  endOfStream_ = false;
  ogg_sync_init(&c.sync);
  FeedBlock();
  // 0 means that the first block yields no page at once; failures after this point return -1.
  if (ogg_sync_pageout(&c.sync, &c.page) != 1) return 0;
  ogg_stream_init(&c.stream, ogg_page_serialno(&c.page));
  c.streamReady = true;
  vorbis_info_init(&c.info);
  vorbis_comment_init(&c.comment);
  c.headersReady = true;
  if (ogg_stream_pagein(&c.stream, &c.page) < 0) return -1;
  if (ogg_page_eos(&c.page)) endOfStream_ = true;
  for (int headers = 0; headers < 3; ++headers) {
    if (!NextPacket()) return -1;
    if (vorbis_synthesis_headerin(&c.info, &c.comment, &c.packet) < 0) return -1;
  }
  if (c.info.channels < 1 || c.info.channels > 8 || c.info.rate < 100 || c.info.rate > 200000)
    return -1;
  if (vorbis_synthesis_init(&c.dsp, &c.info) != 0) return -1;
  vorbis_block_init(&c.dsp, &c.block);
  c.synthesisReady = true;
  channels_ = c.info.channels;
  rate_ = uint32_t(c.info.rate);
  return 1;
}

uint32_t OggDecoder::ReadChunk(int16_t* out) {
  if (!codec_ || !codec_->synthesisReady) return 0;
  Codec& c = *codec_;
  const uint32_t maxFrames = kChunkSamples / uint32_t(channels_);
  for (;;) {
    float** pcm = nullptr;
    const int available = vorbis_synthesis_pcmout(&c.dsp, &pcm);
    if (available > 0) {
      const uint32_t frames = std::min<uint32_t>(uint32_t(available), maxFrames);
      for (int ch = 0; ch < channels_; ++ch) {
        const float* samples = pcm[ch];
        for (uint32_t i = 0; i < frames; ++i) {
          // NaN becomes 0 and the range is limited before the conversion to int: 0.5 gives 16383,
          // 1.2 gives 32767.
          const float v = samples[i] * 32767.0f;
          out[i * channels_ + ch] =
              int16_t(v != v ? 0 : v >= 32767.0f ? 32767 : v <= -32768.0f ? -32768 : int(v));
        }
      }
      // Consumes only the frames copied; the rest come from the next call's pcmout.
      vorbis_synthesis_read(&c.dsp, int(frames));
      return frames;
    }
    if (!NextPacket()) return 0;
    if (vorbis_synthesis(&c.block, &c.packet) == 0) vorbis_synthesis_blockin(&c.dsp, &c.block);
  }
}
