#include "engine/sdk/FfmpegVideoPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/Texture.h"
#include "engine/sdk/FfmpegLibraries.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr int kIoBufferSize = 4096;

std::string TooLarge(int width, int height) {
  return "its pictures are " + std::to_string(width) + " x " + std::to_string(height) + ", larger than " +
         std::to_string(FfmpegVideoPlayer::kMaxPictureSide) + " a side";
}

}  // namespace

// The FFmpeg side of one opened video: the file in memory, the demuxer and
// decoder of its video stream, and the scaler to RGBA.
struct FfmpegVideoPlayer::Decoder {
  explicit Decoder(const FfmpegLibraries& libraries) : av(libraries) {}

  const FfmpegLibraries& av;
  std::string data;
  size_t position = 0;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* picture = nullptr;
  int stream = -1;
  double timeBase = 0;
  int64_t startPts = 0;
  // Everything is read and the decoder has been told so.
  bool draining = false;
  // Where the pictures read so far end, in seconds from the start of the
  // stream: at the end of a pass, its length. Later passes are moved on by
  // the passes before them.
  double lastEnd = 0;
  double passOffset = 0;

  ~Decoder() {
    av.sws_freeContext(scaler);
    av.av_frame_free(&picture);
    av.av_packet_free(&packet);
    av.avcodec_free_context(&codec);
    av.avformat_close_input(&format);
    if (io) av.av_freep(&io->buffer);
    av.avio_context_free(&io);
  }

