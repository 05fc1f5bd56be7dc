/*
 * Runs three timed components, for a transform, a UI rectangle and a plain float, through frames
 * of fixed length and checks where each value stands on the way and at the end. Each fixture puts
 * recording behaviours on the same object as the component under test, and the tests compare what
 * these recorded with the component's public flags and fields. A test sets Duration, begins a run,
 * then steps the engine; the tests of pausing, aborting and restarting do so between steps.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Const.h"
#include "game/ui/motion/ILerpFloatHandler.h"
#include "game/ui/motion/ILerpRectTransformListener.h"
#include "game/ui/motion/ILerpTransformHandler.h"
#include "game/ui/motion/LerpFloat.h"
#include "game/ui/motion/LerpRectTransform.h"
#include "game/ui/motion/LerpTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Velmo {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Exact in binary, so elapsed time adds up without drift.
constexpr double DT = 1.0 / 64.0;

// Counts completions and can run a test's own code from inside the notification. LerpFloatTest
// uses it too, because the float mover reports its end through this same interface.
struct MoveHandler : engine::Behaviour, ILerpTransformHandler {
  int calls = 0;
  std::function<void()> onFinish;
  void LerpMoveHasFinished() override {
    ++calls;
    if (onFinish) onFinish();
  }
};

struct RectListener : engine::Behaviour, ILerpRectTransformListener {
  int calls = 0;
  void LerpHasFinished() override { ++calls; }
};

struct FloatHandler : engine::Behaviour, ILerpFloatHandler {
  std::vector<float> values;
  void SendFloat(float theFloat) override { values.push_back(theFloat); }
};

// Stands in for the camera zoom: takes each value the float mover sends.
struct ZoomStandIn : engine::Behaviour, ICameraZoom {
  std::vector<float> sizes;
  void ChangeCameraFov(float newFov) override { sizes.push_back(newFov); }
};

class LerpTransformTest : public testing_support::EngineFixture {
 protected:
  // Members are initialised in the order they are declared, so the object must stay above the
  // components added to it.
  GameObject* object = GameObject::Create("Mover");
  MoveHandler* handler = object->AddComponent<MoveHandler>();
  LerpTransform* lerp = object->AddComponent<LerpTransform>();

  float X() const { return object->transform()->localPosition().x; }
};

TEST_F(LerpTransformTest, MovesLinearlyArrivesExactlyAndNotifiesOnce) {
  lerp->Duration = 1.0f;
  lerp->BeginLerpMove(Vec3(10, 0, 0));
  EXPECT_TRUE(lerp->IsMoveOngoing);
  EXPECT_FLOAT_EQ(X(), 0.0f);  // the first frame writes the start

  StepSeconds(0.5, DT);
  EXPECT_NEAR(X(), 5.0f, 1e-4f);
  EXPECT_EQ(handler->calls, 0);

  StepSeconds(0.5 - DT, DT);
  EXPECT_EQ(handler->calls, 0);
  EXPECT_LT(X(), 10.0f);
  // 63 of 64 frames have run, so a linear move stands at 9.84375, which is exactly one frame's
  // travel (0.15625) short of 10. DISTANCE_MINIMUM supplies the slack that the strict comparison
  // needs.
  EXPECT_GT(X(), 10.0f - Const::DISTANCE_MINIMUM - 10.0f * static_cast<float>(DT));

  Step(1, DT);
  // Compared exactly, since the last frame must write the target itself and not a rounded
  // interpolation.
  EXPECT_EQ(X(), 10.0f);
  EXPECT_EQ(handler->calls, 1);
  EXPECT_FALSE(lerp->IsMoveOngoing);

  StepSeconds(1.0, DT);
  EXPECT_EQ(handler->calls, 1);
}

TEST_F(LerpTransformTest, TwoDimensionalTargetTakesDepthToZero) {
  object->transform()->SetLocalPosition(Vec3(0, 0, 4));
  lerp->Duration = 0.5f;
  // The Vec2 overload fills in z as 0, so depth is interpolated like the other axes: from 4 it
  // passes 2 at half time.
  lerp->BeginLerpMove(Vec2(2, 3));
  EXPECT_EQ(lerp->targetPos, Vec3(2, 3, 0));
  StepSeconds(0.25, DT);
  EXPECT_NEAR(object->transform()->localPosition().z, 2.0f, 1e-4f);
  StepSeconds(0.5, DT);
  EXPECT_EQ(object->transform()->localPosition(), Vec3(2, 3, 0));
}

TEST_F(LerpTransformTest, ZeroDurationJumpsAndNotifiesAtOnce) {
  lerp->Duration = 0.0f;
  lerp->BeginLerpMove(Vec3(3, 4, 0));
  // No frame is stepped in this test: both the jump and the notification must happen inside
  // BeginLerpMove.
  EXPECT_EQ(object->transform()->localPosition(), Vec3(3, 4, 0));
  EXPECT_EQ(handler->calls, 1);
  EXPECT_FALSE(lerp->IsMoveOngoing);
}

TEST_F(LerpTransformTest, PauseHoldsTimeAndWritesNothing) {
  lerp->Duration = 1.0f;
  lerp->BeginLerpMove(Vec3(10, 0, 0));
  StepSeconds(0.5, DT);
  lerp->PauseMoveLerp();
  Step(1, DT);  // the frame under way when the pause came still counts
  const float heldAt = X();

  // Anything written meanwhile stays: the paused move writes nothing.
  object->transform()->SetLocalPosition(Vec3(99, 0, 0));
  StepSeconds(2.0, DT);
  EXPECT_EQ(X(), 99.0f);
  EXPECT_TRUE(lerp->IsMoveOngoing);
  EXPECT_EQ(handler->calls, 0);

  lerp->ResumeMoveLerp();
  Step(1, DT);
  // The position is worked out from the start and the time run, not from where the object stands,
  // so the first frame after the pause overwrites the 99.
  EXPECT_NEAR(X(), heldAt + 10.0f * static_cast<float>(DT), 1e-3f);
  // 32 frames before the pause, one as it came and one after it make 34, so 29 more stop at 63 of
  // 64, one short of the end.
  StepSeconds(0.5 - 3 * DT, DT);
  EXPECT_EQ(handler->calls, 0);
  StepSeconds(4 * DT, DT);
  EXPECT_EQ(handler->calls, 1);
  EXPECT_EQ(X(), 10.0f);
}

TEST_F(LerpTransformTest, TimeScaleZeroFreezesTheMove) {
  lerp->Duration = 1.0f;
  lerp->BeginLerpMove(Vec3(10, 0, 0));
  StepSeconds(0.25, DT);
  const float before = X();
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(3.0, DT);
  EXPECT_EQ(X(), before);
  EXPECT_EQ(handler->calls, 0);
  engine::Time::SetTimeScale(1.0f);
  StepSeconds(0.75 + 2 * DT, DT);
  EXPECT_EQ(handler->calls, 1);
}

TEST_F(LerpTransformTest, BeginWhileMovingKeepsTheRunningTarget) {
  lerp->Duration = 1.0f;
  lerp->BeginLerpMove(Vec3(10, 0, 0));
  StepSeconds(0.25, DT);
  // A begin during a move overwrites targetPos but does not redirect the move, which still ends at
  // 10. While a move runs, targetPos is therefore no proof of where it is heading.
  lerp->BeginLerpMove(Vec3(-5, 0, 0));
  EXPECT_EQ(lerp->targetPos, Vec3(-5, 0, 0));
  StepSeconds(1.0, DT);
  EXPECT_EQ(X(), 10.0f);
  EXPECT_EQ(handler->calls, 1);
}

TEST_F(LerpTransformTest, AbortStopsWhereItIsWithoutNotifying) {
  lerp->Duration = 1.0f;
  lerp->BeginLerpMove(Vec3(10, 0, 0));
  StepSeconds(0.25, DT);
  // Pausing first sets both flags, so the abort has two to clear.
  lerp->PauseMoveLerp();
  lerp->AbortMoveLerp();
  EXPECT_FALSE(lerp->IsMoveOngoing);
  EXPECT_FALSE(lerp->IsMovePause);
  const float stoppedAt = X();
  StepSeconds(1.0, DT);
  EXPECT_EQ(X(), stoppedAt);
  EXPECT_EQ(handler->calls, 0);

  // Aborting with nothing running only clears the flags.
  lerp->IsMovePause = true;
  lerp->AbortMoveLerp();
  EXPECT_FALSE(lerp->IsMovePause);

  // A fresh move then starts from where the old one stopped.
  lerp->BeginLerpMove(Vec3(0, 0, 0));
  // myPos holds the position the move began from, here the point where the aborted one stopped.
  EXPECT_EQ(lerp->myPos.x, stoppedAt);
  StepSeconds(1.0 + 2 * DT, DT);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_EQ(handler->calls, 1);
}

TEST_F(LerpTransformTest, HandlerMayChainTheNextMoveFromTheCompletion) {
  lerp->Duration = 0.5f;
  int legs = 0;
  // The second leg begins inside the first one's notification. This works only if the first move
  // already counts as ended by then; otherwise the call would just record a target, as in the test
  // of beginning while moving.
  handler->onFinish = [&] {
    if (++legs == 1) lerp->BeginLerpMove(Vec3(0, 0, 0));
  };
  lerp->BeginLerpMove(Vec3(4, 0, 0));
  StepSeconds(0.5 + 2 * DT, DT);
  EXPECT_EQ(legs, 1);
  EXPECT_TRUE(lerp->IsMoveOngoing);
  StepSeconds(0.5 + 2 * DT, DT);
  EXPECT_EQ(legs, 2);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_FALSE(lerp->IsMoveOngoing);
}

TEST_F(LerpTransformTest, HandlerMayAbortAndBeginFromTheCompletion) {
  lerp->Duration = 0.25f;
  int legs = 0;
  handler->onFinish = [&] {
    // Without this return each completion would start another move and the test would never
    // settle.
    if (++legs > 1) return;
    lerp->AbortMoveLerp();
    lerp->BeginLerpMove(Vec3(-4, 0, 0));
  };
  lerp->BeginLerpMove(Vec3(4, 0, 0));
  StepSeconds(1.0, DT);
  EXPECT_EQ(legs, 2);
  EXPECT_EQ(X(), -4.0f);
}

TEST_F(LerpTransformTest, DeactivationEndsTheMoveSoALaterOneCanStart) {
  lerp->Duration = 1.0f;
  lerp->BeginLerpMove(Vec3(10, 0, 0));
  StepSeconds(0.25, DT);
  object->SetActive(false);
  EXPECT_FALSE(lerp->IsMoveOngoing);
  object->SetActive(true);
  lerp->BeginLerpMove(Vec3(-1, 0, 0));
  // The count of one at the end belongs to the second move, so the deactivated one ended without
  // notifying.
  StepSeconds(1.0 + 2 * DT, DT);
  EXPECT_EQ(X(), -1.0f);
  EXPECT_EQ(handler->calls, 1);
}

TEST_F(LerpTransformTest, RandomPhaseSkipsPartOfThePathAndMayEndAtOnce) {
  lerp->Duration = 0.5f;
  bool sawImmediate = false, sawRunning = false;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    // The move left running by the previous seed has to go first, or the next begin would only
    // record its target.
    lerp->AbortMoveLerp();
    handler->calls = 0;
    engine::Random::Seed(seed);
    // Seeding twice with the same number lets the test see the draw the component will make. It
    // holds as long as the component's first draw uses these same bounds. The draw is the time
    // already spent: with a Duration of 0.5, a draw of 0.2 starts at x = 4, and one of 0.5 or more
    // finishes at once.
    const float drawn = engine::Random::Range(0.0f, 0.9f);
    engine::Random::Seed(seed);
    lerp->BeginLerpMoveRandom(Vec2(0, 0), Vec2(10, 0));
    EXPECT_EQ(lerp->startPos, Vec3(0, 0, 0));
    if (drawn >= 0.5f) {
      sawImmediate = true;
      EXPECT_EQ(handler->calls, 1) << "seed " << seed;
      EXPECT_EQ(X(), 10.0f);
      EXPECT_FALSE(lerp->IsMoveOngoing);
    } else {
      sawRunning = true;
      EXPECT_EQ(handler->calls, 0) << "seed " << seed;
      EXPECT_NEAR(X(), 10.0f * drawn / 0.5f, 1e-4f);
      EXPECT_TRUE(lerp->IsMoveOngoing);
    }
  }
  EXPECT_TRUE(sawImmediate);
  EXPECT_TRUE(sawRunning);
}

TEST_F(LerpTransformTest, BeginOnAnInactiveObjectStartsNothing) {
  object->SetActive(false);
  lerp->BeginLerpMove(Vec3(1, 0, 0));
  EXPECT_FALSE(lerp->IsMoveOngoing);
  EXPECT_EQ(lerp->targetPos, Vec3(1, 0, 0));
}

class LerpRectTransformTest : public testing_support::EngineFixture {
 protected:
  GameObject* object = GameObject::CreateUI("Panel");
  RectListener* listener = object->AddComponent<RectListener>();
  LerpRectTransform* lerp = object->AddComponent<LerpRectTransform>();
  engine::RectTransform* rect = object->rectTransform();
};

// Both runs share one Duration and end together, so a listener count of one shows that the resize
// stayed silent.
TEST_F(LerpRectTransformTest, MoveNotifiesTheListenerAndResizeDoesNot) {
  lerp->Duration = 1.0f;
  rect->SetAnchoredPosition(Vec2(0, 0));
  rect->SetSizeDelta(Vec2(100, 50));
  lerp->BeginLerpMove(Vec2(0, 200));
  lerp->BeginLerpResize(Vec2(300, 50));
  EXPECT_TRUE(lerp->IsMoveOngoing);
  EXPECT_TRUE(lerp->IsResizeOngoing);

  StepSeconds(0.5, DT);
  EXPECT_NEAR(rect->anchoredPosition().y, 100.0f, 1e-3f);
  EXPECT_NEAR(rect->sizeDelta().x, 200.0f, 1e-3f);

  StepSeconds(0.5 + DT, DT);
  EXPECT_EQ(rect->anchoredPosition(), Vec2(0, 200));
  EXPECT_EQ(rect->sizeDelta(), Vec2(300, 50));
  EXPECT_EQ(listener->calls, 1);
  EXPECT_FALSE(lerp->IsMoveOngoing);
  EXPECT_FALSE(lerp->IsResizeOngoing);
}

TEST_F(LerpRectTransformTest, PausedMoveHoldsWhileResizeGoesOn) {
  lerp->Duration = 1.0f;
  lerp->BeginLerpMove(Vec2(100, 0));
  lerp->BeginLerpResize(Vec2(200, 100));
  // The pause comes before any frame, so the panel stays at its origin while the resize runs out
  // its second. The abort then ends the held move without telling the listener.
  lerp->SetIsMovePause(true);
  StepSeconds(2.0, DT);
  EXPECT_EQ(rect->anchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(rect->sizeDelta(), Vec2(200, 100));
  lerp->AbortMoveLerp();
  EXPECT_FALSE(lerp->IsMoveOngoing);
  EXPECT_FALSE(lerp->IsMovePause);
  EXPECT_EQ(listener->calls, 0);
}

TEST_F(LerpRectTransformTest, MovesTheRectangleSetInSceneData) {
  GameObject* other = GameObject::CreateUI("Other");
  // Setting Rect redirects the move away from the component's own object, whose rectangle must
  // stay put.
  lerp->Rect = other->rectTransform();
  lerp->Duration = 0.5f;
  lerp->BeginLerpMove(Vec2(-40, 0));
  StepSeconds(0.5 + DT, DT);
  EXPECT_EQ(other->rectTransform()->anchoredPosition(), Vec2(-40, 0));
  EXPECT_EQ(rect->anchoredPosition(), Vec2(0, 0));
}

class LerpFloatTest : public testing_support::EngineFixture {
 protected:
  GameObject* object = GameObject::Create("Camera");
  MoveHandler* finish = object->AddComponent<MoveHandler>();
  FloatHandler* values = object->AddComponent<FloatHandler>();
  ZoomStandIn* zoom = object->AddComponent<ZoomStandIn>();
  LerpFloat* lerp = object->AddComponent<LerpFloat>();
};

TEST_F(LerpFloatTest, RunningValuesGoToBothAndTheFinalOneToTheZoomOnly) {
  lerp->CameraZoom = zoom;
  lerp->Duration = 0.5f;
  lerp->BeginLerpFloat(5.4f, 2.4f);
  EXPECT_TRUE(lerp->IsLerpFloatOngoing);
  StepSeconds(0.5 + DT, DT);

  EXPECT_EQ(finish->calls, 1);
  EXPECT_FALSE(lerp->IsLerpFloatOngoing);
  EXPECT_EQ(lerp->myFloat, 2.4f);
  // front() and back() are undefined on an empty vector, so the test stops here if nothing was
  // sent.
  ASSERT_FALSE(values->values.empty());
  EXPECT_EQ(values->values.front(), 5.4f);
  EXPECT_GT(values->values.back(), 2.4f);
  // The zoom hears one value more than the handler: the exact target, sent at the end. The
  // handler's last value therefore stays above 2.4.
  ASSERT_EQ(zoom->sizes.size(), values->values.size() + 1);
  EXPECT_EQ(zoom->sizes.back(), 2.4f);
  for (size_t i = 1; i < values->values.size(); ++i)
    EXPECT_LT(values->values[i], values->values[i - 1]);
}

TEST_F(LerpFloatTest, WithoutZoomOnlyTheHandlerHearsAndAbortStops) {
  // CameraZoom is left unset. The zoom behaviour sits on the same object, yet it must hear
  // nothing, because the component does not look for one itself.
  lerp->Duration = 1.0f;
  lerp->BeginLerpFloat(0.0f, 1.0f);
  StepSeconds(0.5, DT);
  EXPECT_NEAR(lerp->myFloat, 0.5f, 1e-4f);
  lerp->AbortFloatLerp();
  EXPECT_FALSE(lerp->IsLerpFloatOngoing);
  const size_t heard = values->values.size();
  StepSeconds(1.0, DT);
  EXPECT_EQ(values->values.size(), heard);
  EXPECT_EQ(finish->calls, 0);
  EXPECT_TRUE(zoom->sizes.empty());
}

TEST_F(LerpFloatTest, BeginWhileRunningOnlyRecords) {
  lerp->Duration = 0.5f;
  lerp->BeginLerpFloat(0.0f, 1.0f);
  StepSeconds(0.25, DT);
  // As with the transform, a second begin changes the recorded target while the run goes on to its
  // own end, 1.0.
  lerp->BeginLerpFloat(7.0f, 9.0f);
  EXPECT_EQ(lerp->targetFloat, 9.0f);
  StepSeconds(0.25 + 2 * DT, DT);
  EXPECT_EQ(lerp->myFloat, 1.0f);
  EXPECT_EQ(finish->calls, 1);
}

}  // namespace
}  // namespace Velmo
