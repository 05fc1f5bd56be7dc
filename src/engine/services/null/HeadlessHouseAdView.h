#pragma once

#include "engine/services/local/IHouseAdView.h"

#include <functional>

namespace engine::services {

/// A house advertisement with nothing on screen, for headless runs and
/// tests: it keeps what it was told, and `PressClose` stands in for the
/// player's press of the close button or the back key. Main thread only.
class HeadlessHouseAdView final : public IHouseAdView {
 public:
  void Open(const HouseAdContent& content, std::function<void()> onClosePressed) override {
    _content = content;
    _onClosePressed = std::move(onClosePressed);
    _state = {};
    _open = true;
    ++_openCount;
  }
  void Refresh(const HouseAdState& state) override { _state = state; }
  void Close() override {
    _open = false;
    _onClosePressed = nullptr;
  }

  /// Presses the close button; nothing when no advertisement is open.
  void PressClose() {
    if (_open && _onClosePressed) {
      auto press = _onClosePressed;
      press();
    }
  }

  bool IsOpen() const { return _open; }
  int OpenCount() const { return _openCount; }
  const HouseAdContent& Content() const { return _content; }
  const HouseAdState& State() const { return _state; }

 private:
  HouseAdContent _content;
  HouseAdState _state;
  std::function<void()> _onClosePressed;
  bool _open = false;
  int _openCount = 0;
};

}  // namespace engine::services
