/*
 * Runs each load as one shared operation that travels through queues to a single end point. Start
 * settles what it can at once (bad path, cache hit, prefab) into the ready list, and sends file
 * loads to the workers or, for main-only loaders, to a main-thread list. OnPoll gathers all three
 * sources and lets Finish run the remaining stage, fill the cache and complete the waiting claims.
 * Claims own their operation while the operation only watches them, so dropped handles can cancel
 * work. Stop joins the workers first and then fails whatever is left.
 */
#include "engine/io/AssetLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/io/Prefab.h"
#include "engine/io/sdl/SdlFileStream.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine {

namespace detail {

/// One load, shared by every claim that waits for it. The workers read the
/// immutable fields and write the stage-one outcome; the hand-over through
/// the loader's queues (under its mutex) orders those writes before the main
/// thread reads them. `Claims` is touched on the main thread only.
struct LoadOperation {
  LoadOperation(AssetKey key, std::string typeName, AssetReference reference)
      : Key(std::move(key)), TypeName(std::move(typeName)), Reference(std::move(reference)) {}

  // The type is part of the key, so one path loaded as two types makes two separate loads.
  const AssetKey Key;
  const std::string TypeName;
  const AssetReference Reference;
  // Set only for loads that go through RunStageOne; cache hits, prefabs and early failures leave
  // it null.
  std::shared_ptr<const LoaderEntry> Loader;
  // Weak, because each claim holds the operation strongly: strong pointers both ways would keep
  // both alive, and dropped handles would never count as gone.
  std::vector<std::weak_ptr<AssetClaimBase>> Claims;
  /// Set on the main thread when no claim waits any more; workers skip it.
  std::atomic<bool> Abandoned{false};

  std::string FilePath;
  /// What a two-stage loader's first stage gave.
  ErasedAsset Decoded;
  /// The whole asset, before any sub-asset is picked out of it.
  ErasedAsset Whole;
  /// Whole came straight from a loader and is not yet in the cache.
  bool WholeIsNew = false;
  /// The final answer, when known before the poll (cache hits).
  ErasedAsset Result;
  std::string Error;

  bool HasLiveClaim() const {
    return std::any_of(Claims.begin(), Claims.end(), [](const std::weak_ptr<AssetClaimBase>& w) {
      auto claim = w.lock();
      return claim && !claim->Released;
    });
  }
  // The departing claim must no longer count here. Release marks it released first, and in the
  // destructor its weak pointer can no longer be locked.
  void ClaimGone() {
    if (!HasLiveClaim()) Abandoned = true;
  }
};

AssetClaimBase::~AssetClaimBase() {
  if (Operation) Operation->ClaimGone();
}

// Released is set before anything else, so ClaimGone does not see this claim as live and a
// repeated call returns at once.
void AssetClaimBase::Release() {
  if (Released) return;
  Released = true;
  Status = AssetStatus::None;
  Result.reset();
  Error.clear();
  DropListeners();
  if (auto operation = std::move(Operation)) operation->ClaimGone();
}

// The Loading check lets only the first outcome through. Status, result and error are all stored
// before the listeners run, so they see the final state.
void AssetClaimBase::Complete(AssetStatus status, std::shared_ptr<void> result, std::string error) {
  if (Released || Status != AssetStatus::Loading) return;
  Status = status;
  Result = std::move(result);
  Error = std::move(error);
  Operation.reset();
  RaiseCompleted();
}

// Works only on a claim that is Loading; one that has already ended keeps its result.
void AssetClaimBase::Abandon(std::string error) {
  if (Released || Status != AssetStatus::Loading) return;
  Status = AssetStatus::Failed;
  Result.reset();
  Error = std::move(error);
  Operation.reset();
  DropListeners();
}

}  // namespace detail

namespace {

constexpr const char* STOPPED_ERROR = "the asset loader has stopped";

/// Finds and runs the first stage of a file load. Runs on a worker, or on
/// the main thread for main-thread-only loaders.
void RunStageOne(detail::LoadOperation& operation) {
  const detail::LoaderEntry& loader = *operation.Loader;
  std::string error;
  auto file =
      ResourceRegistry::Get().FindFile(operation.Reference.AssetPath, loader.Extensions, error);
  if (!file) {
    operation.Error = std::move(error);
    return;
  }
  operation.FilePath = file->string();
  auto out = ResourceRegistry::RunFirstStage(loader, operation.FilePath, error);
  if (!out) {
    operation.Error = std::move(error);
    return;
  }
  // A two-stage loader's output is only an intermediate, kept apart so that Finish knows it still
  // has to run the second stage on the main thread.
  if (loader.Mode == detail::LoaderEntry::Kind::TwoStage) {
    operation.Decoded = std::move(out);
  } else {
    operation.Whole = std::move(out);
    operation.WholeIsNew = true;
  }
}

}  // namespace

