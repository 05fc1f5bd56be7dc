#pragma once

#include <map>
#include <string>

namespace engine::services {

/// How a shown advertisement ended. The numbers are part of the contract.
enum class ShowResult : int {
  /// It could not be shown (not ready, not initialized, or it broke off).
  Failed = 0,
  /// The player closed it before the end.
  Skipped = 1,
  /// It was watched to the end.
  Finished = 2,
};

/// "Failed", "Skipped" or "Finished".
const char* ShowResultName(ShowResult result);

/// What the advertising service reports. Every callback arrives on a thread
/// that is NOT the main thread (as with the platform SDKs): a listener must
/// only hand work over to the main thread (a job queue) and must be
/// thread-safe. Callbacks arrive in the order the service raised them.
class IAdsListener {
 public:
  virtual ~IAdsListener() = default;
  /// A placement has an advertisement ready to show.
  virtual void OnAdsReady(const std::string& placementId) = 0;
  /// Something went wrong (initialization, a load, a show request).
  virtual void OnAdsError(const std::string& message) = 0;
  /// An advertisement of the placement started playing.
  virtual void OnAdsStart(const std::string& placementId) = 0;
  /// An advertisement of the placement ended (or could not be shown).
  virtual void OnAdsFinish(const std::string& placementId, ShowResult result) = 0;
};

/// A metadata record for the advertising service: a category ("gdpr",
/// "privacy") and key/value pairs. Nothing reaches the service until the
/// record is committed with `IAds::SetMetaData`.
class MetaData {
 public:
  explicit MetaData(std::string category) : _category(std::move(category)) {}
  MetaData& Set(const std::string& key, std::string value) {
    _values[key] = std::move(value);
    return *this;
  }
  const std::string& category() const { return _category; }
  const std::map<std::string, std::string>& values() const { return _values; }

 private:
  std::string _category;
  std::map<std::string, std::string> _values;
};

/// The advertising service: interstitial and rewarded placements, readiness,
/// showing, a listener and metadata. Every operation is called on the main
/// thread; only the listener's callbacks come from elsewhere.
class IAds {
 public:
  virtual ~IAds() = default;

  /// Starts the service with the game id issued by the ads service; test
  /// mode shows test advertisements only. An empty game id fails (reported
  /// to the listeners as an error) and leaves the service uninitialized.
  /// Initializing again is ignored.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsInitialized() const = 0;
  /// Whether the placement has an advertisement that `Show` would play now.
  virtual bool IsReady(const std::string& placementId) const = 0;
  /// Shows the placement's advertisement full-screen. The listeners hear
  /// start and then finish; when it cannot be shown they hear an error and
  /// a finish with `ShowResult::Failed`.
  virtual void Show(const std::string& placementId) = 0;

  /// Registers a listener; it is not owned and must stay alive until
  /// `RemoveListener` returns. Adding the same listener twice has no effect.
  virtual void AddListener(IAdsListener* listener) = 0;
  /// After this returns, no callback of `listener` is running or will run
  /// (except when called from inside one of its own callbacks, which then
  /// finishes normally).
  virtual void RemoveListener(IAdsListener* listener) = 0;

  /// Commits a metadata record; keys already committed in the same category
  /// take the new values.
  virtual void SetMetaData(const MetaData& metaData) = 0;
};

}  // namespace engine::services
