#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class RectTransform;
class Selectable;
}

namespace Velmo {

struct Helper {
  /// Gives `source` the anchors, size, pivot and anchored position of `target`.
  static void SetAnchoredPosition(engine::RectTransform* source, const engine::RectTransform* target);

  /// The device is a television (on desktop: the "platform.tv" setting, which
  /// `--tv` turns on).
  static bool IsAndroidTv();
  /// The platform's game services are available (on desktop: the
  /// "platform.play_services" setting).
  static bool IsPlayServicesAvailable();

  // Selection (defined with the navigation components, game/ui/navigation).
  /// On a television only: makes the control the current screen's selection,
  /// asks it to select itself and sends it a select notification, so its
  /// selected look shows even when it was already selected. Null is ignored.
  static void SetSelectSelectable(engine::Selectable* selectable);
  /// On a television only: keeps a selected object that is active in the
  /// hierarchy (with a warning); otherwise `SetSelectSelectable`.
  static void SetSelectSelectableConditional(engine::Selectable* selectable);

  /// Length/2 bytes (an odd last digit is ignored), each from two hexadecimal
  /// digits of either case. A character that is not a hexadecimal digit makes
  /// the whole text unreadable: none.
  static std::optional<std::vector<uint8_t>> FromHexString(std::string_view hexString);
  /// Each byte as two upper-case hexadecimal digits.
  static std::string ToHexString(std::span<const uint8_t> bytes);
};

}  // namespace Velmo
