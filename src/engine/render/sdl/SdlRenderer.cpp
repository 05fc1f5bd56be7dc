#include "engine/render/sdl/SdlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/render/TextLayout.h"
#include "engine/render/sdl/SdlFontFace.h"
#include "engine/render/sdl/SdlRasterWorker.h"
#include "engine/render/sdl/SdlSoftwareGeometry.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mutex>
#include <string_view>
#include <thread>

namespace engine {
namespace {

constexpr int ATLAS_SIZE = 1024;
constexpr size_t MIB = 1024 * 1024;
constexpr double PHONE_PIXELS = 2340.0 * 1080.0;
constexpr size_t PHONE_BUDGET = 96 * MIB;
constexpr size_t MIN_BUDGET = 48 * MIB;
constexpr size_t MAX_BUDGET = 160 * MIB;
/// Used where the renderer reports no limit of its own.
constexpr int NO_REPORTED_LIMIT = 16384;
/// A raster covers at most this many screens' pixels, and no side longer
/// than the screen's diagonal: the rest could never be seen at once.
constexpr float MAX_SCREENS_PER_RASTER = 1.25f;
/// Art loaded ahead of need is taken in at most this many screens' bytes a
/// frame (and at least one picture), so a scene's worth of it does not land
/// in one frame: an upload costs a GL driver without a GPU several
/// milliseconds a screen.
constexpr float AHEAD_UPLOAD_SCREENS = 1.0f;
/// Art made ahead of need waits at most this many screens' bytes at a time.
constexpr float AHEAD_PENDING_SCREENS = 1.5f;
/// Art made ahead of need and not drawn yet holds at most this share of
/// the budget, so what a scene loads does not fill it before it is shown.
constexpr float AHEAD_SHARE = 0.25f;
/// Art made ahead of need may push out only what has not been drawn for
/// this many frames; it is not worth more than what is on screen.
constexpr uint64_t AHEAD_MAY_EVICT_AFTER = 60;
/// Rasters and atlas pages not drawn for this many frames (twenty seconds)
/// are let go even under the budget, so what is held follows what the game
/// shows now instead of filling the budget with what it showed once.
constexpr uint64_t IDLE_FRAMES = 1200;
/// A size of a sprite not drawn for this many frames, while another size
/// of it is, has been left behind (a zoom or a slide passed it).
constexpr uint64_t SUPERSEDED_AFTER = 300;
/// A sprite whose drawn size changed by more than this share from one
/// frame to the next is being resized (a camera zoom, a scale animation).
constexpr float RESIZE_SHARE = 1e-3f;
/// A resized sprite has settled once its size has held for this many
/// frames; only then is it rasterized at its own size.
constexpr uint64_t SETTLE_FRAMES = 8;
/// While it is being resized, a sprite is drawn from a raster it already
/// has, scaled, up to this many times the raster's size; past that one new
/// size is made for the way on.
constexpr float MAX_HELD_UPSCALE = 1.5f;
/// One frame's art is made to fit in this share of the budget: smaller by
/// quarter-octave steps when it would not, larger again when a step up
/// would fit in the lower share.
constexpr float FRAME_FIT_SHARE = 0.85f;
constexpr float FRAME_REFIT_SHARE = 0.6f;
constexpr int MAX_FIT_STEPS = 8;
/// A sprite with nothing made of it yet is first drawn from a stand-in of
/// at most this many pixels, made in its frame, while its own size is made
/// on the workers: the busiest story picture takes half a second at a
/// phone's full screen and a few milliseconds at this size, so a picture
/// shown before it was made ahead never stalls a frame.
constexpr double STAND_IN_PIXELS = 64.0 * 1024.0;
/// Art grows back only after it has fitted a step larger for this many
/// frames, all the steps at once (a cross-fade between two screens would
/// otherwise make every size on the way back).
constexpr int REFIT_AFTER = 30;

// Tells a watched frame how long `what` took, for the slow-frame report.
class Timed {
 public:
  explicit Timed(const char* what)
      : _watch(Engine::HasCurrent() ? Engine::Current().frameWatch() : nullptr), _what(what) {
    if (_watch) _start = std::chrono::steady_clock::now();
  }
  ~Timed() {
    if (_watch)
      _watch->Detail(_what, std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - _start)
                                .count());
  }
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

 private:
  FrameWatch* _watch;
  const char* _what;
  std::chrono::steady_clock::time_point _start{};
};

SDL_Color ToSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

size_t BytesOf(int w, int h) {
  return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

struct Raster {
  SDL_Texture* texture = nullptr;
  /// The size asked of the rasterizer, which keeps the art's proportions
  /// and may round one side differently.
  int width = 0, height = 0;
  /// The texture's own size.
  int textureWidth = 0, textureHeight = 0;
  size_t bytes = 0;
  uint64_t lastUsed = 0;
  /// Drawn at least once (not only made ahead of need).
  bool shown = false;
  /// The frame last about to draw from it: room for what is on its way is
  /// never made from it. Its own sprite's newer size may still replace it.
  uint64_t wanted = 0;
};

/// What the renderer holds for one sprite.
struct SpriteRasters {
  std::vector<Raster> rasters;
  std::string path;
  /// Nothing can be made of it: drawn as the placeholder.
  bool broken = false;
  /// The SVG's bytes, shared with the rasterizer's jobs.
  std::shared_ptr<const std::vector<uint8_t>> svg;
  /// The largest scale the frame `needFrame` draws it at, and the one the
  /// frame before drew it at (0: not drawn then).
  float need = 0, lastNeed = 0;
  uint64_t needFrame = 0;
  /// The last frame its drawn size changed.
  uint64_t resizedIn = 0;
  Vec2 nativeSize;
  /// Nothing could be rasterized of it and that has been told.
  bool warned = false;

  Raster* Find(SDL_Point size) {
    for (Raster& r : rasters)
      if (r.width == size.x && r.height == size.y) return &r;
    return nullptr;
  }
  // The size nearest to `size`, a larger one before a smaller one.
  Raster* Nearest(SDL_Point size) {
    Raster* best = nullptr;
    double bestScore = 0;
    for (Raster& r : rasters) {
      const double ratio = static_cast<double>(r.width) / std::max(1, size.x);
      const double score = ratio >= 1 ? ratio : 4.0 / ratio;
      if (!best || score < bestScore) {
        best = &r;
        bestScore = score;
      }
    }
    return best;
  }
};

// A page of -1 marks a glyph that could not be rendered or placed.
struct Glyph {
  int page = -1;
  SDL_Rect src{};
  int offsetX = 0;  // the cell starts this far left of the pen
};

struct GlyphSet {
  std::unordered_map<char32_t, Glyph> glyphs;
  float ascent = 0;
};

struct AtlasPage {
  SDL_Texture* texture = nullptr;  // null: dropped, the slot is free
  uint64_t lastUsed = 0;
};

// Raster sizes go up in quarter-octave steps above what is needed, so a
// sprite that grows or shrinks smoothly is rasterized only a few times.
int RasterStep(float scale) {
  // One step is a factor of 2^(1/4), about 1.19. A scale of 1.5 gives 2.34, rounded up to step 3,
  // or 1.68 times. The small subtraction keeps a scale that lies exactly on a step from rounding
  // up to the next.
  if (scale <= 0) return -64;
  return static_cast<int>(std::ceil(std::log2(scale) * 4.0f - 1e-4f));
}

// The first format with alpha the renderer takes as it is.
Uint32 TextureFormat(const SDL_RendererInfo& info) {
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) &&
        !SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i]))
      return info.texture_formats[i];
  return SDL_PIXELFORMAT_ARGB8888;
}

