#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Text;
}

namespace Velmo {

/// Makes the <link> spans of a rich text clickable: a click on one opens its
/// link identifier in the system browser, if it is an http or https address.
class OpenHyperlinks : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Text> Text;

  void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace Velmo
