/*
 * Checks which trigger callbacks a pair of overlapping colliders raises, in what order and at what
 * moment. Each test places objects with recorders, advances by fixed steps and compares the
 * drained log with the exact lines expected. Enter and stay come from a step, while an exit comes
 * either from a step that finds the pair apart or at once when a collider leaves the world. The
 * later tests change the scene from inside a callback or freeze time.
 */
#include "PhysicsFixture.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
 protected:
  // One fixed step per frame.
  void StepFixed(int steps = 1) { Step(steps, Time::fixedDeltaTime()); }

  // The recorder gets the address of the fixture's log, so all watched objects write into one
  // sequence.
  GameObject* Watched(GameObject* go) {
    go->AddComponent<ContactRecorder>(&log);
    return go;
  }
  // Empties the log by swapping, so the next call returns just the lines written since this one.
  // The member itself stays in place, which keeps the recorders' pointers valid.
  Lines Take() {
    Lines out;
    out.swap(log);
    return out;
  }

  Lines log;
};

// The radii 0.2 and 0.3 add up to 0.5. A distance of 5 is therefore clear, 0.4 overlaps and 0.6 is
// clear again. The needle carries two recorders, so its line appears twice in each phase before
// the point's single line.
TEST_F(TriggerTest, EnterStayExitReachEveryHandlerOfBothObjects) {
  GameObject* needle = Watched(Circle("needle", {-5, 0}, 0.2f, true));
  needle->AddComponent<ContactRecorder>(&log);  // a second handler on the same object
  GameObject* point = Watched(Circle("point", {0, 0}, 0.3f, true));
  StepFixed();
  EXPECT_TRUE(Take().empty());

  needle->transform()->SetPosition({0.4f, 0});
  StepFixed();
  EXPECT_EQ(Take(), (Lines{"needle trigger-enter point", "needle trigger-enter point",
                           "point trigger-enter needle"}));
  StepFixed();
  EXPECT_EQ(Take(), (Lines{"needle trigger-stay point", "needle trigger-stay point",
                           "point trigger-stay needle"}));

  needle->transform()->SetPosition({0.6f, 0});
  StepFixed();
  EXPECT_EQ(Take(), (Lines{"needle trigger-exit point", "needle trigger-exit point",
                           "point trigger-exit needle"}));
  StepFixed();
  EXPECT_TRUE(Take().empty());
  (void)point;
}

// The needle is a trigger in each case; the body kinds and the other side vary. The types given as
// {} are not read, because their body flag is false.
TEST_F(TriggerTest, PairsOfAnyBodyKindsReport) {
  struct Case {
    const char* what;
    bool needleBody;
    RigidbodyType2D needleType;
    bool pointBody;
    RigidbodyType2D pointType;
    bool pointTrigger;
  };
  const Case cases[] = {
      {"static trigger, static trigger", false, {}, false, {}, true},
      {"static trigger, static solid", false, {}, false, {}, false},
      {"kinematic trigger, static trigger", true, RigidbodyType2D::Kinematic, false, {}, true},
      {"kinematic trigger, kinematic solid", true, RigidbodyType2D::Kinematic, true,
       RigidbodyType2D::Kinematic, false},
      {"static-body trigger, static-body trigger", true, RigidbodyType2D::Static, true,
       RigidbodyType2D::Static, true},
      {"dynamic trigger, static solid", true, RigidbodyType2D::Dynamic, false, {}, false},
  };
  for (const Case& c : cases) {
    GameObject* needle = GameObject::Create("needle");
    // Without gravity a dynamic body stays where it was placed, so the overlap does not depend on
    // falling.
    if (c.needleBody) needle->AddComponent<Rigidbody2D>(c.needleType)->SetGravityScale(0);
    needle->AddComponent<CircleCollider2D>(0.5f)->SetIsTrigger(true);
    Watched(needle);
    GameObject* point = GameObject::Create("point");
    // The needle reaches x = 0.5 and the box spans 0.3 to 0.7, so the two overlap by 0.2.
    point->transform()->SetPosition({0.5f, 0});
    if (c.pointBody) point->AddComponent<Rigidbody2D>(c.pointType)->SetGravityScale(0);
    point->AddComponent<BoxCollider2D>(Vec2{0.4f, 0.4f})->SetIsTrigger(c.pointTrigger);
    Watched(point);
    StepFixed();
    EXPECT_EQ(Take(), (Lines{"needle trigger-enter point", "point trigger-enter needle"}))
        << c.what;
    DestroyImmediate(needle);
    DestroyImmediate(point);
    // Destroying a touching pair can log exits; they are dropped here so that the next case starts
    // with an empty log.
    Take();
  }
}

