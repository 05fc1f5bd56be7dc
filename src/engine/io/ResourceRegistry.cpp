/*
 * Turns resource paths into files under an assets root and into loaded assets that all holders
 * share through a weak cache. A full load runs through LoadNow: path check, cache, loader lookup,
 * file search, the loader's one or two stages, CacheKeep, and last ResolvePart for a named
 * sub-asset. One non-recursive mutex guards the tables, the manifest and the cache; functions
 * ending in Locked expect it to be held, while loaders and resolvers are copied out and run after
 * it is released. The manifest is read lazily at the first lookup and again when the root changes,
 * which also empties the cache.
 */
#include "engine/io/ResourceRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TypeName.h"
#include "engine/io/AssetFile.h"
#include "engine/io/JsonAsset.h"
#include "engine/io/TextAsset.h"
#include "engine/io/sdl/SdlBasePath.h"
#include "engine/json/Json.h"

#include <cstdlib>
#include <exception>
#include <functional>
#include <system_error>
#include <tuple>

namespace engine {

namespace {

#ifdef GRIMSEW_DEFAULT_ASSETS_DIR
constexpr const char* BUILT_IN_ROOT = GRIMSEW_DEFAULT_ASSETS_DIR;
#else
// Being relative, this default is resolved against the working directory of the process.
constexpr const char* BUILT_IN_ROOT = "assets";
#endif

// Counted in bytes, not characters; a path of exactly 1024 bytes still passes CheckPath.
constexpr size_t MAX_PATH_LENGTH = 1024;

// An installed game keeps its content beside the program, at this path from the program's
// directory (a package puts the program in bin/ and the content in share/grimsew/).
#ifdef GRIMSEW_INSTALLED_ASSETS_DIR
constexpr const char* INSTALLED_ROOT = GRIMSEW_INSTALLED_ASSETS_DIR;
#else
// With the program in /opt/game/bin, joining and normalizing gives /opt/game/share/grimsew.
constexpr const char* INSTALLED_ROOT = "../share/grimsew";
#endif

// The installed content root, when the program runs from an installation; looked up once, as
// neither the program nor its installation moves while it runs.
const std::filesystem::path& InstalledRoot() {
  // The static initializer runs once even when several threads arrive together. An empty path
  // means "not installed" and is remembered too, so a manifest that appears there later is not
  // noticed until the program restarts.
  static const std::filesystem::path ROOT = [] {
    const auto program = SdlBasePath::Get();
    if (!program) return std::filesystem::path();
    const std::filesystem::path candidate = (*program / INSTALLED_ROOT).lexically_normal();
    return AssetFile::Exists(candidate / ResourceRegistry::MANIFEST_FILE) ? candidate
                                                                          : std::filesystem::path();
  }();
  return ROOT;
}
// A purge walks the whole cache, so it runs once per this many stores instead of at each one.
constexpr size_t PURGE_EVERY = 64;

// A value in a message, cut short: it should point at the value, not repeat a table.
std::string Quote(const json::Value& value) {
  // The limit counts bytes of the dumped JSON: a dump of 50 bytes becomes its first 40 plus "...",
  // while one of exactly 40 stays whole.
  std::string text = json::Dump(value);
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return text;
}

/// Relative paths in the manifest follow the same rule as resource paths.
bool IsRelativeDirectory(const std::string& text) {
  // This refuses absolute paths and "..", so joining a manifest entry to the root cannot climb out
  // of it by its spelling.
  return ResourceRegistry::CheckPath(text).empty();
}

// Wraps a typed load function as a type-erased entry. Converting shared_ptr<Loaded> to
// shared_ptr<void> keeps the same control block, so the asset is still destroyed as its real type
// and weak references follow its real holders. Kind::Any declares that the function may run on a
// worker thread.
template <class Loaded>
std::shared_ptr<detail::LoaderEntry> BuiltIn(std::vector<std::string> extensions,
                                             std::shared_ptr<Loaded> (*load)(const std::string&,
                                                                             std::string&)) {
  auto entry = std::make_shared<detail::LoaderEntry>();
  entry->TypeName = DottedTypeName<Loaded>();
  entry->Extensions = std::move(extensions);
  entry->Mode = detail::LoaderEntry::Kind::Any;
  entry->Load = [load](const std::string& file, std::string& error) -> detail::ErasedAsset {
    return load(file, error);
  };
  return entry;
}

}  // namespace

// Orders by type, then path, then part, comparing references without copying strings. Since the
// type takes part, one .json file loaded both as JsonAsset and as TextAsset gets two separate
// cache entries.
bool detail::AssetKey::operator<(const AssetKey& other) const {
  return std::tie(Type, Path, SubAsset) < std::tie(other.Type, other.Path, other.SubAsset);
}

// Built at first use; the language guarantees that concurrent first calls construct it once.
ResourceRegistry& ResourceRegistry::Get() {
  static ResourceRegistry registry;
  return registry;
}

ResourceRegistry::ResourceRegistry() {
  // The empty default lets RootLocked move on to the environment variable when nobody has chosen a
  // directory.
  Settings::Get().Define(ROOT_SETTING, "",
                         "Directory of the game's content files (empty: $GRIMSEW_ASSETS, then "
                         "the installed game's share/grimsew/, then the source tree's assets/)");
  std::lock_guard lock(_mutex);
  RegisterBuiltInsLocked();
}

// Shared by the constructor and Reset, so both end with the same built-in set. Assignment by key
// replaces an entry that is already there.
void ResourceRegistry::RegisterBuiltInsLocked() {
  _loaders[typeid(JsonAsset)] = BuiltIn<JsonAsset>({".json"}, &JsonAsset::LoadFile);
  _loaders[typeid(TextAsset)] =
      BuiltIn<TextAsset>({".txt", ".json", ".csv", ".xml"}, &TextAsset::LoadFile);
  _resolvers[typeid(JsonAsset)] = [](const detail::ErasedAsset& whole,
                                     const std::string& name) -> detail::ErasedAsset {
    // The cast is valid only because `whole` was produced by the loader registered for JsonAsset;
    // a replacement loader for that type must also return a real JsonAsset.
    return JsonAsset::Member(*std::static_pointer_cast<JsonAsset>(whole), name);
  };
}

void ResourceRegistry::SetRootOverride(std::filesystem::path root) {
  std::lock_guard lock(_mutex);
  // The manifest and cache are left alone here; the next ManifestLocked call sees that the root
  // differs and drops both.
  _rootOverride = std::move(root);
}

std::filesystem::path ResourceRegistry::Root() const {
  std::lock_guard lock(_mutex);
  return RootLocked();
}

std::filesystem::path ResourceRegistry::RootLocked() const {
  // The first non-empty source wins. Apart from the installed root, the sources are consulted
  // again at every call, so a changed setting takes effect at the next lookup. An environment
  // variable that is set but empty counts as unset.
  if (!_rootOverride.empty()) return _rootOverride;
  if (std::string setting = Settings::Get().GetString(ROOT_SETTING); !setting.empty())
    return setting;
  if (const char* environment = std::getenv(ROOT_ENVIRONMENT); environment && *environment)
    return environment;
  if (const auto& installed = InstalledRoot(); !installed.empty()) return installed;
  return BUILT_IN_ROOT;
}

std::string ResourceRegistry::CheckPath(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.size() > MAX_PATH_LENGTH) return "the path is too long";
  if (path.front() == '/') return "absolute paths are not resource paths";
  for (char c : path) {
    // Plain char may be signed; without the cast the bytes of non-ASCII UTF-8 text would be
    // negative and be refused as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') return "backslashes are not path separators here";
    if (c == ':') return "drive letters and schemes are not resource paths";
    if (byte < 0x20 || byte == 0x7f) return "the path holds a control character";
  }
  size_t start = 0;
  // The comparison includes the end of the path so that a trailing slash is caught: for "Audio/"
  // the second round starts at 6, equal to the size, and finds an empty segment. For "Audio/Main"
  // the start goes 0, 6, 11 and the loop ends.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty()) return "the path has an empty segment";
    if (segment == "." || segment == "..") return "the path leaves its folder";
    start = end + 1;
  }
  return {};
}

