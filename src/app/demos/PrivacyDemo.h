#pragma once

namespace app {

/// Builds the privacy controls check screen: the hub and its popups as the
/// start-up makes them, a stored "yes" to data collection, and the privacy
/// controls the options screen places, over the loading screen's cloth.
/// The toggle asks before it turns collection off; the policy button asks
/// the content service. Needs what `BuildPopupDemo` needs.
void BuildPrivacyDemo();

}  // namespace app
