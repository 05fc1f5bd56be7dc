/*
 * Decides between online and offline by racing a request against a timer. Run posts the request
 * and then adds up frame times until the shared flag is set; whichever side sets the flag first
 * calls the decision. Stop sets the same flag to silence a check that is dropped.
 */
#include "game/net/ConnectivityCheck.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpResult.h"
#include "engine/runtime/HttpSystem.h"

#include <string>
#include <utility>

namespace Velmo {

void ConnectivityCheck::Start(engine::Behaviour& owner, Decision decide) {
  Stop(owner);
  // A fresh flag per check: a late answer to an earlier one still sees its own, already set.
  _decided = std::make_shared<bool>(false);
  _task = owner.StartTask(Run(_decided, std::move(decide)));
}

bool ConnectivityCheck::Stop(engine::Behaviour& owner) {
  const bool running = _task.IsRunning();
  if (running) owner.StopTask(_task);
  _task = {};
  // Set before the cancel, so an answer that still arrives decides nothing.
  if (_decided) *_decided = true;
  _decided.reset();
  if (_request != engine::net::RequestId{}) {
    if (auto* http = engine::runtime::HttpSystem::Current()) http->client().Cancel(_request);
  }
  _request = {};
  return running;
}

engine::Task ConnectivityCheck::Run(std::shared_ptr<bool> decided, Decision decide) {
  auto* http = engine::runtime::HttpSystem::Current();
  _request = {};
  if (http) {
    const std::string address =
        engine::Settings::Get().GetString(Const::KEY_CONNECTIVITY_CHECK_URL);
    // The answer holds the flag and the decision, not this object, so it can arrive after the
    // check is gone.
    _request = http->client().Post(
        address, std::string(), {},
        [decided, decide](const engine::net::HttpResult& result) {
          if (*decided) return;
          *decided = true;
          if (result.Ok()) {
            engine::Log::Info("Load done? Result: {}", result.Body);
          } else {
            engine::Log::Warning("Error: {}", result.Message);
          }
          decide(result.Ok());
        },
        TIMEOUT);
  } else {
    // Without a client nothing will answer; the timer decides.
    engine::Log::Warning("Error: no network client");
  }

  float elapsed = 0;
  while (!*decided) {
    co_await engine::NextFrame{};
    // The answer may have decided during the wait; going on could decide twice.
    if (*decided) co_return;
    elapsed += engine::Time::deltaTime();
    engine::Log::Debug("Timer: {}", elapsed);
    if (elapsed >= TIMEOUT) {
      engine::Log::Warning("Timer went over {} seconds, show no ads popup", TIMEOUT);
      *decided = true;
      if (http) http->client().Cancel(_request);
      _request = {};
      decide(false);
      co_return;
    }
  }
}

}  // namespace Velmo
