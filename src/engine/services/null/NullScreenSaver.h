#pragma once

#include "engine/services/IScreenSaver.h"

namespace engine::services {

/// No display to keep awake (headless runs); remembers the wish.
class NullScreenSaver final : public IScreenSaver {
 public:
  bool SetAllowed(bool allowed) override {
    _allowed = allowed;
    return true;
  }
  bool IsAllowed() const { return _allowed; }

 private:
  bool _allowed = true;
};

}  // namespace engine::services