std::string ResourceRegistry::OwnName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace {

using ManifestTable = std::map<std::string, std::string>;
// Keeps the first problem of the manifest.
using ManifestFail = std::function<void(std::string)>;

// "folders": folder names and the relative directories they map to; a bad
// entry is skipped and reported, the rest still apply.
void ReadManifestFolders(const json::Value* value, ManifestTable& out, const ManifestFail& fail) {
  // An absent table is fine and reports nothing; only one of the wrong type is a problem. The
  // value must already be known to be an object.
  if (auto folders = value->find("folders"); folders != value->end() && !folders->is_object()) {
    fail("folders: expected an object of folder names and directories, found " + Quote(*folders));
  } else if (folders != value->end()) {
    for (const auto& [folder, directory] : folders->items()) {
      // A folder name must be a single segment because MapLocked looks up just the text before the
      // first slash; an entry for "Audio/Music" could never match. The is_string test has to come
      // before get.
      if (!ResourceRegistry::CheckPath(folder).empty() || folder.find('/') != std::string::npos ||
          !directory.is_string() || !IsRelativeDirectory(directory.get<std::string>())) {
        Log::Warning(
            "Resources: {} folder entry \"{}\" is not a folder name and a relative "
            "directory; ignored",
            ResourceRegistry::MANIFEST_FILE, folder);
        fail("folders." + folder + ": " +
             (!ResourceRegistry::CheckPath(folder).empty() || folder.find('/') != std::string::npos
                  ? std::string("not a folder name")
                  : "expected a relative directory, found " + Quote(directory)));
        continue;
      }
      out[folder] = directory.get<std::string>();
    }
  }
}

// "files": resource paths and the relative files they map to.
void ReadManifestFiles(const json::Value* value, ManifestTable& out, const ManifestFail& fail) {
  if (auto files = value->find("files"); files != value->end() && !files->is_object()) {
    fail("files: expected an object of resource paths and files, found " + Quote(*files));
  } else if (files != value->end()) {
    for (const auto& [path, target] : files->items()) {
      // The extension is required because FindFile compares it with the extensions of the
      // requested type. A name such as "fonts/.ttf" is refused as well, since a leading dot does
      // not start an extension in std::filesystem.
      if (!ResourceRegistry::CheckPath(path).empty() || !target.is_string() ||
          !IsRelativeDirectory(target.get<std::string>()) ||
          std::filesystem::path(target.get<std::string>()).extension().empty()) {
        Log::Warning(
            "Resources: {} file entry \"{}\" is not a resource path and a relative file "
            "name with an extension; ignored",
            ResourceRegistry::MANIFEST_FILE, path);
        fail("files." + path + ": " +
             (!ResourceRegistry::CheckPath(path).empty()
                  ? std::string("not a resource path")
                  : "expected a relative file name with an extension, found " + Quote(target)));
        continue;
      }
      out[path] = target.get<std::string>();
    }
  }
}

}  // namespace

