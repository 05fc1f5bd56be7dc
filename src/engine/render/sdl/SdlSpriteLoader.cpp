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

uint64_t artDecodedAtLoad = 0;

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

// The four numbers of a root element's viewBox ("0 0 120 80" or
// "0,0,120,80"); false unless it holds four numbers and a positive size.
bool RootViewBox(std::string_view head, Vec2& size) {
  const size_t at = head.find("viewBox");
  if (at == std::string_view::npos) return false;
  size_t p = at + 7;
  while (p < head.size() && std::isspace(static_cast<unsigned char>(head[p]))) ++p;
  if (p >= head.size() || head[p] != '=') return false;
  ++p;
  while (p < head.size() && std::isspace(static_cast<unsigned char>(head[p]))) ++p;
  if (p >= head.size() || (head[p] != '"' && head[p] != '\'')) return false;
  const char quote = head[p++];
  const size_t close = head.find(quote, p);
  if (close == std::string_view::npos) return false;
  std::string text(head.substr(p, close - p));
  std::replace(text.begin(), text.end(), ',', ' ');
  float box[4];
  const char* c = text.c_str();
  for (float& v : box) {
    char* end = nullptr;
    v = std::strtof(c, &end);
    if (end == c) return false;
    c = end;
  }
  while (std::isspace(static_cast<unsigned char>(*c))) ++c;
  if (*c != '\0' || box[2] <= 0 || box[3] <= 0) return false;
  size = {box[2], box[3]};
  return true;
}

// Whether the root element gives `attribute` as a percentage (or not at
// all): the decoder then takes the viewBox's size instead.
bool RootSizeFollowsViewBox(std::string_view head, std::string_view attribute) {
  size_t at = 0;
  while ((at = head.find(attribute, at)) != std::string_view::npos) {
    const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(head[at - 1]));
    size_t p = at + attribute.size();
    at = p;
    if (!wordStart) continue;
    while (p < head.size() && std::isspace(static_cast<unsigned char>(head[p]))) ++p;
    if (p >= head.size() || head[p] != '=') continue;
    const size_t close = head.find_first_of("\"'", head.find_first_of("\"'", p) + 1);
    if (close == std::string_view::npos) return false;
    return close > 0 && head[close - 1] == '%';
  }
  return true;
}

// An SVG's size as its root element declares it: its width and height in
// plain pixels, or else its viewBox's size where width and height are
// absent or percentages; false when only the decoder can say.
bool DeclaredSvgSize(const std::vector<uint8_t>& bytes, Vec2& size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const size_t tag = text.find("<svg");
  if (tag == std::string_view::npos) return false;
  const size_t end = text.find('>', tag);
  if (end == std::string_view::npos) return false;
  const std::string_view head = text.substr(tag, end - tag);
  if (RootNumber(head, "width", size.x) && RootNumber(head, "height", size.y)) return true;
  return RootSizeFollowsViewBox(head, "width") && RootSizeFollowsViewBox(head, "height") &&
         RootViewBox(head, size);
}

// The art's size. An SVG that declares its size is trusted: its full parse
// is left to its first raster (on the renderer's workers, or never on a
// run without a screen), where a file that cannot be drawn shows the
// placeholder. Only art that does not say its size is decoded here.
bool NativeSizeOf(const std::vector<uint8_t>& bytes, bool svg, Vec2& size) {
  if (svg && !LooksLikeSizedSvg(bytes)) return false;
  if (svg && DeclaredSvgSize(bytes, size)) return true;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  ++artDecodedAtLoad;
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

uint64_t ArtDecodedToLoad() {
  return artDecodedAtLoad;
}

}  // namespace engine
