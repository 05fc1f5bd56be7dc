/*
 * Checks which colliders the overlap queries return, in what order, and how soon they notice
 * changes. Most tests place a few named shapes around the origin, change a transform or an enabled
 * state, and query again without stepping, so the queries themselves must see the current state.
 * The last test uses a fixture without the physics system, to cover colliders that exist before it
 * is installed.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

class OverlapTest : public PhysicsTest {};

TEST_F(OverlapTest, ResultsFollowCreationOrderWhateverBox2DDoes) {
  // Spread so the broad phase tree is not in creation order, then churn it.
  GameObject* a = Circle("a", {0.3f, 0}, 0.5f);
  GameObject* b = Box("b", {-0.3f, 0.2f}, {0.5f, 0.5f});
  GameObject* c = Circle("c", {0, -0.3f}, 0.5f, true);
  GameObject* d = Box("d", {0.1f, 0.1f}, {1, 1}, 30);
  // Disabling, deactivating and moving away each disturb a collider's place in the world. The
  // result order must still follow the creation index, which a collider keeps when it comes back.
  a->GetComponent<Collider2D>()->SetEnabled(false);
  a->GetComponent<Collider2D>()->SetEnabled(true);
  c->SetActive(false);
  c->SetActive(true);
  b->transform()->SetPosition({5, 5});
  b->transform()->SetPosition({-0.3f, 0.2f});
  (void)d;

  EXPECT_EQ(HitNames({0, 0}, 0.5f), (Lines{"a", "b", "c", "d"}));
  // With several hits the most recently created collider is listed last.
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.5f), a->GetComponent<Collider2D>());
  EXPECT_LT(a->GetComponent<Collider2D>()->creationIndex(),
            d->GetComponent<Collider2D>()->creationIndex());
}

TEST_F(OverlapTest, ExactShapeNotBounds) {
  Box("square", {0, 0}, {1, 1});
  Box("diamond", {10, 0}, {1, 1}, 45);
  Circle("ring", {20, 0}, 1);
  struct Case {
    const char* what;
    Vec2 center;
    float radius;
    bool hit;
  };
  // The diamond is the unit square turned by 45 degrees, so its corners are sqrt(0.5), about
  // 0.707, from its centre.
  const float h = 0.5f, diag = std::sqrt(0.5f);  // the diamond's corners lie at +-diag
  // From (0.8, 0.8) the square's corner at (0.5, 0.5) is 0.3 * sqrt(2), about 0.424, away: radius
  // 0.4 misses and 0.43 hits. The ring's rim is about 1.131 - 1 = 0.131 from its query point, so
  // 0.1 misses. Exact touching counts as a hit, as with the rims at distance 2.5 = 1 + 1.5.
  const Case cases[] = {
      {"beyond the corner, inside the bounds", {h + 0.3f, h + 0.3f}, 0.4f, false},
      {"reaches the corner", {h + 0.3f, h + 0.3f}, 0.43f, true},
      {"touches a side exactly", {h + 0.25f, 0}, 0.25f, true},
      {"centre inside the box", {0.1f, -0.2f}, 0.01f, true},
      {"diamond: inside its bounds, off its edge", {10 + diag * 0.8f, diag * 0.8f}, 0.05f, false},
      {"diamond: on its corner", {10 + diag + 0.05f, 0}, 0.06f, true},
      {"circle: inside its bounds, off its rim", {20.8f, 0.8f}, 0.1f, false},
      {"circle: rims touch", {22.5f, 0}, 1.5f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(!HitNames(c.center, c.radius).empty(), c.hit) << c.what;
}

TEST_F(OverlapTest, OnlyCollidersInTheWorldAreFound) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = Circle("child", {0, 0}, 1, false, parent->transform());
  GameObject* own = Circle("own", {0, 0}, 1);
  GameObject* disabled = Circle("disabled", {0, 0}, 1);
  Circle("kept", {0, 0}, 1);

  // Three ways to leave the world: through an inactive parent, by the object's own state, and by
  // the collider's enabled flag.
  parent->SetActive(false);
  own->SetActive(false);
  disabled->GetComponent<Collider2D>()->SetEnabled(false);
  EXPECT_EQ(HitNames({0, 0}, 0.1f), (Lines{"kept"}));
  // The count shows that the others have really left the world and are not just filtered out of
  // the results.
  EXPECT_EQ(system.colliderCount(), 1u);

  parent->SetActive(true);
  own->SetActive(true);
  disabled->GetComponent<Collider2D>()->SetEnabled(true);
  EXPECT_EQ(HitNames({0, 0}, 0.1f), (Lines{"child", "own", "disabled", "kept"}));
  EXPECT_TRUE(child->GetComponent<Collider2D>()->IsInWorld());
}

TEST_F(OverlapTest, MovedObjectsAreFoundWhereTheyAreNow) {
  GameObject* root = GameObject::Create("root");
  GameObject* point = Circle("point", {1, 0}, 0.25f, true, root->transform());
  GameObject* bar = Box("bar", {0, 5}, {2, 0.2f});
  ASSERT_EQ(HitNames({1, 0}, 0.1f), (Lines{"point"}));

  // No step between the change and the query.
  point->transform()->SetPosition({3, 3});
  EXPECT_TRUE(HitNames({1, 0}, 0.1f).empty());
  EXPECT_EQ(HitNames({3, 3}, 0.1f), (Lines{"point"}));

  // The point's local position is (3, 3) by now, so moving the root to x = -10 carries it to (-7,
  // 3).
  root->transform()->SetPosition({-10, 0});
  EXPECT_EQ(HitNames({-7, 3}, 0.1f), (Lines{"point"}));

  root->transform()->SetLocalScale({4, 2, 1});  // radius 0.25 x 4 = 1, centre at (-10 + 12, 6)
  // The circle stays a circle and takes the larger scale, so its top is at 6 + 1 = 7. A radius of
  // zero makes the query a point test, which hits at 6.95 and misses at 7.05.
  EXPECT_EQ(HitNames({2, 6.95f}, 0.0f), (Lines{"point"}));
  EXPECT_TRUE(HitNames({2, 7.05f}, 0.0f).empty());

  EXPECT_TRUE(HitNames({0, 5.5f}, 0.1f).empty());
  // Lying flat, the bar reaches up to 5.1, below the query circle's lowest point at 5.4. Upright
  // it reaches 6.
  bar->transform()->SetRotation(90);
  EXPECT_EQ(HitNames({0, 5.5f}, 0.1f), (Lines{"bar"}));

  point->GetComponent<CircleCollider2D>()->SetOffset({0, 1});  // local offset, scaled by 2 in y
  EXPECT_EQ(HitNames({2, 8}, 0.1f), (Lines{"point"}));
}

TEST_F(OverlapTest, PointQueriesAndTriggerFilter) {
  GameObject* solid = Box("solid", {0, 0}, {2, 2});
  Circle("sensor", {0.5f, 0}, 0.5f, true);

  std::vector<Collider2D*> hits;
  // The solid covers -1 to 1 on both axes and the sensor 0 to 1 in x, so this point lies in both,
  // while (-0.9, 0.9) lies in the solid alone.
  EXPECT_EQ(Physics2D::OverlapPointAll({0.9f, 0}, hits), 2);
  EXPECT_EQ(Physics2D::OverlapPoint({-0.9f, 0.9f}), solid->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
  // The corner itself counts as inside.
  EXPECT_TRUE(solid->GetComponent<Collider2D>()->OverlapPoint({1, 1}));
  EXPECT_FALSE(solid->GetComponent<Collider2D>()->OverlapPoint({1.01f, 1}));

  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(HitNames({0.5f, 0}, 0.1f), (Lines{"solid"}));
  // Turning the switch back on brings the sensor back without touching it, so the setting acts on
  // queries and not on the world.
  Physics2D::SetQueriesHitTriggers(true);
  EXPECT_EQ(HitNames({0.5f, 0}, 0.1f), (Lines{"solid", "sensor"}));
}

TEST_F(OverlapTest, CallerVectorIsReusedWithoutGrowing) {
  // Appending rather than "p" + to_string(i): GCC 12 at -O3 reports a false
  // -Wrestrict overlap inside that operator+.
  for (int i = 0; i < 8; ++i) {
    std::string name = "p";
    name += std::to_string(i);
    Circle(name, {0.01f * i, 0}, 1);
  }
  std::vector<Collider2D*> hits;
  hits.reserve(16);
  const auto* data = hits.data();
  // The result stays 8 on every call, so earlier hits are replaced rather than appended to. Eight
  // fit into the 16 reserved, so the buffer must not move.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.5f, hits), 8);
  EXPECT_EQ(hits.data(), data);
}

TEST_F(OverlapTest, DegenerateInputTouchesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  GameObject* hidden = Circle("hidden", {0, 0}, 1);
  GameObject* lost = Box("lost", {0, 0}, {1, 1});
  Box("flat", {0, 0}, {1, 0});
  Circle("kept", {0, 0}, 1);

  // A zero scale, a NaN position and a box without height each leave a collider with no usable
  // shape. It must drop out of the results without disturbing "kept".
  hidden->transform()->SetLocalScale({0, 0, 1});
  lost->transform()->SetPosition({nan, 0});
  EXPECT_EQ(HitNames({0, 0}, 0.5f), (Lines{"kept"}));
  EXPECT_TRUE(HitNames({0, 0}, -1).empty());
  EXPECT_TRUE(HitNames({nan, 0}, 1).empty());
  EXPECT_TRUE(HitNames({0, 0}, std::numeric_limits<float>::infinity()).empty());
  Step(3);  // the simulation copes with them too

  // Usable values bring both colliders back in creation order, even after steps were run in
  // between. "flat" still has no height and stays out.
  hidden->transform()->SetLocalScale({1, 1, 1});
  lost->transform()->SetPosition({0, 0});
  EXPECT_EQ(HitNames({0, 0}, 0.5f), (Lines{"hidden", "lost", "kept"}));
}

// Built on the plain engine fixture, so that the test itself decides when physics is installed.
class LateInstallTest : public testing_support::EngineFixture {};

TEST_F(LateInstallTest, CollidersBuiltBeforeInstallJoinTheWorld) {
  GameObject* early = GameObject::Create("early");
  early->AddComponent<CircleCollider2D>(1.0f);
  GameObject* off = GameObject::Create("off");
  off->AddComponent<CircleCollider2D>(1.0f)->SetEnabled(false);
  EXPECT_FALSE(early->GetComponent<Collider2D>()->IsInWorld());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1).empty());

  Physics2DSystem& system = Install(Engine());
  // A second Install returns the system already there.
  EXPECT_EQ(&Install(Engine()), &system);
  const auto hits = Physics2D::OverlapCircleAll({0, 0}, 1);
  // Only "early" joins, as "off" was disabled before the install.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->gameObject(), early);
}

}  // namespace
}  // namespace physics_test
