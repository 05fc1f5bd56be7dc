#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/sdl/SdlFileBytes.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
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

// The number an attribute of the root element holds, when it is a plain
// number of pixels ("640" or "640px"); anything else (units, percentages)
// is left to the decoder.
bool RootNumber(std::string_view head, std::string_view attribute, float& value) {
  size_t at = 0;
  while ((at = head.find(attribute, at)) != std::string_view::npos) {
    const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(head[at - 1]));
    size_t p = at + attribute.size();
    at = p;
    if (!wordStart) continue;
    while (p < head.size() && std::isspace(static_cast<unsigned char>(head[p]))) ++p;
    if (p >= head.size() || head[p] != '=') continue;
    ++p;
    while (p < head.size() && std::isspace(static_cast<unsigned char>(head[p]))) ++p;
    if (p >= head.size() || (head[p] != '"' && head[p] != '\'')) return false;
    const char quote = head[p++];
    const size_t close = head.find(quote, p);
    if (close == std::string_view::npos) return false;
    std::string text(head.substr(p, close - p));
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "px") == 0)
      text.resize(text.size() - 2);
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end && *end == '\0' && !text.empty() && value > 0;
  }
  return false;
}

// An SVG's size as its root element declares it in pixels; false when it
// does not say so plainly.
bool DeclaredSvgSize(const std::vector<uint8_t>& bytes, Vec2& size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const size_t tag = text.find("<svg");
  if (tag == std::string_view::npos) return false;
  const size_t end = text.find('>', tag);
  if (end == std::string_view::npos) return false;
  const std::string_view head = text.substr(tag, end - tag);
  return RootNumber(head, "width", size.x) && RootNumber(head, "height", size.y);
}

// Side of the tiny raster that proves an SVG parses, when its size is
// already known from its root element.
constexpr int PROOF_RASTER_SIZE = 4;

// The art's size. An SVG rasterizes at its declared size; when that is
// declared in plain pixels the file is only proved readable with a tiny
// raster, since a full-size one costs tens of milliseconds for a backdrop.
bool NativeSizeOf(const std::vector<uint8_t>& bytes, bool svg, Vec2& size) {
  if (svg && !LooksLikeSizedSvg(bytes)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  Vec2 declared;
  const bool knownSize = svg && DeclaredSvgSize(bytes, declared);
  SDL_Surface* surface = !svg        ? IMG_Load_RW(rw, 0)
                         : knownSize ? IMG_LoadSizedSVG_RW(rw, PROOF_RASTER_SIZE, PROOF_RASTER_SIZE)
                                     : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  if (!surface) return false;
  size =
      knownSize ? declared : Vec2{static_cast<float>(surface->w), static_cast<float>(surface->h)};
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
    if (auto alive = it->second.lock()) {
      Sprite::NotifyLoaded(*alive);
      return alive;
    }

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
  Sprite::NotifyLoaded(*sprite);
  return sprite;
}

}  // namespace engine
