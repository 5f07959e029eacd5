/*
 * Opens the FFmpeg shared libraries at run time and fills a table of function pointers from them.
 * Shared runs Load once with the list from Names; Load opens every library, looks up each symbol
 * and hands out the table only when it is complete. Callers therefore test one pointer, the
 * table's, and not each function.
 */
#include "engine/sdk/FfmpegLibraries.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// SoName("libavutil", 58) gives "libavutil.so.58".
std::string SoName(const char* library, int major) { return std::string(library) + ".so." + std::to_string(major); }

}  // namespace

// The major versions come from the headers compiled in, so the libraries opened match the struct
// layouts and signatures this code was built with.
std::vector<std::string> FfmpegLibraries::Names() {
  return {SoName("libavutil", LIBAVUTIL_VERSION_MAJOR), SoName("libswscale", LIBSWSCALE_VERSION_MAJOR),
          SoName("libavcodec", LIBAVCODEC_VERSION_MAJOR), SoName("libavformat", LIBAVFORMAT_VERSION_MAJOR)};
}

std::unique_ptr<const FfmpegLibraries> FfmpegLibraries::Load(const std::vector<std::string>& names) {
  const std::string fallback = "; videos are not played this run";
  std::vector<void*> handles;
  for (const std::string& name : names) {
    // Never closed: FFmpeg keeps state of its own that outlives any one video.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // dlerror clears its message when read, so it is called once and kept; the null test below
      // matters because a null cannot be appended to a string.
      const char* why = dlerror();
      Log::Warning("video: cannot load " + name + " (" + (why ? why : "unknown error") + ")" + fallback);
      return nullptr;
    }
    handles.push_back(handle);
  }
  auto libraries = std::make_unique<FfmpegLibraries>();
  std::string missing;
  // Tries the handles in opening order and stops at the first that has the symbol. A miss is only
  // noted, so a single warning can list them all, as in "av_free, sws_scale".
  auto find = [&](auto& function, const char* symbol) {
    for (void* handle : handles) {
      if (void* found = dlsym(handle, symbol)) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found);
        return;
      }
    }
    missing += missing.empty() ? symbol : std::string(", ") + symbol;
  };
// One name serves as both member and symbol, so the two must be spelled alike. A pointer added to
// the struct needs its line here too, or it stays null without a warning.
#define GLOBELLE_FIND(name) find(libraries->name, #name)
  GLOBELLE_FIND(av_strerror);
  GLOBELLE_FIND(av_log_set_level);
  GLOBELLE_FIND(av_malloc);
  GLOBELLE_FIND(av_free);
  GLOBELLE_FIND(av_freep);
  GLOBELLE_FIND(av_dict_set_int);
  GLOBELLE_FIND(av_dict_free);
  GLOBELLE_FIND(av_frame_alloc);
  GLOBELLE_FIND(av_frame_free);
  GLOBELLE_FIND(av_packet_alloc);
  GLOBELLE_FIND(av_packet_free);
  GLOBELLE_FIND(av_packet_unref);
  GLOBELLE_FIND(avcodec_alloc_context3);
  GLOBELLE_FIND(avcodec_free_context);
  GLOBELLE_FIND(avcodec_parameters_to_context);
  GLOBELLE_FIND(avcodec_open2);
  GLOBELLE_FIND(avcodec_send_packet);
  GLOBELLE_FIND(avcodec_receive_frame);
  GLOBELLE_FIND(avcodec_flush_buffers);
  GLOBELLE_FIND(avio_alloc_context);
  GLOBELLE_FIND(avio_context_free);
  GLOBELLE_FIND(avformat_alloc_context);
  GLOBELLE_FIND(avformat_open_input);
  GLOBELLE_FIND(avformat_find_stream_info);
  GLOBELLE_FIND(avformat_close_input);
  GLOBELLE_FIND(av_find_best_stream);
  GLOBELLE_FIND(av_read_frame);
  GLOBELLE_FIND(av_seek_frame);
  GLOBELLE_FIND(sws_getCachedContext);
  GLOBELLE_FIND(sws_scale);
  GLOBELLE_FIND(sws_freeContext);
#undef GLOBELLE_FIND
  if (!missing.empty()) {
    Log::Warning("video: the FFmpeg libraries lack " + missing + fallback);
    return nullptr;
  }
  std::string loaded;
  for (const std::string& name : names) loaded += (loaded.empty() ? "" : ", ") + name;
  Log::Info("video: loaded " + loaded);
  return libraries;
}

const FfmpegLibraries* FfmpegLibraries::Shared() {
  // A failed load is kept as well: the null stays for the rest of the run, with no second attempt
  // or warning. The language makes this first call safe from several threads.
  static const std::unique_ptr<const FfmpegLibraries> shared = Load(Names());
  return shared.get();
}

}  // namespace engine
