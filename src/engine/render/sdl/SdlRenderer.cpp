/*
 * Draws a draw list through SDL: commands become triangles in one pending batch, sent when the
 * texture or clip changes and at the frame's end. Sprite textures are made on first use and
 * dropped after long disuse; glyphs are packed into atlas pages kept until the renderer goes. On
 * SDL's software renderer, quads are tried as direct copies first, and the remaining triangles are
 * checked and cut where needed. `Draw` and `Screenshot` share `Render`, which does not present.
 * The list's y grows upwards and SDL's downwards, so positions are flipped on the way.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/render/TextLayout.h"
#include "engine/render/sdl/SdlFontFace.h"
#include "engine/render/sdl/SdlSoftwareGeometry.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int ATLAS_SIZE = 1024;
constexpr int MAX_RASTER = 4096;
/// Cached textures unused for this many frames are released.
constexpr uint64_t TEXTURE_TTL_FRAMES = 600;

SDL_Color ToSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// A null texture records a failed load, so that the sprite is not decoded again every frame.
struct CachedTexture {
  SDL_Texture* texture = nullptr;
  uint64_t lastUsed = 0;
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

// Raster sizes go up in quarter-octave steps above what is needed, so a
// sprite that grows or shrinks smoothly is rasterized only a few times.
int RasterStep(float scale) {
  // One step is a factor of 2^(1/4), about 1.19. A scale of 1.5 gives 2.34, rounded up to step 3,
  // or 1.68 times. The small subtraction keeps a scale that lies exactly on a step from rounding
  // up to the next.
  if (scale <= 0) return -64;
  return static_cast<int>(std::ceil(std::log2(scale) * 4.0f - 1e-4f));
}

}  // namespace

// The renderer's working state. It owns its textures but not `renderer`, and must be destroyed
// first.
struct SdlRenderer::Impl {
  SDL_Renderer* renderer;
  uint64_t frame = 0;
  std::unordered_map<uint64_t, CachedTexture> textures;  // key: sprite id * 256 + step
  SDL_Texture* placeholder = nullptr;
  std::unordered_map<uint64_t, GlyphSet> glyphSets;  // key: font id, pixel size, style
  std::vector<SDL_Texture*> pages;
  /// Sprite textures switched to nearest sampling for turned copies.
  std::vector<SDL_Texture*> nearestTextures;
  // Where the next glyph goes in the last page, and the height of the row being filled.
  int penX = 0, penY = 0, rowHeight = 0;
  // The pending batch: everything in it uses `batchTexture` and the current clip.
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  /// The batch's indices once cut for the software renderer (kept for its capacity).
  std::vector<int> safeIndices;
  // Null for plain coloured triangles.
  SDL_Texture* batchTexture = nullptr;
  bool clipping = false;
  SDL_Rect clip{};
  /// SDL's software renderer, whose triangle filler needs SdlSoftwareGeometry.
  bool software = false;
  /// The frame's output in pixels.
  SdlSoftwareGeometry::Box output;
  // Points at the owner's counter, which its constructor sets before anything is drawn.
  uint64_t* rasterizations = nullptr;

  explicit Impl(SDL_Renderer* r) : renderer(r) {
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }

  ~Impl() {
    for (auto& [k, t] : textures)
      if (t.texture) SDL_DestroyTexture(t.texture);
    for (SDL_Texture* p : pages) SDL_DestroyTexture(p);
    if (placeholder) SDL_DestroyTexture(placeholder);
  }

  // Made on first use and then shared. If it cannot be made the result is null, which draws as
  // plain colour.
  SDL_Texture* Placeholder() {
    if (placeholder) return placeholder;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // `pitch` counts bytes and may include padding, so rows are stepped by `pitch / 4` pixels.
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        px[y * (s->pitch / 4) + x] = ((x / 2 + y / 2) % 2) ? 0xFFFF00FFu : 0xFF202020u;
    placeholder = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (placeholder) SDL_SetTextureScaleMode(placeholder, SDL_ScaleModeNearest);
    return placeholder;
  }

  // Takes over the surface and frees it on success and failure alike. Null passes through, so a
  // failed load can be handed in directly.
  SDL_Texture* Upload(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
  }

  // Null means the sprite is drawn as plain colour. SVGs get one texture per raster step, while
  // bitmaps stay at step 0 and have a single one.
  SDL_Texture* SpriteTexture(const Sprite& sprite, Vec2 pixelSize) {
    switch (sprite.kind()) {
      case Sprite::Kind::Solid:
        return nullptr;
      case Sprite::Kind::Placeholder:
        return Placeholder();
      default:
        break;
    }
    const bool svg = sprite.kind() == Sprite::Kind::Svg;
    const Vec2 n = sprite.nativeSize();
    int step = 0;
    if (svg) {
      // The larger ratio decides, so that neither axis is rasterized too small. A 64 by 64 image
      // drawn at 96 by 64 needs 1.5, takes step 3 and is rasterized at 108 by 108. The floor of 1
      // avoids a division by zero.
      const float scale = std::max(std::fabs(pixelSize.x) / std::max(1.0f, n.x),
                                   std::fabs(pixelSize.y) / std::max(1.0f, n.y));
      // Limits the raster scale to between 1/256 and 256.
      step = std::clamp(RasterStep(scale), -32, 32);
      // Never rasterize beyond the texture limit.
      const float maxScale = static_cast<float>(MAX_RASTER) / std::max(n.x, n.y);
      while (step > -32 && std::exp2(static_cast<float>(step) / 4.0f) > maxScale) --step;
    }
    // The low 8 bits hold the step. Moved up by 128 it lies between 96 and 160, so it is not
    // negative and cannot spill into the sprite's id.
    const uint64_t key = sprite.id() * 256 + static_cast<uint64_t>(step + 128);
    auto it = textures.find(key);
    if (it != textures.end()) {
      it->second.lastUsed = frame;
      return it->second.texture ? it->second.texture : Placeholder();
    }
    SDL_RWops* rw =
        SDL_RWFromConstMem(sprite.bytes().data(), static_cast<int>(sprite.bytes().size()));
    SDL_Surface* surface = nullptr;
    if (rw && svg) {
      const float s = std::exp2(static_cast<float>(step) / 4.0f);
      const int w = std::max(1, static_cast<int>(std::ceil(n.x * s)));
      const int h = std::max(1, static_cast<int>(std::ceil(n.y * s)));
      surface = IMG_LoadSizedSVG_RW(rw, w, h);
      ++*rasterizations;
    } else if (rw) {
      surface = IMG_Load_RW(rw, 0);
    }
    // Neither loader closes the stream, the 0 above asking `IMG_Load_RW` not to, so this one close
    // serves both.
    if (rw) SDL_RWclose(rw);
    SDL_Texture* t = Upload(surface);
    if (!t) Log::Warning("Cannot make a texture of sprite '{}': {}", sprite.path(), SDL_GetError());
    // A failure is stored too: the warning comes once and the placeholder shows until the entry is
    // evicted.
    textures[key] = {t, frame};
    return t ? t : Placeholder();
  }

  // Must run with no batch pending, since queued triangles may refer to a texture destroyed here.
  void Evict() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (frame - it->second.lastUsed > TEXTURE_TTL_FRAMES) {
        if (it->second.texture) {
          // Otherwise a later texture at the same address would be taken for one already switched
          // to nearest sampling.
          Forget(it->second.texture);
          SDL_DestroyTexture(it->second.texture);
        }
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Finds room for a w by h glyph in the atlas pages.
  bool Allocate(int w, int h, int& page, SDL_Rect& rect) {
    // Glyphs fill a row from the left, rows go down the page, and a new page opens when the height
    // runs out; earlier pages are not searched again. A glyph larger than a page is refused.
    if (w > ATLAS_SIZE || h > ATLAS_SIZE) return false;
    // The pixel left free between rows, and between glyphs below, keeps linear sampling from
    // picking up a neighbour's edge.
    if (pages.empty() || penX + w > ATLAS_SIZE) {
      penX = 0;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    if (pages.empty() || penY + h > ATLAS_SIZE) {
      SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, ATLAS_SIZE, ATLAS_SIZE);
      if (!t) return false;
      // A new texture's contents are undefined, so it is cleared to transparent; smooth sampling
      // at a glyph's edge reads the gaps as well.
      std::vector<Uint32> clear(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0);
      SDL_UpdateTexture(t, nullptr, clear.data(), ATLAS_SIZE * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      pages.push_back(t);
      penX = penY = rowHeight = 0;
    }
    page = static_cast<int>(pages.size()) - 1;
    rect = {penX, penY, w, h};
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
    return true;
  }

  // Looks a glyph up, rendering and packing it on first use. Null means there is nothing to draw,
  // and `ascent` is set whenever the face opens. The returned pointer stays good as glyphs are
  // added, because `unordered_map` does not move its elements.
  const Glyph* GetGlyph(const Font& font, int pixelSize, FontStyle style, char32_t cp,
                        float& ascent) {
    // Style takes the low 2 bits, size the 18 above them and the font's id the rest, so the fields
    // do not overlap within those ranges.
    const uint64_t key =
        (font.id() << 20) ^ (static_cast<uint64_t>(pixelSize) << 2) ^ static_cast<uint64_t>(style);
    GlyphSet& set = glyphSets[key];
    TTF_Font* ttf = font.face() ? font.face()->Get(pixelSize, style) : nullptr;
    if (!ttf) return nullptr;
    set.ascent = static_cast<float>(TTF_FontAscent(ttf));
    ascent = set.ascent;
    auto it = set.glyphs.find(cp);
    if (it != set.glyphs.end()) return it->second.page >= 0 ? &it->second : nullptr;
    Glyph g;
    // Rendered in white so that the vertex colour alone tints it, and one cell serves text of
    // every colour.
    SDL_Surface* s =
        TTF_RenderGlyph32_Blended(ttf, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (s) {
      SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (conv && Allocate(conv->w, conv->h, g.page, g.src)) {
        // The cell overlaps none handed out before, so glyphs already queued from this page keep
        // their pixels.
        SDL_UpdateTexture(pages[static_cast<size_t>(g.page)], &g.src, conv->pixels, conv->pitch);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(ttf, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) == 0)
          g.offsetX = std::min(0, minx);
      } else {
        g.page = -1;
      }
      if (conv) SDL_FreeSurface(conv);
    }
    // Failures are stored with page -1 and are not rendered again.
    auto& slot = set.glyphs[cp];
    slot = g;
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
    // The layout carries no font, so it is taken from the text that issued the command; another
    // kind of graphic draws nothing.
    const auto* text = dynamic_cast<const Text*>(c.graphic);
    if (!text) return;
    const Font& font = *text->font();
    // Glyphs are rasterized at the size they have on screen. Size 14 at scale 1.3 is 18.2 and
    // rounds to 18; `unit` is then 14/18, which brings the cells back to the measured layout size.
    const int pixelSize = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(l.fontSize) * c.textPixelScale)));
    // Layout units per glyph pixel at the size actually rasterized.
    const float unit = static_cast<float>(l.fontSize) / static_cast<float>(pixelSize);
    const Affine2& m = c.textToScreen;
    for (const TextGlyph& g : l.glyphs) {
      // The gap is already in the positions of the glyphs that follow.
      if (g.codepoint == ' ' || g.codepoint == '\t') continue;
      Color col = g.tagged ? g.color.WithAlpha(g.color.a * c.color.a) : c.color;
      if (col.a <= 0) continue;
      float ascent = 0;
      const Glyph* glyph = GetGlyph(font, pixelSize, g.style, g.codepoint, ascent);
      if (!glyph) continue;
      UseTexture(pages[static_cast<size_t>(glyph->page)]);
      // The cell's top lies one ascent above the baseline, and its left edge moves with glyphs
      // that reach back behind the pen.
      const float x0 = g.position.x + static_cast<float>(glyph->offsetX) * unit;
      const float y1 = g.position.y + ascent * unit;
      const float x1 = x0 + static_cast<float>(glyph->src.w) * unit;
      const float y0 = y1 - static_cast<float>(glyph->src.h) * unit;
      const float u0 = static_cast<float>(glyph->src.x) / ATLAS_SIZE;
      const float v0 = static_cast<float>(glyph->src.y) / ATLAS_SIZE;
      const float u1 = static_cast<float>(glyph->src.x + glyph->src.w) / ATLAS_SIZE;
      const float v1 = static_cast<float>(glyph->src.y + glyph->src.h) / ATLAS_SIZE;
      const SDL_Color sc = ToSdl(col);
      // Read after `UseTexture`, because a flush there empties `vertices` and the indices must
      // start from 0 again.
      const int base = static_cast<int>(vertices.size());
      auto push = [&](Vec2 p, float u, float v) {
        const Vec2 s = m.Apply(p);
        vertices.push_back({{s.x * sx, outHeight - s.y * sy}, sc, {u, v}});
      };
      // Corners run from bottom left over top left to bottom right. The bottom takes `v1`, since
      // texture rows count downwards.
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

  // Draws the whole list into the back buffer and leaves presenting to the caller, so a screenshot
  // can read the pixels first.
  void Render(const DrawList& list, Color background) {
    // Advanced first, so that textures used in this frame carry its number when `Evict` compares
    // ages.
    ++frame;
    clipping = false;
    SDL_RenderSetClipRect(renderer, nullptr);
    const SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // The list is built for the screen's size; scale if the output differs.
    const float sx = static_cast<float>(outW) / static_cast<float>(std::max(1, Screen::width()));
    // On an output 1440 pixels high with a screen height of 720, the factor is 2.
    const float sy = static_cast<float>(outH) / static_cast<float>(std::max(1, Screen::height()));
    const float h = static_cast<float>(outH);
    output = {0, 0, static_cast<float>(outW), h};
    // The last frame ended with a flush, so no batch is lost; the texture it named may have been
    // evicted since.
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
          // Tried from the most exact path to the most general. The copies draw at once after
          // flushing, so order is kept when a quad falls through to the batch.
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
      // Indices count from the start of the list and are moved to the command's place in the
      // batch: index 102 with first vertex 100 and base 8 becomes 10.
      for (uint32_t i = 0; i < c.indexCount; ++i)
        indices.push_back(base + static_cast<int>(idx[c.firstIndex + i] - c.firstVertex));
    }
    // Must come before the clip is lifted, since the last batch still needs it.
    Flush();
    if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
    clipping = false;
    // Looking once in 60 frames is enough, as entries live for 600; it comes after the flush, when
    // no triangle is waiting.
    if (frame % 60 == 0) Evict();
  }
};

std::unique_ptr<SdlRenderer> SdlRenderer::Create(SdlWindow& window, bool vsync) {
  Uint32 flags = SDL_RENDERER_ACCELERATED;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* r = SDL_CreateRenderer(window.handle(), -1, flags);
  // Without acceleration the software renderer is tried, and vertical sync is not asked for.
  if (!r) r = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    Log::Error("Cannot create the renderer: {}", SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0) Log::Info("Renderer: {}", info.name);
  window.SetRenderer(r);
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : _renderer(renderer), _impl(std::make_unique<Impl>(renderer)) {
  _impl->rasterizations = &_rasterizations;
}

// Textures go before their renderer: `SDL_DestroyRenderer` frees those still alive, and destroying
// them afterwards would touch freed memory.
SdlRenderer::~SdlRenderer() {
  _impl.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
}

void SdlRenderer::Render(const DrawList& list, Color background) {
  _impl->Render(list, background);
}

void SdlRenderer::Draw(const DrawList& list, Color background) {
  Render(list, background);
  SDL_RenderPresent(_renderer);
}

bool SdlRenderer::Screenshot(const DrawList& list, Color background, const std::string& path) {
  Render(list, background);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    Log::Error("Cannot write screenshot '{}': {}", path, SDL_GetError());
    return false;
  }
  // Read before presenting, because the back buffer's contents are undefined afterwards. Surface
  // and read use the same pixel format, so the rows can be written straight into it.
  const bool read =
      SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0;
  const bool ok = read && IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok)
    Log::Error("Cannot write screenshot '{}': {}", path, read ? IMG_GetError() : SDL_GetError());
  else
    Log::Info("Screenshot written to '{}' ({}x{})", path, w, h);
  SDL_FreeSurface(s);
  // The frame is shown even when reading or saving failed; only the lack of a surface returns
  // without presenting.
  SDL_RenderPresent(_renderer);
  return ok;
}

}  // namespace engine
