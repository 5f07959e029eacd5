// make-house-ad-media: draws the stand-in services' house-ad pictures, an
// animated GIF and an MP4, from two of the game's own photographs, and
// writes their credits beside them.
//
//   make-house-ad-media ASSETS_DIR OUT_DIR
//
// Each picture is a slow pan and zoom over its photograph. The GIF gets one
// palette of 256 colours cut from all its frames; the MP4 is H.264 without
// sound. Both are written bit-exact, so running the tool again gives the
// same bytes. The credits are copied from ASSETS_DIR/ATTRIBUTION.md, never
// typed in.
#include <SDL.h>
#include <SDL_image.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
  const char* photo;  // under ASSETS_DIR
  const char* file;   // in OUT_DIR
  int width, height, fps, frames;
  // The pan: the first and last crop window, as fractions of the photo (x, y, width).
  float from[3], to[3];
};

// The two games the stand-in ranks among its house ads. Frame counts keep
// both files small: the GIF is 2 s, the video 3 s.
const Picture kPictures[] = {
    {"Pictures/NorthAmerica/NorthAmerica_002.jpg",
     "lumen.gif",
     200,
     150,
     8,
     16,
     {0.05f, 0.05f, 0.6f},
     {0.35f, 0.2f, 0.6f}},
    {"Pictures/NorthAmerica/NorthAmerica_005.jpg",
     "tidal.mp4",
     320,
     180,
     30,
     90,
     {0.0f, 0.0f, 1.0f},
     {0.2f, 0.2f, 0.6f}},
};

using Rgb = std::array<uint8_t, 3>;
using Frame = std::vector<Rgb>;

bool Fail(const std::string& what) {
  std::fprintf(stderr, "make-house-ad-media: %s\n", what.c_str());
  return false;
}

// One frame of the pan at t in [0, 1], sampled bilinearly from the photo.
Frame Sample(SDL_Surface* photo, const Picture& picture, float t) {
  float ease = 0.5f - 0.5f * std::cos(t * 3.14159265f);
  float fx = picture.from[0] + (picture.to[0] - picture.from[0]) * ease;
  float fy = picture.from[1] + (picture.to[1] - picture.from[1]) * ease;
  float fw = picture.from[2] + (picture.to[2] - picture.from[2]) * ease;
  float cropWidth = fw * photo->w;
  float cropHeight = cropWidth * picture.height / picture.width;
  cropHeight = std::min(cropHeight, static_cast<float>(photo->h));
  float left = fx * (photo->w - cropWidth), top = fy * (photo->h - cropHeight);
  auto pixel = [photo](int x, int y, int c) {
    x = std::clamp(x, 0, photo->w - 1);
    y = std::clamp(y, 0, photo->h - 1);
    return static_cast<const uint8_t*>(photo->pixels)[y * photo->pitch + x * 4 + c];
  };
  Frame frame(picture.width * picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      float sx = left + (x + 0.5f) * cropWidth / picture.width - 0.5f;
      float sy = top + (y + 0.5f) * cropHeight / picture.height - 0.5f;
      int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      float ax = sx - x0, ay = sy - y0;
      for (int c = 0; c < 3; ++c) {
        float above = pixel(x0, y0, c) * (1 - ax) + pixel(x0 + 1, y0, c) * ax;
        float below = pixel(x0, y0 + 1, c) * (1 - ax) + pixel(x0 + 1, y0 + 1, c) * ax;
        frame[y * picture.width + x][c] = static_cast<uint8_t>(std::lround(above * (1 - ay) + below * ay));
      }
    }
  return frame;
}

