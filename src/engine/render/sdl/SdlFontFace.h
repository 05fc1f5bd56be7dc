#pragma once

#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::detail {

/// The SDL_ttf side of a font: the file's bytes and one TTF face per size
/// and style, opened on first use and kept while the font lives.
class FontFace {
 public:
  explicit FontFace(std::vector<uint8_t> bytes);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool valid() const { return _valid; }
  /// The face at a pixel size (clamped to 1..1000); null when the font is
  /// not valid.
  TTF_Font* Get(int size, FontStyle style);
  float Advance(int size, FontStyle style, char32_t cp);

 private:
  struct Sized {
    TTF_Font* font = nullptr;
    std::unordered_map<char32_t, float> advances;
  };
  Sized* GetSized(int size, FontStyle style);

  std::vector<uint8_t> _bytes;
  std::unordered_map<int, Sized> _faces;
  bool _valid = false;
};

}  // namespace engine::detail
