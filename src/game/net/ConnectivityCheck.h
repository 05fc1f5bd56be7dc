#pragma once

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "game/core/Const.h"

#include <functional>
#include <memory>

namespace engine {
class Behaviour;
}

namespace Velmo {

/// Asks whether the device is online before an advertisement: an empty POST
/// to the connectivity address races a timer, and whichever comes first
/// decides, once. The task runs on its owner's scheduler, so it stops with
/// the owner's object like any of its tasks; the request's answer still
/// decides then, as a late answer always has.
class ConnectivityCheck {
 public:
  /// The longest the check may take, in game seconds.
  static constexpr float TIMEOUT = static_cast<float>(Const::TIMEOUT_DURATION);

  /// Called once with the outcome: true when the address answered, false
  /// for an error, a missing network client or the time-out.
  using Decision = std::function<void(bool online)>;

  /// Starts the check on `owner`, dropping one still running. `decide`
  /// should hold only weak references: it may run after `owner` is gone.
  void Start(engine::Behaviour& owner, Decision decide);
  /// Drops a running check: its timer stops, its request is cancelled and
  /// it decides nothing. Returns whether one was running.
  bool Stop(engine::Behaviour& owner);
  bool IsRunning() const { return _task.IsRunning(); }

 private:
  engine::Task Run(std::shared_ptr<bool> decided, Decision decide);

  engine::TaskHandle _task;
  /// Shared with the request's answer; set when the check decided or was dropped.
  std::shared_ptr<bool> _decided;
  engine::net::RequestId _request{};
};

}  // namespace Velmo