TEST_F(TriggerTest, SolidPairsWithoutATriggerRaiseNoTriggerCallbacks) {
  Watched(Circle("a", {0, 0}, 0.5f));
  Watched(Circle("b", {0.5f, 0}, 0.5f));
  // Two steps cover both enter and stay. The circles do overlap: their centres are 0.5 apart and
  // the radii add up to 1.
  StepFixed(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, CallbacksFollowCreationOrder) {
  GameObject* needle = Watched(Circle("needle", {10, 0}, 0.5f, true));
  Watched(Circle("p1", {0, 0}, 0.2f, true));
  Watched(Circle("p2", {0.1f, 0}, 0.2f, true));
  Watched(Box("p3", {-0.1f, 0}, {0.2f, 0.2f}));
  // The needle starts far away and moves in before the first step. Its pairs still come first,
  // which shows that creation order decides and not position or time of arrival. All four shapes
  // now overlap one another, giving 6 pairs and 12 lines.
  needle->transform()->SetPosition({0, 0});
  StepFixed();
  // Pairs by their earlier-created collider, then by the other; within a
  // pair the earlier-created side hears first.
  const std::pair<std::string, std::string> pairs[] = {{"needle", "p1"}, {"needle", "p2"},
                                                       {"needle", "p3"}, {"p1", "p2"},
                                                       {"p1", "p3"},     {"p2", "p3"}};
  Lines expected;
  for (const auto& [first, second] : pairs) {
    expected.push_back(first + " trigger-enter " + second);
    expected.push_back(second + " trigger-enter " + first);
  }
  EXPECT_EQ(Take(), expected);
}

// Runs the same scene once for each way a collider can leave. The exits are read before another
// step is taken, and the step after that must stay silent, so an exit is neither delayed nor
// repeated.
TEST_F(TriggerTest, LeavingTheWorldRaisesExitAtOnce) {
  enum class How { Deactivate, DeactivateParent, DisableCollider, Destroy, DestroyComponent };
  const How hows[] = {How::Deactivate, How::DeactivateParent, How::DisableCollider, How::Destroy,
                      How::DestroyComponent};
  for (How how : hows) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* needle = Watched(Circle("needle", {0, 0}, 0.5f, true));
    GameObject* point = Watched(Circle("point", {0.2f, 0}, 0.2f, false, parent->transform()));
    StepFixed();
    ASSERT_EQ(Take().size(), 2u);

    switch (how) {
      case How::Deactivate:
        point->SetActive(false);
        break;
      case How::DeactivateParent:
        parent->SetActive(false);
        break;
      case How::DisableCollider:
        point->GetComponent<Collider2D>()->SetEnabled(false);
        break;
      case How::Destroy:
        Destroy(point);
        // Destroy only marks its target; the flush carries it out here, without waiting for a
        // frame to end.
        World().FlushDestroyed();
        break;
      case How::DestroyComponent:
        Destroy(point->GetComponent<Collider2D>());
        World().FlushDestroyed();
        break;
    }
    EXPECT_EQ(Take(), (Lines{"needle trigger-exit point", "point trigger-exit needle"}))
        << static_cast<int>(how);
    StepFixed();
    EXPECT_TRUE(Take().empty()) << static_cast<int>(how);

    // The first three ways can be undone, and coming back counts as a new enter, not a stay. All
    // three switches are set whichever one was used. The destroyed cases are left out because the
    // point or its collider is gone.
    if (how == How::Deactivate || how == How::DeactivateParent || how == How::DisableCollider) {
      point->SetActive(true);
      parent->SetActive(true);
      point->GetComponent<Collider2D>()->SetEnabled(true);
      StepFixed();
      EXPECT_EQ(Take(), (Lines{"needle trigger-enter point", "point trigger-enter needle"}));
    }
    // The point is a child of parent, so it is cleared through parent; the needle is a root of its
    // own.
    DestroyImmediate(parent);
    DestroyImmediate(needle);
    Take();
  }
}

