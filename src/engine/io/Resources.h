#pragma once

#include "engine/core/TypeName.h"
#include "engine/io/AssetReference.h"
#include "engine/io/JsonAsset.h"
#include "engine/io/Prefab.h"
#include "engine/io/ResourceRegistry.h"
#include "engine/io/TextAsset.h"
#include "engine/json/Json.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// The game's built-in resources, loaded synchronously by resource path: a
/// folder and a name joined by a slash ("Audio/MainBGM", "Data/GameDataSO",
/// "Popup/PopupInfo"). Prefab paths map to builder functions the game
/// registers; asset paths map to files under the assets root (see
/// `ResourceRegistry` and assets/README.md for the mapping rule).
///
/// Every asset type has one loader, registered by the module that knows the
/// type (sprites, fonts, audio clips, animation clips); JsonAsset and
/// TextAsset are built in. Loaded assets are cached weakly by type and path:
/// loading a path again while something still holds its asset gives the
/// same instance, and an asset is freed as soon as nothing holds it.
///
/// Failures are values: a missing or unreadable resource, an unregistered
/// type and a refused path (".." segments, absolute paths) give null and a
/// warning naming the path.
///
/// Registration is thread-safe. Loading and instantiating are main-thread
/// calls (main-thread-only loaders run inside them).
class Resources {
 public:
  /// While one lives, every asset that `Load` gives on its thread is held by
  /// it too, so a builder that looks art up to see whether there is any and
  /// then uses it, or lets a picture go and takes it again later in the
  /// build, reads and parses each file once. Holds nest; each lets go of
  /// what it holds when it ends, and what nothing else holds is freed then.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    /// Assets held (each once).
    size_t count() const { return _assets.size(); }

