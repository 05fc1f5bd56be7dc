#pragma once

#include "engine/core/Event.h"
#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

/// Where a load stands.
enum class AssetStatus {
  /// An empty or released handle.
  None,
  Loading,
  Succeeded,
  Failed,
};

/// "None", "Loading", "Succeeded" or "Failed".
const char* AssetStatusName(AssetStatus status);

template <class T>
class AssetHandle;

namespace detail {

struct LoadOperation;

/// The state that every copy of one handle shares. Main thread only.
class AssetClaimBase {
 public:
  AssetClaimBase() = default;
  virtual ~AssetClaimBase();
  AssetClaimBase(const AssetClaimBase&) = delete;
  AssetClaimBase& operator=(const AssetClaimBase&) = delete;

  AssetStatus Status = AssetStatus::None;
  std::shared_ptr<void> Result;
  std::string Error;
  bool Released = false;
  /// The load this claim waits for, until it completes.
  std::shared_ptr<LoadOperation> Operation;

  /// Lets go of the asset (or of the pending load) and drops the listeners.
  void Release();
  /// Records the outcome and raises the completion event once.
  void Complete(AssetStatus status, std::shared_ptr<void> result, std::string error);
  /// Ends as failed without raising anything (the loader stopped).
  void Abandon(std::string error);

 protected:
  virtual void RaiseCompleted() = 0;
  virtual void DropListeners() = 0;
};

template <class T>
class AssetClaim final : public AssetClaimBase, public std::enable_shared_from_this<AssetClaim<T>> {
 public:
  Event<const AssetHandle<T>&> Completed;

 protected:
  void RaiseCompleted() override;
  void DropListeners() override { Completed = {}; }
};

}  // namespace detail

/// The caller's side of one asynchronous load (see AssetLoader). Copies of a
/// handle share one claim on the asset: it stays loaded while a copy that
/// has not been released exists, and `Release()` on any copy lets go for all
/// of them. The last copy going away releases it too.
///
/// Status changes and the completion event happen only on the main thread,
/// in the asset loader's poll (frame step 5), never inside the call that
/// started the load. Handles are main-thread objects.
template <class T>
class AssetHandle {
 public:
  using Listener = std::function<void(const AssetHandle<T>&)>;

  /// An empty handle: status None, never completes.
  AssetHandle() = default;

  AssetStatus status() const { return _claim ? _claim->Status : AssetStatus::None; }
  /// Succeeded or failed.
  bool isDone() const {
    const AssetStatus s = status();
    return s == AssetStatus::Succeeded || s == AssetStatus::Failed;
  }
  /// The handle came from a load and has not been released.
  bool IsValid() const { return _claim && !_claim->Released; }
  /// The asset once the load succeeded; null otherwise.
  std::shared_ptr<T> result() const {
    return _claim ? std::static_pointer_cast<T>(_claim->Result) : nullptr;
  }
  /// Why the load failed; empty otherwise.
  const std::string& error() const { return _claim ? _claim->Error : EmptyText(); }

  /// Raised once, when the load ends (succeeded or failed); its listeners
  /// are dropped afterwards and on release, so a listener may hold a copy
  /// of the handle. Listeners added after the end are never called: use
  /// OnCompleted for that.
  Event<const AssetHandle<T>&>& completed() {
    if (!_claim) {
      _claim = std::make_shared<detail::AssetClaim<T>>();
      _claim->Released = true;
    }
    return _claim->Completed;
  }
  /// Calls `listener` when the load ends, or at once when it already has.
  /// Returns the listener's id, or 0 when it ran at once or never will.
  ListenerId OnCompleted(Listener listener) {
    if (isDone()) {
      listener(*this);
      return 0;
    }
    if (status() != AssetStatus::Loading) return 0;
    return _claim->Completed.AddListener(std::move(listener));
  }
  /// For resumable tasks: `co_await handle.Wait();` resumes once the load
  /// has ended (or at once for an empty or released handle).
  WaitWhile Wait() const {
    return WaitWhile([claim = _claim] { return claim && claim->Status == AssetStatus::Loading; });
  }

  /// Lets go of the asset; a load still running completes silently. The
  /// asset is freed when nothing else holds it. Safe to call repeatedly.
  void Release() {
    if (_claim) _claim->Release();
    _claim.reset();
  }

  /// Same claim (copies of one handle).
  bool operator==(const AssetHandle& other) const { return _claim == other._claim; }

 private:
  friend class AssetLoader;
  friend class detail::AssetClaim<T>;
  explicit AssetHandle(std::shared_ptr<detail::AssetClaim<T>> claim) : _claim(std::move(claim)) {}
  static const std::string& EmptyText() {
    static const std::string EMPTY;
    return EMPTY;
  }

  std::shared_ptr<detail::AssetClaim<T>> _claim;
};

template <class T>
void detail::AssetClaim<T>::RaiseCompleted() {
  AssetHandle<T> handle(this->shared_from_this());
  // Listeners run once; moving them out first also breaks the cycle of a
  // listener that holds a copy of its own handle.
  Event<const AssetHandle<T>&> listeners = std::move(Completed);
  Completed = {};
  listeners.Invoke(handle);
}

}  // namespace engine
