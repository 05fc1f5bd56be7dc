#pragma once

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

#include <memory>

namespace engine::runtime {

/// Owns the game's HTTP client and polls it once per frame (step 5), so
/// completions always arrive on the main thread inside the frame loop.
class HttpSystem final : public System {
 public:
  explicit HttpSystem(net::HttpClientConfig config = {});
  ~HttpSystem() override;

  /// The system of the running engine; null when none is installed.
  static HttpSystem* Current();

  net::HttpClient& client() { return *_client; }

  void OnPoll() override { _client->Poll(); }
  void OnShutdown() override { _client->CancelAll(); }

 private:
  std::unique_ptr<net::HttpClient> _client;
};

}  // namespace engine::runtime
