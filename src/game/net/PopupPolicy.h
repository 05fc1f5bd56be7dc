#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/popup/PopupBase.h"
#include "game/ui/util/DynamicTextSize.h"

#include <functional>
#include <string>

namespace Velmo {

/// Fetches the privacy policy from the content service ("get_privacy").
/// The policy is either its text, handed to `onText`, or a single web
/// address, which is opened in the system browser only when it is an http
/// or https address; any other address is refused (with a warning) and
/// counts as a failure. On a failed request the request channel has shown
/// its popup already and `onFailed` runs when that popup closes.
struct PolicyRequest {
  static void Fetch(std::function<void(std::string)> onText, std::function<void()> onFailed);
  /// Whether a policy text is a lone address rather than a text to show.
  static bool IsLoneAddress(std::string_view content);
};

/// The privacy policy in a popup, its text in a scroll view that starts at
/// the top.
class PopupPolicy : public PopupBase {
 public:
  engine::Ref<engine::ScrollRect> ScrollView;
  engine::Ref<DynamicTextSize> PolicyText;

  void Show() { Show(nullptr); }
  /// Requests the policy; opens the popup with it, or runs `onFailed`.
  void Show(std::function<void()> onFailed);
  void Close() { DeactivatePopup(); }

  /// Puts a policy text in the view, scrolled to its top.
  void SetPolicyText(std::string text);

  /// Content pixels a second that the remote's up and down keys scroll.
  static constexpr float SCROLL_SPEED = 900;

 protected:
  /// On a remote the text scrolls with up and down (the close button keeps
  /// the selection).
  void Update() override;
};

/// The privacy policy in a plain panel (same request, no popup): the
/// options' privacy page reads it in place. Its close button takes the
/// remote's selection while it is open, and up and down scroll the text.
/// A fetched text is kept for reading offline.
class PolicyUI : public engine::Behaviour {
 public:
  engine::Ref<engine::ScrollRect> ScrollView;
  engine::Ref<DynamicTextSize> PolicyText;
  engine::Ref<engine::Button> CloseButton;
  /// The line saying the text shown is a kept copy that may be out of date.
  engine::Ref<engine::GameObject> OfflineNote;

  void Show(std::function<void()> onFailed);
  /// Opens the panel on the copy kept offline (`PolicyCopy`), marked as
  /// possibly out of date; for when the service cannot be reached.
  void ShowKeptCopy();
  void Close() { gameObject()->SetActive(false); }

 protected:
  void Update() override;
};

}  // namespace Velmo
