/*
 * Exercises the needle on a wound laid out in two rows, even ids on row 1 and odd ids on row 2.
 * Some tests let frames run and watch the needle walk. Others freeze it, place it by hand and then
 * press. A right press starts the success animation, and the needle changes rows as that runs out,
 * so tests that press let it finish before they look at the new position.
 */
#include "game/gameplay/sewing/SewingFixture.h"
#include "support/LogCapture.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <set>

namespace Velmo::testing {
namespace {

class NeedleTest : public SewingFixture {
 protected:
  /// Runs frames until the needle has arrived at a new point, up to `limit`
  /// seconds; returns the point or -1.
  int NextArrival(double limit = 2.0) {
    // The starting point is kept because a finished lerp may just mean that the needle still rests
    // there. Both conditions together make an arrival: the hop is over and the point is a new one.
    const int from = needle->CurrentPoint;
    for (double t = 0; t < limit; t += FRAME) {
      Step();
      if (needle->LerpLoopIsFinished && needle->CurrentPoint != from) return needle->CurrentPoint;
    }
    // Ids start at 0, so -1 cannot be mistaken for a point.
    return -1;
  }

  engine::Vec2 Where() const { return needle->WorldPosition(); }
};

TEST_F(NeedleTest, StartsOnAnEvenPointDrawnUniformlyAndJumpsAcrossTheRows) {
  struct Case {
    int points;
    std::set<int> starts;
    std::set<int> row2Landings;
    std::set<int> row1Landings;
  };
  const Case cases[] = {
      {6, {0, 2, 4}, {1, 3, 5}, {0, 2, 4}},
      // With 5 points row 2 holds 1 and 3, and a jump back to row 1 never
      // lands on 4, which the walk still reaches.
      {5, {0, 2}, {1, 3}, {0, 2}},
  };
  for (const Case& c : cases) {
    std::set<int> starts, row2, row1;
    // The start and the landings are random, so many seeds are gathered into sets. Comparing whole
    // sets shows both that each expected point turns up and that no other does.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      engine::Random::Seed(seed);
      Start(PointCheckType::partner, c.points);
      starts.insert(needle->CurrentPoint);
      // Called directly, without a press, so the jump is tested apart from the sewing rules.
      needle->ChangeNeedlePos();
      FinishSuccess();
      EXPECT_EQ(needle->CurrentPos, 2);
      row2.insert(needle->CurrentPoint);
      needle->ChangeNeedlePos();
      FinishSuccess();
      EXPECT_EQ(needle->CurrentPos, 1);
      row1.insert(needle->CurrentPoint);
      // Table and part are put back so that Start can lay out the next seed's wound afresh.
      table->ResetToInitial();
      part->ResetPart();
    }
    EXPECT_EQ(starts, c.starts) << c.points << " points";
    EXPECT_EQ(row2, c.row2Landings) << c.points << " points";
    EXPECT_EQ(row1, c.row1Landings) << c.points << " points";
  }
}

TEST_F(NeedleTest, HopsAlongItsRowAtTheHopPaceAndTurnsAtTheEnds) {
  Start(PointCheckType::normal, 6);
  // Walk until the needle stands on 0 going forward, then follow it.
  std::vector<int> visited{needle->CurrentPoint};
  // Row 1 holds 0, 2 and 4, and a full lap takes four hops (0, 2, 4, 2, 0). Ten hops therefore
  // reach both ends from any start.
  for (int i = 0; i < 10; ++i) visited.push_back(NextArrival());
  for (size_t i = 1; i < visited.size(); ++i) {
    // A timeout is ruled out first, since -1 would make the parity and distance checks misleading.
    ASSERT_NE(visited[i], -1) << "the needle stopped";
    EXPECT_EQ(visited[i] % 2, 0) << "left row 1";
    EXPECT_EQ(std::abs(visited[i] - visited[i - 1]), 2) << "hopped past a point";
  }
  EXPECT_TRUE(std::find(visited.begin(), visited.end(), 0) != visited.end());
  EXPECT_TRUE(std::find(visited.begin(), visited.end(), 4) != visited.end());

  // One hop lasts the difficulty's hop time (plus the wait for the next
  // fixed step that starts it).
  const double before = engine::Time::time();
  // The last arrival has just happened, so this wait covers one whole hop.
  NextArrival();
  const double hop = engine::Time::time() - before;
  EXPECT_GE(hop, HOP - FRAME);
  EXPECT_LE(hop, HOP + 0.02 + 2 * FRAME);
  EXPECT_FLOAT_EQ(needle->HopDuration(), HOP);
}

TEST_F(NeedleTest, StartingOnTheLastPointOfTheRowGoesBackFirst) {
  // The start cannot be chosen, so seeds are tried until the needle begins on 4, the last point of
  // row 1.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random::Seed(seed);
    Start(PointCheckType::normal, 6);
    if (needle->CurrentPoint != 4) {
      table->ResetToInitial();
      part->ResetPart();
      continue;
    }
    EXPECT_EQ(needle->CurrentDirection, SewingNeedle::Direction::Backward);
    EXPECT_EQ(NextArrival(), 2);
    return;
  }
  // Without this the test would pass having checked nothing.
  FAIL() << "no seed started on the last point";
}

