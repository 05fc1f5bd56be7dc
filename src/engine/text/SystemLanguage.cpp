/*
 * Converts between language codes and names using one array, where a name's index is its code.
 */
#include "engine/text/SystemLanguage.h"

#include <array>

namespace engine {
namespace {

// The order must match the SystemLanguage values, because the reverse lookup casts the index
// straight to the enum: "English" is 10 and "Turkish" is 37.
constexpr std::array<std::string_view, 43> NAMES = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

}  // namespace

std::string_view SystemLanguageName(int code) {
  // Negative codes are rejected before the cast to size_t would turn them into huge indices.
  if (code < 0 || code >= static_cast<int>(NAMES.size())) return "Unknown";
  return NAMES[static_cast<size_t>(code)];
}

SystemLanguage SystemLanguageFromName(std::string_view name) {
  // The match is exact and case-sensitive, so "english" gives Unknown.
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == name) return static_cast<SystemLanguage>(i);
  return SystemLanguage::Unknown;
}

}  // namespace engine