// Median cut over every pixel of every frame: boxes are split along their
// widest channel until there are 256, each giving its mean colour.
std::vector<Rgb> Palette(const std::vector<Frame>& frames) {
  std::vector<Rgb> pixels;
  for (const Frame& frame : frames)
    for (size_t i = 0; i < frame.size(); i += 3) pixels.push_back(frame[i]);
  struct Box {
    size_t begin, end;
  };
  std::vector<Box> boxes = {{0, pixels.size()}};
  auto spread = [&](const Box& box, int& channel) {
    int best = -1;
    for (int c = 0; c < 3; ++c) {
      auto [lo, hi] = std::minmax_element(pixels.begin() + box.begin, pixels.begin() + box.end,
                                          [c](const Rgb& a, const Rgb& b) { return a[c] < b[c]; });
      if ((*hi)[c] - (*lo)[c] > best) best = (*hi)[c] - (*lo)[c], channel = c;
    }
    return best;
  };
  while (boxes.size() < 256) {
    int channel = 0, widest = 0;
    size_t pick = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      int c = 0;
      int s = boxes[i].end - boxes[i].begin > 1 ? spread(boxes[i], c) : 0;
      if (s > widest) widest = s, pick = i, channel = c;
    }
    if (widest == 0) break;
    Box box = boxes[pick];
    size_t middle = box.begin + (box.end - box.begin) / 2;
    std::nth_element(pixels.begin() + box.begin, pixels.begin() + middle, pixels.begin() + box.end,
                     [channel](const Rgb& a, const Rgb& b) { return a[channel] < b[channel]; });
    boxes[pick] = {box.begin, middle};
    boxes.push_back({middle, box.end});
  }
  std::vector<Rgb> palette;
  for (const Box& box : boxes) {
    std::array<uint64_t, 3> sum{};
    for (size_t i = box.begin; i < box.end; ++i)
      for (int c = 0; c < 3; ++c) sum[c] += pixels[i][c];
    size_t n = std::max<size_t>(1, box.end - box.begin);
    palette.push_back(
        {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n), static_cast<uint8_t>(sum[2] / n)});
  }
  palette.resize(256, Rgb{0, 0, 0});
  return palette;
}

uint8_t Nearest(const std::vector<Rgb>& palette, const Rgb& colour) {
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += (palette[i][c] - colour[c]) * (palette[i][c] - colour[c]);
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return static_cast<uint8_t>(best);
}

// Sends one frame (or the end, with none) and writes what the encoder gives back.
bool Encode(AVFormatContext* format, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  if (avcodec_send_frame(codec, frame) < 0) return Fail("the encoder refused a frame");
  AVPacket* packet = av_packet_alloc();
  bool ok = true;
  while (ok) {
    int got = avcodec_receive_packet(codec, packet);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) break;
    if (got < 0) ok = Fail("the encoder failed");
    if (!ok) break;
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    ok = av_interleaved_write_frame(format, packet) >= 0 || Fail("cannot write a packet");
  }
  av_packet_free(&packet);
  return ok;
}

bool Write(const fs::path& out, const Picture& picture, const std::vector<Frame>& frames) {
  bool gif = out.extension() == ".gif";
  AVFormatContext* format = nullptr;
  if (avformat_alloc_output_context2(&format, nullptr, gif ? "gif" : "mp4", out.c_str()) < 0)
    return Fail("no muxer for " + out.string());
  format->flags |= AVFMT_FLAG_BITEXACT;
  const AVCodec* encoder = avcodec_find_encoder_by_name(gif ? "gif" : "libx264");
  if (!encoder) return Fail(std::string("no encoder ") + (gif ? "gif" : "libx264"));
  AVStream* stream = avformat_new_stream(format, nullptr);
  AVCodecContext* codec = avcodec_alloc_context3(encoder);
  codec->width = picture.width;
  codec->height = picture.height;
  codec->time_base = {1, picture.fps};
  codec->framerate = {picture.fps, 1};
  codec->pix_fmt = gif ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_YUV420P;
  codec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (!gif) {
    codec->thread_count = 1;
    av_opt_set(codec->priv_data, "preset", "veryslow", 0);
    av_opt_set(codec->priv_data, "crf", "28", 0);
  }
  bool ok = avcodec_open2(codec, encoder, nullptr) >= 0 || Fail("cannot open the encoder");
  ok = ok && avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
  stream->time_base = codec->time_base;
  ok = ok && (avio_open(&format->pb, out.c_str(), AVIO_FLAG_WRITE) >= 0 || Fail("cannot write " + out.string()));
  ok = ok && (avformat_write_header(format, nullptr) >= 0 || Fail("cannot write the header"));

  AVFrame* frame = av_frame_alloc();
  frame->format = codec->pix_fmt;
  frame->width = picture.width;
  frame->height = picture.height;
  ok = ok && av_frame_get_buffer(frame, 0) >= 0;
  std::vector<Rgb> palette = gif ? Palette(frames) : std::vector<Rgb>{};
  SwsContext* scale =
      gif ? nullptr
          : sws_getContext(picture.width, picture.height, AV_PIX_FMT_RGB24, picture.width, picture.height,
                           AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_BITEXACT, nullptr, nullptr, nullptr);
  for (size_t i = 0; ok && i < frames.size(); ++i) {
    ok = av_frame_make_writable(frame) >= 0;
    if (gif) {
      auto* colours = reinterpret_cast<uint32_t*>(frame->data[1]);
      for (int c = 0; c < 256; ++c) colours[c] = 0xff000000u | palette[c][0] << 16 | palette[c][1] << 8 | palette[c][2];
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
          frame->data[0][y * frame->linesize[0] + x] = Nearest(palette, frames[i][y * picture.width + x]);
    } else {
      const uint8_t* source[1] = {frames[i][0].data()};
      int stride[1] = {picture.width * 3};
      sws_scale(scale, source, stride, 0, picture.height, frame->data, frame->linesize);
    }
    frame->pts = static_cast<int64_t>(i);
    ok = ok && Encode(format, codec, stream, frame);
  }
  ok = ok && Encode(format, codec, stream, nullptr);
  ok = ok && av_write_trailer(format) >= 0;
  sws_freeContext(scale);
  av_frame_free(&frame);
  avcodec_free_context(&codec);
  if (format->pb) avio_closep(&format->pb);
  avformat_free_context(format);
  return ok;
}

