#pragma once

#include "engine/render/Text.h"
#include "game/ui/popup/PopupBase.h"

#include <functional>

namespace Velmo {

/// Asks once whether the game may collect usage data. The two answer
/// buttons close the popup and pass their answer through `SetConsent`
/// (bound in the asset).
class PopupConsent : public PopupBase {
 public:
  engine::Ref<engine::Text> QuestionText;

  /// The question: the phrase "Consent/AskConsent" with "{name}" replaced by
  /// the game's title.
  PopupConsent* SetDefault();
  /// Keeps `callback` for the answer and opens the popup.
  void Show(std::function<void(bool)> callback);
  /// Passes the answer to the stored callback, if any.
  void SetConsent(bool isConsent);
  void Close() { DeactivatePopup(); }

  /// The callback the answer goes to; the login sequence may set it itself.
  std::function<void(bool)>& callback() { return _callback; }

 private:
  std::function<void(bool)> _callback;
};

}  // namespace Velmo