const char* AssetStatusName(AssetStatus status) {
  switch (status) {
    case AssetStatus::None:
      return "None";
    case AssetStatus::Loading:
      return "Loading";
    case AssetStatus::Succeeded:
      return "Succeeded";
    case AssetStatus::Failed:
      return "Failed";
  }
  return "None";
}

AssetLoader::AssetLoader(int threads) : _mainThread(std::this_thread::get_id()) {
  Settings::Get().Define(THREADS_SETTING, "2", "Worker threads of the asset loader (1 or 2)");
  // An explicit count wins over the setting, and both are clamped: 8 becomes 2, and a setting of
  // -1 becomes 1.
  if (threads <= 0) threads = Settings::Get().GetInt(THREADS_SETTING, MAX_THREADS);
  threads = std::clamp(threads, 1, MAX_THREADS);
  for (int i = 0; i < threads; ++i)
    _workers.emplace_back([this] {
      WorkerLoop();
      // Runs on the worker itself, as its last act after the loop has ended.
      SdlFileStream::ReleaseThread();
    });
}

AssetLoader::~AssetLoader() {
  Stop();
}

AssetLoader* AssetLoader::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<AssetLoader>() : nullptr;
}

void AssetLoader::OnShutdown() {
  Stop();
}

// Links claim and operation both ways and counts the operation as open. Claims that join later are
// not counted: three handles waiting for one file load add 1 to pendingCount.
AssetLoader::OperationPtr AssetLoader::NewOperation(std::type_index type,
                                                    const std::string& typeName,
                                                    const AssetReference& reference,
                                                    const ClaimPtr& claim) {
  auto operation = std::make_shared<detail::LoadOperation>(
      detail::AssetKey{type, reference.AssetPath, reference.SubAssetName}, typeName, reference);
  operation->Claims.push_back(claim);
  claim->Operation = operation;
  ++_openOperations;
  return operation;
}

void AssetLoader::Start(std::type_index type, const std::string& typeName,
                        const AssetReference& reference, const ClaimPtr& claim) {
  if (std::this_thread::get_id() != _mainThread) {
    // Completion could never be delivered safely; fail at once instead.
    Log::Error("AssetLoader: {} \"{}\" was requested off the main thread", typeName,
               DescribeReference(reference));
    // Set directly, with no operation behind it, so the handle reads as failed at once and no
    // completion event follows.
    claim->Status = AssetStatus::Failed;
    claim->Error = "the asset loader is used from the main thread only";
    return;
  }
  // Must come before the stop check, since Abandon ignores a claim that is not Loading.
  claim->Status = AssetStatus::Loading;
  if (_stopped) {
    claim->Abandon(STOPPED_ERROR);
    return;
  }

  ResourceRegistry& registry = ResourceRegistry::Get();
  // Even a refused path goes through the ready list, so the caller has time to add listeners
  // before the failure arrives in OnPoll.
  if (std::string why = ResourceRegistry::CheckPath(reference.AssetPath); !why.empty()) {
    auto operation = NewOperation(type, typeName, reference, claim);
    operation->Error = "invalid resource path \"" + reference.AssetPath + "\": " + why;
    _ready.push_back(std::move(operation));
    return;
  }

  const detail::AssetKey key{type, reference.AssetPath, reference.SubAssetName};
  // The operation holds the cached asset strongly, so it cannot be freed between this call and the
  // next poll.
  if (auto cached = registry.CacheFind(key)) {
    auto operation = NewOperation(type, typeName, reference, claim);
    operation->Result = std::move(cached);
    _ready.push_back(std::move(operation));
    return;
  }
  if (auto it = _inFlight.find(key); it != _inFlight.end()) {
    // An abandoned load is not joined, because a worker may already have skipped it and it would
    // end with neither result nor error. The new load below takes over its entry.
    if (auto running = it->second.lock(); running && !running->Abandoned) {
      running->Claims.push_back(claim);
      claim->Operation = running;
      return;
    }
  }

  auto operation = NewOperation(type, typeName, reference, claim);
  if (type == std::type_index(typeid(Prefab))) {
    // Prefabs are code: nothing to read, only the builder to find.
    operation->Whole = registry.FindPrefab(reference.AssetPath);
    if (!operation->Whole)
      operation->Error = "no prefab is registered at \"" + reference.AssetPath + "\"";
    _ready.push_back(std::move(operation));
    return;
  }
  auto loader = registry.FindLoader(type);
  if (!loader) {
    operation->Error = "no loader is registered for " + typeName;
    _ready.push_back(std::move(operation));
    return;
  }
  // The map holds weak pointers, so being listed here does not keep a load alive.
  _inFlight[key] = operation;
  // The whole is cached under an empty sub-asset name: for "Sprite/Icons" with "Coin" the exact
  // key missed above, but the sheet itself may be present and saves reading the file.
  if (auto whole = registry.CacheFind({type, reference.AssetPath, {}})) {
    // Only the sub-asset is new; it is picked out of the cached whole.
    operation->Whole = std::move(whole);
    _ready.push_back(std::move(operation));
    return;
  }
  operation->Loader = std::move(loader);
  if (operation->Loader->Mode == detail::LoaderEntry::Kind::MainOnly) {
    _mainJobs.push_back(std::move(operation));
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(operation));
  }
  _wake.notify_one();
}