const ResourceRegistry::Manifest& ResourceRegistry::ManifestLocked() {
  // The returned reference points at shared state, so it may be used only while the lock is held.
  // With an unchanged root the stored result is reused, so edits to the file on disk go unnoticed
  // until the root changes or Reset is called.
  std::filesystem::path root = RootLocked();
  if (_manifest.Loaded && _manifest.Root == root) return _manifest;
  // Cached assets came from the old root's files.
  if (_manifest.Loaded) _cache.clear();
  _manifest = Manifest{};
  _manifest.Root = root;
  // Set before reading, so a missing or broken manifest is remembered like a good one and is
  // neither read nor warned about again at each lookup.
  _manifest.Loaded = true;

  const std::filesystem::path file = root / MANIFEST_FILE;
  if (!AssetFile::Exists(file)) {
    Log::Debug("Resources: no {} under {}; folders map to themselves", MANIFEST_FILE,
               root.string());
    _manifest.Problem = "missing";
    return _manifest;
  }
  _manifest.Found = true;
  const auto fail = [&](std::string problem) {
    if (_manifest.Problem.empty()) _manifest.Problem = std::move(problem);
  };
  std::string error;
  auto bytes = AssetFile::Read(file, error);
  json::FieldErrors problems;
  std::optional<json::Value> value;
  if (bytes) value = json::Parse(*bytes, problems);
  // An empty `value` stands for a failed read as well as failed parsing; the chain below tells
  // them apart, and its last branch may dereference `value` because the first two have ruled out
  // an empty one.
  if (!value || !value->is_object()) {
    Log::Warning("Resources: {} is unreadable or not a JSON object; folders map to themselves",
                 file.string());
    if (!bytes)
      fail("could not be read: " + error);
    else if (!value)
      fail(problems.empty() ? "not JSON" : "not JSON: " + problems.front().Message);
    else
      fail("expected a JSON object at the top, found " + Quote(*value));
    return _manifest;
  }
  auto version = value->find("version");
  // The order of the tests matters: get runs only on an integer that exists. A file with version 2
  // leaves both tables empty and reports "version: expected 1, found 2".
  if (version == value->end() || !version->is_number_integer() ||
      version->get<long long>() != MANIFEST_VERSION) {
    Log::Warning("Resources: {} is not of version {}; folders map to themselves", file.string(),
                 MANIFEST_VERSION);
    fail(version == value->end() ? std::string("version: missing")
                                 : "version: expected " + std::to_string(MANIFEST_VERSION) +
                                       ", found " + Quote(*version));
    return _manifest;
  }
  ReadManifestFolders(&*value, _manifest.Folders, fail);
  ReadManifestFiles(&*value, _manifest.Files, fail);
  return _manifest;
}

