#pragma once

#include "engine/core/Math.h"
#include "engine/render/Font.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One character of a text after its rich-text tags are taken out.
struct RichChar {
  char32_t codepoint = 0;
  Color color;
  bool tagged = false;
  FontStyle style = FontStyle::Normal;
  int16_t link = -1;
};

/// Decodes UTF-8 (invalid bytes become U+FFFD) and, when `rich`, applies the
/// <color>, <b>, <i> and <link> tags. Unknown or malformed tags stay as
/// text. `out` and `links` are cleared first.
void ParseRichText(std::string_view text, bool rich, FontStyle baseStyle,
                   std::vector<RichChar>& out, std::vector<std::string>& links);

/// "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name ("red", "white"…).
std::optional<Color> ParseRichTextColor(std::string_view value);

}  // namespace engine
