#include "game/ui/util/OpenHyperlinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/WebAddress.h"
#include "engine/ui/EventData.h"

#include <string>

namespace Velmo {

void OpenHyperlinks::OnPointerClick(engine::PointerEventData& eventData) {
  if (!Text) return;
  const std::string link = Text->FindLinkAt(eventData.position);
  if (link.empty()) return;
  // Policy texts come from a server; only a plain web address may reach the
  // browser, and a refused one is not repeated into the log.
  std::string whyNot;
  if (!engine::services::WebAddress::Parse(link, whyNot)) {
    engine::Log::Warning("Link not opened: {}", whyNot);
    return;
  }
  engine::Log::Debug("Open URL {}", link);
  engine::services::SystemServices().OpenUrl(link);
}

}  // namespace Velmo