std::string ResourceRegistry::ManifestProblem() {
  std::lock_guard lock(_mutex);
  return ManifestLocked().Problem;
}

std::optional<std::filesystem::path> ResourceRegistry::MapLocked(const std::string& path,
                                                                 std::string& error,
                                                                 std::string* fileEntry) {
  // This must come before the joins below: appending an absolute path to a std::filesystem::path
  // would replace the root instead of extending it.
  if (std::string why = CheckPath(path); !why.empty()) {
    error = "invalid resource path \"" + path + "\": " + why;
    return std::nullopt;
  }
  const Manifest& manifest = ManifestLocked();
  // MapPath passes null since it wants the folder rule alone. Otherwise the string is overwritten
  // in either case, and empty means the path has no entry.
  if (fileEntry) {
    auto it = manifest.Files.find(path);
    *fileEntry = it == manifest.Files.end() ? std::string() : it->second;
  }
  // With "Audio" mapped to "sound", "Audio/Music/Theme" becomes <root>/sound/Music/Theme. A path
  // without a slash is itself taken as the folder name, so "Theme" gives <root>/Theme unless the
  // table maps it.
  const size_t slash = path.find('/');
  const std::string folder = path.substr(0, slash);
  auto mapped = manifest.Folders.find(folder);
  std::filesystem::path out =
      manifest.Root / (mapped == manifest.Folders.end() ? folder : mapped->second);
  if (slash != std::string::npos) out /= path.substr(slash + 1);
  return out;
}

std::optional<std::filesystem::path> ResourceRegistry::MapPath(const std::string& path,
                                                               std::string& error) {
  std::lock_guard lock(_mutex);
  return MapLocked(path, error, nullptr);
}

