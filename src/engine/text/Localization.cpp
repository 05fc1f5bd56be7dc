/*
 * Parses a JSON table of phrases per language and answers lookups in the current language. Loading
 * from a file reads the text and passes it to the text loader, which checks and builds everything
 * aside before replacing the live table. Switching language raises the change event, and lookups
 * then read the new language's phrases. Missing phrases are remembered so that each is logged once
 * until the language changes or a table loads.
 */
#include "engine/text/Localization.h"

#include "engine/core/Log.h"
#include "engine/io/AssetFile.h"
#include "engine/json/Json.h"

namespace engine {
namespace {

// Get returns a reference, so a missing phrase needs an object that outlives the call.
const std::string EMPTY_TEXT;

}  // namespace

bool Localization::Load(const std::string& filePath) {
  std::string error;
  const auto text = AssetFile::Read(filePath, error);
  if (!text) {
    Log::Warning("Localization table '{}' could not be opened: {}", filePath, error);
    return false;
  }
  return LoadFromText(*text, filePath);
}

bool Localization::LoadFromText(std::string_view text, const std::string& sourceName) {
  json::FieldErrors errors;
  const auto root = json::Parse(text, errors);
  if (!root) {
    Log::Warning("Localization table '{}' is not well-formed JSON", sourceName);
    return false;
  }
  auto malformed = [&](std::string_view problem) {
    Log::Warning("Localization table '{}' is malformed: {}", sourceName, problem);
    return false;
  };
  if (!root->is_object()) return malformed("the file is not a JSON object");
  const auto version = root->find("version");
  if (version == root->end() || !version->is_number_integer())
    return malformed("\"version\" is missing");
  // A version of -1 passes the integer test above but is not unsigned, so it is reported as
  // unsupported rather than missing.
  if (!version->is_number_unsigned() ||
      version->get<uint64_t>() != static_cast<uint64_t>(FORMAT_VERSION))
    return malformed("unsupported version");
  const auto languages = root->find("languages");
  if (languages == root->end() || !languages->is_object())
    return malformed("\"languages\" must be an object of phrase tables");

  // Filled locally so that a bad language entry halfway through leaves the members untouched.
  decltype(_tables) tables;
  std::vector<std::string> order;
  for (auto it = languages->begin(); it != languages->end(); ++it) {
    if (!it->is_object())
      return malformed("language \"" + it.key() + "\" must be an object of phrases");
    PhraseTable& table = tables[it.key()];
    order.push_back(it.key());
    for (auto phrase = it->begin(); phrase != it->end(); ++phrase) {
      if (!phrase->is_string()) {
        Log::Warning("Localization table '{}': phrase '{}' of {} is not text; skipped", sourceName,
                     phrase.key(), it.key());
        continue;
      }
      table.emplace(phrase.key(), phrase->get<std::string>());
    }
  }

  _tables = std::move(tables);
  _order = std::move(order);
  _reportedMissing.clear();
  if (!HasLanguage(DEFAULT_LANGUAGE))
    Log::Warning("Localization table '{}' has no {} phrases", sourceName, DEFAULT_LANGUAGE);
  // A kept language raises no event here, so labels need RefreshTranslations to show the new
  // texts. If Turkish was current and the new table lacks it, SetLanguage warns, switches to
  // English and raises the event.
  if (_language != DEFAULT_LANGUAGE && !HasLanguage(_language)) SetLanguage(_language);
  return true;
}

bool Localization::HasLanguage(std::string_view language) const {
  return _tables.find(language) != _tables.end();
}

void Localization::SetLanguage(std::string_view language) {
  std::string_view chosen = language;
  if (!HasLanguage(language)) {
    Log::Warning("Localization: no language '{}'; using {}", language, DEFAULT_LANGUAGE);
    chosen = DEFAULT_LANGUAGE;
  }
  // English is chosen even when the table lacks it; lookups then give the empty text.
  if (chosen == _language) return;
  _language = std::string(chosen);
  _reportedMissing.clear();
  _languageChanged.Invoke();
}

const Localization::PhraseTable* Localization::CurrentTable() const {
  const auto it = _tables.find(_language);
  return it == _tables.end() ? nullptr : &it->second;
}

const std::string& Localization::Get(std::string_view phrase) const {
  if (const PhraseTable* table = CurrentTable()) {
    const auto it = table->find(phrase);
    if (it != table->end()) return it->second;
  }
  if (_reportedMissing.find(phrase) == _reportedMissing.end()) {
    // Recorded under the phrase name alone, which is why a language change has to clear the set.
    _reportedMissing.emplace(phrase);
    Log::Debug("Localization: no phrase '{}' in {}", phrase, _language);
  }
  return EMPTY_TEXT;
}

bool Localization::HasPhrase(std::string_view phrase) const {
  const PhraseTable* table = CurrentTable();
  return table && table->find(phrase) != table->end();
}

}  // namespace engine
