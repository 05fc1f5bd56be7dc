#pragma once

namespace Velmo {

/// Registers the builders of the popup prefabs with the resources:
/// "Popup/PopupCanvas" (the overlay canvas the shared popups live on),
/// "Popup/PopupInfo", "Popup/PopupSelection", "Popup/PopupNotification" and
/// "Popup/PopupConsent". Call once at start-up, before the hub loads its
/// assets; registering again replaces the builders.
void RegisterPopupPrefabs();

}  // namespace Velmo