   private:
    friend class Resources;
    void Keep(const detail::ErasedAsset& asset);
    std::vector<detail::ErasedAsset> _assets;
    Hold* _outer = nullptr;
  };

  /// Makes an asset of type T from the file at `filePath`; null on failure
  /// (the loader may log why). Called on a loader worker thread unless the
  /// registration says otherwise.
  template <class T>
  using FileLoader = std::function<std::shared_ptr<T>(const std::string& filePath)>;
  /// Stage one of a two-stage loader: reads and decodes the file into
  /// CPU-side data on any thread.
  template <class Decoded>
  using DecodeStage = std::function<std::shared_ptr<Decoded>(const std::string& filePath)>;
  /// Stage two: turns decoded data into the asset on the main thread (GPU
  /// uploads, device objects).
  template <class T, class Decoded>
  using FinishStage = std::function<std::shared_ptr<T>(std::shared_ptr<Decoded> decoded,
                                                       const std::string& filePath)>;
  /// Picks a named part out of a loaded whole asset (a sprite of an atlas);
  /// null when it has none of that name. Main thread.
  template <class T>
  using SubAssetResolver =
      std::function<std::shared_ptr<T>(const std::shared_ptr<T>& whole, const std::string& name)>;

  /// Registers the loader of T for files with these extensions, tried in
  /// order ("ogg" and ".ogg" are the same). Registering T again replaces its
  /// loader. With LoaderThread::MainOnly the asset loader runs it on the main
  /// thread during its poll instead of on a worker.
  template <class T>
  static void RegisterLoader(std::vector<std::string> extensions, FileLoader<T> loader,
                             LoaderThread thread = LoaderThread::Any) {
    auto entry = NewEntry<T>(std::move(extensions));
    entry->Mode = thread == LoaderThread::Any ? detail::LoaderEntry::Kind::Any
                                              : detail::LoaderEntry::Kind::MainOnly;
    entry->Load = [fn = std::move(loader)](const std::string& file,
                                           std::string&) -> detail::ErasedAsset {
      return fn ? fn(file) : nullptr;
    };
    ResourceRegistry::Get().SetLoader(typeid(T), std::move(entry));
  }

  /// Registers a loader in two stages: `decode` runs on a worker thread,
  /// `finish` on the main thread with what `decode` returned.
  template <class T, class Decoded>
  static void RegisterTwoStageLoader(std::vector<std::string> extensions,
                                     DecodeStage<Decoded> decode, FinishStage<T, Decoded> finish) {
    auto entry = NewEntry<T>(std::move(extensions));
    entry->Mode = detail::LoaderEntry::Kind::TwoStage;
    entry->Load = [fn = std::move(decode)](const std::string& file,
                                           std::string&) -> detail::ErasedAsset {
      return fn ? fn(file) : nullptr;
    };
    entry->Finish = [fn = std::move(finish)](detail::ErasedAsset decoded, const std::string& file,
                                             std::string&) -> detail::ErasedAsset {
      return fn ? fn(std::static_pointer_cast<Decoded>(std::move(decoded)), file) : nullptr;
    };
    ResourceRegistry::Get().SetLoader(typeid(T), std::move(entry));
  }

  /// Registers T, a JSON record (see engine/json/Json.h), as loaded from
  /// ".json" files by name, the way data assets such as "Data/GameDataSO"
  /// are: unknown keys are ignored, missing ones keep their defaults, and
  /// fields of the wrong type are reported as warnings and left at their
  /// defaults. Any thread.
  template <class T>
  static void RegisterRecordLoader() {
    auto entry = NewEntry<T>({".json"});
    entry->Mode = detail::LoaderEntry::Kind::Any;
    entry->Load = [](const std::string& file, std::string& error) -> detail::ErasedAsset {
      auto json = JsonAsset::LoadFile(file, error);
      if (!json) return nullptr;
      return std::make_shared<T>(json::FromJson<T>(json->data()));
    };
    ResourceRegistry::Get().SetLoader(typeid(T), std::move(entry));
  }

  /// Lets references name parts of T assets. An empty resolver removes it.
  template <class T>
  static void RegisterSubAssets(SubAssetResolver<T> resolver) {
    detail::SubAssetResolver erased;
    if (resolver)
      erased = [fn = std::move(resolver)](const detail::ErasedAsset& whole,
                                          const std::string& name) -> detail::ErasedAsset {
        return fn(std::static_pointer_cast<T>(whole), name);
      };
    ResourceRegistry::Get().SetSubAssetResolver(typeid(T), std::move(erased));
  }

  template <class T>
  static bool HasLoader() {
    return ResourceRegistry::Get().FindLoader(typeid(T)) != nullptr;
  }

  /// The asset of type T at `path` (a Prefab for prefab paths); null with
  /// a warning when it cannot be had.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return Load<T>(AssetReference{path, {}});
  }
  /// The asset, or the part of it, that `reference` names.
  template <class T>
  static std::shared_ptr<T> Load(const AssetReference& reference) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), DottedTypeName<T>(), reference));
  }

  /// Registers the builder of the prefab at `path`, replacing an earlier
  /// one. A refused path or an empty builder is ignored with a warning.
  static void RegisterPrefab(const std::string& path, Prefab::Builder builder);
  static bool HasPrefab(const std::string& path);
  /// Builds the prefab at `path` under `parent` (see Prefab::Instantiate):
  /// Awake and OnEnable run after the builder has wired its references.
  /// Null, with a warning, when no prefab is registered there.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

  /// Replaces the assets root for this process (tools, tests); empty goes
  /// back to the setting "assets.dir", then $GRIMSEW_ASSETS, then an
  /// installed game's share/grimsew/ beside its bin/, then the source tree's
  /// assets/ directory. Moving the root empties the cache.
  static void SetAssetsRoot(std::filesystem::path root);
  static std::filesystem::path AssetsRoot();
  /// The file `path` maps to, without its extension; none for a refused path.
  static std::optional<std::filesystem::path> MapPath(const std::string& path);
  /// What is wrong with the root's resources.json ("missing", or the first
  /// problem with its field); empty when it reads cleanly.
  static std::string ManifestProblem();

  /// Number of cached assets that something still holds.
  static size_t LiveCount();
  /// Forgets prefabs, the cache, the root override and every registered
  /// loader except the built-in ones (tests).
  static void Reset();

 private:
  template <class T>
  static std::shared_ptr<detail::LoaderEntry> NewEntry(std::vector<std::string> extensions) {
    auto entry = std::make_shared<detail::LoaderEntry>();
    entry->TypeName = DottedTypeName<T>();
    entry->Extensions = NormalizeExtensions(std::move(extensions));
    return entry;
  }
  static std::vector<std::string> NormalizeExtensions(std::vector<std::string> extensions);
  static detail::ErasedAsset LoadErased(std::type_index type, const std::string& typeName,
                                        const AssetReference& reference);
};

}  // namespace engine
