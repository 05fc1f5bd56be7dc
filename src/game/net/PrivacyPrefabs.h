#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmo {

class PopupPolicy;

/// Registers the builders of the privacy policy popup (Const::RESLOC_POPUP_POLICY)
/// and "Option/PrivacySettings" (the privacy controls of the options).
/// Registering again replaces them.
void RegisterPrivacyPrefabs();

/// Builds the privacy controls (a `ConsentSetting` panel: the data-collection
/// toggle, the privacy policy and the personal-data page) under `parent`,
/// active and showing the stored answer. The options screen places and
/// links it; its controls' navigation stays inside the panel.
engine::GameObject* AddPrivacyControls(engine::Transform* parent);

/// The policy popup on the hub's popup canvas, built on first use; null
/// without a popup canvas.
PopupPolicy* PolicyPopup();

}  // namespace Velmo
