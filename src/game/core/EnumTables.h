#pragma once

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/io/AssetLoader.h"
#include "engine/io/Resources.h"
#include "game/core/Enum.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velmo {

/// Every value of an enumeration whose assets are tabled, in ascending order.
template <class TEnum>
struct EnumValues;
template <>
struct EnumValues<Enum::Font> {
  static constexpr std::array VALUES{Enum::Font::Calibri, Enum::Font::Arial};
};
template <>
struct EnumValues<Enum::Icon> {
  static constexpr std::array VALUES{Enum::Icon::VelmoCoin};
};
template <>
struct EnumValues<Enum::Sound> {
  static constexpr std::array<Enum::Sound, Enum::SOUND_COUNT> VALUES = [] {
    std::array<Enum::Sound, Enum::SOUND_COUNT> values{};
    for (int32_t i = 0; i < Enum::SOUND_COUNT; ++i) values[i] = static_cast<Enum::Sound>(i);
    return values;
  }();
};

/// Tables of assets indexed by an enumeration, built in one call from
/// resource names made of the values (`strFunction`: value -> resource path).
/// Main thread.
struct EnumTables {
  template <class TEnum, class T>
  using Pair = std::pair<std::vector<TEnum>, std::vector<std::shared_ptr<T>>>;
  template <class TEnum, class T>
  using Dictionary = std::map<TEnum, std::shared_ptr<T>>;

  /// The values, and the built-in resource of each in the same order (null,
  /// with the resources' warning, for one that is missing).
  template <class TEnum, class T, class StrFunction>
  static Pair<TEnum, T> GetObjectTypesFromEnum(StrFunction strFunction) {
    Pair<TEnum, T> out;
    for (TEnum value : EnumValues<TEnum>::VALUES) {
      out.first.push_back(value);
      out.second.push_back(engine::Resources::Load<T>(std::string(strFunction(value))));
    }
    return out;
  }

  /// The same as a map; every value has an entry, empty when its resource
  /// is missing.
  template <class TEnum, class T, class StrFunction>
  static Dictionary<TEnum, T> BuildDictionaryTypesFromEnum(StrFunction strFunction) {
    auto [values, assets] = GetObjectTypesFromEnum<TEnum, T>(strFunction);
    Dictionary<TEnum, T> out;
    for (std::size_t i = 0; i < values.size(); ++i) out[values[i]] = std::move(assets[i]);
    return out;
  }

  /// Asynchronous forms through the engine's asset loader: every load starts
  /// at once and the task ends when all have finished, leaving the result in
  /// `*out` (failed loads give empty entries). Without an asset loader every
  /// entry stays empty, with a warning.
  template <class TEnum, class T, class StrFunction>
  static engine::Task GetObjectTypesFromEnumAsync(StrFunction strFunction,
                                                  std::shared_ptr<Pair<TEnum, T>> out) {
    engine::AssetLoader* loader = engine::AssetLoader::Current();
    std::vector<engine::AssetHandle<T>> handles;
    out->first.clear();
    out->second.clear();
    for (TEnum value : EnumValues<TEnum>::VALUES) {
      out->first.push_back(value);
      if (loader) handles.push_back(loader->Load<T>(std::string(strFunction(value))));
    }
    if (!loader) {
      engine::Log::Warning("[EnumTables] No asset loader; the table is left empty");
      out->second.resize(out->first.size());
      co_return;
    }
    for (auto& handle : handles) co_await handle.Wait();
    for (auto& handle : handles) out->second.push_back(handle.result());
  }

  template <class TEnum, class T, class StrFunction>
  static engine::Task BuildDictionaryTypesFromEnumAsync(StrFunction strFunction,
                                                        std::shared_ptr<Dictionary<TEnum, T>> out) {
    auto pair = std::make_shared<Pair<TEnum, T>>();
    co_await GetObjectTypesFromEnumAsync<TEnum, T>(strFunction, pair);
    out->clear();
    for (std::size_t i = 0; i < pair->first.size(); ++i) (*out)[pair->first[i]] = pair->second[i];
  }
};

}  // namespace Velmo
