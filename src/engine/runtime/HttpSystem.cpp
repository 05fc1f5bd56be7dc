#include "engine/runtime/HttpSystem.h"

namespace engine::runtime {
namespace {
HttpSystem* g_http = nullptr;
}

HttpSystem::HttpSystem(net::HttpClientConfig config)
    : _client(std::make_unique<net::HttpClient>(std::move(config))) {
  g_http = this;
}

HttpSystem::~HttpSystem() {
  if (g_http == this) g_http = nullptr;
}

HttpSystem* HttpSystem::Current() { return g_http; }

}  // namespace engine::runtime