int RasterThreads(bool wanted) {
  if (!wanted) return 0;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, 2);
}

}  // namespace

struct SdlRenderer::Impl final : SpriteWatcher {
  SDL_Renderer* renderer;
  SdlRendererOptions options;
  uint64_t frame = 0;
  std::unordered_map<uint64_t, SpriteRasters> sprites;  // by sprite id
  SDL_Texture* placeholder = nullptr;
  std::unordered_map<uint64_t, GlyphSet> glyphSets;  // key: font id, pixel size, style
  std::vector<AtlasPage> pages;
  /// The page glyphs are being added to; -1 for a new one.
  int fillPage = -1;
  /// Sprite textures switched to nearest sampling for turned copies.
  std::vector<SDL_Texture*> nearestTextures;
  int penX = 0, penY = 0, rowHeight = 0;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  /// The batch's indices once cut for the software renderer (kept for its capacity).
  std::vector<int> safeIndices;
  SDL_Texture* batchTexture = nullptr;
  bool clipping = false;
  SDL_Rect clip{};
  /// SDL's software renderer, whose triangle filler needs SdlSoftwareGeometry.
  bool software = false;
  /// The frame's output in pixels.
  SdlSoftwareGeometry::Box output;
  int outW = 0, outH = 0;
  /// The list's pixels to output pixels.
  float sx = 1, sy = 1;
  int maxTexture = NO_REPORTED_LIMIT;
  int threads = 0;
  std::unique_ptr<SdlRasterWorker> worker;
  /// Finished rasterizations not yet uploaded.
  std::deque<SdlRasterWorker::Job> ready;
  /// Ahead-of-need work asked for and not yet taken in, with its bytes.
  struct AheadJob {
    uint64_t spriteId;
    int width, height;
  };
  std::vector<AheadJob> ahead;
  size_t aheadBytes = 0;
  /// Sprites loaded while that was full, made ahead as it drains, oldest
  /// first (a scene loads a story's pictures together).
  std::deque<uint64_t> aheadBacklog;
  /// Sprites freed since the last frame (from any thread).
  std::mutex freedLock;
  std::vector<uint64_t> freed;
  std::vector<uint64_t> freedNow;
  /// Sprites whose drawn size is being compared (kept for its capacity).
  std::vector<SpriteRasters*> resized;
  /// Quarter-octave steps every raster is made smaller by, so that one
  /// frame's art fits the budget.
  int fitSteps = 0;
  /// Frames in a row that would have fitted a step larger.
  int roomyFrames = 0;
  TextureFigures figures;
  uint64_t syncRasterizations = 0;
  bool warnedOverBudget = false;
  /// Every raster at the size asked for, waited for if need be.
  bool exact = false;

