/*
 * Fills in a reward notice through chained setters that write straight to the widgets, so the
 * popup keeps no copy of its content. Titles and captions go through Phrase::Set, the reward text
 * through Phrase::SetVerbatim. A setter whose widget is unset does nothing, and the chain goes on.
 */
#include "game/ui/popup/PopupNotification.h"

#include "game/data/DataStatic.h"
#include "game/ui/popup/Phrase.h"

#include <utility>

namespace Velmo {

PopupNotification* PopupNotification::SetDefault() {
  Phrase::Set(TitleText.get(), "Popup/YouGet");
  Phrase::SetVerbatim(RewardText.get(), {});
  Phrase::Set(CloseButtonText.get(), "Popup/Ok");
  // The prefab builder adds the click sound and the closing as persistent listeners, which stay;
  // only those from SetButtonListener go.
  if (engine::Button* close = CloseButton.get()) close->onClick.RemoveAllListeners();
  return this;
}

PopupNotification* PopupNotification::SetTitleText(std::string_view phrase) {
  Phrase::Set(TitleText.get(), phrase);
  return this;
}

PopupNotification* PopupNotification::SetCloseButtonText(std::string_view phrase) {
  Phrase::Set(CloseButtonText.get(), phrase);
  return this;
}

PopupNotification* PopupNotification::SetRewardText(std::string rewardText) {
  Phrase::SetVerbatim(RewardText.get(), std::move(rewardText));
  return this;
}

PopupNotification* PopupNotification::SetIcon(Enum::Icon icon) {
  engine::Image* image = Icon.get();
  const DataStatic* data = DataStatic::GetInstance();
  if (!image || !data) return this;
  const DataStatic::IconTable& icons = data->IconSpriteData();
  // An icon missing from the table leaves the current sprite in place. The rectangle keeps its
  // size either way.
  if (auto it = icons.find(icon); it != icons.end()) image->SetSprite(it->second);
  return this;
}

void PopupNotification::SetCustomIcon(std::shared_ptr<engine::Sprite> icon) {
  engine::Image* image = Icon.get();
  if (!image) return;
  image->SetSprite(std::move(icon));
  // Has to follow SetSprite, since the native size is that of the sprite now shown.
  image->SetNativeSize();
}

void PopupNotification::SetCustomIcon(std::shared_ptr<engine::Sprite> icon, float sizeMultiplier) {
  SetCustomIcon(std::move(icon));
  engine::Image* image = Icon.get();
  if (!image) return;
  engine::RectTransform* rect = image->rectTransform();
  // Read after the native size is restored, so repeated calls do not compound: a 100 by 80 sprite
  // at 1.5 gives 150 by 120 each time.
  const engine::Vec2 size = rect->size();
  rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x * sizeMultiplier);
  rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y * sizeMultiplier);
}

PopupNotification* PopupNotification::SetButtonListener(std::function<void()> onClose) {
  if (onClose)
    if (engine::Button* close = CloseButton.get()) close->onClick.AddListener(std::move(onClose));
  return this;
}

}  // namespace Velmo
