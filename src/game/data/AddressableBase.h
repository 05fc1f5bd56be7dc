#pragma once

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/io/AssetLoader.h"
#include "engine/io/AssetReference.h"
#include "engine/io/ResourceRegistry.h"

#include <map>
#include <string>
#include <utility>

namespace Velmo {

/// A named store of loaded assets of kind T: holding an asset's handle keeps
/// it loaded until it is released. Names are the references' sub-asset names,
/// and the whole path for a reference to a whole asset: whole assets share
/// their own names across folders (every doll's "Whole" picture), and one
/// such load must not let go of another. Only succeeded loads are kept, one
/// per name. Main thread only; a load task must not outlive its store.
template <class T>
class AddressableBase {
 public:
  /// The name a reference is stored under.
  static std::string NameOf(const engine::AssetReference& reference) {
    const bool whole =
        reference.SubAssetName.empty() ||
        reference.SubAssetName == engine::ResourceRegistry::OwnName(reference.AssetPath);
    return whole ? reference.AssetPath : reference.SubAssetName;
  }

  /// Loads what `reference` names through the engine's asset loader and
  /// stores it under its name. A failed load is logged and stores nothing.
  engine::Task LoadAsset(engine::AssetReference reference) {
    engine::AssetLoader* loader = engine::AssetLoader::Current();
    if (!loader) {
      engine::Log::Error("[AddressableBase] No asset loader; {} is not loaded",
                         engine::DescribeReference(reference));
      co_return;
    }
    engine::AssetHandle<T> handle = loader->Load<T>(reference);
    co_await handle.Wait();
    CheckAsset(std::move(handle), NameOf(reference));
  }

  /// Releases and forgets the asset stored under `filename`; nothing when
  /// there is none.
  void ReleaseAsset(const std::string& filename) {
    auto it = _handleDictionary.find(filename);
    if (it == _handleDictionary.end()) return;
    it->second.Release();
    _handleDictionary.erase(it);
  }

  /// The loaded asset under `filename`; null when there is none.
  std::shared_ptr<T> Find(const std::string& filename) const {
    auto it = _handleDictionary.find(filename);
    return it == _handleDictionary.end() ? nullptr : it->second.result();
  }
  std::size_t Count() const { return _handleDictionary.size(); }

 private:
  void CheckAsset(engine::AssetHandle<T> handle, const std::string& filename) {
    if (handle.status() == engine::AssetStatus::Succeeded) {
      // An earlier load under the same name is let go here: nothing else
      // holds its handle, so it is released with it.
      _handleDictionary.insert_or_assign(filename, std::move(handle));
      return;
    }
    engine::Log::Error("[{0}] load addressable assets. Name:{1} Exception:{2}",
                       engine::AssetStatusName(handle.status()), filename, handle.error());
    handle.Release();
  }

  std::map<std::string, engine::AssetHandle<T>> _handleDictionary;
};

}  // namespace Velmo