// The row of ASSETS_DIR/ATTRIBUTION.md that credits this photograph.
std::string CreditRow(const fs::path& assets, const std::string& photo) {
  std::ifstream in(assets / "ATTRIBUTION.md");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with("| " + photo + " |")) return line;
  return "";
}

bool Make(const fs::path& assets, const fs::path& outDir, const Picture& picture) {
  SDL_Surface* loaded = IMG_Load((assets / picture.photo).c_str());
  if (!loaded) return Fail(std::string("cannot read ") + picture.photo + ": " + IMG_GetError());
  SDL_Surface* photo = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!photo) return Fail("cannot convert the photograph");
  std::vector<Frame> frames;
  for (int i = 0; i < picture.frames; ++i)
    frames.push_back(Sample(photo, picture, picture.frames > 1 ? static_cast<float>(i) / (picture.frames - 1) : 0));
  SDL_FreeSurface(photo);
  return Write(outDir / picture.file, picture, frames);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-house-ad-media ASSETS_DIR OUT_DIR\n");
    return 2;
  }
  fs::path assets = argv[1], outDir = argv[2];
  fs::create_directories(outDir);
  av_log_set_level(AV_LOG_ERROR);
  std::string credits =
      "# Stand-in house-ad pictures\n\n"
      "The house ads that `globelle-services` offers show these two pictures. "
      "`make-house-ad-media` (tools/MakeHouseAdMediaMain.cpp) draws them as a slow pan and zoom over "
      "two of the game's photographs and writes this file; do not edit it by hand. Each picture is "
      "shared under the licence of its photograph, credited below as assets/ATTRIBUTION.md credits it.\n\n"
      "| Picture | Made from (under assets/) | Subject | Author | Licence | Source package | Original |\n"
      "|---|---|---|---|---|---|---|\n";
  for (const Picture& picture : kPictures) {
    std::string row = CreditRow(assets, picture.photo);
    if (row.empty()) return Fail(std::string(picture.photo) + " has no credit in ATTRIBUTION.md"), 1;
    if (!Make(assets, outDir, picture)) return 1;
    // Links in the row are relative to assets/.
    std::string credited = row;
    for (size_t at = 0; (at = credited.find("](licenses/", at)) != std::string::npos; at += 2)
      credited.replace(at, 2, "](../../assets/");
    credits += "| " + std::string(picture.file) + " " + credited + "\n";
    std::printf("wrote %s\n", (outDir / picture.file).c_str());
  }
  std::ofstream(outDir / "README.md") << credits;
  return 0;
}
