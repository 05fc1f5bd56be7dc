/*
 * Hands the configuration to a client that lives as long as the system, and finds that system
 * through the current engine, if any.
 */
#include "engine/runtime/HttpSystem.h"

namespace engine::runtime {

HttpSystem::HttpSystem(net::HttpClientConfig config)
    : _client(std::make_unique<net::HttpClient>(std::move(config))) {}

HttpSystem::~HttpSystem() = default;

HttpSystem* HttpSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<HttpSystem>() : nullptr;
}

}  // namespace engine::runtime
