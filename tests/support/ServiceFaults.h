#pragma once

#include "ServiceStandIn.h"

#include <string>

namespace testing_support {

/// Switches a running stand-in to `fault` for the life of this object and
/// back to a well-behaved server afterwards; for tests that check the game
/// against a hostile service. Header-only, so only tests that already link
/// the stand-in use it.
class ScopedFault {
 public:
  ScopedFault(grimsew::standin::ServiceStandIn& server, grimsew::standin::Fault fault)
      : _server(server) {
    _server.SetFault(fault);
  }
  ~ScopedFault() { _server.SetFault(grimsew::standin::Fault::None); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  grimsew::standin::ServiceStandIn& _server;
};

/// The fault's command-line name, for test names and failure messages.
inline std::string FaultLabel(grimsew::standin::Fault fault) {
  return std::string(grimsew::standin::FaultName(fault));
}

}  // namespace testing_support
