/*
 * Writes the version string GRIMSEW_VERSION into the linked text, if any, on waking.
 */
#include "game/shell/VersionSetter.h"

#include <string>

namespace Velmo {

std::string_view VersionSetter::Version() {
  return GRIMSEW_VERSION;
}

void VersionSetter::Awake() {
  if (engine::Text* text = Text.get()) text->SetText(std::string(Version()));
}

}  // namespace Velmo
