// The phrase table (Data/Localization.json): the reader, then a language
// switch and the look-ups the interface makes.
#include "engine/core/Log.h"
#include "engine/text/Localization.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Localization table;
  if (!table.LoadFromText(text, "Fuzz.json")) return 0;
  for (const std::string& language : table.languages()) {
    table.SetLanguage(language);
    if (table.currentLanguage() != language) __builtin_trap();
  }
  table.SetLanguage("Klingon");
  (void)table.Get("Popup/RequestError");
  (void)table.HasPhrase("");
  return 0;
}
