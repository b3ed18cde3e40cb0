/*
 * Decodes a movie file with FFmpeg on a thread of its own into a queue of pictures and a queue of
 * 16-bit stereo sound. Open must succeed before Start; Stop, which the destructor also calls,
 * joins the thread. Run waits for space, reads one packet at a time and lets TakePictures and
 * TakeSound push what the decoders give. When pictures are full but sound runs short, picture
 * packets are set aside undecoded and decoded later, in order. `lock` guards the queues and their
 * counters. Pictures stay in the decoder's format until ConvertRows writes them as BGRA.
 */
#include "platform/video/movie_decoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#include <libyuv/convert_argb.h>

namespace platform {
namespace {

// Only what a game's movies need: MPEG-1/2 system and elementary streams and the common
// containers, with their usual codecs.
constexpr const char kFormats[] = "mpeg,mpegts,mpegvideo,mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,ogg";
constexpr const char kCodecs[] =
    "mpeg1video,mpeg2video,mpeg4,h264,hevc,vp8,vp9,theora,mjpeg,mp1,mp2,mp3,aac,vorbis,opus,flac,ac3,"
    "pcm_s16le,pcm_s16be,pcm_u8";
constexpr int kMaxSide = 8192;

// For example, 180000 in units of 1/90000 s gives 2000 ms.
int64_t ToMs(int64_t pts, AVRational base) { return av_rescale_q(pts, base, AVRational{1, 1000}); }

}  // namespace

void FreeDecodedFrame::operator()(AVFrame* frame) const { av_frame_free(&frame); }

// Owns all FFmpeg objects. Open may give up halfway; the destructor then frees what exists, as
// these free functions accept null.
struct MovieDecoder::Streams {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoIndex = -1;
  int pictureFormat = -1;  // the pixel format the conversion was made for
  SwsContext* scale = nullptr;
  SwrContext* resample = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int64_t startPts = 0;  // the file's start time in AV_TIME_BASE units
  std::deque<AVPacket*> keptPictures;  // pictures' packets read ahead for the sound

  ~Streams() {
    for (AVPacket* kept : keptPictures) av_packet_free(&kept);
    sws_freeContext(scale);
    swr_free(&resample);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
  }
};

namespace {

AVCodecContext* OpenCodec(AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) return nullptr;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "codec_whitelist", kCodecs, 0);
  context->thread_count = 1;
  bool ok = avcodec_parameters_to_context(context, stream->codecpar) >= 0 &&
            avcodec_open2(context, codec, &options) >= 0;
  av_dict_free(&options);
  // Also sets `context` to null, so a failed open returns null.
  if (!ok) avcodec_free_context(&context);
  return context;
}

}  // namespace

MovieDecoder::MovieDecoder() : s_(new Streams) {}

MovieDecoder::~MovieDecoder() {
  // The thread uses s_, so it has to be joined before the delete.
  Stop();
  delete s_;
}

