#pragma once

#include "engine/render/Text.h"
#include "game/ui/popup/PopupBase.h"

#include <functional>
#include <string>
#include <string_view>

namespace Velmo {

/// A message with one close button. Setters return the popup so calls chain:
/// `popup->SetPhraseKey("NoConnection")->SetButtonListener(onClose)->Show()`.
class PopupInfo : public PopupBase {
 public:
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::Text> CloseButtonText;

  void Show() { ActivatePopup(); }
  void Close() { DeactivatePopup(); }

  /// Empty title and message, the caption "Popup/Ok", and none of the close
  /// button's listeners that code added (the asset's bindings stay).
  PopupInfo* SetDefault();
  /// Title from "PopupTitle/" + key, message from "Popup/" + key.
  PopupInfo* SetPhraseKey(std::string_view key);
  PopupInfo* SetTitleText(std::string_view phrase);
  PopupInfo* SetInfoText(std::string_view phrase);
  PopupInfo* SetButtonText(std::string_view phrase);
  /// The message as written, without a lookup.
  PopupInfo* SetCustomInfoText(std::string text);
  /// Adds `onClose` to the close button's clicks; an empty action is ignored.
  PopupInfo* SetButtonListener(std::function<void()> onClose);
};

}  // namespace Velmo
