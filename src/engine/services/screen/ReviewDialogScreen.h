#pragma once

#include "engine/services/local/IReviewDialogView.h"
#include "engine/services/screen/ServiceScreen.h"
#include "engine/ui/Button.h"

#include <array>

namespace engine::services {

/// The local rating dialog: a question, five buttons for one to five stars
/// and "Not now" (selected from the start, so a stray OK rates nothing).
/// The back key answers "Not now".
///
/// Phrases (fallback in brackets): "Services/ReviewQuestion" [How do you
/// like the game?], "Services/ReviewNotNow" [Not now]. Main thread only.
class ReviewDialogScreen final : public IReviewDialogView {
 public:
  void Open(Answer answer) override;
  void Close() override;

  bool IsOpen() const { return _screen.IsOpen(); }
  /// The button for `stars` (1 to 5), or "Not now" for 0.
  Button* button(int stars) const;

 private:
  void Choose(int stars);

  ServiceScreen _screen;
  Answer _answer;
  std::array<Ref<Button>, 6> _buttons;
};

}  // namespace engine::services