std::optional<std::filesystem::path> ResourceRegistry::FindFile(
    const std::string& path, const std::vector<std::string>& extensions, std::string& error) {
  std::string fileEntry;
  std::filesystem::path root;
  std::optional<std::filesystem::path> base;
  {
    // The root is copied under the same lock as the mapping, so the two belong together even if
    // another thread changes the root. The disk is then probed without the lock, leaving other
    // threads free to use the registry.
    std::lock_guard lock(_mutex);
    base = MapLocked(path, error, &fileEntry);
    root = _manifest.Root;
  }
  if (!base) return std::nullopt;

  std::string tried;
  auto note = [&](const std::filesystem::path& candidate) {
    if (!tried.empty()) tried += ", ";
    tried += candidate.lexically_relative(root).generic_string();
  };
  // The "files" entry is tried first, but only when its extension equals one of the wanted ones,
  // letter case included. If it does not fit or its file is missing, the search goes on with the
  // folder rule.
  if (!fileEntry.empty()) {
    const std::string extension = std::filesystem::path(fileEntry).extension().string();
    for (const std::string& wanted : extensions) {
      if (wanted != extension) continue;
      const std::filesystem::path candidate = root / fileEntry;
      if (AssetFile::Exists(candidate)) return candidate;
      note(candidate);
    }
  }
  for (const std::string& extension : extensions) {
    std::filesystem::path candidate = *base;
    // Appending text keeps dots in the name: "Level1.5" with ".ogg" becomes "Level1.5.ogg", where
    // replace_extension would give "Level1.ogg".
    candidate += extension;
    if (AssetFile::Exists(candidate)) return candidate;
    note(candidate);
  }
  // `tried` is empty only when the caller passed no extensions, since each failed candidate is
  // noted.
  error = "\"" + path + "\" not found under " + root.string() + " (tried " +
          (tried.empty() ? std::string("no extension") : tried) + ")";
  return std::nullopt;
}

void ResourceRegistry::SetLoader(std::type_index type,
                                 std::shared_ptr<const detail::LoaderEntry> entry) {
  std::lock_guard lock(_mutex);
  // A load already running holds its own reference to the old entry and finishes with it; cached
  // assets stay as they are.
  _loaders[type] = std::move(entry);
}

std::shared_ptr<const detail::LoaderEntry> ResourceRegistry::FindLoader(
    std::type_index type) const {
  // Handing out shared ownership lets the caller run the loader after the lock is gone, even if
  // SetLoader or Reset drops the entry meanwhile.
  std::lock_guard lock(_mutex);
  auto it = _loaders.find(type);
  return it == _loaders.end() ? nullptr : it->second;
}

void ResourceRegistry::SetSubAssetResolver(std::type_index type,
                                           detail::SubAssetResolver resolver) {
  std::lock_guard lock(_mutex);
  // An empty function means removal, so an empty resolver is not stored and HasSubAssetResolver
  // can simply test for presence.
  if (resolver)
    _resolvers[type] = std::move(resolver);
  else
    _resolvers.erase(type);
}

bool ResourceRegistry::HasSubAssetResolver(std::type_index type) const {
  std::lock_guard lock(_mutex);
  return _resolvers.count(type) > 0;
}

bool ResourceRegistry::AddPrefab(const std::string& path, Prefab::Builder builder) {
  if (std::string why = CheckPath(path); !why.empty()) {
    Log::Warning("Resources: prefab \"{}\" not registered: {}", path, why);
    return false;
  }
  if (!builder) {
    Log::Warning("Resources: prefab \"{}\" not registered: it has no builder", path);
    return false;
  }
  std::lock_guard lock(_mutex);
  // Registering a path again replaces its prefab; whoever holds the earlier one keeps it alive and
  // unchanged.
  _prefabs[path] = std::make_shared<Prefab>(path, std::move(builder));
  return true;
}

std::shared_ptr<Prefab> ResourceRegistry::FindPrefab(const std::string& path) const {
  std::lock_guard lock(_mutex);
  auto it = _prefabs.find(path);
  return it == _prefabs.end() ? nullptr : it->second;
}

