#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Velmo {

/// Base of every modal dialog of the game.
///
/// A popup never switches its own object on or off: it stays alive while
/// hidden, and its animator shows and hides it through the integer parameter
/// "Event" (1: open and stay shown, -1: close and stay hidden; the asset's
/// default state shows it hidden). The events at the end of the opening and
/// closing clips call `Sync` by name.
///
/// Process-wide, shared by every popup in every scene: the popup stack (the
/// open popups, most recent on top) and `AlredyTriggerClose`, set while any
/// popup opens or closes. While the flag is set the back key is ignored by
/// popups and by the screens and panels that consult it. Main thread only.
class PopupBase : public engine::Behaviour {
 public:
  using Stack = std::vector<engine::Ref<PopupBase>>;

  /// The animator parameter that opens (1) and closes (-1) a popup.
  static constexpr std::string_view EVENT_PARAMETER = "Event";
  /// The states of a popup controller that play the opening and the closing.
  static constexpr std::string_view STATE_OPEN = "Open";
  static constexpr std::string_view STATE_CLOSE = "Close";
  /// The controller's start state: the popup has shown nothing yet.
  static constexpr std::string_view STATE_HIDDEN = "Hidden";

  /// Set while a popup opens or closes, cleared by its `Sync`.
  static inline bool AlredyTriggerClose = false;

  /// The open popups, the last entry on top.
  static const Stack& PopupStack() { return _popupStack; }
  /// Closes every popup on the stack, top first, until it is empty.
  static void HideAllActivePopup();
  /// A new engine in the same process (tests) starts with an empty stack and
  /// the flag down.
  static void ResetForNewRun();

  /// The popup's animator (set in its asset).
  engine::Ref<engine::Animator> Animator;
  /// The dimming backdrop behind the panel.
  engine::Ref<engine::GameObject> Overlay;
  /// The panel.
  engine::Ref<engine::GameObject> Content;
  /// The button that closes the popup; the back key clicks it. May be unset.
  engine::Ref<engine::Button> CloseButton;
  /// Made interactable on opening and non-interactable on closing.
  std::vector<engine::Ref<engine::Button>> ButtonList;
  /// Cleared and then run at the next `Sync`.
  std::function<void()> OnSync;

  /// The back key: clicks the close button of the popup on top, unless this
  /// popup is not open, has no close button, a popup is animating, or
  /// another popup lies above this one.
  virtual void OnEscape();
  /// Pushes this popup (unless it is already on top), plays the opening and
  /// makes its buttons interactable.
  virtual void ActivatePopup();
  /// Pops the top entry (whichever popup it is: popups close in the reverse
  /// order of opening), plays the closing and makes the buttons
  /// non-interactable. A popup that has shown nothing yet stays hidden.
  virtual void DeactivatePopup();
  virtual void TogglePopup(bool isActive);

  /// Runs and clears `OnSync`, then clears `AlredyTriggerClose`. Called by
  /// the animation events at the end of the opening and closing clips.
  void Sync();
  /// True while "Event" is 1.
  bool IsPopupActive() const;
  void SetButtonInteractible(bool isInteractible);

 protected:
  /// Creation step of derived popups (runs once, when the popup wakes).
  virtual void OnAwake() {}
  /// Derived popups that answer the frame call this first.
  void Update() override;
  /// The popup's own entries leave the stack with it (its scene is
  /// unloaded); the other popups' entries stay.
  void OnDestroy() override;

 private:
  void Awake() final;
  /// Sets "Event" and makes sure the animation runs to its `Sync`, also when
  /// the state it leads to is already playing.
  void PlayEvent(int value, std::string_view state);

  static inline Stack _popupStack;
};

}  // namespace Velmo
