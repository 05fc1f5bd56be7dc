/*
 * Grants review tickets and spends them, without any store behind it. RequestReviewFlow issues a
 * numbered ticket, and LaunchReviewFlow takes it back and may open the dialog view. Results never
 * reach the caller directly: they are queued in _pending and run from Poll, so a callback cannot
 * fire inside the call that caused it.
 */
#include "engine/services/local/LocalReviewFlow.h"

#include "engine/core/Log.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/null/HeadlessReviewDialogView.h"

#include <algorithm>

namespace engine::services {

LocalReviewFlow::LocalReviewFlow(std::unique_ptr<IReviewDialogView> view) : _view(std::move(view)) {
  ServiceSettings::Define();
  if (!_view) _view = std::make_unique<HeadlessReviewDialogView>();
}

LocalReviewFlow::~LocalReviewFlow() {
  // The view's stored answer captures this object, so an open dialog must be closed before the
  // object goes.
  if (_dialogOpen) _view->Close();
}

void LocalReviewFlow::RequestReviewFlow(std::function<void(const ReviewRequestResult&)> done) {
  ReviewRequestResult result;
  if (ServiceSettings::Flag(ServiceSettings::REVIEW_AVAILABLE, true)) {
    result.Error = ReviewErrorCode::NoError;
    // Ids count up from 1 and are not reused, so a spent ticket can't match a later one.
    result.Info.Id = _nextId++;
    _issued.insert(result.Info.Id);
  } else {
    result.Error = ReviewErrorCode::PlayStoreNotFound;
  }
  Log::Info("Local review flow requested: {}", ReviewErrorCodeName(result.Error));
  if (done) _pending.Post([done = std::move(done), result] { done(result); });
}

void LocalReviewFlow::Done(std::function<void(ReviewErrorCode)> done, ReviewErrorCode code) {
  if (done) _pending.Post([done = std::move(done), code] { done(code); });
}

void LocalReviewFlow::LaunchReviewFlow(const ReviewInfo& info,
                                       std::function<void(ReviewErrorCode)> done) {
  // A ticket launches once: erasing it here is what keeps a second launch from showing anything.
  if (!info.IsValid() || _issued.erase(info.Id) == 0) {
    Log::Warning("Local review flow launched with a ticket that is unknown or already used");
    return Done(std::move(done), ReviewErrorCode::ErrorLaunchingFlow);
  }
  // The ticket is already spent here, and the caller gets NoError whether or not a dialog
  // appeared.
  if (!ServiceSettings::Flag(ServiceSettings::REVIEW_SHOW_DIALOG, false) || _dialogOpen) {
    Log::Info("Local review flow launched; no rating dialog this time");
    return Done(std::move(done), ReviewErrorCode::NoError);
  }
  // Set before Open, because a view may answer from inside Open, as ReviewDialogScreen does when
  // it can't be built. Setting it afterwards would leave the flag stuck at true.
  _dialogOpen = true;
  _view->Open([this, done = std::move(done)](int stars) mutable {
    _dialogOpen = false;
    // Zero means declined, so -1 counts as a refusal and 7 as five stars.
    stars = std::clamp(stars, 0, 5);
    if (stars == 0)
      Log::Info("Local review dialog declined");
    else
      Log::Info("Local review dialog answered with {} stars", stars);
    Done(std::move(done), ReviewErrorCode::NoError);
  });
}

void LocalReviewFlow::Poll(double) {
  _pending.RunAll();
}

}  // namespace engine::services