bool MovieDecoder::Open(const std::string& hostPath, int64_t startMs) {
  av_log_set_level(AV_LOG_QUIET);
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", kFormats, 0);
  // The explicit protocol keeps a colon in the path from being read as a protocol name.
  const std::string url = "file:" + hostPath;
  int opened = avformat_open_input(&s_->format, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0 || avformat_find_stream_info(s_->format, nullptr) < 0) return false;
  s_->videoIndex = av_find_best_stream(s_->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s_->videoIndex < 0) return false;
  AVStream* video = s_->format->streams[s_->videoIndex];
  s_->video = OpenCodec(video);
  if (s_->video == nullptr) return false;
  width_ = s_->video->width;
  height_ = s_->video->height;
  if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide) return false;
  s_->pictureFormat = s_->video->pix_fmt;
  s_->scale = sws_getContext(width_, height_, s_->video->pix_fmt, width_, height_, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                             nullptr, nullptr, nullptr);
  if (s_->scale == nullptr) return false;
  AVRational rate = av_guess_frame_rate(s_->format, video, nullptr);
  // The length of one frame: 25 frames a second give 40 ms, 30000/1001 give 33. Without a known
  // rate frameMs_ keeps its earlier value.
  if (rate.num > 0 && rate.den > 0) frameMs_ = std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 1, 1000);

  // Passing the video stream prefers sound that belongs to the same program as the pictures.
  soundStream_ = av_find_best_stream(s_->format, AVMEDIA_TYPE_AUDIO, -1, s_->videoIndex, nullptr, 0);
  if (soundStream_ >= 0) {
    s_->audio = OpenCodec(s_->format->streams[soundStream_]);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (s_->audio == nullptr ||
        swr_alloc_set_opts2(&s_->resample, &stereo, AV_SAMPLE_FMT_S16, kSoundRate, &s_->audio->ch_layout,
                            s_->audio->sample_fmt, s_->audio->sample_rate, 0, nullptr) < 0 ||
        swr_init(s_->resample) < 0)
      soundStream_ = -1;  // the pictures play without sound
  }
  s_->packet = av_packet_alloc();
  s_->frame = av_frame_alloc();
  if (s_->packet == nullptr || s_->frame == nullptr) return false;
  s_->startPts = s_->format->start_time == AV_NOPTS_VALUE ? 0 : s_->format->start_time;
  // A start of 5000 ms seeks to 4000 ms after startPts; TakePictures and TakeSound then drop what
  // ends at or before 5000.
  startMs_ = std::max<int64_t>(0, startMs);
  // Seeking in a system stream lands only near the time asked for: start a second early and
  // leave out what comes before the resume point.
  if (startMs_ > 0)
    av_seek_frame(s_->format, -1, s_->startPts + std::max<int64_t>(0, startMs_ - 1000) * (AV_TIME_BASE / 1000),
                  AVSEEK_FLAG_BACKWARD);
  return true;
}

void MovieDecoder::Start(bool loop) { thread_ = std::thread([this, loop] { Run(loop); }); }