void AssetLoader::StartByAddress(std::type_index type, const std::string& typeName,
                                 const std::string& address, const ClaimPtr& claim) {
  // Checked before the lookup, because the address table belongs to the main thread and may even
  // be read from disk there.
  if (std::this_thread::get_id() != _mainThread || _stopped) {
    // Start reports the misuse or the stop.
    Start(type, typeName, AssetReference{address, {}}, claim);
    return;
  }
  if (auto reference = FindAddress(address)) {
    Start(type, typeName, *reference, claim);
    return;
  }
  claim->Status = AssetStatus::Loading;
  auto operation = NewOperation(type, typeName, AssetReference{address, {}}, claim);
  operation->Error = "unknown address \"" + address + "\"";
  _ready.push_back(std::move(operation));
}

void AssetLoader::EnsureAddressTable() {
  // The flag goes up before the read, so a missing or broken table is reported once and not tried
  // again at each lookup.
  if (_addressesLoaded) return;
  _addressesLoaded = true;
  std::string error;
  auto file = ResourceRegistry::Get().FindFile(ADDRESS_TABLE_PATH, {".json"}, error);
  if (!file) {
    Log::Warning("AssetLoader: no address table: {}", error);
    return;
  }
  AddressTable table;
  if (!table.LoadFile(*file, error)) {
    Log::Error("AssetLoader: address table not read: {}", error);
    return;
  }
  // Addresses set by code before the first lookup stay.
  for (const auto& [address, reference] : _addresses.entries()) table.Set(address, reference);
  _addresses = std::move(table);
}

bool AssetLoader::LoadAddressTable(const std::filesystem::path& file) {
  std::string error;
  AddressTable table;
  if (!table.LoadFile(file, error)) {
    Log::Error("AssetLoader: address table not read: {}", error);
    return false;
  }
  // Replaces everything, including addresses set by code. The flag then keeps the default table
  // from being read over this one.
  _addresses = std::move(table);
  _addressesLoaded = true;
  return true;
}

// Does not trigger the first read of the table; an address set before it is merged over the file's
// entries later.
bool AssetLoader::SetAddress(const std::string& address, AssetReference reference) {
  return _addresses.Set(address, std::move(reference));
}

std::optional<AssetReference> AssetLoader::FindAddress(const std::string& address) {
  EnsureAddressTable();
  return _addresses.Find(address);
}

// Taking an operation and raising _busy happen under one lock, so there is no moment when a load
// is in neither count. Also returns true once stopping has begun.
bool AssetLoader::WaitForWorkers(std::chrono::milliseconds timeout) {
  std::unique_lock lock(_mutex);
  return _idle.wait_for(lock, timeout,
                        [this] { return _stopping || (_queue.empty() && _busy == 0); });
}

void AssetLoader::WorkerLoop() {
  for (;;) {
    OperationPtr operation;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
      // Stopping wins over queued work; what remains in the queue is failed by Stop.
      if (_stopping) return;
      operation = std::move(_queue.front());
      _queue.pop_front();
      ++_busy;
    }
    // Runs without the lock, so the other worker and the main thread can use the queues during a
    // slow read.
    if (!operation->Abandoned) RunStageOne(*operation);
    {
      // The operation goes back to the main thread even when abandoned, so
      // whatever it loaded is freed there.
      std::lock_guard lock(_mutex);
      _done.push_back(std::move(operation));
      --_busy;
    }
    _idle.notify_all();
  }
}