  Impl(SDL_Renderer* r, const SdlRendererOptions& o) : renderer(r), options(o) {
    SDL_RendererInfo info{};
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_GetRendererInfo(r, &info) == 0) {
      software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
      const int reported =
          std::min(info.max_texture_width > 0 ? info.max_texture_width : NO_REPORTED_LIMIT,
                   info.max_texture_height > 0 ? info.max_texture_height : NO_REPORTED_LIMIT);
      maxTexture = reported;
      format = TextureFormat(info);
    }
    if (options.maxTextureSize > 0) maxTexture = std::min(maxTexture, options.maxTextureSize);
    maxTexture = std::max(maxTexture, 64);
    threads = RasterThreads(options.rasterWorkers);
    worker = std::make_unique<SdlRasterWorker>(threads, format);
    UpdateOutput();
    Sprite::SetWatcher(this);
  }

  ~Impl() override {
    Sprite::RemoveWatcher(this);
    worker.reset();
    for (auto& j : ready) SDL_FreeSurface(j.surface);
    for (auto& [id, e] : sprites)
      for (Raster& r : e.rasters) SDL_DestroyTexture(r.texture);
    for (AtlasPage& p : pages)
      if (p.texture) SDL_DestroyTexture(p.texture);
    if (placeholder) SDL_DestroyTexture(placeholder);
  }

  void UpdateOutput() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    outW = std::max(1, w);
    outH = std::max(1, h);
    figures.budgetBytes = options.textureBudget > 0 ? options.textureBudget
                                                    : SdlRenderer::AutomaticBudget(outW, outH);
  }

  void Count(long long delta) {
    figures.bytes = static_cast<size_t>(static_cast<long long>(figures.bytes) + delta);
    figures.peakBytes = std::max(figures.peakBytes, figures.bytes);
  }

  // --- Sprites loaded and freed -------------------------------------------

  void SpriteLoaded(const Sprite& sprite) override {
    if (sprite.kind() != Sprite::Kind::Svg) return;
    SpriteRasters& e = Entry(sprite);
    if (!e.rasters.empty() || e.broken || threads == 0) return;
    UpdateOutput();
    if (!RequestAhead(sprite.id(), e)) aheadBacklog.push_back(sprite.id());
  }

  // Art is drawn at the design size scaled to the screen, as the cameras
  // and interface canvases show it; art as large as the design screen is
  // a backdrop or a picture that fills the screen, cut at its edges.
  SDL_Point UsualSize(Vec2 n) const {
    const float wide = static_cast<float>(outW) / Screen::DESIGN_WIDTH;
    const float tall = static_cast<float>(outH) / Screen::DESIGN_HEIGHT;
    const bool fills = n.x >= Screen::DESIGN_WIDTH || n.y >= Screen::DESIGN_HEIGHT;
    return RasterSize(n, fills ? std::max(wide, tall) : std::min(wide, tall));
  }

  // Asks for `e`'s art at its usual size ahead of need; false when what
  // waits already is enough for now.
  bool RequestAhead(uint64_t id, SpriteRasters& e) {
    const SDL_Point size = UsualSize(e.nativeSize);
    const size_t bytes = BytesOf(size.x, size.y);
    if (!ahead.empty() && aheadBytes + bytes > AHEAD_PENDING_SCREENS * BytesOf(outW, outH))
      return false;
    if (worker->Request(id, size.x, size.y, true, e.svg, frame)) {
      ahead.push_back({id, size.x, size.y});
      aheadBytes += bytes;
    }
    return true;
  }

  // Feeds the workers art loaded earlier as what was asked ahead drains,
  // while what was made ahead and not drawn yet leaves room.
  void FeedAhead() {
    if (aheadBacklog.empty()) return;
    size_t unshown = aheadBytes;
    for (const auto& [id, e] : sprites)
      for (const Raster& r : e.rasters)
        if (!r.shown) unshown += r.bytes;
    if (static_cast<float>(unshown) > AHEAD_SHARE * static_cast<float>(figures.budgetBytes)) return;
    while (!aheadBacklog.empty()) {
      const auto it = sprites.find(aheadBacklog.front());
      if (it != sprites.end() && it->second.rasters.empty() && !it->second.broken &&
          !RequestAhead(it->first, it->second))
        return;
      aheadBacklog.pop_front();
    }
  }

  void SpriteFreed(uint64_t spriteId) override {
    std::lock_guard<std::mutex> hold(freedLock);
    freed.push_back(spriteId);
  }

  void DropFreedSprites() {
    {
      std::lock_guard<std::mutex> hold(freedLock);
      freedNow.swap(freed);
    }
    for (uint64_t id : freedNow) {
      auto it = sprites.find(id);
      if (it == sprites.end()) continue;
      Log::Debug("freed {} with {} rasters", it->second.path, it->second.rasters.size());
      for (Raster& r : it->second.rasters) Destroy(r);
      sprites.erase(it);
      worker->Forget(id);
      for (auto j = ready.begin(); j != ready.end();) {
        if (j->spriteId == id) {
          SDL_FreeSurface(j->surface);
          j = ready.erase(j);
        } else {
          ++j;
        }
      }
      for (auto a = ahead.begin(); a != ahead.end();) {
        if (a->spriteId == id) {
          aheadBytes -= BytesOf(a->width, a->height);
          a = ahead.erase(a);
        } else {
          ++a;
        }
      }
    }
    freedNow.clear();
  }

  SpriteRasters& Entry(const Sprite& sprite) {
    SpriteRasters& e = sprites[sprite.id()];
    if (e.path.empty()) {
      e.path = sprite.path();
      e.nativeSize = sprite.nativeSize();
    }
    if (!e.svg && sprite.kind() == Sprite::Kind::Svg)
      e.svg = std::make_shared<const std::vector<uint8_t>>(sprite.bytes());
    return e;
  }

  // --- Budget ---------------------------------------------------------------

  void Destroy(Raster& r) {
    if (!r.texture) return;
    Forget(r.texture);
    SDL_DestroyTexture(r.texture);
    Count(-static_cast<long long>(r.bytes));
    r.texture = nullptr;
  }

  void DropPage(size_t index) {
    AtlasPage& p = pages[index];
    if (!p.texture) return;
    SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    Count(-static_cast<long long>(BytesOf(AtlasSide(), AtlasSide())));
    if (fillPage == static_cast<int>(index)) fillPage = -1;
    const int gone = static_cast<int>(index);
    for (auto& [key, set] : glyphSets)
      std::erase_if(set.glyphs, [&](const auto& g) { return g.second.page == gone; });
  }

  // Drops what was drawn longest ago, never anything drawn since frame
  // `keepFrom`, until `bytes` more fit the budget; false when they do not.
  bool MakeRoom(size_t bytes, uint64_t keepFrom) {
    while (figures.bytes + bytes > figures.budgetBytes) {
      SpriteRasters* owner = nullptr;
      size_t rasterAt = 0;
      int pageAt = -1;
      uint64_t oldest = keepFrom;
      for (auto& [id, e] : sprites)
        for (size_t i = 0; i < e.rasters.size(); ++i)
          if (e.rasters[i].lastUsed < oldest && e.rasters[i].wanted != frame) {
            oldest = e.rasters[i].lastUsed;
            owner = &e;
            rasterAt = i;
          }
      for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].texture && pages[i].lastUsed < oldest) {
          oldest = pages[i].lastUsed;
          pageAt = static_cast<int>(i);
          owner = nullptr;
        }
      if (pageAt >= 0) {
        DropPage(static_cast<size_t>(pageAt));
      } else if (owner) {
        Log::Debug("evicted {} {}x{} last drawn {} frames ago", owner->path,
                   owner->rasters[rasterAt].width, owner->rasters[rasterAt].height,
                   frame - owner->rasters[rasterAt].lastUsed);
        Destroy(owner->rasters[rasterAt]);
        owner->rasters.erase(owner->rasters.begin() + static_cast<std::ptrdiff_t>(rasterAt));
      } else {
        return false;
      }
      ++figures.evictions;
    }
    return true;
  }

  // Makes room for a new size of `e`'s art: when what was drawn lately
  // leaves none, its own other sizes not drawn yet this frame go, since the
  // new one stands in for them.
  bool MakeRoomFor(SpriteRasters& e, size_t bytes, uint64_t keepFrom) {
    if (MakeRoom(bytes, keepFrom)) return true;
    for (size_t i = 0; i < e.rasters.size();) {
      if (e.rasters[i].lastUsed < frame) {
        Destroy(e.rasters[i]);
        e.rasters.erase(e.rasters.begin() + static_cast<std::ptrdiff_t>(i));
        ++figures.evictions;
      } else {
        ++i;
      }
    }
    return MakeRoom(bytes, keepFrom);
  }

  int AtlasSide() const { return std::min(ATLAS_SIZE, maxTexture); }

  void DropIdle() {
    if (frame <= IDLE_FRAMES) return;
    const uint64_t before = frame - IDLE_FRAMES;
    for (auto& [id, e] : sprites)
      for (size_t i = 0; i < e.rasters.size();) {
        if (e.rasters[i].lastUsed < before) {
          Destroy(e.rasters[i]);
          e.rasters.erase(e.rasters.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          ++i;
        }
      }
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i].texture && pages[i].lastUsed < before) DropPage(i);
  }

  uint64_t KeepFrom() const { return frame > 0 ? frame - 1 : 0; }

  // --- Rasters ----------------------------------------------------------------

  // The size `sprite` is rasterized at to be drawn at `scale` times its
  // native size: the next size step up, but no more than the screen can
  // show of it and no side beyond the largest texture.
  SDL_Point RasterSize(const Sprite& sprite, float scale) const {
    return RasterSize(sprite.nativeSize(), scale);
  }
  SDL_Point RasterSize(Vec2 n, float scale) const {
    const float nx = std::max(1.0f, n.x), ny = std::max(1.0f, n.y);
    float s = std::exp2(static_cast<float>(std::clamp(RasterStep(scale), -32, 32)) / 4.0f);
    const float diagonal = std::hypot(static_cast<float>(outW), static_cast<float>(outH));
    const float screens = std::sqrt(MAX_SCREENS_PER_RASTER * static_cast<float>(outW) *
                                    static_cast<float>(outH) / (nx * ny));
    s = std::min({s, diagonal / std::max(nx, ny), screens,
                  static_cast<float>(maxTexture) / std::max(nx, ny)}) *
        std::exp2(-static_cast<float>(fitSteps) / 4.0f);
    auto side = [&](float v) {
      return std::clamp(static_cast<int>(std::ceil(v * s - 1e-3f)), 1, maxTexture);
    };
    return {side(nx), side(ny)};
  }

  float Need(const Sprite& sprite, Vec2 pixelSize) const {
    const Vec2 n = sprite.nativeSize();
    return std::max(std::fabs(pixelSize.x) * sx / std::max(1.0f, n.x),
                    std::fabs(pixelSize.y) * sy / std::max(1.0f, n.y));
  }

  SDL_Texture* Placeholder() {
    if (placeholder) return placeholder;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        px[y * (s->pitch / 4) + x] = ((x / 2 + y / 2) % 2) ? 0xFFFF00FFu : 0xFF202020u;
    placeholder = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (placeholder) {
      SDL_SetTextureScaleMode(placeholder, SDL_ScaleModeNearest);
      Count(static_cast<long long>(BytesOf(8, 8)));
    }
    return placeholder;
  }

  // Makes a texture of `surface` (freed here) for `e`; null when SDL cannot.
  // Makes a texture of `surface` (freed here) for `e`, asked for at `size`;
  // null when SDL cannot.
  Raster* Upload(SpriteRasters& e, SDL_Surface* surface, SDL_Point size, uint64_t lastUsed) {
    if (!surface) return nullptr;
    const Timed timed("uploads");
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    e.rasters.push_back({t, size.x, size.y, w, h, BytesOf(w, h), lastUsed, false, 0});
    Count(static_cast<long long>(BytesOf(w, h)));
    Log::Debug("raster {} {}x{} ({} held), total {:.1f} MiB", e.path, w, h, e.rasters.size(),
               static_cast<double>(figures.bytes) / MIB);
    return &e.rasters.back();
  }

  // A raster image file, decoded whole and made to fit the largest texture.
  SDL_Texture* LoadRasterImage(const Sprite& sprite, SpriteRasters& e) {
    if (!e.rasters.empty()) {
      e.rasters.front().lastUsed = frame;
      return e.rasters.front().texture;
    }
    SDL_RWops* rw =
        SDL_RWFromConstMem(sprite.bytes().data(), static_cast<int>(sprite.bytes().size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (surface && (surface->w > maxTexture || surface->h > maxTexture)) {
      const float f =
          static_cast<float>(maxTexture) / static_cast<float>(std::max(surface->w, surface->h));
      const int w = std::clamp(static_cast<int>(static_cast<float>(surface->w) * f), 1, maxTexture);
      const int h = std::clamp(static_cast<int>(static_cast<float>(surface->h) * f), 1, maxTexture);
      SDL_Surface* smaller = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (smaller) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(surface, nullptr, smaller, nullptr);
      }
      SDL_FreeSurface(surface);
      surface = smaller;
    }
    if (surface) MakeRoom(BytesOf(surface->w, surface->h), KeepFrom());
    Raster* r = surface ? Upload(e, surface, {surface->w, surface->h}, frame) : nullptr;
    if (!r) {
      Log::Warning("Cannot make a texture of sprite '{}': {}", sprite.path(), SDL_GetError());
      e.broken = true;
      return Placeholder();
    }
    return r->texture;
  }

  // Asks the rasterizer for `size` of `sprite` unless it is held or asked for.
  void Ask(const Sprite& sprite, SpriteRasters& e, SDL_Point size) {
    if (e.broken || e.Find(size)) return;
    for (const auto& j : ready)
      if (j.spriteId == sprite.id() && j.width == size.x && j.height == size.y) return;
    worker->Request(sprite.id(), size.x, size.y, false, e.svg, frame);
  }

  SDL_Texture* SpriteTexture(const Sprite& sprite, Vec2 pixelSize) {
    switch (sprite.kind()) {
      case Sprite::Kind::Solid:
        return nullptr;
      case Sprite::Kind::Placeholder:
        return Placeholder();
      default:
        break;
    }
    SpriteRasters& e = Entry(sprite);
    if (e.broken) return Placeholder();
    if (sprite.kind() != Sprite::Kind::Svg) return LoadRasterImage(sprite, e);
    const SDL_Point size = RasterSize(sprite, Need(sprite, pixelSize));
    if (Raster* r = e.Find(size)) {
      Use(*r);
      DropSuperseded(e);
      return r->texture;
    }
    TakeReady(sprite.id(), size);
    if (Raster* r = e.Find(size)) {
      Use(*r);
      return r->texture;
    }
    if (Raster* held = Held(e, size)) {
      Use(*held);
      return held->texture;
    }
    Ask(sprite, e, size);
    // Another size of it stands in until this one is made (not in a
    // screenshot, which shows every picture at its own size).
    if (threads > 0 && !exact)
      if (Raster* near = e.Nearest(size)) {
        Use(*near);
        return near->texture;
      }
    // Nothing of it to show yet: a stand-in made now, unless the art is
    // small enough to be made at its own size as quickly.
    if (threads > 0 && !exact) {
      const SDL_Point small = StandInSize(size);
      if (small.x < size.x || small.y < size.y) {
        TakeReady(sprite.id(), small);
        if (Raster* r = e.Find(small)) {
          Use(*r);
          return r->texture;
        }
        worker->Request(sprite.id(), small.x, small.y, false, e.svg, frame, true);
        return MakeNow(sprite, e, small);
      }
    }
    return MakeNow(sprite, e, size);
  }

  SDL_Point StandInSize(SDL_Point size) const {
    const double pixels = static_cast<double>(size.x) * size.y;
    if (pixels <= STAND_IN_PIXELS) return size;
    const double f = std::sqrt(STAND_IN_PIXELS / pixels);
    return {std::max(1, static_cast<int>(size.x * f)), std::max(1, static_cast<int>(size.y * f))};
  }

  // Makes `size` of `e`'s art in this frame, from the job asked for it.
  SDL_Texture* MakeNow(const Sprite& sprite, SpriteRasters& e, SDL_Point size) {
    SdlRasterWorker::Job job;
    {
      const Timed timed("rasterized in the frame");
      job = worker->Wait(sprite.id(), size.x, size.y);
    }
    if (job.spriteId == 0) {
      // Taken in meanwhile by nobody and asked for by nobody: cannot be.
      e.broken = true;
      return Placeholder();
    }
    ForgetAhead(job);
    if (!job.surface) {
      Unreadable(e);
      return Placeholder();
    }
    MakeRoomFor(e, BytesOf(job.surface->w, job.surface->h), KeepFrom());
    Raster* r = Upload(e, job.surface, size, frame);
    if (!r) {
      Log::Warning("Cannot make a texture of sprite '{}': {}", sprite.path(), SDL_GetError());
      e.broken = true;
      return Placeholder();
    }
    Use(*r);
    return r->texture;
  }

  void Use(Raster& r) {
    r.lastUsed = frame;
    r.shown = true;
  }

  // The loader trusts an SVG's declared size and leaves its parse to the
  // first raster: art that does not rasterize is found here.
  void Unreadable(SpriteRasters& e) {
    e.broken = true;
    if (e.warned) return;
    e.warned = true;
    Log::Warning("Sprite file '{}' is not a valid SVG image; drawing a placeholder", e.path);
  }

  bool ReadyHas(uint64_t id, SDL_Point size) const {
    return std::any_of(ready.begin(), ready.end(), [&](const SdlRasterWorker::Job& j) {
      return j.spriteId == id && j.width == size.x && j.height == size.y;
    });
  }

  // A finished job for exactly this sprite and size, taken in now.
  void TakeReady(uint64_t id, SDL_Point size) {
    for (auto j = ready.begin(); j != ready.end(); ++j)
      if (j->spriteId == id && j->width == size.x && j->height == size.y) {
        SdlRasterWorker::Job job = std::move(*j);
        ready.erase(j);
        TakeIn(job, KeepFrom(), frame);
        return;
      }
  }

  void DropSuperseded(SpriteRasters& e) {
    if (e.rasters.size() < 2) return;
    for (size_t i = 0; i < e.rasters.size();) {
      if (e.rasters[i].lastUsed + SUPERSEDED_AFTER < frame) {
        Destroy(e.rasters[i]);
        e.rasters.erase(e.rasters.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }

  void ForgetAhead(const SdlRasterWorker::Job& job) {
    for (auto a = ahead.begin(); a != ahead.end(); ++a)
      if (a->spriteId == job.spriteId && a->width == job.width && a->height == job.height) {
        aheadBytes -= BytesOf(a->width, a->height);
        ahead.erase(a);
        return;
      }
  }

  // Uploads a finished job if it is still wanted and fits; true when it was
  // dealt with (taken in or let go).
  bool TakeIn(SdlRasterWorker::Job& job, uint64_t keepFrom, uint64_t lastUsed) {
    ForgetAhead(job);
    auto it = sprites.find(job.spriteId);
    if (it == sprites.end() || !job.surface || it->second.Find({job.width, job.height})) {
      if (!job.surface && it != sprites.end() && !job.ahead) Unreadable(it->second);
      SDL_FreeSurface(job.surface);
      return true;
    }
    // A size no frame has wanted since the one before this (a zoom went
    // past it) would only push out what is drawn.
    if (!job.ahead && job.wantedIn + 1 < frame) {
      SDL_FreeSurface(job.surface);
      return true;
    }
    const size_t bytes = BytesOf(job.surface->w, job.surface->h);
    const bool room =
        job.ahead ? MakeRoom(bytes, keepFrom) : MakeRoomFor(it->second, bytes, keepFrom);
    if (!room && job.ahead) {
      // Not worth pushing out what is on screen: made again when drawn.
      SDL_FreeSurface(job.surface);
      return true;
    }
    Upload(it->second, job.surface, {job.width, job.height}, lastUsed);
    job.surface = nullptr;
    return true;
  }

  // Takes in what the rasterizer finished: what frames asked for at once,
  // art made ahead of need a few screens' worth a frame.
  void TakeFinished(bool all) {
    for (auto& job : worker->TakeFinished()) ready.push_back(std::move(job));
    size_t allowance =
        static_cast<size_t>(AHEAD_UPLOAD_SCREENS * static_cast<float>(BytesOf(outW, outH)));
    const uint64_t aheadKeep = frame > AHEAD_MAY_EVICT_AFTER ? frame - AHEAD_MAY_EVICT_AFTER : 0;
    for (auto j = ready.begin(); j != ready.end();) {
      if (j->ahead && !all) {
        if (allowance == 0) {
          ++j;
          continue;
        }
        const size_t bytes = j->surface ? BytesOf(j->surface->w, j->surface->h) : 0;
        allowance -= std::min(allowance, bytes);
      }
      // Art made ahead of need counts as drawn just now, so the next art
      // made ahead does not push it out before it is shown.
      TakeIn(*j, j->ahead ? aheadKeep : KeepFrom(), frame);
      j = ready.erase(j);
    }
  }

  // Notes the scale each sprite is drawn at this frame, to tell a sprite
  // being resized from one at rest, and asks for every raster the frame
  // will draw before drawing any, so the workers make them side by side.
  void AskAhead(const DrawList& list) {
    resized.clear();
    for (const DrawCommand& c : list.commands()) {
      if (!c.sprite || c.kind == DrawKind::Text || c.sprite->kind() != Sprite::Kind::Svg) continue;
      SpriteRasters& e = Entry(*c.sprite);
      const float need = Need(*c.sprite, c.pixelSize);
      if (e.needFrame == frame) {
        e.need = std::max(e.need, need);
        continue;
      }
      e.lastNeed = e.needFrame + 1 == frame ? e.need : 0;
      e.need = need;
      e.needFrame = frame;
      resized.push_back(&e);
    }
    size_t wanted = 0;
    for (SpriteRasters* e : resized) {
      if (e->lastNeed > 0 && std::fabs(e->need - e->lastNeed) > RESIZE_SHARE * e->lastNeed)
        e->resizedIn = frame;
      const SDL_Point size = RasterSize(e->nativeSize, e->need);
      wanted += BytesOf(size.x, size.y);
    }
    resized.clear();
    FitFrame(wanted);
    if (threads == 0) return;
    for (const DrawCommand& c : list.commands()) {
      if (!c.sprite || c.kind == DrawKind::Text || c.sprite->kind() != Sprite::Kind::Svg) continue;
      SpriteRasters& e = Entry(*c.sprite);
      const SDL_Point size = RasterSize(*c.sprite, Need(*c.sprite, c.pixelSize));
      // What this frame will draw from is kept from the room made below.
      if (Raster* r = e.Find(size)) {
        r->wanted = frame;
      } else if (Raster* held = Held(e, size)) {
        held->wanted = frame;
      } else {
        Ask(*c.sprite, e, size);
        if (Raster* near = e.Nearest(size)) near->wanted = frame;
      }
      // The stand-ins this frame will wait for are made side by side, before
      // anything else (a doll brought to the table shows all its parts).
      if (e.rasters.empty() && !e.broken && !exact) {
        const SDL_Point small = StandInSize(size);
        if ((small.x < size.x || small.y < size.y) && !ReadyHas(c.sprite->id(), small))
          worker->Request(c.sprite->id(), small.x, small.y, false, e.svg, frame, true);
      }
    }
    // What this frame did not ask for again is a size passed by.
    worker->DropUnwanted(frame);
    // Rasters on their way are memory as much as those held: room is made
    // for them now, for a frame's from what this frame and the last did not
    // draw, for art made ahead only from what has not been drawn for a while.
    SdlRasterWorker::OnTheWay onTheWay = worker->BytesOnTheWay();
    for (const auto& j : ready)
      if (j.surface)
        (j.ahead ? onTheWay.ahead : onTheWay.forFrames) += BytesOf(j.surface->w, j.surface->h);
    MakeRoom(onTheWay.forFrames, KeepFrom());
    MakeRoom(onTheWay.forFrames + onTheWay.ahead,
             frame > AHEAD_MAY_EVICT_AFTER ? frame - AHEAD_MAY_EVICT_AFTER : 0);
  }

  // A frame whose art would not fit in the budget has all of it made a
  // step smaller (a television's screen zoomed onto the table), so one
  // frame never pushes out what it draws itself; once the art fits a step
  // larger with room to spare, it grows back.
  void FitFrame(size_t wanted) {
    for (size_t page = 0; page < pages.size(); ++page)
      if (pages[page].texture) wanted += BytesOf(AtlasSide(), AtlasSide());
    const auto budget = static_cast<double>(figures.budgetBytes);
    const auto bytes = static_cast<double>(wanted);
    roomyFrames =
        fitSteps > 0 && bytes * std::sqrt(2.0) < FRAME_REFIT_SHARE * budget ? roomyFrames + 1 : 0;
    if (bytes > FRAME_FIT_SHARE * budget && fitSteps < MAX_FIT_STEPS) {
      // Area goes with the square of a side: two steps halve it.
      const int steps =
          static_cast<int>(std::ceil(2.0 * std::log2(bytes / (FRAME_FIT_SHARE * budget))));
      fitSteps = std::min(MAX_FIT_STEPS, fitSteps + std::max(1, steps));
      Log::Debug("one frame's art ({:.1f} MiB) made {} steps smaller to fit the texture budget",
                 bytes / MIB, fitSteps);
    } else if (roomyFrames >= REFIT_AFTER) {
      const int steps =
          static_cast<int>(std::floor(2.0 * std::log2(FRAME_REFIT_SHARE * budget / bytes)));
      fitSteps = std::max(0, fitSteps - std::max(1, steps));
      roomyFrames = 0;
      Log::Debug("one frame's art ({:.1f} MiB) made {} steps smaller to fit the texture budget",
                 bytes / MIB, fitSteps);
    }
  }

  // While a sprite is being resized, the raster it is drawn from instead of
  // `size`: one it has that is larger, or not much smaller. A zoom would
  // otherwise make every size step on its way (and, with the rest of the
  // screen's art, push out what it made a moment before). None at rest,
  // and none in a screenshot, which shows every picture at its own size.
  Raster* Held(SpriteRasters& e, SDL_Point size) {
    if (exact || e.resizedIn == 0 || frame - e.resizedIn >= SETTLE_FRAMES) return nullptr;
    Raster* near = e.Nearest(size);
    if (!near || static_cast<float>(near->width) * MAX_HELD_UPSCALE < static_cast<float>(size.x))
      return nullptr;
    return near;
  }

  // Finds room for a w by h glyph in the atlas pages.
  bool Allocate(int w, int h, int& page, SDL_Rect& rect) {
    const int atlas = AtlasSide();
    if (w > atlas || h > atlas) return false;
    if (fillPage < 0 || penX + w > atlas) {
      penX = 0;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    if (fillPage < 0 || penY + h > atlas) {
      MakeRoom(BytesOf(AtlasSide(), AtlasSide()), KeepFrom());
      SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, atlas, atlas);
      if (!t) return false;
      std::vector<Uint32> clear(static_cast<size_t>(atlas) * atlas, 0);
      SDL_UpdateTexture(t, nullptr, clear.data(), atlas * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      Count(static_cast<long long>(BytesOf(AtlasSide(), AtlasSide())));
      const auto freeSlot =
          std::find_if(pages.begin(), pages.end(), [](const AtlasPage& p) { return !p.texture; });
      if (freeSlot != pages.end()) {
        *freeSlot = {t, frame};
        fillPage = static_cast<int>(freeSlot - pages.begin());
      } else {
        pages.push_back({t, frame});
        fillPage = static_cast<int>(pages.size()) - 1;
      }
      penX = penY = rowHeight = 0;
    }
    page = fillPage;
    rect = {penX, penY, w, h};
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
    return true;
  }

  const Glyph* GetGlyph(const Font& font, int pixelSize, FontStyle style, char32_t cp,
                        float& ascent) {
    const uint64_t key =
        (font.id() << 20) ^ (static_cast<uint64_t>(pixelSize) << 2) ^ static_cast<uint64_t>(style);
    GlyphSet& set = glyphSets[key];
    TTF_Font* ttf = font.face() ? font.face()->Get(pixelSize, style) : nullptr;
    if (!ttf) return nullptr;
    set.ascent = static_cast<float>(TTF_FontAscent(ttf));
    ascent = set.ascent;
    auto it = set.glyphs.find(cp);
    if (it != set.glyphs.end()) {
      if (it->second.page < 0) return nullptr;
      pages[static_cast<size_t>(it->second.page)].lastUsed = frame;
      return &it->second;
    }
    Glyph g;
    SDL_Surface* s =
        TTF_RenderGlyph32_Blended(ttf, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (s) {
      SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (conv && Allocate(conv->w, conv->h, g.page, g.src)) {
        SDL_UpdateTexture(pages[static_cast<size_t>(g.page)].texture, &g.src, conv->pixels,
                          conv->pitch);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(ttf, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) == 0)
          g.offsetX = std::min(0, minx);
      } else {
        g.page = -1;
      }
      if (conv) SDL_FreeSurface(conv);
    }
    auto& slot = set.glyphs[cp];
    slot = g;
    if (slot.page >= 0) pages[static_cast<size_t>(slot.page)].lastUsed = frame;
    return slot.page >= 0 ? &slot : nullptr;
  }

  // Where the clip rectangle (or else the output) bounds what is drawn.
  SdlSoftwareGeometry::Box ClipBox() const {
    if (!clipping) return output;
    return {std::max(output.x0, static_cast<float>(clip.x)),
            std::max(output.y0, static_cast<float>(clip.y)),
            std::min(output.x1, static_cast<float>(clip.x + clip.w)),
            std::min(output.y1, static_cast<float>(clip.y + clip.h))};
  }

  // Replaces the batch's triangles that SDL's software filler would get
  // wrong by safe pieces; the common batch passes untouched.
  void MakeSoftwareSafe() {
    // Without a texture, or if it cannot be queried, the size is 0.
    int width = 0, height = 0;
    if (batchTexture && SDL_QueryTexture(batchTexture, nullptr, nullptr, &width, &height) != 0)
      width = height = 0;
    const int size = std::max(width, height);
    const size_t count = indices.size() - indices.size() % 3;
    auto corner = [&](size_t i) -> const SDL_Vertex& {
      return vertices[static_cast<size_t>(indices[i])];
    };
    size_t first = 0;
    // Looks for the first unsafe triangle before copying anything, so a batch without one costs
    // only the checks.
    while (first < count && SdlSoftwareGeometry::IsSafe(corner(first), corner(first + 1),
                                                        corner(first + 2), output, size))
      first += 3;
    if (first == count) return;
    const SdlSoftwareGeometry::Box box = ClipBox();
    safeIndices.clear();
    safeIndices.insert(safeIndices.end(), indices.begin(),
                       indices.begin() + static_cast<std::ptrdiff_t>(first));
    for (size_t i = first; i < count; i += 3) {
      // Copied by value because `AppendSafe` is given `vertices` to add to, and growth would leave
      // references into it dangling.
      const SDL_Vertex a = corner(i), b = corner(i + 1), c = corner(i + 2);
      if (SdlSoftwareGeometry::IsSafe(a, b, c, output, size)) {
        for (size_t k = 0; k < 3; ++k) safeIndices.push_back(indices[i + k]);
        continue;
      }
      SdlSoftwareGeometry::AppendSafe(a, b, c, box, width, height, vertices, safeIndices);
    }
    // Swapping instead of copying keeps the capacity of both buffers for later batches.
    indices.swap(safeIndices);
  }

  // Sends the pending batch and empties it. It must run before a change of texture or clip and
  // before anything drawn directly, or the queued triangles would get the wrong state or land on
  // top.
  void Flush() {
    if (software && !indices.empty()) MakeSoftwareSafe();
    if (!indices.empty())
      SDL_RenderGeometry(renderer, batchTexture, vertices.data(), static_cast<int>(vertices.size()),
                         indices.data(), static_cast<int>(indices.size()));
    vertices.clear();
    indices.clear();
    safeIndices.clear();
  }

  // The software renderer draws an upright rectangle in one colour as a
  // texture copy (or a filled rectangle): exact texel edges, smooth
  // scaling, and none of its triangle limits. False when `quad` is not one.
  bool CopyRectangle(const SDL_Vertex quad[4], SDL_Texture* t) {
    int w = 0, h = 0;
    if (t && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return false;
    SdlSoftwareGeometry::RectCopy copy;
    if (!SdlSoftwareGeometry::AsRectCopy(quad, t ? w : 0, t ? h : 0, output, copy)) return false;
    // True although nothing is drawn: the quad is dealt with, and the caller must not send it down
    // another path.
    if (!copy.visible || copy.color.a == 0) return true;
    // The batch holds what lies beneath this quad, so it goes first.
    Flush();
    const SDL_Color& c = copy.color;
    if (!t) {
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer, &copy.dst);
      return true;
    }
    UseScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    if (copy.flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(renderer, t, &copy.src, &copy.dst);
    else
      SDL_RenderCopyExF(renderer, t, &copy.src, &copy.dst, 0.0, nullptr, copy.flip);
    // Geometry through the same texture takes its colour from the vertices.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    return true;
  }

  // The software renderer turns a whole texture in one colour itself
  // (SDL_RenderCopyEx) much faster than its triangle filler draws the two
  // halves. False when `quad` is not one such picture.
  bool CopyRotated(const SDL_Vertex quad[4], SDL_Texture* t) {
    // A turned quad in plain colour has no picture to copy and is left to the triangles.
    if (!t) return false;
    SdlSoftwareGeometry::RotatedCopy copy;
    if (!SdlSoftwareGeometry::AsRotatedCopy(quad, ClipBox(), copy)) return false;
    if (!copy.visible || copy.color.a == 0) return true;
    Flush();
    UseScaleMode(t, SDL_ScaleModeNearest);
    const SDL_Color& c = copy.color;
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    // The null source takes the whole texture, and the null centre turns it about the middle of
    // `dst`.
    SDL_RenderCopyExF(renderer, t, nullptr, &copy.dst, copy.angle, nullptr, copy.flip);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    return true;
  }

  // Turned copies sample the nearest texel, as the triangle filler does, so
  // a picture looks the same on either path (and a smooth turn costs SDL
  // several times more); upright copies scale smoothly. An SDL that batches
  // reads a texture's mode only when it runs its queue, so what is queued is
  // drawn first.
  void UseScaleMode(SDL_Texture* t, SDL_ScaleMode mode) {
    if (t == placeholder) return;  // nearest always, its squares stay sharp
    // `Upload` starts textures as linear, so one missing from this list is linear. The list has to
    // match what SDL was last told.
    const auto it = std::find(nearestTextures.begin(), nearestTextures.end(), t);
    const bool nearest = it != nearestTextures.end();
    // Leaves before the flush below when the mode is already right, which keeps SDL's own queue
    // whole.
    if (nearest == (mode == SDL_ScaleModeNearest)) return;
    SDL_RenderFlush(renderer);
    SDL_SetTextureScaleMode(t, mode);
    if (nearest)
      nearestTextures.erase(it);
    else
      nearestTextures.push_back(t);
  }

  void Forget(SDL_Texture* t) {
    nearestTextures.erase(std::remove(nearestTextures.begin(), nearestTextures.end(), t),
                          nearestTextures.end());
  }

  // Whether a command is made of whole quads: 4 vertices and the two
  // triangles (0, 1, 2) and (0, 2, 3) each, as the draw list builds them.
  static bool IsQuadList(const DrawCommand& c, const std::vector<uint32_t>& idx) {
    // Two quads, for example, have 8 vertices and need 12 indices.
    if (c.vertexCount == 0 || c.vertexCount % 4 != 0 || c.indexCount != c.vertexCount / 4 * 6)
      return false;
    for (uint32_t q = 0; q < c.vertexCount / 4; ++q) {
      const uint32_t b = c.firstVertex + q * 4;
      const uint32_t* k = &idx[c.firstIndex + q * 6];
      if (k[0] != b || k[1] != b + 1 || k[2] != b + 2 || k[3] != b || k[4] != b + 2 ||
          k[5] != b + 3)
        return false;
    }
    return true;
  }

  // `batchTexture` may change only after the flush, which draws the old batch with it.
  void UseTexture(SDL_Texture* t) {
    if (t != batchTexture) {
      Flush();
      batchTexture = t;
    }
  }

  void DrawText(const DrawCommand& c, float sx, float sy, float outHeight) {
    const TextLayout& l = *c.textLayout;
    const auto* text = dynamic_cast<const Text*>(c.graphic);
    if (!text) return;
    const Font& font = *text->font();
    const int pixelSize = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(l.fontSize) * c.textPixelScale)));
    // Layout units per glyph pixel at the size actually rasterized.
    const float unit = static_cast<float>(l.fontSize) / static_cast<float>(pixelSize);
    const Affine2& m = c.textToScreen;
    for (const TextGlyph& g : l.glyphs) {
      if (g.codepoint == ' ' || g.codepoint == '\t') continue;
      Color col = g.tagged ? g.color.WithAlpha(g.color.a * c.color.a) : c.color;
      if (col.a <= 0) continue;
      float ascent = 0;
      const Glyph* glyph = GetGlyph(font, pixelSize, g.style, g.codepoint, ascent);
      if (!glyph) continue;
      UseTexture(pages[static_cast<size_t>(glyph->page)].texture);
      const float x0 = g.position.x + static_cast<float>(glyph->offsetX) * unit;
      const float y1 = g.position.y + ascent * unit;
      const float x1 = x0 + static_cast<float>(glyph->src.w) * unit;
      const float y0 = y1 - static_cast<float>(glyph->src.h) * unit;
      const float atlas = static_cast<float>(AtlasSide());
      const float u0 = static_cast<float>(glyph->src.x) / atlas;
      const float v0 = static_cast<float>(glyph->src.y) / atlas;
      const float u1 = static_cast<float>(glyph->src.x + glyph->src.w) / atlas;
      const float v1 = static_cast<float>(glyph->src.y + glyph->src.h) / atlas;
      const SDL_Color sc = ToSdl(col);
      const int base = static_cast<int>(vertices.size());
      auto push = [&](Vec2 p, float u, float v) {
        const Vec2 s = m.Apply(p);
        vertices.push_back({{s.x * sx, outHeight - s.y * sy}, sc, {u, v}});
      };
      push({x0, y0}, u0, v1);
      push({x0, y1}, u0, v0);
      push({x1, y1}, u1, v0);
      push({x1, y0}, u1, v1);
      for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
  }

  // Batches never span a change of clip: the clip applies to a whole draw call.
  bool UseClip(const DrawCommand& c, float sx, float sy, float outHeight) {
    // Makes the command's clip current. False means its clip is empty and the caller must skip the
    // command.
    SDL_Rect want{};
    if (c.clipped) {
      // Edges are rounded one by one, not as position and size, so two clips that share an edge
      // also share it in pixels.
      const int x0 = static_cast<int>(std::lround(c.clipRect.xMin() * sx));
      const int x1 = static_cast<int>(std::lround(c.clipRect.xMax() * sx));
      // The flip turns the upper edge into the smaller y: with a height of 720 and scale 1, a top
      // of 700 becomes 20.
      const int y0 = static_cast<int>(std::lround(outHeight - c.clipRect.yMax() * sy));
      const int y1 = static_cast<int>(std::lround(outHeight - c.clipRect.yMin() * sy));
      // SDL reads an empty clip as no clip at all; such a command shows nothing.
      if (x1 <= x0 || y1 <= y0) return false;
      want = {x0, y0, x1 - x0, y1 - y0};
    }
    // An unchanged clip leaves the batch open.
    if (c.clipped == clipping && (!c.clipped || SDL_RectEquals(&want, &clip))) return true;
    Flush();
    clipping = c.clipped;
    clip = want;
    SDL_RenderSetClipRect(renderer, clipping ? &clip : nullptr);
    return true;
  }

  void Render(const DrawList& list, Color background) {
    ++frame;
    UpdateOutput();
    // The list is built for the screen's size; scale if the output differs.
    sx = static_cast<float>(outW) / static_cast<float>(std::max(1, Screen::width()));
    sy = static_cast<float>(outH) / static_cast<float>(std::max(1, Screen::height()));
    DropFreedSprites();
    {
      const Timed timed("taking in rasters");
      TakeFinished(false);
      FeedAhead();
    }
    AskAhead(list);
    const Timed timed("drawing");
    clipping = false;
    SDL_RenderSetClipRect(renderer, nullptr);
    const SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    const float h = static_cast<float>(outH);
    output = {0, 0, static_cast<float>(outW), h};
    batchTexture = nullptr;
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    for (const DrawCommand& c : list.commands()) {
      if (!UseClip(c, sx, sy, h)) continue;
      if (c.kind == DrawKind::Text) {
        if (c.textLayout) DrawText(c, sx, sy, h);
        continue;
      }
      SDL_Texture* t = c.sprite ? SpriteTexture(*c.sprite, c.pixelSize) : nullptr;
      // SDL refuses a whole batch with a texture coordinate outside 0..1, and
      // a fill's edge can land a rounding error past it.
      auto toSdl = [&](const DrawVertex& v) {
        return SDL_Vertex{{v.position.x * sx, h - v.position.y * sy},
                          ToSdl(v.color),
                          {math::Clamp01(v.uv.x), math::Clamp01(v.uv.y)}};
      };
      if (software && IsQuadList(c, idx)) {
        for (uint32_t q = 0; q < c.vertexCount / 4; ++q) {
          const uint32_t first = c.firstVertex + q * 4;
          const SDL_Vertex quad[4] = {toSdl(verts[first]), toSdl(verts[first + 1]),
                                      toSdl(verts[first + 2]), toSdl(verts[first + 3])};
          if (CopyRectangle(quad, t) || CopyRotated(quad, t)) continue;
          UseTexture(t);
          const int base = static_cast<int>(vertices.size());
          vertices.insert(vertices.end(), quad, quad + 4);
          for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
        }
        continue;
      }
      UseTexture(t);
      const int base = static_cast<int>(vertices.size());
      for (uint32_t i = 0; i < c.vertexCount; ++i)
        vertices.push_back(toSdl(verts[c.firstVertex + i]));
      for (uint32_t i = 0; i < c.indexCount; ++i)
        indices.push_back(base + static_cast<int>(idx[c.firstIndex + i] - c.firstVertex));
    }
    Flush();
    if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
    clipping = false;
    if (frame % 60 == 0) DropIdle();
    // What this frame did not draw goes first when the frame's own art
    // pushed the total over the budget.
    if (!MakeRoom(0, frame) && !warnedOverBudget) {
      warnedOverBudget = true;
      Log::Warning("One frame's art ({:.1f} MiB) is over the texture budget of {:.1f} MiB",
                   static_cast<double>(figures.bytes) / MIB,
                   static_cast<double>(figures.budgetBytes) / MIB);
    }
  }
};

size_t SdlRenderer::AutomaticBudget(int width, int height) {
  const double pixels = static_cast<double>(std::max(1, width)) * std::max(1, height);
  const auto budget =
      static_cast<size_t>(static_cast<double>(PHONE_BUDGET) * pixels / PHONE_PIXELS);
  return std::clamp(budget, MIN_BUDGET, MAX_BUDGET);
}

std::unique_ptr<SdlRenderer> SdlRenderer::Create(SdlWindow& window, bool vsync,
                                                 const SdlRendererOptions& options) {
  Uint32 flags = SDL_RENDERER_ACCELERATED;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* r = SDL_CreateRenderer(window.handle(), -1, flags);
  if (!r) r = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    Log::Error("Cannot create the renderer: {}", SDL_GetError());
    return nullptr;
  }
  window.SetRenderer(r);
#ifdef __GLIBC__
  // Rasters are large, short-lived blocks made on the rasterizer's threads
  // and freed on this one. glibc would otherwise raise its mapping threshold
  // after the first such block is freed and keep later ones in its heaps,
  // where freed rasters stay resident; mapped, they go back when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  auto out = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, options));
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0)
    Log::Info("Renderer: {}, textures up to {} px, texture budget {:.0f} MiB", info.name,
              out->maxTextureSize(), static_cast<double>(out->textures().budgetBytes) / MIB);
  // SDL's offscreen driver never has a GL renderer's command stream run
  // through by a swap, so what it queued (and the memory behind it) piles
  // up; finishing each frame there keeps it to one frame's worth.
  const char* video = SDL_GetCurrentVideoDriver();
  if (video && std::string_view(video) == "offscreen" &&
      std::string_view(info.name).find("opengl") == 0)
    out->_finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  return out;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const SdlRendererOptions& options)
    : _renderer(renderer), _impl(std::make_unique<Impl>(renderer, options)) {}

SdlRenderer::~SdlRenderer() {
  if (_impl) {
    const TextureFigures f = textures();
    Log::Info(
        "Textures: peak {:.1f} MiB of a texture budget of {:.1f} MiB, {} rasterizations, {} "
        "dropped for room",
        static_cast<double>(f.peakBytes) / MIB, static_cast<double>(f.budgetBytes) / MIB,
        f.rasterizations, f.evictions);
  }
  _impl.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
}

TextureFigures SdlRenderer::textures() const {
  TextureFigures f = _impl->figures;
  f.rasterizations = _impl->worker->rasterizations();
  return f;
}

uint64_t SdlRenderer::rasterizations() const {
  return _impl->worker->rasterizations();
}

int SdlRenderer::maxTextureSize() const {
  return _impl->maxTexture;
}

std::vector<SDL_Point> SdlRenderer::textureSizes() const {
  std::vector<SDL_Point> out;
  for (const auto& [id, e] : _impl->sprites)
    for (const Raster& r : e.rasters) out.push_back({r.textureWidth, r.textureHeight});
  for (const AtlasPage& p : _impl->pages)
    if (p.texture) out.push_back({_impl->AtlasSide(), _impl->AtlasSide()});
  std::sort(out.begin(), out.end(), [](SDL_Point a, SDL_Point b) { return a.x > b.x; });
  return out;
}

void SdlRenderer::FinishRasterizing() {
  _impl->worker->WaitIdle();
  _impl->TakeFinished(true);
}

void SdlRenderer::Render(const DrawList& list, Color background) {
  _impl->Render(list, background);
}

void SdlRenderer::Present() {
  const Timed timed("present");
  SDL_RenderPresent(_renderer);
  if (_finish) _finish();
}

void SdlRenderer::Draw(const DrawList& list, Color background) {
  Render(list, background);
  Present();
}

bool SdlRenderer::Screenshot(const DrawList& list, Color background, const std::string& path) {
  _impl->exact = true;
  Render(list, background);
  _impl->exact = false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    Log::Error("Cannot write screenshot '{}': {}", path, SDL_GetError());
    return false;
  }
  const bool read =
      SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0;
  const bool ok = read && IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok)
    Log::Error("Cannot write screenshot '{}': {}", path, read ? IMG_GetError() : SDL_GetError());
  else
    Log::Info("Screenshot written to '{}' ({}x{})", path, w, h);
  SDL_FreeSurface(s);
  Present();
  return ok;
}

}  // namespace engine
