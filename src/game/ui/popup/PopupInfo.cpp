/*
 * Configures a one-button message through chained setters that write to its labels and close
 * button. `SetDefault` belongs first in a chain, since it blanks the texts and drops listeners
 * added before it. A phrase missing from the table leaves its label empty.
 */
#include "game/ui/popup/PopupInfo.h"

#include "game/ui/popup/Phrase.h"

#include <string>
#include <utility>

namespace Velmo {

PopupInfo* PopupInfo::SetDefault() {
  Phrase::SetVerbatim(TitleText.get(), {});
  Phrase::SetVerbatim(InfoText.get(), {});
  Phrase::Set(CloseButtonText.get(), "Popup/Ok");
  // Without this, actions added for an earlier message would run again when this one is closed.
  if (engine::Button* close = CloseButton.get()) close->onClick.RemoveAllListeners();
  return this;
}

PopupInfo* PopupInfo::SetPhraseKey(std::string_view key) {
  // The key "NoConnection" gives "PopupTitle/NoConnection" here and "Popup/NoConnection" for the
  // message.
  Phrase::Set(TitleText.get(), "PopupTitle/" + std::string(key));
  Phrase::Set(InfoText.get(), "Popup/" + std::string(key));
  return this;
}

PopupInfo* PopupInfo::SetTitleText(std::string_view phrase) {
  Phrase::Set(TitleText.get(), phrase);
  return this;
}

PopupInfo* PopupInfo::SetInfoText(std::string_view phrase) {
  Phrase::Set(InfoText.get(), phrase);
  return this;
}

PopupInfo* PopupInfo::SetButtonText(std::string_view phrase) {
  Phrase::Set(CloseButtonText.get(), phrase);
  return this;
}

PopupInfo* PopupInfo::SetCustomInfoText(std::string text) {
  Phrase::SetVerbatim(InfoText.get(), std::move(text));
  return this;
}

PopupInfo* PopupInfo::SetButtonListener(std::function<void()> onClose) {
  // Invoking an empty `std::function` throws, so one is never added.
  if (onClose)
    if (engine::Button* close = CloseButton.get()) close->onClick.AddListener(std::move(onClose));
  return this;
}

}  // namespace Velmo
