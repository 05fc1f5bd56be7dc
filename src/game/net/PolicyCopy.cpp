/*
 * Keeps one policy text in a key-value file in the saved-game directory and reads it back. Keep
 * and Read find the file through the same Directory(), so both follow the data directory setting,
 * and Read falls back to the shipped text asset.
 */
#include "game/net/PolicyCopy.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "game/data/PlayerPrefManager.h"

#include <filesystem>
#include <optional>

namespace Velmo {

namespace {

std::optional<std::filesystem::path> Directory() {
  auto& settings = engine::Settings::Get();
  settings.Define(PlayerPrefManager::DATA_DIR_SETTING, "", "directory of the saved game");
  return engine::DataDirectory::Resolve(settings.GetString(PlayerPrefManager::DATA_DIR_SETTING));
}

}  // namespace

void PolicyCopy::Keep(const std::string& text) {
  if (text.empty()) return;
  const auto directory = Directory();
  if (!directory) return;
  engine::KeyValueStore store(*directory, FILE_NAME);
  // The same text is usually fetched again, and an unchanged one costs no write.
  if (store.GetString(KEY) == text) return;
  store.SetString(KEY, text);
  // Losing it costs only an older copy next time offline.
  if (const auto saved = store.Save(); !saved)
    engine::Log::Warning("[POLICY] The privacy policy is not kept for offline reading: {}",
                         saved.Error);
}

std::string PolicyCopy::Read() {
  // The file is looked for first, so a device that never kept a policy goes straight to the
  // shipped copy.
  if (const auto directory = Directory();
      directory && std::filesystem::exists(*directory / FILE_NAME)) {
    const engine::KeyValueStore store(*directory, FILE_NAME,
                                      engine::KeyValueStore::Access::ReadOnly);
    std::string kept = store.GetString(KEY);
    // An empty value counts as nothing kept and falls through to the shipped copy.
    if (!kept.empty()) return kept;
  }
  const auto shipped = engine::Resources::Load<engine::TextAsset>(SHIPPED);
  return shipped ? shipped->text() : std::string();
}

}  // namespace Velmo
