#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// The localization table: every text a player reads, by phrase name, in
/// every language the game ships.
///
/// File format (assets/data/Localization.json), version 1:
///
///     {
///       "version": 1,
///       "languages": {
///         "English": { "Popup/Ok": "OK", "PopupTitle/ExitGame": "Quit?" },
///         "Turkish": { "Popup/Ok": "Tamam" }
///       }
///     }
///
/// - `version` (integer, required): 1.
/// - `languages` (object, required): language name -> phrase table. A
///   language name is the platform's name for it ("English", "Turkish", see
///   SystemLanguage.h). A phrase table maps a phrase name to its text
///   (UTF-8). A phrase whose value is not text is skipped with a warning.
///
/// Lookups never fall back to another language: a phrase missing from the
/// current language gives the empty text.
namespace engine {

/// The loaded table and the current language. Lives on an object of its own
/// (the game keeps it under its data holder) so labels can find it. Main
/// thread only.
class Localization : public Component {
 public:
  static constexpr int FORMAT_VERSION = 1;
  static constexpr std::string_view DEFAULT_LANGUAGE = "English";

  /// Replaces the table with the file's. A missing or malformed file logs a
  /// warning naming the file and keeps the table as it was (empty at first).
  /// The current language stays when the new table has it, otherwise it
  /// falls back to English (with a warning, and `languageChanged`).
  bool Load(const std::string& filePath);
  /// The same from text; `sourceName` names it in warnings.
  bool LoadFromText(std::string_view text, const std::string& sourceName);

  /// English until set.
  const std::string& currentLanguage() const { return _language; }
  /// Selects a language by name. One the table lacks logs a warning and
  /// selects English instead. Raises `languageChanged` when the language
  /// differs from before.
  void SetLanguage(std::string_view language);
  bool HasLanguage(std::string_view language) const;
  /// The languages in the table, in the file's order.
  const std::vector<std::string>& languages() const { return _order; }

  /// The phrase's text in the current language; the empty text when the
  /// phrase is missing (logged once per phrase, at debug). The reference
  /// stays valid until the next load. No allocation once logged.
  const std::string& Get(std::string_view phrase) const;
  bool HasPhrase(std::string_view phrase) const;

  /// Raised after the current language changes, and by `RefreshTranslations`,
  /// so labels can look their texts up again.
  Event<>& languageChanged() { return _languageChanged; }
  /// Asks every label to look its text up again (after a load, say).
  void RefreshTranslations() { _languageChanged.Invoke(); }

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using PhraseTable = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

  const PhraseTable* CurrentTable() const;

  std::unordered_map<std::string, PhraseTable, TextHash, std::equal_to<>> _tables;
  std::vector<std::string> _order;
  std::string _language{DEFAULT_LANGUAGE};
  mutable std::unordered_set<std::string, TextHash, std::equal_to<>> _reportedMissing;
  Event<> _languageChanged;
};

}  // namespace engine
