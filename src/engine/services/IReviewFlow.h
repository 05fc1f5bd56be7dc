#pragma once

#include <cstdint>
#include <functional>

namespace engine::services {

/// Result codes of the platform's in-app review flow.
enum class ReviewErrorCode : int {
  NoError = 0,
  /// There is no store on the device to review the game in.
  PlayStoreNotFound = 1,
  ErrorRequestingFlow = 2,
  ErrorLaunchingFlow = 3,
};

/// The code's name, e.g. "NoError".
const char* ReviewErrorCodeName(ReviewErrorCode code);

/// An opaque ticket from a successful request; it launches the flow once.
struct ReviewInfo {
  std::uint64_t Id = 0;
  bool IsValid() const { return Id != 0; }
};

struct ReviewRequestResult {
  ReviewErrorCode Error = ReviewErrorCode::ErrorRequestingFlow;
  /// Valid only when `Error` is `NoError`.
  ReviewInfo Info;
};

/// The platform's in-app review flow: request a ticket, then launch the
/// flow with it. Whether the player actually sees a rating dialog is the
/// platform's decision, and the outcome never says what they chose.
///
/// Main thread only; callbacks run on the main thread during the frame loop,
/// never inside the call that started them.
class IReviewFlow {
 public:
  virtual ~IReviewFlow() = default;
  virtual void RequestReviewFlow(std::function<void(const ReviewRequestResult&)> done) = 0;
  /// A ticket that is invalid or was launched before ends in
  /// `ErrorLaunchingFlow`.
  virtual void LaunchReviewFlow(const ReviewInfo& info,
                                std::function<void(ReviewErrorCode)> done) = 0;
};

}  // namespace engine::services
