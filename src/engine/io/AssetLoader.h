#pragma once

#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/io/AddressTable.h"
#include "engine/io/AssetHandle.h"
#include "engine/io/AssetReference.h"
#include "engine/io/ResourceRegistry.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

namespace engine {

/// Loads assets asynchronously, by reference (a resource path and an
/// optional sub-asset name) or by address (a key of the address table),
/// using the loaders registered with `Resources`. It is an engine System:
/// add it once with `engine.AddSystem<AssetLoader>()`.
///
/// Threads: files are found, read and decoded on a small pool of worker
/// threads (1 or 2). Everything else happens on the main thread: starting
/// loads, main-thread-only loaders and the finish stage of two-stage
/// loaders, sub-asset lookup, and completion, which is observed in OnPoll
/// (frame step 5, before resumable tasks resume), so a task waiting on a
/// handle resumes in the same frame. Completion events never run inside the
/// call that started the load, even when the asset was already loaded.
///
/// Sharing: loads of the same asset share one instance, through the cache
/// that `Resources` uses as well, and a load started while an equal one is
/// running joins it. An asset is freed when no handle (and nothing else)
/// holds it. A released handle's pending load completes silently, and is
/// skipped altogether when no other handle waits for it.
///
/// Stopping (engine shutdown or destruction) joins the workers; handles
/// still loading then read as failed, without raising their events.
class AssetLoader final : public System {
 public:
  static constexpr int MAX_THREADS = 2;
  /// Setting with the number of worker threads (clamped to 1..MAX_THREADS).
  static constexpr const char* THREADS_SETTING = "assets.loader_threads";
  /// The resource path of the address table read at the first address load.
  static constexpr const char* ADDRESS_TABLE_PATH = "Data/Addresses";

  /// `threads` <= 0 takes the setting (default 2).
  explicit AssetLoader(int threads = 0);
  ~AssetLoader() override;
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  /// The current engine's loader; null when there is none.
  static AssetLoader* Current();

  /// Starts loading what `reference` names (a Prefab for prefab paths).
  /// Main thread. Failures (refused path, no loader for T, missing file,
  /// unknown sub-asset) come back through the handle.
  template <class T>
  AssetHandle<T> Load(const AssetReference& reference) {
    auto claim = std::make_shared<detail::AssetClaim<T>>();
    Start(typeid(T), DottedTypeName<T>(), reference, claim);
    return AssetHandle<T>(std::move(claim));
  }
  template <class T>
  AssetHandle<T> Load(const std::string& path) {
    return Load<T>(AssetReference{path, {}});
  }
  /// Starts loading the asset the address table maps `address` to; the
  /// handle fails when the address is unknown.
  template <class T>
  AssetHandle<T> LoadByAddress(const std::string& address) {
    auto claim = std::make_shared<detail::AssetClaim<T>>();
    StartByAddress(typeid(T), DottedTypeName<T>(), address, claim);
    return AssetHandle<T>(std::move(claim));
  }

  /// Replaces the address table with the one in `file`; false (table
  /// unchanged, error logged) when it cannot be read. Without a call, the
  /// table at ADDRESS_TABLE_PATH is read at the first address load.
  bool LoadAddressTable(const std::filesystem::path& file);
  /// Adds or replaces one address.
  bool SetAddress(const std::string& address, AssetReference reference);
  std::optional<AssetReference> FindAddress(const std::string& address);

  /// Loads started and not yet completed or dropped.
  size_t pendingCount() const { return _openOperations; }
  int threadCount() const { return static_cast<int>(_workers.size()); }
  /// Blocks until no file load is queued or running on the workers, or the
  /// timeout passes; true when idle. Their completions still arrive at the
  /// next OnPoll. For tests and tools.
  bool WaitForWorkers(std::chrono::milliseconds timeout);

  void OnPoll() override;
  void OnShutdown() override;

 private:
  using OperationPtr = std::shared_ptr<detail::LoadOperation>;
  using ClaimPtr = std::shared_ptr<detail::AssetClaimBase>;

  void Start(std::type_index type, const std::string& typeName, const AssetReference& reference,
             const ClaimPtr& claim);
  void StartByAddress(std::type_index type, const std::string& typeName, const std::string& address,
                      const ClaimPtr& claim);
  OperationPtr NewOperation(std::type_index type, const std::string& typeName,
                            const AssetReference& reference, const ClaimPtr& claim);
  void Finish(const OperationPtr& operation);
  void EnsureAddressTable();
  void WorkerLoop();
  void Stop();

  std::thread::id _mainThread;
  std::vector<std::thread> _workers;

  // Shared with the workers, under _mutex.
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::deque<OperationPtr> _queue;
  std::vector<OperationPtr> _done;
  int _busy = 0;
  bool _stopping = false;

  // Main thread only.
  std::vector<OperationPtr> _ready;
  std::vector<OperationPtr> _mainJobs;
  std::map<detail::AssetKey, std::weak_ptr<detail::LoadOperation>> _inFlight;
  size_t _openOperations = 0;
  AddressTable _addresses;
  bool _addressesLoaded = false;
  bool _stopped = false;
};

}  // namespace engine
