#pragma once

#include "engine/core/Task.h"
#include "game/core/EnumTables.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class RectTransform;
class Selectable;
}  // namespace engine

namespace Velmo {

struct Helper {
  /// Gives `source` the anchors, size, pivot and anchored position of `target`.
  static void SetAnchoredPosition(engine::RectTransform* source,
                                  const engine::RectTransform* target);

  /// The device is a television (on desktop: the "platform.tv" setting, which
  /// `--tv` turns on).
  static bool IsAndroidTv();
  /// The platform's game services are available (on desktop: the
  /// "platform.play_services" setting).
  static bool IsPlayServicesAvailable();

  // Selection (defined in NavigationHelper.cpp, beside the selection lookup).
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

  // Tables of assets indexed by an enumeration (fonts, icons, sound clips),
  // built from resource names made of the values; see EnumTables.
  /// The values in ascending order and the built-in resource of each (null
  /// when missing).
  template <class TEnum, class T, class StrFunction>
  static EnumTables::Pair<TEnum, T> GetObjectTypesFromEnum(StrFunction strFunction) {
    return EnumTables::GetObjectTypesFromEnum<TEnum, T>(std::move(strFunction));
  }
  /// The same as a map with an entry for every value.
  template <class TEnum, class T, class StrFunction>
  static EnumTables::Dictionary<TEnum, T> BuildDictionaryTypesFromEnum(StrFunction strFunction) {
    return EnumTables::BuildDictionaryTypesFromEnum<TEnum, T>(std::move(strFunction));
  }
  /// Through the asset loader, every load at once; the task leaves the pair
  /// in `*out` when all have ended.
  template <class TEnum, class T, class StrFunction>
  static engine::Task GetObjectTypesFromEnumAsync(StrFunction strFunction,
                                                  std::shared_ptr<EnumTables::Pair<TEnum, T>> out) {
    return EnumTables::GetObjectTypesFromEnumAsync<TEnum, T>(std::move(strFunction),
                                                             std::move(out));
  }
  template <class TEnum, class T, class StrFunction>
  static engine::Task BuildDictionaryTypesFromEnumAsync(
      StrFunction strFunction, std::shared_ptr<EnumTables::Dictionary<TEnum, T>> out) {
    return EnumTables::BuildDictionaryTypesFromEnumAsync<TEnum, T>(std::move(strFunction),
                                                                   std::move(out));
  }
};

}  // namespace Velmo