void AssetLoader::OnPoll() {
  if (_stopped) return;
  // Takes the list out whole, since listeners run from Finish may start new loads; those land in a
  // fresh list and wait for the next poll.
  std::vector<OperationPtr> batch = std::exchange(_ready, {});
  for (OperationPtr& operation : std::exchange(_mainJobs, {})) {
    if (!operation->Abandoned) RunStageOne(*operation);
    batch.push_back(std::move(operation));
  }
  {
    // Held only while moving pointers. Finish runs outside it, because a listener that starts a
    // load locks the same mutex and would deadlock.
    std::lock_guard lock(_mutex);
    for (OperationPtr& operation : _done) batch.push_back(std::move(operation));
    _done.clear();
  }
  for (const OperationPtr& operation : batch) {
    --_openOperations;
    Finish(operation);
  }
}

void AssetLoader::Finish(const OperationPtr& operation) {
  if (auto it = _inFlight.find(operation->Key); it != _inFlight.end()) {
    auto entry = it->second.lock();
    // Removes the entry only if it is expired or this operation's own; a newer load of the same
    // key may have replaced an abandoned one.
    if (!entry || entry == operation) _inFlight.erase(it);
  }
  std::vector<ClaimPtr> waiting;
  for (const auto& weak : operation->Claims) {
    auto claim = weak.lock();
    if (claim && !claim->Released && claim->Status == AssetStatus::Loading)
      waiting.push_back(std::move(claim));
  }
  // With nobody waiting, the second stage and the cache are skipped, and the loaded data goes away
  // with the operation.
  if (waiting.empty()) return;

  ResourceRegistry& registry = ResourceRegistry::Get();
  detail::LoadOperation& op = *operation;
  std::string error;
  // Cache hits arrive with a result and early failures with an error, so both go straight to
  // completion.
  if (!op.Result && op.Error.empty()) {
    if (op.Decoded) {
      op.Whole =
          ResourceRegistry::RunFinishStage(*op.Loader, std::move(op.Decoded), op.FilePath, error);
      op.WholeIsNew = op.Whole != nullptr;
      if (!op.Whole) op.Error = error;
    }
    if (op.Whole) {
      // Caches the whole, not the part, so later loads of other sub-assets find it. The pointer
      // CacheKeep returns replaces the one passed in.
      if (op.WholeIsNew)
        op.Whole =
            registry.CacheKeep({op.Key.Type, op.Reference.AssetPath, {}}, std::move(op.Whole));
      op.Result = registry.ResolvePart(op.Key.Type, op.TypeName, op.Reference, op.Whole, error);
      if (!op.Result) op.Error = error;
    }
  }
  // Covers a stage that gave nothing and no reason, so a failed handle still has a text.
  if (!op.Result && op.Error.empty())
    op.Error = "the load of \"" + op.Reference.AssetPath + "\" gave nothing";
  if (!op.Result)
    Log::Debug("AssetLoader: {} \"{}\" failed: {}", op.TypeName, DescribeReference(op.Reference),
               op.Error);

  // The strong pointers keep the claims alive while listeners run. One listener may release
  // another waiting handle, which Complete then passes over.
  for (const ClaimPtr& claim : waiting) {
    if (op.Result)
      claim->Complete(AssetStatus::Succeeded, op.Result, {});
    else
      claim->Complete(AssetStatus::Failed, nullptr, op.Error);
  }
}

void AssetLoader::Stop() {
  if (_stopped) return;
  _stopped = true;
  {
    // Set under the mutex, so a worker cannot check the flag, miss the change and then sleep
    // through the wake-up.
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  _idle.notify_all();
  // A stage already running is finished first and its operation lands in _done. After the join no
  // worker is left, so the queues below are read without the lock.
  for (std::thread& worker : _workers) worker.join();
  _workers.clear();

  std::vector<OperationPtr> left = std::exchange(_ready, {});
  for (OperationPtr& operation : std::exchange(_mainJobs, {})) left.push_back(std::move(operation));
  for (OperationPtr& operation : _queue) left.push_back(std::move(operation));
  for (OperationPtr& operation : _done) left.push_back(std::move(operation));
  _queue.clear();
  _done.clear();
  _inFlight.clear();
  _openOperations = 0;
  for (const OperationPtr& operation : left) {
    for (const auto& weak : operation->Claims)
      if (auto claim = weak.lock()) claim->Abandon(STOPPED_ERROR);
  }
}

}  // namespace engine
