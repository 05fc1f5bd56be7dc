#pragma once

#include "engine/core/Math.h"
#include "engine/render/Font.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One laid-out glyph, in the text's local space: `position` is the pen
/// position on the baseline, in canvas units.
struct TextGlyph {
  char32_t codepoint = 0;
  Vec2 position;
  float advance = 0;
  /// The rich-text colour of the glyph's span, when `tagged`; untagged
  /// glyphs take the text's colour. A tagged colour's alpha is multiplied
  /// by the text's alpha.
  Color color;
  bool tagged = false;
  FontStyle style = FontStyle::Normal;
  /// Index of the rich-text link the glyph belongs to; -1 outside links.
  int16_t link = -1;
};

struct TextLine {
  uint32_t firstGlyph = 0;
  uint32_t glyphCount = 0;
  float width = 0;
  /// Baseline y in local space.
  float baseline = 0;
};

/// The result of laying a text out in its rectangle. Owned by the `Text`
/// that made it; valid until that text changes or is destroyed.
struct TextLayout {
  std::vector<TextGlyph> glyphs;
  std::vector<TextLine> lines;
  /// Link identifiers of rich-text <link=...> spans, by index.
  std::vector<std::string> links;
  /// The font size used (the best-fit size when fitting).
  int fontSize = 0;
  /// Extent of the laid-out text in canvas units.
  Vec2 size;
  /// Whether the text fit its rectangle at `fontSize`.
  bool fits = true;
};

}  // namespace engine
