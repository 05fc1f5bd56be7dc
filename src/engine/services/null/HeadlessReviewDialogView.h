#pragma once

#include "engine/services/local/IReviewDialogView.h"

namespace engine::services {

/// A rating dialog with nothing on screen; `Choose` stands in for the
/// player. Main thread only.
class HeadlessReviewDialogView final : public IReviewDialogView {
 public:
  void Open(Answer answer) override {
    _answer = std::move(answer);
    ++_openCount;
  }
  void Close() override { _answer = nullptr; }

  /// Answers the open dialog; nothing when none is open.
  void Choose(int stars) {
    if (!_answer) return;
    auto answer = std::move(_answer);
    _answer = nullptr;
    answer(stars);
  }
  bool IsOpen() const { return static_cast<bool>(_answer); }
  int OpenCount() const { return _openCount; }

 private:
  Answer _answer;
  int _openCount = 0;
};

}  // namespace engine::services
