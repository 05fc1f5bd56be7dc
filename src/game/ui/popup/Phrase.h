#pragma once

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace Velmo {

/// Looks phrases up in the game's localization table.
struct Phrase {
  /// The phrase's text in the current language; empty when the phrase (or
  /// the table) is missing.
  static const std::string& Get(std::string_view phrase);
  /// Sets a label to the phrase's text; a null label is ignored.
  static void Set(engine::Text* label, std::string_view phrase);
  /// Sets a label to a text as written; a null label is ignored.
  static void SetVerbatim(engine::Text* label, std::string text);
};

}  // namespace Velmo
