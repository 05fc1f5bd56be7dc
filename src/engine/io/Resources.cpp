/*
 * Forwards the static resource calls to the single ResourceRegistry, which keeps the prefabs,
 * loaders and cache. Typed loads, Instantiate's included, all pass through LoadErased, which turns
 * a failure into a warning and null, and hands a loaded asset to the calling thread's current
 * Hold.
 */
#include "engine/io/Resources.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
// Innermost living hold of this thread, not owned; outer ones are reached through _outer.
thread_local Resources::Hold* t_hold = nullptr;
}  // namespace

Resources::Hold::Hold() : _outer(t_hold) {
  t_hold = this;
}

// Holds must end in reverse order on the thread that made them, or t_hold would be left pointing
// at a dead one.
Resources::Hold::~Hold() {
  t_hold = _outer;
}

void Resources::Hold::Keep(const detail::ErasedAsset& asset) {
  if (std::find(_assets.begin(), _assets.end(), asset) == _assets.end()) _assets.push_back(asset);
}

void Resources::RegisterPrefab(const std::string& path, Prefab::Builder builder) {
  ResourceRegistry::Get().AddPrefab(path, std::move(builder));
}

bool Resources::HasPrefab(const std::string& path) {
  return ResourceRegistry::Get().FindPrefab(path) != nullptr;
}

// The local pointer keeps the prefab alive while it builds.
GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  auto prefab = Load<Prefab>(path);
  return prefab ? prefab->Instantiate(parent) : nullptr;
}

void Resources::SetAssetsRoot(std::filesystem::path root) {
  ResourceRegistry::Get().SetRootOverride(std::move(root));
}

std::filesystem::path Resources::AssetsRoot() {
  return ResourceRegistry::Get().Root();
}

std::string Resources::ManifestProblem() {
  return ResourceRegistry::Get().ManifestProblem();
}

std::optional<std::filesystem::path> Resources::MapPath(const std::string& path) {
  std::string error;
  auto mapped = ResourceRegistry::Get().MapPath(path, error);
  if (!mapped) Log::Warning("Resources: {}", error);
  return mapped;
}

size_t Resources::LiveCount() {
  return ResourceRegistry::Get().CacheLiveCount();
}

void Resources::Reset() {
  ResourceRegistry::Get().Reset();
}

// Order and duplicates are kept: {"ogg", "", "a/b", ".wav"} becomes {".ogg", ".wav"}.
std::vector<std::string> Resources::NormalizeExtensions(std::vector<std::string> extensions) {
  std::vector<std::string> out;
  for (std::string& extension : extensions) {
    // An extension is appended to a mapped path, so it must not carry a
    // separator that would lead out of the assets root.
    if (extension.empty() || extension.find_first_of("/\\") != std::string::npos) continue;
    if (extension.front() != '.') extension.insert(extension.begin(), '.');
    out.push_back(std::move(extension));
  }
  return out;
}

// Only the innermost hold receives the asset, so an outer hold does not keep it once the inner one
// ends.
detail::ErasedAsset Resources::LoadErased(std::type_index type, const std::string& typeName,
                                          const AssetReference& reference) {
  std::string error;
  auto asset = ResourceRegistry::Get().LoadNow(type, typeName, reference, error);
  if (!asset)
    Log::Warning("Resources: cannot load {} \"{}\": {}", typeName, DescribeReference(reference),
                 error);
  else if (t_hold)
    t_hold->Keep(asset);
  return asset;
}

}  // namespace engine
