#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <cstddef>
#include <string>

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace Velmo {

class TypingText;

/// A story page's text: the old text fades out, the new one fades in and
/// types itself out while it does.
class StoryText : public engine::Behaviour {
 public:
  engine::Ref<engine::CanvasGroup> StoryTextCanvas;
  engine::Ref<engine::Text> Text;
  /// Types the new text when set; otherwise it shows whole.
  engine::Ref<::Velmo::TypingText> Typing;
  /// Seconds of each half of the fade.
  float FadeDuration = 0.35f;
  std::string NextText;
  bool IsVisible = true;

  void TransitionText(std::string theNewText);
  void ChangeTextDirectly(std::string newText);
  void ResetStoryText(std::string defaultText);
  void SendFloat(float theFloat);
  void LerpMoveHasFinished();
  /// Types `text` from its start (the first page of a story).
  void TypeText(std::string text);
  bool IsTyping() const;
  void FinishTyping();
  /// Characters of the page's text shown so far (typed, or shown whole).
  size_t TypedCharacters() const;

 private:
  engine::Task Fade(float from, float to);
  engine::TaskHandle _fade;
};

}  // namespace Velmo