TEST_F(NeedleTest, PauseFreezesTheHopWhileHidingDoesNot) {
  Start(PointCheckType::normal, 6);
  // Half a hop leaves the needle between two points, so a pause that failed to hold it would show
  // as movement.
  StepSeconds(HOP / 2);
  engine::Time::SetTimeScale(0);
  const engine::Vec2 frozen = Where();
  Step(30);
  EXPECT_EQ(Where(), frozen);
  engine::Time::SetTimeScale(1);

  needle->HideSewingNeedle();
  // Hiding shrinks the needle to nothing but leaves the walk running, so it reappears further
  // along its row.
  EXPECT_EQ(needle->transform()->localScale(), engine::Vec3(0, 0, 0));
  const engine::Vec2 hidden = Where();
  Step(10);
  EXPECT_NE(Where(), hidden);
  needle->ShowSewingNeedle();
  EXPECT_EQ(needle->transform()->localScale(), part->NeedleScale);
}

TEST_F(NeedleTest, OverlapQueryFindsThePointUnderTheNeedleOrNone) {
  Start(PointCheckType::normal, 6);
  StandOn(3);
  EXPECT_EQ(needle->CheckOverlap(), 3);
  // CheckOverlap also stores the point it found.
  EXPECT_EQ(needle->CurrentSewPointId, 3);
  StandBetween();
  EXPECT_EQ(needle->PeekOverlap(), -1);
  EXPECT_EQ(needle->CheckOverlap(), -1);

  // Two points touching the needle: the one the physics query lists last
  // (the later created) wins.
  DollPartSewPoint* first = part->SewPointsRef[0].get();
  DollPartSewPoint* second = part->SewPointsRef[2].get();
  // Which hole was created later is looked up, since the order in the pool need not follow the
  // ids.
  const bool secondIsLater = second->GetComponent<engine::physics::Collider2D>()->creationIndex() >
                             first->GetComponent<engine::physics::Collider2D>()->creationIndex();
  // The holes end up 0.1 apart with the needle midway, 0.05 from each centre and so within its 0.1
  // radius of both.
  second->transform()->SetPosition(first->transform()->position() + engine::Vec3(0.1f, 0, 0));
  needle->transform()->SetPosition(first->transform()->position() + engine::Vec3(0.05f, 0, 0));
  EXPECT_EQ(needle->CheckOverlap(), secondIsLater ? 2 : 0);
}

TEST_F(NeedleTest, TheSuccessAnimationBlocksPressesThenJumpsToTheOtherRow) {
  Start(PointCheckType::normal, 6);
  StandOn(0);
  Press();
  EXPECT_TRUE(needle->IsPlayingSuccess());
  EXPECT_FALSE(table->SewButtonIsInteractable);
  testing_support::LogCapture log;
  // Point 1 is the next right one, so this press would count if it were not blocked.
  StandOn(1);
  Press();
  EXPECT_EQ(log.Count("no active doll part gameplay"), 1);
  EXPECT_EQ(part->GetTargetPointId(), 1) << "the blocked press counted";
  // A blocked press is not a mistake either, so the anger stays at zero.
  EXPECT_EQ(bar->GetAngerAmount(), 0);

  FinishSuccess();
  EXPECT_TRUE(table->SewButtonIsInteractable);
  EXPECT_TRUE(needle->IsMoving);
  EXPECT_EQ(needle->CurrentPoint % 2, 1) << "after point 0 the needle is on row 2";
  Sew(1);
  EXPECT_EQ(needle->CurrentPoint % 2, 0) << "after point 1 the needle is on row 1";
}

TEST_F(NeedleTest, TheLastPointEndsTheWalkAndHandsThePartBack) {
  Start(PointCheckType::normal, 4);
  testing_support::LogCapture log;
  for (int id = 0; id < 4; ++id) Sew(id);
  EXPECT_TRUE(log.Contains("Part is finished"));
  // Once the last point is sewn the needle is switched off, its targets are cleared and it is back
  // on row 1, ready for another part.
  EXPECT_FALSE(needle->gameObject()->activeSelf());
  EXPECT_TRUE(needle->TargetPositions.empty());
  EXPECT_EQ(needle->CurrentPos, 1);
  EXPECT_FALSE(part->IsLaidOut());
}

TEST_F(NeedleTest, TutorialPlacesTheNeedleByIndexAndWarnsOutsideThem) {
  Start(PointCheckType::normal, 6);
  // Frozen first, or a hop could move the needle between the placing and the check.
  Freeze();
  needle->TutorialSewNeedleMovementManager(1);
  // Index 1 is the first point of row 2, which the fixture lays at x 0 and y 0.5.
  EXPECT_EQ(needle->transform()->localPosition(), engine::Vec3(RowPlace(1).x, RowPlace(1).y, 0));
  const engine::Vec3 before = needle->transform()->localPosition();
  testing_support::LogCapture log;
  // 3 is the first index past the range. It is answered with a warning, and the needle stays where
  // it was.
  needle->TutorialSewNeedleMovementManager(3);
  EXPECT_TRUE(log.Contains("Index should be between 0 and 2"));
  EXPECT_EQ(needle->transform()->localPosition(), before);
}

TEST_F(NeedleTest, SelectionPicturesFollowTheSewButton) {
  needle->SetSpriteSelected();
  EXPECT_EQ(needle->SewingNeedleSprite->sprite(), needle->SelectedSprite);
  needle->SetSpriteDeselected();
  EXPECT_EQ(needle->SewingNeedleSprite->sprite(), needle->DeselectedSprite);
}

}  // namespace
}  // namespace Velmo::testing
