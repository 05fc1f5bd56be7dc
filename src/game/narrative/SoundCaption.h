#pragma once

#include "engine/core/Component.h"

#include <string_view>

namespace engine {
class Text;
}

namespace Velmo {

class AngryBar;

/// The one-line caption that names a key sound while it plays, for players
/// who have captions on. One per scene; the latest caption replaces the one
/// on screen. The scene's builder hands it to the components that name
/// their sounds.
class SoundCaption : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Text;
  /// The strip behind the text; shown with it.
  engine::Ref<engine::GameObject> Strip;
  /// What the anger bar holds, watched so the doll's angry sound is named.
  engine::Ref<::Velmo::AngryBar> AngryBar;

  /// Shows the phrase for `seconds` of real time when captions are on.
  void Say(std::string_view phraseKey, float seconds = 2.5f);

 protected:
  void Awake() override;
  void Update() override;

 private:
  double _hideAt = 0;
  int _lastAnger = 0;
};

}  // namespace Velmo
