#pragma once

#include "engine/io/AssetFile.h"
#include "engine/io/Resources.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace io_test {

/// A stand-in asset type, as a render or audio module would register one:
/// counts its live instances and the loader calls, and remembers which
/// thread loaded it.
struct ProbeAsset {
  static inline std::atomic<int> Live{0};

  explicit ProbeAsset(std::string text) : Text(std::move(text)) { ++Live; }
  ~ProbeAsset() { --Live; }
  ProbeAsset(const ProbeAsset&) = delete;
  ProbeAsset& operator=(const ProbeAsset&) = delete;

  std::string Text;
  std::thread::id LoadedOn;
};

/// Holds loader calls until opened, so a test can act while a load runs.
class Gate {
 public:
  void Open() {
    std::lock_guard lock(_mutex);
    _open = true;
    _changed.notify_all();
  }
  /// Called by the loader: signals that it started, then waits for Open.
  void Pass() {
    std::unique_lock lock(_mutex);
    ++_entered;
    _changed.notify_all();
    _changed.wait(lock, [this] { return _open; });
  }
  /// Waits until `count` loader calls have started; false after 5 s.
  bool WaitEntered(int count) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, std::chrono::seconds(5), [&] { return _entered >= count; });
  }

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _open = false;
  int _entered = 0;
};

/// Registers ProbeAsset for ".probe" then ".alt" files; counts calls in
/// `calls`, and waits at `gate` when one is given.
inline void RegisterProbeLoader(std::atomic<int>& calls, Gate* gate = nullptr,
                                engine::LoaderThread thread = engine::LoaderThread::Any) {
  engine::Resources::RegisterLoader<ProbeAsset>(
      {"probe", ".alt"},
      [&calls, gate](const std::string& file) -> std::shared_ptr<ProbeAsset> {
        ++calls;
        if (gate) gate->Pass();
        std::string error;
        auto bytes = engine::AssetFile::Read(file, error);
        if (!bytes) return nullptr;
        auto probe = std::make_shared<ProbeAsset>(*bytes);
        probe->LoadedOn = std::this_thread::get_id();
        return probe;
      },
      thread);
}

/// Parts of a probe are its comma-separated words, like sprites of an atlas.
inline void RegisterProbeParts() {
  engine::Resources::RegisterSubAssets<ProbeAsset>(
      [](const std::shared_ptr<ProbeAsset>& whole,
         const std::string& name) -> std::shared_ptr<ProbeAsset> {
        std::stringstream words(whole->Text);
        for (std::string word; std::getline(words, word, ',');)
          if (word == name) return std::make_shared<ProbeAsset>(word);
        return nullptr;
      });
}

inline std::string TestRoot() {
  return std::string(GRIMSEW_SOURCE_DIR) + "/assets/test/resources";
}

}  // namespace io_test
