/*
 * Implements fonts on SDL_ttf, with fixed metrics in place of a face that cannot be opened.
 * `LoadFont` reads a file and shares the living font of the same path; the font owns a `FontFace`,
 * which keeps the bytes and opens one TTF face per size and style on demand. Measuring calls go
 * from `Font` to that face, or to proportions of the size when it is not valid, so callers get
 * usable numbers either way.
 */
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/sdl/SdlFileBytes.h"
#include "engine/render/sdl/SdlFontFace.h"

#include <atomic>
#include <map>

namespace engine {
namespace detail {

// The library is started by the first font that has data, not at program start.
static bool EnsureTtf() {
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() != 0) {
    Log::Error("Cannot start the font renderer: {}", TTF_GetError());
    return false;
  }
  return true;
}

FontFace::FontFace(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {
  if (_bytes.empty() || !EnsureTtf()) return;
  // Opening one size proves the data is a font.
  _valid = true;
  // `_valid` has to be set before this call, because `GetSized` refuses an invalid face. The face
  // opened here stays cached.
  if (!GetSized(12, FontStyle::Normal)) _valid = false;
}

// The faces read from `_bytes` while open, so they are closed here, before the members are
// destroyed.
FontFace::~FontFace() {
  for (auto& [key, sized] : _faces)
    if (sized.font) TTF_CloseFont(sized.font);
}

FontFace::Sized* FontFace::GetSized(int size, FontStyle style) {
  if (!_valid) return nullptr;
  size = size < 1 ? 1 : (size > 1000 ? 1000 : size);
  // Four keys per size, one for each mix of bold and italic: size 14 with style 1 gives 57. A
  // style value of 4 or more would run into the next size.
  const int key = size * 4 + static_cast<int>(style);
  auto it = _faces.find(key);
  // A size that failed to open is remembered as null and not tried again.
  if (it != _faces.end()) return it->second.font ? &it->second : nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
  // The 1 hands the stream to SDL_ttf, which closes it along with the font. The stream does not
  // copy `_bytes`, so that buffer must not change while a face is open.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (font) {
    int flags = TTF_STYLE_NORMAL;
    if (static_cast<int>(style) & static_cast<int>(FontStyle::Bold)) flags |= TTF_STYLE_BOLD;
    if (static_cast<int>(style) & static_cast<int>(FontStyle::Italic)) flags |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(font, flags);
    TTF_SetFontKerning(font, 1);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  // References into an `unordered_map` survive rehashing, so pointers returned earlier stay good
  // as sizes are added.
  Sized& sized = _faces[key];
  sized.font = font;
  return font ? &sized : nullptr;
}

TTF_Font* FontFace::Get(int size, FontStyle style) {
  Sized* s = GetSized(size, style);
  return s ? s->font : nullptr;
}

float FontFace::Advance(int size, FontStyle style, char32_t cp) {
  Sized* s = GetSized(size, style);
  if (!s) return static_cast<float>(size) * 0.5f;
  auto it = s->advances.find(cp);
  if (it != s->advances.end()) return it->second;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  float value = 0;
  if (TTF_GlyphMetrics32(s->font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) ==
      0)
    value = static_cast<float>(advance);
  // A glyph that cannot be measured is cached with width 0.
  s->advances.emplace(cp, value);
  return value;
}

}  // namespace detail

namespace {
// Ids are not reused, unlike addresses, so glyphs cached under a destroyed font's id cannot be
// taken for those of a new one.
std::atomic<uint64_t> g_nextFontId{1};

// Weak pointers let a font die with its last user; an expired entry is replaced at the next load.
std::map<std::string, std::weak_ptr<Font>>& Cache() {
  static std::map<std::string, std::weak_ptr<Font>> cache;
  return cache;
}
}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::FromData(std::string name, std::string path,
                                     std::vector<uint8_t> bytes) {
  std::shared_ptr<Font> f(new Font());
  f->_name = std::move(name);
  f->_path = std::move(path);
  f->_id = g_nextFontId++;
  f->_face = std::make_unique<detail::FontFace>(std::move(bytes));
  return f;
}

std::shared_ptr<Font> Font::CreateFallback(std::string name) {
  return FromData(std::move(name), {}, {});
}

bool Font::isValid() const {
  return _face && _face->valid();
}

FontMetrics Font::Metrics(int size, FontStyle style) const {
  FontMetrics m;
  if (TTF_Font* f = _face ? _face->Get(size, style) : nullptr) {
    m.ascent = static_cast<float>(TTF_FontAscent(f));
    m.descent = static_cast<float>(TTF_FontDescent(f));
    m.height = static_cast<float>(TTF_FontHeight(f));
    m.lineSkip = static_cast<float>(TTF_FontLineSkip(f));
    return m;
  }
  // Proportions for a font without a face: size 20 gives ascent 16, descent -4, height 20 and line
  // skip 23.
  const float s = static_cast<float>(size < 1 ? 1 : size);
  m.ascent = s * 0.8f;
  m.descent = -s * 0.2f;
  m.height = s;
  m.lineSkip = s * 1.15f;
  return m;
}

float Font::Advance(int size, char32_t codepoint, FontStyle style) const {
  if (!_face || !_face->valid()) return static_cast<float>(size < 1 ? 1 : size) * 0.5f;
  return _face->Advance(size, style, codepoint);
}

float Font::Kerning(int size, char32_t left, char32_t right, FontStyle style) const {
  TTF_Font* f = _face ? _face->Get(size, style) : nullptr;
  if (!f) return 0;
  return static_cast<float>(
      TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(left), static_cast<Uint32>(right)));
}

// Only a valid font enters the cache, so a path that failed is read again at the next call. The
// result is not null in any case.
std::shared_ptr<Font> LoadFont(const std::string& filePath) {
  auto& cache = Cache();
  if (auto it = cache.find(filePath); it != cache.end())
    if (auto alive = it->second.lock()) return alive;
  const std::string name = detail::FileStem(filePath);
  auto bytes = detail::ReadFileBytes(filePath);
  if (!bytes) {
    Log::Warning("Font file '{}' cannot be read; using fixed metrics", filePath);
    return Font::CreateFallback(name);
  }
  auto font = Font::FromData(name, filePath, std::move(*bytes));
  if (!font->isValid()) {
    Log::Warning("Font file '{}' is not a valid font; using fixed metrics", filePath);
    return font;
  }
  cache[filePath] = font;
  return font;
}

}  // namespace engine
