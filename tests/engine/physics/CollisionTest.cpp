/*
 * Steps the simulation with dynamic, kinematic and static bodies and checks how they move and
 * which contact callbacks they raise. The ground and the crate each carry a recorder that writes
 * to one shared log, so the order of its lines is the order of callbacks across both objects.
 * Tests usually step until contact, clear the log, make one change and compare the exact lines
 * that follow.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

class CollisionTest : public PhysicsTest {
 protected:
  // A step lasts 0.02 s, so 50 steps make one second.
  void StepFixed(int steps = 1) { Step(steps, Time::fixedDeltaTime()); }

  GameObject* Ground() {
    GameObject* ground = Box("ground", {0, 0}, {10, 1});
    ground->AddComponent<ContactRecorder>(&log);
    return ground;
  }
  // The crate is one unit high, so its centre rests at y = 1 on the ground's top at 0.5.
  GameObject* Crate(Vec2 pos) {
    GameObject* crate = GameObject::Create("crate");
    crate->transform()->SetPosition(pos);
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>(Vec2{1, 1});
    crate->AddComponent<ContactRecorder>(&log);
    return crate;
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }

  // The recorders hold a pointer to this list, so it is cleared between phases rather than
  // replaced.
  Lines log;
};

TEST_F(CollisionTest, DynamicBodyFallsLandsAndReportsToBothSides) {
  GameObject* ground = Ground();
  GameObject* crate = Crate({0, 3});
  // The crate's bottom starts at 2.5, two units above the ground, and 0.2 s is too short to fall
  // that far. The log must therefore still be empty.
  StepFixed(10);
  EXPECT_LT(crate->transform()->position().y, 3.0f);  // the body moves its transform
  EXPECT_TRUE(log.empty());

  StepFixed(140);
  EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.02f);  // resting on the ground's top at 0.5
  EXPECT_EQ(Count("crate collision-enter ground"), 1);
  EXPECT_EQ(Count("ground collision-enter crate"), 1);
  EXPECT_GT(Count("crate collision-stay ground"), 10);
  ASSERT_EQ(log[0], "ground collision-enter crate");  // the ground was created first
  // Each event is delivered to both sides, so the lines come in pairs.
  EXPECT_EQ(log.size() % 2, 0u);

  // The first record is the enter event. A collision is told from the receiver's side: collider
  // and rigidbody belong to the other object, otherCollider and otherRigidbody to the receiver.
  // The ground has no body, hence the null rigidbody below.
  const Collision2D& onCrate = crate->GetComponent<ContactRecorder>()->collisions.front();
  EXPECT_EQ(onCrate.collider, ground->GetComponent<Collider2D>());
  EXPECT_EQ(onCrate.otherCollider, crate->GetComponent<Collider2D>());
  EXPECT_EQ(onCrate.gameObject(), ground);
  EXPECT_EQ(onCrate.otherRigidbody, crate->GetComponent<Rigidbody2D>());
  EXPECT_EQ(onCrate.rigidbody, nullptr);
  ASSERT_GE(onCrate.contactCount, 1);
  EXPECT_NEAR(onCrate.contacts[0].normal.y, 1.0f,
              1e-4f);                           // away from the ground, towards the crate
  EXPECT_GT(onCrate.relativeVelocity.y, 0.0f);  // the ground comes up at the falling crate
  const Collision2D& onGround = ground->GetComponent<ContactRecorder>()->collisions.front();
  EXPECT_NEAR(onGround.contacts[0].normal.y, -1.0f, 1e-4f);

  log.clear();
  crate->transform()->SetPosition({0, 5});  // a teleport
  // Moving the transform does not raise the exit by itself; the next step finds the pair apart and
  // reports it. By then no contact points are left, so the count is 0.
  StepFixed();
  EXPECT_EQ(log, (Lines{"ground collision-exit crate", "crate collision-exit ground"}));
  EXPECT_EQ(ground->GetComponent<ContactRecorder>()->collisions.back().contactCount, 0);
}

TEST_F(CollisionTest, DeactivatingARestingBodyRaisesExit) {
  Ground();
  GameObject* crate = Crate({0, 1});
  StepFixed(5);
  ASSERT_EQ(Count("crate collision-enter ground"), 1);
  log.clear();
  // No step follows, so the exit callbacks have to come from within SetActive itself.
  crate->SetActive(false);
  EXPECT_EQ(log, (Lines{"ground collision-exit crate", "crate collision-exit ground"}));
}

TEST_F(CollisionTest, KinematicAndStaticBodiesFollowTheirRules) {
  GameObject* mover = GameObject::Create("mover");
  auto* body = mover->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  mover->AddComponent<CircleCollider2D>(0.5f);
  body->SetVelocity({2, 0});
  StepFixed(50);  // one second
  EXPECT_NEAR(mover->transform()->position().x, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(mover->transform()->position().y, 0.0f);  // no gravity on kinematic bodies
  EXPECT_EQ(body->mass(), 0.0f);

  // The same body changes type in place and gains a mass. With gravity and velocity at zero,
  // movement in the next steps could only be left over from its kinematic phase.
  body->SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_GT(body->mass(), 0.0f);
  body->SetGravityScale(0);
  body->SetVelocity({0, 0});
  StepFixed(10);
  EXPECT_NEAR(mover->transform()->position().y, 0.0f, 1e-5f);
}

TEST_F(CollisionTest, CollidersOnChildrenMoveWithTheBody) {
  GameObject* crate = Crate({0, 4});
  GameObject* handle = GameObject::Create("handle", crate->transform());
  handle->transform()->SetLocalPosition({2, 0, 0});
  auto* collider = handle->AddComponent<CircleCollider2D>(0.25f);
  EXPECT_EQ(collider->attachedRigidbody(), crate->GetComponent<Rigidbody2D>());

  StepFixed(25);
  const Vec3 at = handle->transform()->position();
  EXPECT_LT(at.y, 4.0f);
  // The handle covers x from 1.75 to 2.25 and the crate only -0.5 to 0.5, so this tiny circle
  // finds the handle alone, and only if its collider moved along with the falling body.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll(at.xy(), 0.01f)), (Lines{"handle"}));

  // Without the body the collider is static where it is.
  DestroyImmediate(crate->GetComponent<Rigidbody2D>());
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll(at.xy(), 0.01f)), (Lines{"handle"}));
}

TEST_F(CollisionTest, SwitchingToTriggerTurnsContactsIntoTriggerCallbacks) {
  GameObject* ground = Ground();
  GameObject* crate = Crate({0, 1});
  StepFixed(3);
  ASSERT_EQ(Count("crate collision-enter ground"), 1);
  log.clear();

  // Without gravity or speed the crate stays exactly where it is placed below.
  crate->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  crate->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  crate->GetComponent<Collider2D>()->SetIsTrigger(true);
  // Box2D keeps resting solids a skin apart; the trigger test is exact.
  crate->transform()->SetPosition({0, 0.95f});
  // At y = 0.95 the crate's bottom is at 0.45, which is 0.05 below the ground's top, so the shapes
  // truly overlap. One step then reports the new trigger pair before the end of the old contact.
  StepFixed();
  EXPECT_EQ(log, (Lines{"ground trigger-enter crate", "crate trigger-enter ground",
                        "ground collision-exit crate", "crate collision-exit ground"}));
  (void)ground;
}

}  // namespace
}  // namespace physics_test