void MovieDecoder::Stop() {
  {
    // Set under the lock, so WaitForSpace cannot miss it between testing its condition and going
    // to sleep.
    std::lock_guard guard(lock);
    stop_ = true;
  }
  space.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool MovieDecoder::WaitForSpace() {
  std::unique_lock guard(lock);
  space.wait(guard, [this] {
    const bool pictureRoom = pictures.size() < kMaxPictures;
    const bool kept = !s_->keptPictures.empty();
    // Sound may lie behind many pictures in the file. When it runs short, reading goes on although
    // the picture queue is full, until kMostPacketsKept packets are set aside.
    const bool soundShort = soundStream_ >= 0 && soundQueuedMs < kLeastSoundMs;
    const bool read = !atEnd_ && soundQueuedMs < kMaxSoundMs &&
                      ((pictureRoom && !kept) || (soundShort && s_->keptPictures.size() < kMostPacketsKept));
    // Wakes to stop, to decode a kept packet, to read on, or, at the end with nothing kept, to let
    // Run drain the decoders. Only a stop returns false.
    return stop_ || (pictureRoom && kept) || read || (atEnd_ && !kept);
  });
  return !stop_;
}

bool MovieDecoder::PictureRoom() {
  std::lock_guard guard(lock);
  return pictures.size() < kMaxPictures;
}

void MovieDecoder::Run(bool loop) {
  while (WaitForSpace()) {
    // Kept packets go before newly read ones, and all of them before Drain, because the decoder
    // needs packets in file order.
    if (PictureRoom() && !s_->keptPictures.empty()) {
      DecodeKeptPacket();
      continue;
    }
    if (!atEnd_) {
      atEnd_ = !ReadAndDecode();
      continue;
    }
    Drain();
    // A pass that produced nothing has no length; looping over it would spin without end.
    if (!loop || fileEndMs_ <= 0) break;
    Rewind();
  }
  std::lock_guard guard(lock);
  // Reached after the last picture is queued and also after a stop.
  finished = true;
}

void MovieDecoder::DecodeKeptPacket() {
  AVPacket* kept = s_->keptPictures.front();
  s_->keptPictures.pop_front();
  if (avcodec_send_packet(s_->video, kept) >= 0) TakePictures();
  av_packet_free(&kept);
}

bool MovieDecoder::ReadAndDecode() {
  if (av_read_frame(s_->format, s_->packet) < 0) return false;  // the end, or a damaged rest
  if (s_->packet->stream_index == s_->videoIndex) {
    // Even with room, a new packet queues behind the kept ones so that the order holds.
    if (PictureRoom() && s_->keptPictures.empty()) {
      if (avcodec_send_packet(s_->video, s_->packet) >= 0) TakePictures();
    } else if (AVPacket* kept = av_packet_alloc()) {
      // Moving leaves s_->packet blank, so the unref below does not touch the kept data.
      av_packet_move_ref(kept, s_->packet);  // decoded when the picture queue has room
      s_->keptPictures.push_back(kept);
    }
  } else if (s_->packet->stream_index == soundStream_) {
    if (avcodec_send_packet(s_->audio, s_->packet) >= 0) TakeSound();
  }
  av_packet_unref(s_->packet);
  return true;
}

void MovieDecoder::Drain() {
  // A null packet marks the end of the stream and makes the decoder hand out the frames it still
  // holds back for reordering.
  avcodec_send_packet(s_->video, nullptr);
  TakePictures();
  if (soundStream_ >= 0) {
    avcodec_send_packet(s_->audio, nullptr);
    TakeSound();
  }
}

void MovieDecoder::Rewind() {
  av_seek_frame(s_->format, -1, s_->startPts, AVSEEK_FLAG_BACKWARD);
  // A drained decoder takes no new packets until it is flushed.
  avcodec_flush_buffers(s_->video);
  if (soundStream_ >= 0) avcodec_flush_buffers(s_->audio);
  // Queue times keep rising across loops: after a file of 10000 ms, the picture at 40 ms gets the
  // time 10040. With startMs_ at 0, later passes play the whole file even if the first began in
  // the middle.
  loopOffsetMs_ += fileEndMs_;
  startMs_ = 0;
  atEnd_ = false;
  std::lock_guard guard(lock);
  ++loops;
}

void MovieDecoder::TakePictures() {
  AVStream* stream = s_->format->streams[s_->videoIndex];
  const int64_t startMs = ToMs(s_->startPts, AVRational{1, AV_TIME_BASE});
  // One packet may give no picture or several, and room is checked per packet, so the queue can
  // grow past kMaxPictures.
  while (avcodec_receive_frame(s_->video, s_->frame) >= 0) {
    int64_t pts = s_->frame->best_effort_timestamp;
    // A frame without a timestamp is placed at fileEndMs_, the furthest end seen so far.
    int64_t fileMs = pts == AV_NOPTS_VALUE ? fileEndMs_ : ToMs(pts, stream->time_base) - startMs;
    // Counted before the skip below, so dropped pictures still add to the file's length.
    fileEndMs_ = std::max(fileEndMs_, fileMs + frameMs_);
    const bool sameShape = s_->frame->width == width_ && s_->frame->height == height_ &&
                           s_->frame->format == s_->pictureFormat;
    // With a start of 5000 and 40 ms frames, a picture at 4960 is dropped and one at 4961 kept.
    // The shape must match because width_, height_ and the scaler were fixed in Open.
    if (fileMs + frameMs_ <= startMs_ || !sameShape) {
      av_frame_unref(s_->frame);
      continue;  // before the resume point, or a picture of another size or format
    }
    MoviePicture picture;
    picture.fileTimeMs = fileMs;
    picture.timeMs = fileMs + loopOffsetMs_;
    picture.frame.reset(av_frame_alloc());
    if (!picture.frame) {
      av_frame_unref(s_->frame);
      continue;
    }
    // Hands over the reference without copying pixels and leaves s_->frame blank for the next
    // receive.
    av_frame_move_ref(picture.frame.get(), s_->frame);
    std::lock_guard guard(lock);
    endMs = std::max(endMs, picture.timeMs + frameMs_);
    pictures.push_back(std::move(picture));
  }
}

void MovieDecoder::ConvertRows(const MoviePicture& picture, int top, int bottom, uint8_t* bits, int pitch) {
  top = std::clamp(top, 0, height_);
  bottom = std::clamp(bottom, top, height_);
  if (bottom == top || !picture.frame) return;
  const AVFrame& frame = *picture.frame;
  const AVPixelFormat format = AVPixelFormat(frame.format);
  // YUVJ420P has the same layout but full-range values, so it needs its own conversion.
  if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) {
    // The usual 4:2:0 pictures go through libyuv's vector code, twice as fast as swscale's
    // (its "ARGB" is B, G, R, A bytes), band by band: a band's chroma starts at row top / 2.
    const auto convert = format == AV_PIX_FMT_YUVJ420P ? libyuv::J420ToARGB : libyuv::I420ToARGB;
    // Chroma has half the rows: a band from row 16 starts at luma row 16 and chroma row 8. `top`
    // must be even, or the chroma rows pair up wrongly.
    convert(frame.data[0] + ptrdiff_t(top) * frame.linesize[0], frame.linesize[0],
            frame.data[1] + ptrdiff_t(top / 2) * frame.linesize[1], frame.linesize[1],
            frame.data[2] + ptrdiff_t(top / 2) * frame.linesize[2], frame.linesize[2], bits, pitch, width_,
            bottom - top);
    return;
  }
  // Other layouts are converted whole by swscale with the first band, and each band copied
  // from that picture.
  const size_t rowBytes = size_t(width_) * 4;
  // whole_ stays filled between calls, so the later bands of a picture rely on its band at row 0
  // having come first.
  if (top == 0) {
    whole_.resize(rowBytes * size_t(height_));
    uint8_t* planes[4] = {whole_.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {int(rowBytes), 0, 0, 0};
    if (sws_scale(s_->scale, frame.data, frame.linesize, 0, height_, planes, pitches) != height_)
      std::fill(whole_.begin(), whole_.end(), 0);
  }
  // Without a converted picture that reaches this far, `bits` is left untouched.
  if (whole_.size() < rowBytes * size_t(bottom)) return;
  for (int y = top; y < bottom; ++y)
    std::copy_n(whole_.data() + rowBytes * size_t(y), rowBytes, bits + ptrdiff_t(y - top) * pitch);
}

void MovieDecoder::TakeSound() {
  AVStream* stream = s_->format->streams[soundStream_];
  const int64_t startMs = ToMs(s_->startPts, AVRational{1, AV_TIME_BASE});
  while (avcodec_receive_frame(s_->audio, s_->frame) >= 0) {
    int64_t pts = s_->frame->best_effort_timestamp;
    int64_t fileMs = pts == AV_NOPTS_VALUE ? fileEndMs_ : ToMs(pts, stream->time_base) - startMs;
    // An upper bound per channel that includes samples still held in the resampler; the buffer
    // takes twice that for interleaved stereo.
    int capacity = swr_get_out_samples(s_->resample, s_->frame->nb_samples);
    if (capacity <= 0) {
      av_frame_unref(s_->frame);
      continue;
    }
    MovieSound sound;
    sound.samples.resize(size_t(capacity) * 2);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(sound.samples.data())};
    int made = swr_convert(s_->resample, out, capacity, const_cast<const uint8_t**>(s_->frame->extended_data),
                           s_->frame->nb_samples);
    av_frame_unref(s_->frame);
    if (made <= 0) continue;
    // Cuts the buffer to the samples really made, again two per frame.
    sound.samples.resize(size_t(made) * 2);
    const int64_t lengthMs = int64_t(made) * 1000 / kSoundRate;
    fileEndMs_ = std::max(fileEndMs_, fileMs + lengthMs);
    // A block that reaches past the start point is kept whole.
    if (fileMs + lengthMs <= startMs_) continue;
    sound.timeMs = fileMs + loopOffsetMs_;
    std::lock_guard guard(lock);
    endMs = std::max(endMs, sound.timeMs + lengthMs);
    // WaitForSpace reads this sum to decide whether sound runs short or is plentiful.
    soundQueuedMs += lengthMs;
    sounds.push_back(std::move(sound));
  }
}

}  // namespace platform
