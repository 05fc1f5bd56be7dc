#pragma once

#include "game/ui/popup/PopupBase.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Velmo {

class TypingText;

/// The story between two dolls: the new doll's picture and a few paragraphs
/// that type themselves out. The first press of the button shows the rest
/// of the text; the next one closes the popup.
class PopupBridgingStory : public PopupBase {
 public:
  engine::Ref<engine::Image> Picture;
  engine::Ref<engine::Text> BodyText;
  engine::Ref<::Velmo::TypingText> Typing;
  /// Runs once when the popup closes.
  std::function<void()> OnClosed;

  void SetPicture(std::shared_ptr<engine::Sprite> picture);
  void Show(std::string body);
  /// The button's press.
  void ContinueClicked();
  bool IsShown() const { return IsPopupActive(); }
  const std::string& Body() const { return _body; }

 private:
  std::string _body;
};

}  // namespace Velmo