detail::ErasedAsset ResourceRegistry::CacheFind(const detail::AssetKey& key) {
  std::lock_guard lock(_mutex);
  // Called for its side effect: if the root has moved, this empties the cache before the search,
  // so an asset from the old root is not returned.
  ManifestLocked();
  auto it = _cache.find(key);
  return it == _cache.end() ? nullptr : it->second.lock();
}

// Callers must go on with the returned pointer, not the one they passed in: when two threads load
// the same asset at once, the second to arrive gets the first one's instance and its own copy is
// let go. A null asset is passed through without making an entry.
detail::ErasedAsset ResourceRegistry::CacheKeep(const detail::AssetKey& key,
                                                detail::ErasedAsset asset) {
  if (!asset) return asset;
  std::lock_guard lock(_mutex);
  // This has to precede taking `slot`, because clearing the cache afterwards would leave that
  // reference dangling.
  ManifestLocked();
  auto& slot = _cache[key];
  if (auto live = slot.lock()) return live;
  slot = asset;
  // Only new stores count, not the returns of a live instance above. The entry just written
  // survives the purge because `asset` still holds it.
  if (++_storesSincePurge >= PURGE_EVERY) PurgeExpiredLocked();
  return asset;
}

size_t ResourceRegistry::CacheLiveCount() {
  std::lock_guard lock(_mutex);
  // Without this the size would include entries whose assets are already gone.
  PurgeExpiredLocked();
  return _cache.size();
}

void ResourceRegistry::PurgeExpiredLocked() {
  // Expired entries hold no asset but still cost a key and a control block, so they would pile up
  // over a long session.
  std::erase_if(_cache, [](const auto& entry) { return entry.second.expired(); });
  _storesSincePurge = 0;
}

detail::ErasedAsset ResourceRegistry::RunFirstStage(const detail::LoaderEntry& loader,
                                                    const std::string& filePath,
                                                    std::string& error) {
  // No exception leaves this function, including ones not derived from std::exception. An entry
  // without a Load function also ends as an error, because calling an empty std::function throws
  // std::bad_function_call.
  detail::ErasedAsset out;
  try {
    out = loader.Load(filePath, error);
  } catch (const std::exception& e) {
    error = "the " + loader.TypeName + " loader failed on " + filePath + ": " + e.what();
    return nullptr;
  } catch (...) {
    error = "the " + loader.TypeName + " loader failed on " + filePath;
    return nullptr;
  }
  // A message from the loader is kept, and the general one fills in when it gave none. This relies
  // on `error` being empty on entry; old text would be taken for the loader's.
  if (!out && error.empty())
    error = "the " + loader.TypeName + " loader could not read " + filePath;
  return out;
}

detail::ErasedAsset ResourceRegistry::RunFinishStage(const detail::LoaderEntry& loader,
                                                     detail::ErasedAsset decoded,
                                                     const std::string& filePath,
                                                     std::string& error) {
  detail::ErasedAsset out;
  try {
    // The decoded data is moved in, so it is used up even when finishing fails and a retry has to
    // start from the first stage.
    out = loader.Finish(std::move(decoded), filePath, error);
  } catch (const std::exception& e) {
    error = "the " + loader.TypeName + " loader failed to finish " + filePath + ": " + e.what();
    return nullptr;
  } catch (...) {
    error = "the " + loader.TypeName + " loader failed to finish " + filePath;
    return nullptr;
  }
  if (!out && error.empty())
    error = "the " + loader.TypeName + " loader could not finish " + filePath;
  return out;
}

