/*
 * Checks the two steps of LocalReviewFlow: a request hands out a ticket, and a launch uses it up.
 * Both answer from Poll and not inside the call. The dialog view is headless, so the tests answer
 * for the player by calling Choose through a plain pointer to the view that was moved into the
 * flow.
 */
#include "engine/services/ServiceSettings.h"
#include "engine/services/local/LocalReviewFlow.h"
#include "engine/services/null/HeadlessReviewDialogView.h"

#include "engine/services/ServiceTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using engine::services::HeadlessReviewDialogView;
using engine::services::LocalReviewFlow;
using engine::services::ReviewErrorCode;
using engine::services::ReviewErrorCodeName;
using engine::services::ReviewInfo;
using engine::services::ReviewRequestResult;
using engine::services::ServiceSettings;

class LocalReviewFlowTest : public ::testing::Test {
 protected:
  LocalReviewFlowTest() {
    auto view = std::make_unique<HeadlessReviewDialogView>();
    // Taken before the move, which leaves the local pointer empty.
    _dialog = view.get();
    _flow = std::make_unique<LocalReviewFlow>(std::move(view));
  }

  ReviewRequestResult Request() {
    std::optional<ReviewRequestResult> result;
    _flow->RequestReviewFlow([&](const ReviewRequestResult& r) { result = r; });
    EXPECT_FALSE(result) << "answered inside the call";
    _flow->Poll(0);
    EXPECT_TRUE(result);
    return result.value_or(ReviewRequestResult{});
  }

  // Only for launches that are answered by this one Poll. The callback writes to a local variable
  // that is gone after the return, so a launch that waits for the dialog has to bring its own
  // variable. An empty result means no answer came.
  std::optional<ReviewErrorCode> Launch(const ReviewInfo& info) {
    std::optional<ReviewErrorCode> code;
    _flow->LaunchReviewFlow(info, [&](ReviewErrorCode c) { code = c; });
    _flow->Poll(0);
    return code;
  }

  services_test::SettingsScope _settings;
  testing_support::LogCapture _log;
  HeadlessReviewDialogView* _dialog = nullptr;
  std::unique_ptr<LocalReviewFlow> _flow;
};

TEST_F(LocalReviewFlowTest, ARequestedTicketLaunchesOnce) {
  const ReviewRequestResult request = Request();
  EXPECT_EQ(request.Error, ReviewErrorCode::NoError);
  ASSERT_TRUE(request.Info.IsValid());
  EXPECT_EQ(Launch(request.Info), ReviewErrorCode::NoError);
  // The first launch used the ticket up. A default ticket and a number that was never handed out
  // fail with the same code.
  EXPECT_EQ(Launch(request.Info), ReviewErrorCode::ErrorLaunchingFlow);
  EXPECT_EQ(Launch(ReviewInfo{}), ReviewErrorCode::ErrorLaunchingFlow);
  EXPECT_EQ(Launch(ReviewInfo{999}), ReviewErrorCode::ErrorLaunchingFlow);
  EXPECT_EQ(_dialog->OpenCount(), 0);  // no dialog unless asked for
  EXPECT_TRUE(_log.Contains("Local review flow requested: NoError"));
}

TEST_F(LocalReviewFlowTest, WithoutAStoreTheRequestFails) {
  _settings.Set(ServiceSettings::REVIEW_AVAILABLE, "false");
  const ReviewRequestResult request = Request();
  EXPECT_EQ(request.Error, ReviewErrorCode::PlayStoreNotFound);
  EXPECT_FALSE(request.Info.IsValid());
  EXPECT_STREQ(ReviewErrorCodeName(request.Error), "PlayStoreNotFound");
}

TEST_F(LocalReviewFlowTest, TheDialogShowsOncePerLaunchAndCompletesOnTheAnswer) {
  _settings.Set(ServiceSettings::REVIEW_SHOW_DIALOG, "true");
  // Both tickets are fetched before either is launched, so two can be valid at the same time.
  const ReviewInfo first = Request().Info;
  const ReviewInfo second = Request().Info;

  std::optional<ReviewErrorCode> firstCode;
  _flow->LaunchReviewFlow(first, [&](ReviewErrorCode c) { firstCode = c; });
  _flow->Poll(0);
  EXPECT_TRUE(_dialog->IsOpen());
  EXPECT_FALSE(firstCode);  // the flow lasts until the player answers

  // Another launch meanwhile gets no second dialog.
  EXPECT_EQ(Launch(second), ReviewErrorCode::NoError);
  EXPECT_EQ(_dialog->OpenCount(), 1);

  // Choosing alone does not finish the launch; the callback waits for the next Poll.
  _dialog->Choose(4);
  EXPECT_FALSE(firstCode);
  _flow->Poll(0);
  EXPECT_EQ(firstCode, ReviewErrorCode::NoError);
  EXPECT_FALSE(_flow->IsDialogOpen());
  EXPECT_TRUE(_log.Contains("4 stars"));

  // Relaunching the answered ticket shows nothing.
  EXPECT_EQ(Launch(first), ReviewErrorCode::ErrorLaunchingFlow);
  EXPECT_EQ(_dialog->OpenCount(), 1);

  const ReviewInfo third = Request().Info;
  std::optional<ReviewErrorCode> thirdCode;
  _flow->LaunchReviewFlow(third, [&](ReviewErrorCode c) { thirdCode = c; });
  // There is no Poll between launch and answer, so the dialog must take a choice as soon as
  // LaunchReviewFlow returns.
  _dialog->Choose(0);
  _flow->Poll(0);
  // Declining, which is choice 0, ends in NoError just like four stars. The caller cannot tell
  // them apart; only the log can.
  EXPECT_EQ(thirdCode, ReviewErrorCode::NoError);
  EXPECT_TRUE(_log.Contains("declined"));
}

}  // namespace
