#pragma once

#include "engine/io/AssetReference.h"
#include "engine/io/Prefab.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// Where a type's loader may run.
enum class LoaderThread {
  /// On any thread: the asset loader calls it on a worker.
  Any,
  /// Only on the main thread (touches state that is not thread-safe).
  MainOnly,
};

namespace detail {

/// An asset with its type erased; the control block is the asset's own, so
/// weak references to it expire exactly when the last holder lets go.
using ErasedAsset = std::shared_ptr<void>;

/// Identity of a loaded asset in the cache: its type, path and part.
struct AssetKey {
  std::type_index Type;
  std::string Path;
  std::string SubAsset;

  bool operator<(const AssetKey& other) const;
};

/// A type's registered loader, type erased.
struct LoaderEntry {
  enum class Kind { Any, MainOnly, TwoStage };

  std::string TypeName;
  /// Tried in order; each starts with a dot (".ogg").
  std::vector<std::string> Extensions;
  Kind Mode = Kind::Any;
  /// The whole load (Any, MainOnly) or the decode stage (TwoStage). Returns
  /// null and says why in its second argument on failure.
  std::function<ErasedAsset(const std::string& filePath, std::string& error)> Load;
  /// TwoStage only: turns the decoded data into the asset on the main thread.
  std::function<ErasedAsset(ErasedAsset decoded, const std::string& filePath, std::string& error)>
      Finish;
};

/// Picks the part named `name` out of a whole asset; null when there is none.
using SubAssetResolver =
    std::function<ErasedAsset(const ErasedAsset& whole, const std::string& name)>;

}  // namespace detail

/// The state behind `Resources` and the asset loader: the assets root and
/// its folder table, the loaders by type, the prefab builders by path, and
/// the weak cache of loaded assets. Every member is thread-safe; loader and
/// builder functions are always called without the registry's lock held.
///
/// Resource paths map to files by this rule (documented for content authors
/// in assets/README.md): "Folder/Rest/Name" -> <root>/<dir>/Rest/Name<ext>,
/// where <dir> is the folder's entry in the "folders" table of
/// <root>/resources.json, or the folder itself when it has none; the
/// extensions of the asset's type are tried in order. An entry of the
/// "files" table names one resource's file outright (used when a file keeps
/// its own name, like a metric-compatible font); it applies when its
/// extension is one of the type's. Names are matched case-sensitively.
class ResourceRegistry {
 public:
  /// The manifest of folder and file mappings, at the assets root.
  static constexpr const char* MANIFEST_FILE = "resources.json";
  static constexpr int MANIFEST_VERSION = 1;
  /// The setting that names the assets root.
  static constexpr const char* ROOT_SETTING = "assets.dir";
  /// The environment variable consulted when the setting is empty.
  static constexpr const char* ROOT_ENVIRONMENT = "GRIMSEW_ASSETS";

  static ResourceRegistry& Get();

  ResourceRegistry(const ResourceRegistry&) = delete;
  ResourceRegistry& operator=(const ResourceRegistry&) = delete;

  /// Empty: back to the setting, the environment and the built-in default.
  void SetRootOverride(std::filesystem::path root);
  /// The override, else the setting "assets.dir", else $GRIMSEW_ASSETS,
  /// else the directory the build was configured with, else "assets".
  std::filesystem::path Root() const;

  /// Empty when `path` is a well-formed resource path; otherwise why not.
  /// Refused: empty paths, empty segments, "." and "..", absolute paths,
  /// backslashes, colons and control characters.
  static std::string CheckPath(std::string_view path);
  /// The last segment of a path ("MainBGM" of "Audio/MainBGM").
  static std::string OwnName(std::string_view path);