// Here the trigger side leaves instead of the solid one. The lines keep their order, needle first,
// and the deactivated object still hears its own exit.
TEST_F(TriggerTest, ExitOfTheOtherSideWhenTheNeedleGoes) {
  GameObject* needle = Watched(Circle("needle", {0, 0}, 0.5f, true));
  Watched(Circle("point", {0.2f, 0}, 0.2f));
  StepFixed();
  Take();
  needle->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"needle trigger-exit point", "point trigger-exit needle"}));
}

TEST_F(TriggerTest, CallbackThatDestroysOrDeactivatesIsSafe) {
  GameObject* needle = Watched(Circle("needle", {0, 0}, 0.5f, true));
  GameObject* a = Watched(Circle("a", {0.2f, 0}, 0.2f));
  GameObject* b = Watched(Circle("b", {-0.2f, 0}, 0.2f));
  auto* recorder = needle->GetComponent<ContactRecorder>();
  // Runs inside the step's callbacks, right after the needle's line is logged. That is why the
  // needle's enter for b is always in the log and only b's own enter can be dropped.
  recorder->onTriggerEnter = [&](Collider2D* other) {
    if (other->gameObject() == a) Destroy(a);           // deferred to the end of the phase
    if (other->gameObject() == b) b->SetActive(false);  // leaves the world at once
  };
  StepFixed();
  EXPECT_EQ(Take(),
            (Lines{"needle trigger-enter a", "a trigger-enter needle", "needle trigger-enter b",
                   // b left during the callbacks: its own enter is dropped, its exit follows
                   "needle trigger-exit b", "b trigger-exit needle",
                   // a is destroyed after the callbacks
                   "needle trigger-exit a", "a trigger-exit needle"}));
  // Both exits were already delivered in the step above, so another step must not raise them
  // again.
  StepFixed();
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, CallbackThatDestroysItsOwnObjectIsSafe) {
  GameObject* needle = Watched(Circle("needle", {0, 0}, 0.5f, true));
  Watched(Circle("point", {0.2f, 0}, 0.2f));
  // The needle lives until the callbacks are over, so the point still hears its enter. The exits
  // then follow once, and the two remaining steps add nothing.
  needle->GetComponent<ContactRecorder>()->onTriggerEnter = [&](Collider2D*) { Destroy(needle); };
  StepFixed(3);
  EXPECT_EQ(Take(), (Lines{"needle trigger-enter point", "point trigger-enter needle",
                           "needle trigger-exit point", "point trigger-exit needle"}));
}

TEST_F(TriggerTest, NoStepsNoCallbacksWhileTimeIsFrozen) {
  GameObject* needle = Watched(Circle("needle", {5, 0}, 0.5f, true));
  Watched(Circle("point", {0, 0}, 0.2f));
  Time::SetTimeScale(0);
  needle->transform()->SetPosition({0, 0});
  // With a time scale of 0 the five frames add no fixed time, so no step runs and the new overlap
  // goes unnoticed by the callbacks.
  StepFixed(5);
  EXPECT_TRUE(Take().empty());
  // Queries still see the moved needle.
  EXPECT_EQ(HitNames({0, 0}, 0.01f), (Lines{"needle", "point"}));
  Time::SetTimeScale(1);
  // The first step after the thaw finds the overlap and reports one enter to each side.
  StepFixed();
  EXPECT_EQ(Take().size(), 2u);
}

}  // namespace
}  // namespace physics_test
