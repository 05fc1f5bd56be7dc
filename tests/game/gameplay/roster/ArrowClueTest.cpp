/*
 * Checks when an arrow hint starts, ignores or gives up pointing, using a bare animator with two
 * named states. The states have no clips, so nothing ends by itself and the tests send the end
 * message by hand. Tests read the outcome from the animator's state name and from the arrow's own
 * flags.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/gameplay/roster/ArrowClue.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmo {
namespace {

class ArrowClueTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    auto controller = std::make_shared<engine::AnimatorController>("Arrow");
    controller->AddState("Idle", nullptr);
    controller->AddState("Point", nullptr);
    engine::BuildScope scope;
    engine::GameObject* go = engine::GameObject::Create("Arrow");
    animator = go->AddComponent<engine::Animator>();
    animator->SetController(controller);
    arrow = go->AddComponent<ArrowClue>();
    arrow->Animator = animator;
  }
  std::string_view State() const { return animator->GetCurrentAnimatorStateInfo().name; }

  engine::Animator* animator = nullptr;
  ArrowClue* arrow = nullptr;
};

TEST_F(ArrowClueTest, PointsOnlyOnceTheLastPointingHasEnded) {
  Step();
  arrow->PlayAnim();
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(State(), "Point");
  EXPECT_FALSE(arrow->AnimIsOver);

  // Moved back by hand so that an ignored call can be seen: had PlayAnim acted, the state would be
  // "Point" again.
  animator->Play("Idle");
  arrow->PlayAnim();  // still pointing: ignored
  EXPECT_EQ(State(), "Idle");

  arrow->gameObject()->SendMessage("AnimHasEnded");  // the clip's last event
  EXPECT_TRUE(arrow->AnimIsOver);
  EXPECT_FALSE(animator->enabled());
  arrow->PlayAnim();
  EXPECT_EQ(State(), "Point");

  arrow->StopAnim();
  EXPECT_FALSE(animator->enabled());
  EXPECT_TRUE(arrow->AnimIsOver);
  // StopAnim is checked only for switching the animator off. This variant is the one expected to
  // return it to "Idle".
  arrow->StopAnimV4();
  EXPECT_EQ(State(), "Idle");
}

TEST_F(ArrowClueTest, AskedWhileHiddenItPointsAsSoonAsItShows) {
  arrow->gameObject()->SetActive(false);
  // A hidden arrow cannot play yet, so the request is kept in a flag, which showing the arrow uses
  // up.
  arrow->PlayAnim();
  EXPECT_TRUE(arrow->PlayAnimAfterActive);
  arrow->gameObject()->SetActive(true);
  EXPECT_FALSE(arrow->PlayAnimAfterActive);
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(State(), "Point");
}

TEST_F(ArrowClueTest, AfterTheAbsoluteStopItNeverPointsAgain) {
  Step();
  arrow->AbsoluteStopAnim();
  EXPECT_EQ(State(), "Idle");
  arrow->PlayAnim();
  EXPECT_EQ(State(), "Idle");
  // Tries the delayed route too: a request made while hidden must not be remembered after the
  // absolute stop.
  arrow->gameObject()->SetActive(false);
  arrow->PlayAnim();
  arrow->gameObject()->SetActive(true);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FALSE(arrow->PlayAnimAfterActive);
}

}  // namespace
}  // namespace Velmo