detail::ErasedAsset ResourceRegistry::ResolvePart(std::type_index type, const std::string& typeName,
                                                  const AssetReference& reference,
                                                  const detail::ErasedAsset& whole,
                                                  std::string& error) {
  const std::string& name = reference.SubAssetName;
  // A null whole is returned as it is, without setting an error.
  if (name.empty() || !whole) return whole;
  const detail::AssetKey key{type, reference.AssetPath, name};
  if (auto cached = CacheFind(key)) return cached;

  // The resolver is copied out so that it runs unlocked. It may then call back into the registry,
  // which would deadlock on the non-recursive mutex if the lock were still held.
  detail::SubAssetResolver resolver;
  {
    std::lock_guard lock(_mutex);
    if (auto it = _resolvers.find(type); it != _resolvers.end()) resolver = it->second;
  }
  if (resolver) {
    detail::ErasedAsset part;
    try {
      part = resolver(whole, name);
    } catch (const std::exception& e) {
      error = "reading sub-asset \"" + name + "\" of \"" + reference.AssetPath +
              "\" failed: " + e.what();
      return nullptr;
    } catch (...) {
      error = "reading sub-asset \"" + name + "\" of \"" + reference.AssetPath + "\" failed";
      return nullptr;
    }
    // A null part is not yet a failure; the name may still be the asset's own, which is tested
    // next.
    if (part) return CacheKeep(key, std::move(part));
  }
  // Asking "Audio/MainBGM" for "MainBGM" gives the whole asset. As the resolver runs first, a real
  // part of that name takes precedence.
  if (name == OwnName(reference.AssetPath)) return whole;
  error = resolver ? "\"" + reference.AssetPath + "\" has no sub-asset \"" + name + "\""
                   : typeName + " assets have no sub-assets (asked for \"" + name + "\" of \"" +
                         reference.AssetPath + "\")";
  return nullptr;
}

detail::ErasedAsset ResourceRegistry::LoadNow(std::type_index type, const std::string& typeName,
                                              const AssetReference& reference, std::string& error) {
  const std::string& path = reference.AssetPath;
  if (std::string why = CheckPath(path); !why.empty()) {
    error = "invalid resource path \"" + path + "\": " + why;
    return nullptr;
  }
  // A part can outlive its whole in the weak cache, so looking for it first can avoid loading the
  // file again.
  if (!reference.SubAssetName.empty()) {
    if (auto part = CacheFind({type, path, reference.SubAssetName})) return part;
  }

  const detail::AssetKey wholeKey{type, path, {}};
  detail::ErasedAsset whole;
  // Prefabs have no file or loader. The registry owns them strongly in its own table, so they
  // bypass the weak cache.
  if (type == std::type_index(typeid(Prefab))) {
    whole = FindPrefab(path);
    if (!whole) {
      error = "no prefab is registered at \"" + path + "\"";
      return nullptr;
    }
  } else if (!(whole = CacheFind(wholeKey))) {
    auto loader = FindLoader(type);
    if (!loader) {
      error = "no loader is registered for " + typeName;
      return nullptr;
    }
    auto file = FindFile(path, loader->Extensions, error);
    if (!file) return nullptr;
    const std::string filePath = file->string();
    // Both stages run back to back on the calling thread, which is why this function belongs on
    // the main thread. Each sets `error` when it returns null.
    whole = RunFirstStage(*loader, filePath, error);
    if (whole && loader->Mode == detail::LoaderEntry::Kind::TwoStage)
      whole = RunFinishStage(*loader, std::move(whole), filePath, error);
    if (!whole) return nullptr;
    // Reassigning matters: CacheKeep may return an instance that another thread stored first. The
    // local pointer also keeps the whole alive while its part is resolved.
    whole = CacheKeep(wholeKey, std::move(whole));
  }
  return ResolvePart(type, typeName, reference, whole, error);
}

void ResourceRegistry::Reset() {
  std::lock_guard lock(_mutex);
  _rootOverride.clear();
  // A fresh Manifest is marked as not loaded, so the next lookup reads the file again even if the
  // root is the same.
  _manifest = Manifest{};
  _loaders.clear();
  _resolvers.clear();
  _prefabs.clear();
  // Only weak references go; assets that callers hold stay alive, but a later load makes a new
  // instance.
  _cache.clear();
  _storesSincePurge = 0;
  // Must follow the clearing of both tables, or the built-in loaders and the JSON resolver would
  // be wiped as well.
  RegisterBuiltInsLocked();
}

}  // namespace engine