  std::string ErrorText(int code) const {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, text, sizeof text);
    return text;
  }

  static int Read(void* opaque, uint8_t* buffer, int size) {
    auto* d = static_cast<Decoder*>(opaque);
    const size_t count = std::min(d->data.size() - d->position, static_cast<size_t>(size));
    if (count == 0) return AVERROR_EOF;
    std::memcpy(buffer, d->data.data() + d->position, count);
    d->position += count;
    return static_cast<int>(count);
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* d = static_cast<Decoder*>(opaque);
    const auto size = static_cast<int64_t>(d->data.size());
    if (whence & AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: base = 0; break;
      case SEEK_CUR: base = static_cast<int64_t>(d->position); break;
      case SEEK_END: base = size; break;
      default: return -1;
    }
    if (base + offset < 0 || base + offset > size) return -1;
    d->position = static_cast<size_t>(base + offset);
    return base + offset;
  }

  // Empty when the video opened; else why not.
  std::string Open(std::string bytes) {
    data = std::move(bytes);
    auto* buffer = static_cast<uint8_t*>(av.av_malloc(kIoBufferSize));
    io = buffer ? av.avio_alloc_context(buffer, kIoBufferSize, 0, this, &Read, nullptr, &Seek) : nullptr;
    if (!io) {
      av.av_free(buffer);
      return "out of memory";
    }
    format = av.avformat_alloc_context();
    if (!format) return "out of memory";
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure the context is freed and set to none; the I/O stays ours.
    if (int r = av.avformat_open_input(&format, nullptr, nullptr, nullptr); r < 0) return ErrorText(r);
    // Finding the streams' parameters decodes a picture where the container
    // does not name its size: the decoders it opens refuse oversized ones too.
    std::vector<AVDictionary*> options(format->nb_streams, nullptr);
    for (AVDictionary*& bound : options)
      av.av_dict_set_int(&bound, "max_pixels", static_cast<int64_t>(kMaxPictureSide) * kMaxPictureSide, 0);
    int found = av.avformat_find_stream_info(format, options.empty() ? nullptr : options.data());
    for (AVDictionary*& left : options) av.av_dict_free(&left);
    if (found < 0) return ErrorText(found);
    const AVCodec* decoderOf = nullptr;
    stream = av.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoderOf, 0);
    if (stream < 0 || !decoderOf) return "no video stream in it";
    AVStream* s = format->streams[stream];
    codec = av.avcodec_alloc_context3(decoderOf);
    if (!codec || av.avcodec_parameters_to_context(codec, s->codecpar) < 0) return "cannot set up its decoder";
    // One thread: decoding stays on the main thread, like everything else.
    codec->thread_count = 1;
    // A picture larger than a house ad could ever need is refused before it
    // is decoded: a small file can stand for a picture of gigabytes.
    codec->max_pixels = static_cast<int64_t>(kMaxPictureSide) * kMaxPictureSide;
    if (codec->width > kMaxPictureSide || codec->height > kMaxPictureSide) return TooLarge(codec->width, codec->height);
    if (int r = av.avcodec_open2(codec, decoderOf, nullptr); r < 0) return ErrorText(r);
    if (codec->width <= 0 || codec->height <= 0) return "its pictures have no size";
    timeBase = av_q2d(s->time_base);
    startPts = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
    packet = av.av_packet_alloc();
    picture = av.av_frame_alloc();
    if (!packet || !picture) return "out of memory";
    return {};
  }

  // Decodes the next picture into `picture` and answers its time in
  // seconds from the start of the first pass; none at the end of the stream.
  std::optional<double> Next() {
    for (;;) {
      int r = av.avcodec_receive_frame(codec, picture);
      if (r == 0 && (picture->width > kMaxPictureSide || picture->height > kMaxPictureSide)) return std::nullopt;
      if (r == 0) {
        int64_t pts = picture->best_effort_timestamp;
        double at = pts == AV_NOPTS_VALUE ? lastEnd : static_cast<double>(pts - startPts) * timeBase;
        double length = picture->pkt_duration > 0 ? static_cast<double>(picture->pkt_duration) * timeBase : 0;
        if (length <= 0 && Stream()->avg_frame_rate.num > 0) length = 1 / av_q2d(Stream()->avg_frame_rate);
        lastEnd = std::max(lastEnd, at + length);
        return at + passOffset;
      }
      if (r != AVERROR(EAGAIN) || draining) return std::nullopt;
      r = av.av_read_frame(format, packet);
      if (r < 0) {
        // The end, or damage from here on: the decoder gives what it holds.
        draining = true;
        av.avcodec_send_packet(codec, nullptr);
        continue;
      }
      // A damaged packet is left out; the decoder picks up at the next one.
      if (packet->stream_index == stream) av.avcodec_send_packet(codec, packet);
      av.av_packet_unref(packet);
    }
  }

  // Back to the start of the stream for another pass.
  bool Rewind() {
    if (av.av_seek_frame(format, stream, startPts, AVSEEK_FLAG_BACKWARD) < 0) return false;
    av.avcodec_flush_buffers(codec);
    draining = false;
    return true;
  }

  // Writes `picture` into the texture's pixels as RGBA.
  bool Convert(Texture& texture) {
    SDL_Surface* pixels = texture.Pixels();
    if (!pixels || picture->width != pixels->w || picture->height != pixels->h) return false;
    scaler = av.sws_getCachedContext(scaler, picture->width, picture->height, static_cast<AVPixelFormat>(picture->format),
                                  pixels->w, pixels->h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return false;
    uint8_t* planes[4] = {static_cast<uint8_t*>(pixels->pixels), nullptr, nullptr, nullptr};
    int strides[4] = {pixels->pitch, 0, 0, 0};
    av.sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes, strides);
    texture.PixelsChanged();
    return true;
  }

  AVStream* Stream() const { return format->streams[stream]; }
};

FfmpegVideoPlayer::FfmpegVideoPlayer() : loadLibraries_(&FfmpegLibraries::Shared) {}
FfmpegVideoPlayer::~FfmpegVideoPlayer() = default;

