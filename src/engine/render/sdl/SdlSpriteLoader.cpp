#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/sdl/SdlFileBytes.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string_view>

namespace engine {
namespace {

std::map<std::string, std::weak_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::weak_ptr<Sprite>> cache;
  return cache;
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  const std::string suf(suffix);
  if (s.size() < suf.size()) return false;
  return std::equal(suf.rbegin(), suf.rend(), s.rbegin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// SDL_image 2.6 leaks its parse result when an SVG has no size, so data
// that cannot be a sized SVG never reaches it.
bool LooksLikeSizedSvg(const std::vector<uint8_t>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const size_t tag = text.find("<svg");
  if (tag == std::string_view::npos) return false;
  const size_t end = text.find('>', tag);
  const std::string_view head =
      text.substr(tag, end == std::string_view::npos ? std::string_view::npos : end - tag);
  return head.find("width") != std::string_view::npos ||
         head.find("viewBox") != std::string_view::npos;
}

// Decodes once to learn the art's size (an SVG rasterizes at its declared size).
bool NativeSizeOf(const std::vector<uint8_t>& bytes, bool svg, Vec2& size) {
  if (svg && !LooksLikeSizedSvg(bytes)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_Surface* surface = svg ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!surface) return false;
  size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
  return size.x > 0 && size.y > 0;
}

void ReadBorder(const std::string& path, Sprite& sprite) {
  const auto bytes = detail::ReadFileBytes(path + ".border");
  if (!bytes) return;
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
  SpriteBorder b;
  if (in >> b.left >> b.bottom >> b.right >> b.top) {
    const Vec2 n = sprite.nativeSize();
    if (b.left >= 0 && b.right >= 0 && b.top >= 0 && b.bottom >= 0 && b.left + b.right <= n.x &&
        b.bottom + b.top <= n.y)
      sprite.SetBorder(b);
    else
      Log::Warning("Ignoring border of sprite '{}': it does not fit the sprite", path);
  }
}

}  // namespace

std::shared_ptr<Sprite> LoadSprite(const std::string& filePath) {
  auto& cache = Cache();
  if (auto it = cache.find(filePath); it != cache.end())
    if (auto alive = it->second.lock()) return alive;

  const std::string name = detail::FileStem(filePath);
  const bool svg = EndsWithNoCase(filePath, ".svg");
  auto bytes = detail::ReadFileBytes(filePath);
  if (!bytes) {
    Log::Warning("Sprite file '{}' cannot be read; drawing a placeholder", filePath);
    return Sprite::CreatePlaceholder(name);
  }
  Vec2 size;
  if (!NativeSizeOf(*bytes, svg, size)) {
    Log::Warning("Sprite file '{}' is not a valid {} image; drawing a placeholder", filePath,
                 svg ? "SVG" : "raster");
    return Sprite::CreatePlaceholder(name);
  }
  auto sprite = Sprite::CreateFromData(
      name, filePath, svg ? Sprite::Kind::Svg : Sprite::Kind::Raster, std::move(*bytes), size);
  ReadBorder(filePath, *sprite);
  cache[filePath] = sprite;
  return sprite;
}

}  // namespace engine
