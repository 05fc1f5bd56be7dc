// Preloaded into the game by bench_screen (LD_PRELOAD), so the figures are
// taken from outside, the same way for any build of the game: the time of
// every SDL_RenderPresent, the bytes of every texture the game makes through
// SDL (live and at their peak) and every rasterization of vector art. At exit
// it writes them to the file GRIMSEW_SCREEN_PROBE names: one line of totals,
// then one line per present with the nanoseconds since the one before.

#include <SDL.h>
#include <SDL_image.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct Probe {
  std::mutex lock;
  std::unordered_map<SDL_Texture*, long long> textures;
  long long liveBytes = 0;
  long long peakBytes = 0;
  std::atomic<long long> rasterizations{0};
  std::vector<long long> presents;
  std::chrono::steady_clock::time_point last{};

  ~Probe() {
    const char* path = std::getenv("GRIMSEW_SCREEN_PROBE");
    if (!path) return;
    std::FILE* out = std::fopen(path, "w");
    if (!out) return;
    std::fprintf(out, "probe: presents %zu, peak texture bytes %lld, rasterizations %lld\n",
                 presents.size(), peakBytes, rasterizations.load());
    for (long long ns : presents) std::fprintf(out, "%lld\n", ns);
    std::fclose(out);
  }

  void Add(SDL_Texture* t, long long bytes) {
    if (!t) return;
    std::lock_guard<std::mutex> hold(lock);
    textures[t] = bytes;
    liveBytes += bytes;
    if (liveBytes > peakBytes) peakBytes = liveBytes;
  }
};

Probe& Get() {
  static Probe probe;
  return probe;
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

SDL_Texture* SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
  static auto real =
      Next<SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int)>("SDL_CreateTexture");
  SDL_Texture* t = real(r, format, access, w, h);
  Get().Add(t, 4LL * w * h);
  return t;
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
  static auto real =
      Next<SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*)>("SDL_CreateTextureFromSurface");
  SDL_Texture* t = real(r, s);
  if (s) Get().Add(t, 4LL * s->w * s->h);
  return t;
}

void SDL_DestroyTexture(SDL_Texture* t) {
  static auto real = Next<void (*)(SDL_Texture*)>("SDL_DestroyTexture");
  {
    Probe& p = Get();
    std::lock_guard<std::mutex> hold(p.lock);
    auto it = p.textures.find(t);
    if (it != p.textures.end()) {
      p.liveBytes -= it->second;
      p.textures.erase(it);
    }
  }
  real(t);
}

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int w, int h) {
  static auto real = Next<SDL_Surface* (*)(SDL_RWops*, int, int)>("IMG_LoadSizedSVG_RW");
  // The loader's tiny proof rasters are not drawing.
  if (w > 8 || h > 8) ++Get().rasterizations;
  return real(src, w, h);
}

void SDL_RenderPresent(SDL_Renderer* r) {
  static auto real = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  real(r);
  // A build whose renderer does not finish its frames on the offscreen
  // driver can be measured as it would be with them finished.
  static void (*finish)() = std::getenv("GRIMSEW_SCREEN_PROBE_FINISH")
                                ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"))
                                : nullptr;
  if (finish) finish();
  Probe& p = Get();
  const auto now = std::chrono::steady_clock::now();
  if (p.last.time_since_epoch().count() != 0)
    p.presents.push_back(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - p.last).count());
  p.last = now;
}

}  // extern "C"