  /// The file a path maps to, without extension; none (with `error`) for a
  /// refused path.
  std::optional<std::filesystem::path> MapPath(const std::string& path, std::string& error);
  /// What is wrong with the root's resources.json: empty when it reads
  /// cleanly, "missing" without one, else the first problem with its field
  /// ("folders.Data: expected a relative directory, found 5"). Readers skip
  /// what they cannot use, so this is how a program refuses such a root.
  std::string ManifestProblem();
  /// The first existing file for `path` with one of `extensions`; none,
  /// with an error naming what was tried, when there is none.
  std::optional<std::filesystem::path> FindFile(const std::string& path,
                                                const std::vector<std::string>& extensions,
                                                std::string& error);

  void SetLoader(std::type_index type, std::shared_ptr<const detail::LoaderEntry> entry);
  std::shared_ptr<const detail::LoaderEntry> FindLoader(std::type_index type) const;
  void SetSubAssetResolver(std::type_index type, detail::SubAssetResolver resolver);
  bool HasSubAssetResolver(std::type_index type) const;

  /// False (with a warning) for a refused path or an empty builder.
  bool AddPrefab(const std::string& path, Prefab::Builder builder);
  std::shared_ptr<Prefab> FindPrefab(const std::string& path) const;

  /// The live cached asset, or null.
  detail::ErasedAsset CacheFind(const detail::AssetKey& key);
  /// Caches `asset` weakly and returns the instance every holder shares: an
  /// equal asset that is already live wins over `asset`.
  detail::ErasedAsset CacheKeep(const detail::AssetKey& key, detail::ErasedAsset asset);
  /// Assets in the cache that something still holds.
  size_t CacheLiveCount();

  /// Stage one of a load (the whole load, or the decode of a two-stage
  /// loader). Any thread for Any and TwoStage loaders. Exceptions thrown by
  /// the loader become errors.
  static detail::ErasedAsset RunFirstStage(const detail::LoaderEntry& loader,
                                           const std::string& filePath, std::string& error);
  /// Stage two of a two-stage load; main thread.
  static detail::ErasedAsset RunFinishStage(const detail::LoaderEntry& loader,
                                            detail::ErasedAsset decoded,
                                            const std::string& filePath, std::string& error);
  /// The part a reference names out of its loaded whole (or the whole
  /// itself), through the cache. Main thread: resolvers may expect it.
  detail::ErasedAsset ResolvePart(std::type_index type, const std::string& typeName,
                                  const AssetReference& reference, const detail::ErasedAsset& whole,
                                  std::string& error);
  /// A whole load on the calling thread, through the cache. Main thread.
  detail::ErasedAsset LoadNow(std::type_index type, const std::string& typeName,
                              const AssetReference& reference, std::string& error);

  /// Forgets prefabs, cached assets, the root override and every loader
  /// except the built-in ones (tests).
  void Reset();

 private:
  ResourceRegistry();

  struct Manifest {
    std::filesystem::path Root;
    bool Loaded = false;
    bool Found = false;
    /// The first thing wrong with the file, empty when it read cleanly.
    std::string Problem;
    std::map<std::string, std::string> Folders;
    std::map<std::string, std::string> Files;
  };

  void RegisterBuiltInsLocked();
  std::filesystem::path RootLocked() const;
  /// The mapped file without extension, and the "files" entry for the path
  /// if it has one. Called with the lock held.
  std::optional<std::filesystem::path> MapLocked(const std::string& path, std::string& error,
                                                 std::string* fileEntry);
  /// Makes sure the manifest matches the current root; the cache is dropped
  /// when the root moves. Called with the lock held.
  const Manifest& ManifestLocked();
  void PurgeExpiredLocked();

  mutable std::mutex _mutex;
  std::filesystem::path _rootOverride;
  Manifest _manifest;
  std::map<std::type_index, std::shared_ptr<const detail::LoaderEntry>> _loaders;
  std::map<std::type_index, detail::SubAssetResolver> _resolvers;
  std::map<std::string, std::shared_ptr<Prefab>> _prefabs;
  std::map<detail::AssetKey, std::weak_ptr<void>> _cache;
  size_t _storesSincePurge = 0;
};

}  // namespace engine
