#include "game/ui/popup/Phrase.h"

#include "engine/core/World.h"
#include "engine/render/Text.h"
#include "engine/text/Localization.h"

#include <utility>

namespace Velmo {
namespace {

engine::Localization* Table() {
  // The table lives under the data holder for the whole run; it is looked up
  // again only when the one found before is gone (a new engine in tests).
  static engine::Ref<engine::Localization> cached;
  if (!cached) cached = engine::FindObjectOfType<engine::Localization>(true);
  return cached.get();
}

}  // namespace

const std::string& Phrase::Get(std::string_view phrase) {
  static const std::string EMPTY;
  const engine::Localization* table = Table();
  return table ? table->Get(phrase) : EMPTY;
}

void Phrase::Set(engine::Text* label, std::string_view phrase) {
  if (label) label->SetText(Get(phrase));
}

void Phrase::SetVerbatim(engine::Text* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

}  // namespace Velmo
