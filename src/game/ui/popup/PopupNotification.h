#pragma once

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/core/Enum.h"
#include "game/ui/popup/PopupBase.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Velmo {

/// A reward notice with an icon and one close button. Setters return the
/// popup so calls chain.
class PopupNotification : public PopupBase {
 public:
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> RewardText;
  engine::Ref<engine::Text> CloseButtonText;
  engine::Ref<engine::Image> Icon;

  void Show() { ActivatePopup(); }
  void Close() { DeactivatePopup(); }

  /// Title "Popup/YouGet", no reward text, caption "Popup/Ok", none of the
  /// close button's code-added listeners.
  PopupNotification* SetDefault();
  PopupNotification* SetTitleText(std::string_view phrase);
  PopupNotification* SetCloseButtonText(std::string_view phrase);
  /// The reward text as written.
  PopupNotification* SetRewardText(std::string rewardText);
  /// The icon from the static data's icon table.
  PopupNotification* SetIcon(Enum::Icon icon);
  /// The icon shows `icon` at its native size.
  void SetCustomIcon(std::shared_ptr<engine::Sprite> icon);
  /// As above, then its width and height are each multiplied.
  void SetCustomIcon(std::shared_ptr<engine::Sprite> icon, float sizeMultiplier);
  /// Adds `onClose` to the close button's clicks; an empty action is ignored.
  PopupNotification* SetButtonListener(std::function<void()> onClose);
};

}  // namespace Velmo
