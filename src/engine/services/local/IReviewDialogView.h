#pragma once

#include <functional>

namespace engine::services {

/// Presents the local rating dialog: one to five stars, or "not now".
/// Main thread only.
class IReviewDialogView {
 public:
  /// Stars chosen, 1 to 5; 0 when the player declined or closed the dialog.
  using Answer = std::function<void(int stars)>;

  virtual ~IReviewDialogView() = default;
  /// Shows the dialog; `answer` is called at most once, then the dialog is
  /// gone. `answer` stays valid until it has run or `Close` returns.
  virtual void Open(Answer answer) = 0;
  /// Takes the dialog away without an answer.
  virtual void Close() = 0;
};

}  // namespace engine::services
