#pragma once

#include "engine/services/IPolledService.h"
#include "engine/services/IReviewFlow.h"
#include "engine/services/PendingCalls.h"
#include "engine/services/local/IReviewDialogView.h"

#include <functional>
#include <memory>
#include <set>

namespace engine::services {

/// The review flow on desktop. A request succeeds unless "review.available"
/// is false (then `PlayStoreNotFound`). A launch is logged; with
/// "review.show_dialog" it also shows a small rating dialog, at most once per
/// ticket and never two at a time, and completes when the player answers.
/// Main thread only; completions run at the next `Poll`.
class LocalReviewFlow final : public IReviewFlow, public IPolledService {
 public:
  explicit LocalReviewFlow(std::unique_ptr<IReviewDialogView> view = nullptr);
  ~LocalReviewFlow() override;
  LocalReviewFlow(const LocalReviewFlow&) = delete;
  LocalReviewFlow& operator=(const LocalReviewFlow&) = delete;

  void RequestReviewFlow(std::function<void(const ReviewRequestResult&)> done) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override;
  void Poll(double realSeconds) override;

  bool IsDialogOpen() const { return _dialogOpen; }

 private:
  void Done(std::function<void(ReviewErrorCode)> done, ReviewErrorCode code);

  std::unique_ptr<IReviewDialogView> _view;
  PendingCalls _pending;
  std::set<std::uint64_t> _issued;
  std::uint64_t _nextId = 1;
  bool _dialogOpen = false;
};

}  // namespace engine::services
