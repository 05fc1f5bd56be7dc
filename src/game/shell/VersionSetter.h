#pragma once

#include "engine/core/Component.h"
#include "engine/render/Text.h"

#include <string_view>

namespace Velmo {

/// Shows the application's version in the splash scene.
class VersionSetter : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Text;

  /// The version the build declares.
  static std::string_view Version();

 protected:
  void Awake() override;
};

}  // namespace Velmo
