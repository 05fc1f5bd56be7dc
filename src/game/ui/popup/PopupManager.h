#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string_view>
#include <vector>

namespace Velmo {

class PopupConsent;
class PopupInfo;
class PopupNotification;
class PopupSelection;

/// The shared standard popups, on a popup canvas under the service hub that
/// lives as long as the hub. Each accessor first resets its popup to its
/// defaults: take the popup once, chain its setters, end with `Show`.
///
/// While the shared info, selection or notification popup is open, its
/// accessor hands out a spare one of the same kind instead (built on first
/// need beside it, kept for reuse), so a second caller never wipes the
/// texts and the listeners of the first: each caller hears back from its
/// own popup, and the popups stack.
class PopupManager : public engine::Behaviour {
 public:
  /// Called once by the hub: builds "Popup/PopupCanvas" under this object and,
  /// on it in this order, "Popup/PopupInfo", "Popup/PopupSelection",
  /// "Popup/PopupNotification" and "Popup/PopupConsent" (later ones draw on
  /// top). A prefab that is missing leaves its popup unset (with a warning).
  void LoadAsset();
  /// Whether `LoadAsset` has run.
  bool loaded() const { return _loaded; }

  /// The shared popup (or, while it is open, a spare one), reset to its
  /// defaults; null when it could not be built.
  PopupInfo* Info() const;
  PopupSelection* Selection() const;
  PopupNotification* Notification() const;
  PopupConsent* Consent() const;

  engine::GameObject* canvas() const { return _canvas.get(); }

 private:
  template <class P>
  P* Take(const engine::Ref<P>& shared, std::vector<engine::Ref<P>>& spares,
          std::string_view path) const;

  engine::Ref<engine::GameObject> _canvas;
  engine::Ref<PopupInfo> _info;
  engine::Ref<PopupSelection> _selection;
  engine::Ref<PopupNotification> _notification;
  engine::Ref<PopupConsent> _consent;
  mutable std::vector<engine::Ref<PopupInfo>> _spareInfo;
  mutable std::vector<engine::Ref<PopupSelection>> _spareSelection;
  mutable std::vector<engine::Ref<PopupNotification>> _spareNotification;
  bool _loaded = false;
};

}  // namespace Velmo
