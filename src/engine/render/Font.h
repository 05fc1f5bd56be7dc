#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace detail {
class FontFace;
}

/// Text style flags (rich-text <b> and <i>).
enum class FontStyle : uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

/// Vertical metrics of a font at one size, in the units the size is given in.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;   // negative: below the baseline
  float height = 0;    // ascent - descent
  float lineSkip = 0;  // baseline to baseline
};

/// A TrueType font. Metrics and glyphs at any size come from one file read
/// once; faces per size are opened on demand and cached. A font that could
/// not be read still answers, with simple fixed metrics, so text lays out
/// (and the failure is logged once). Shared; main thread only.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Creates a font from a file's bytes; on unreadable data the font falls
  /// back to fixed metrics.
  static std::shared_ptr<Font> FromData(std::string name, std::string path,
                                        std::vector<uint8_t> bytes);
  /// A font with fixed metrics only (each glyph half the size wide).
  static std::shared_ptr<Font> CreateFallback(std::string name);

  /// The file's stem ("Carlito-Regular").
  const std::string& name() const { return _name; }
  const std::string& path() const { return _path; }
  /// False when the file could not be read and fixed metrics stand in.
  bool isValid() const;
  uint64_t id() const { return _id; }

  FontMetrics Metrics(int size, FontStyle style = FontStyle::Normal) const;
  /// Horizontal advance of one code point.
  float Advance(int size, char32_t codepoint, FontStyle style = FontStyle::Normal) const;
  /// Kerning adjustment between two code points (added to the advance).
  float Kerning(int size, char32_t left, char32_t right, FontStyle style = FontStyle::Normal) const;

  /// The backend face; internal.
  detail::FontFace* face() const { return _face.get(); }

 private:
  Font() = default;
  std::string _name;
  std::string _path;
  uint64_t _id = 0;
  std::unique_ptr<detail::FontFace> _face;
};

/// Loads a TrueType font file, cached by path while held. A missing file
/// logs a warning naming it and yields a fallback font (never null).
std::shared_ptr<Font> LoadFont(const std::string& filePath);

}  // namespace engine