void FfmpegVideoPlayer::Prepare() {
  ++load_;
  preparing_ = true;
  decoder_.reset();
  frame_.reset();
  fetched_.reset();
  failure_.reset();
  playing_ = paused_ = false;
  clock_ = shownAt_ = 0;
  nextAt_.reset();
  if (Url().empty()) {
    failure_ = "no address to play";
    return;
  }
  libraries_ = loadLibraries_();
  if (!libraries_) {
    failure_ = "the FFmpeg libraries cannot be loaded";
    return;
  }
  const uint64_t load = load_;
  ObjectRef<FfmpegVideoPlayer> self(this);
  GetServices().http->Get(Url(), {}, [self, load](const HttpResult& result) {
    FfmpegVideoPlayer* player = self.Get();
    if (!player || player->load_ != load) return;
    if (result.error) return player->Fail(result.errorText);
    player->fetched_ = result.body;
  });
}

void FfmpegVideoPlayer::Fail(const std::string& why) {
  Log::Warning("video " + Url() + " not played: " + why);
  preparing_ = false;
  decoder_.reset();
  playing_ = paused_ = playWhenPrepared_ = false;
  NotifyError(why);
}

void FfmpegVideoPlayer::Open(std::string bytes) {
  // FFmpeg's own messages would only repeat on standard error what the log says.
  libraries_->av_log_set_level(AV_LOG_QUIET);
  auto decoder = std::make_unique<Decoder>(*libraries_);
  if (std::string problem = decoder->Open(std::move(bytes)); !problem.empty()) return Fail(problem);
  std::optional<double> first = decoder->Next();
  auto texture =
      first ? Texture::Solid("video " + Url(), decoder->picture->width, decoder->picture->height, 0x000000ff) : nullptr;
  if (!texture || !decoder->Convert(*texture)) return Fail("no picture could be read from it");
  preparing_ = false;
  decoder_ = std::move(decoder);
  frame_ = Sprite::Whole(texture);
  shownAt_ = clock_ = *first;
  nextAt_ = decoder_->Next();
  NotifyPrepared();
  if (playWhenPrepared_) Play();
}

void FfmpegVideoPlayer::Play() {
  if (!decoder_) {
    playWhenPrepared_ = true;
    if (!preparing_) Prepare();
    return;
  }
  playWhenPrepared_ = false;
  playing_ = true;
  paused_ = false;
}

void FfmpegVideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void FfmpegVideoPlayer::Stop() {
  playing_ = paused_ = playWhenPrepared_ = false;
  if (!decoder_) return;
  // The first picture goes on show again, ready for the next Play.
  decoder_->passOffset = 0;
  if (!decoder_->Rewind()) return Fail("cannot go back to its start");
  nextAt_ = decoder_->Next();
  clock_ = nextAt_.value_or(0);
  ShowNext();
}

void FfmpegVideoPlayer::ShowNext() {
  if (!nextAt_ || !decoder_->Convert(*frame_->texture)) {
    nextAt_.reset();
    return;
  }
  shownAt_ = *nextAt_;
  nextAt_ = decoder_->Next();
  if (nextAt_ || !IsLooping()) return;
  // The end of a pass: the next picture is the first one again.
  decoder_->passOffset += decoder_->lastEnd;
  if (decoder_->lastEnd > 0 && decoder_->Rewind()) nextAt_ = decoder_->Next();
}

void FfmpegVideoPlayer::Update() {
  if (failure_) {
    std::string why = std::move(*failure_);
    failure_.reset();
    Fail(why);
  }
  if (fetched_) {
    std::string bytes = std::move(*fetched_);
    fetched_.reset();
    Open(std::move(bytes));
  }
  if (!playing_) return;
  clock_ += GetServices().time->DeltaTime();
  for (int i = 0; i < kMaxPicturesPerUpdate && nextAt_ && *nextAt_ <= clock_; ++i) ShowNext();
  // At the end (of a video that does not loop) it stops on its last picture.
  if (!nextAt_) playing_ = false;
  // Far behind (a long stall): the video carries on from here instead of racing to catch up.
  if (nextAt_ && *nextAt_ <= clock_) clock_ = *nextAt_;
}

VideoPlayer* AddVideoPlayer(GameObject& object) { return object.AddComponent<FfmpegVideoPlayer>(); }

}  // namespace engine
