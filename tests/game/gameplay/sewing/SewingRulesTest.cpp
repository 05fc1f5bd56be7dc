/*
 * Checks the rules of sewing one part on the fixture's table, without the rest of the game.
 * Start() lays out a part with one of three point orders, Sew() makes a full stitch, and StandOn()
 * or StandBetween() followed by Press() makes a single press whose effect is read at once. The
 * tests follow the due point, the anger bar and the thread lines through each order, then check
 * that finishing or resetting a part gives its points and lines back to their pools.
 */
#include "game/gameplay/sewing/SewingFixture.h"
#include "support/LogCapture.h"

#include "engine/core/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Velmo::testing {
namespace {

using engine::Vec3;

class SewingRulesTest : public SewingFixture {
 protected:
  // Looks the point up by its id, so the place is right even after a shuffle.
  Vec3 PointAt(int id) const { return part->GetSewPointWithId(id)->transform()->position(); }
};

TEST_F(SewingRulesTest, NormalWrongHoleAndMissCostAngerAndKeepTheDuePoint) {
  Start(PointCheckType::normal, 6);
  Sew(0);
  ASSERT_EQ(part->GetTargetPointId(), 1);

  // Point 1 is due, so hole 2 is a wrong hole. A mistake adds anger but leaves point 1 due.
  StandOn(2);
  Press();
  EXPECT_EQ(bar->GetAngerAmount(), WRONG_HOLE);
  EXPECT_EQ(part->GetTargetPointId(), 1);

  StandBetween();
  Press();
  EXPECT_EQ(bar->GetAngerAmount(), WRONG_HOLE + MISSED);
  EXPECT_EQ(part->GetTargetPointId(), 1);
  EXPECT_FALSE(needle->IsPlayingSuccess());

  // The due point is still accepted after two mistakes, and a right stitch neither adds anger nor
  // takes any away.
  Sew(1);
  EXPECT_EQ(part->GetTargetPointId(), 2);
  EXPECT_EQ(bar->GetAngerAmount(), WRONG_HOLE + MISSED);
}

TEST_F(SewingRulesTest, NormalFirstPressDrawsNoLineAndPointKDrawsLineKMinusOne) {
  Start(PointCheckType::normal, 6);
  // Set before any line is drawn, because the ends are worked out with this offset.
  part->SewStringLinePosOffset = 0.05f;
  Sew(0);
  EXPECT_EQ(ActiveLines(), 0);
  Sew(1);
  EXPECT_EQ(ActiveLines(), 1);
  ASSERT_TRUE(part->SewStringLinesRef[0]->gameObject()->activeSelf());
  // The thread overhangs both holes along each axis in which they differ:
  // points 0 (0, 0) and 1 (0, gap) differ only in y.
  const Vec3 a = PointAt(0), b = PointAt(1);
  EXPECT_FLOAT_EQ(LineEnd(0, 0).x, a.x);
  EXPECT_FLOAT_EQ(LineEnd(0, 0).y, a.y - 0.05f);
  EXPECT_FLOAT_EQ(LineEnd(0, 1).y, b.y + 0.05f);
  Sew(2);
  EXPECT_TRUE(part->SewStringLinesRef[1]->gameObject()->activeSelf());
  const Vec3 c = PointAt(2);
  // From (0, gap) to (spacing, 0): the first end is left of and above the
  // second, so it moves left and up, the second right and down.
  EXPECT_FLOAT_EQ(LineEnd(1, 0).x, b.x - 0.05f);
  EXPECT_FLOAT_EQ(LineEnd(1, 0).y, b.y + 0.05f);
  EXPECT_FLOAT_EQ(LineEnd(1, 1).x, c.x + 0.05f);
  EXPECT_FLOAT_EQ(LineEnd(1, 1).y, c.y - 0.05f);
}

// A pair is opened by its even point and closed by the odd one after it, but the pairs may come in
// any order. Here 2, 3, 0, 1 is as good as 0, 1, 2, 3.
TEST_F(SewingRulesTest, PartnerAcceptsPairsInAnyOrderAndJoinsThemUp) {
  Start(PointCheckType::partner, 4);
  for (int id : {2, 3, 0}) Sew(id);
  EXPECT_EQ(bar->GetAngerAmount(), 0);
  // Three stitches leave two lines, since the first of them draws none.
  EXPECT_EQ(ActiveLines(), 2);
  auto joins = [&](int line, int from, int to) {
    const Vec3 p = LineEnd(line, 0), q = LineEnd(line, 1);
    const Vec3 a = PointAt(from), b = PointAt(to);
    // Ends are pushed apart along each axis, never across: compare with the
    // offset allowed.
    constexpr float SLACK = 0.05f;
    EXPECT_NEAR(p.x, a.x, SLACK) << "line " << line;
    EXPECT_NEAR(p.y, a.y, SLACK) << "line " << line;
    EXPECT_NEAR(q.x, b.x, SLACK) << "line " << line;
    EXPECT_NEAR(q.y, b.y, SLACK) << "line " << line;
  };
  joins(0, 2, 3);
  joins(1, 3, 0);
  testing_support::LogCapture log;
  StandOn(1);
  Press();
  joins(2, 0, 1);
  FinishSuccess();
  EXPECT_TRUE(log.Contains("Part is finished"));
}

// Point 1 can only close a pair, so pressing it first costs the wrong-hole amount. The press
// between holes then adds the missed amount on top.
TEST_F(SewingRulesTest, PartnerStartingOnAnOddPointIsAWrongHole) {
  Start(PointCheckType::partner, 4);
  testing_support::LogCapture log;
  StandOn(1);
  Press();
  EXPECT_TRUE(log.Contains("mistake 1"));
  EXPECT_EQ(bar->GetAngerAmount(), WRONG_HOLE);
  StandBetween();
  Press();
  EXPECT_TRUE(log.Contains("mistake 2"));
  EXPECT_EQ(bar->GetAngerAmount(), WRONG_HOLE + MISSED);
}

TEST_F(SewingRulesTest, PartnerDuePointPressedAgainStillCounts) {
  Start(PointCheckType::partner, 6);
  Sew(0);
  Sew(1);
  ASSERT_EQ(part->sewPointCounter, 2);
  // The pair 0 and 1 is already closed, yet another press on 1 raises the counter from 2 to 3 and
  // costs no anger.
  Sew(1);
  EXPECT_EQ(part->sewPointCounter, 3);
  EXPECT_EQ(bar->GetAngerAmount(), 0);
}

TEST_F(SewingRulesTest, RandomKeepsLabelsShufflesWithinRowsAndHidesOneLabelPerStitch) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    // Seeded before Start(), which lays out the points, so that each round has its own repeatable
    // shuffle.
    engine::Random::Seed(seed);
    Start(PointCheckType::random, 6);
    // Sets ignore order, so they match the data exactly when the points have only changed places
    // within their own row. Even ids make up one row, odd ids the other.
    std::set<std::pair<float, float>> evenPlaces, oddPlaces;
    for (int id = 0; id < 6; ++id) {
      const DollPartSewPoint* point = part->GetSewPointWithId(id);
      // Labels count from 1 and stay with their id: id 0 reads "1" wherever the shuffle has put
      // it.
      EXPECT_EQ(point->SewPointNumberText->text(), std::to_string(id + 1));
      const Vec3 p = point->transform()->position();
      (id % 2 == 0 ? evenPlaces : oddPlaces).insert({p.x, p.y});
      // The needle walks the data's places, whatever the shuffle did.
      EXPECT_EQ(part->GetSewPointPosWithIndex(id), RowPlace(id));
    }
    const std::set<std::pair<float, float>> evenData{{RowPlace(0).x, RowPlace(0).y},
                                                     {RowPlace(2).x, RowPlace(2).y},
                                                     {RowPlace(4).x, RowPlace(4).y}};
    const std::set<std::pair<float, float>> oddData{{RowPlace(1).x, RowPlace(1).y},
                                                    {RowPlace(3).x, RowPlace(3).y},
                                                    {RowPlace(5).x, RowPlace(5).y}};
    EXPECT_EQ(evenPlaces, evenData) << "seed " << seed;
    EXPECT_EQ(oddPlaces, oddData) << "seed " << seed;

    auto visibleLabels = [&] {
      int n = 0;
      for (const auto& label : part->sewPointNums)
        if (label && label->activeSelf()) ++n;
      return n;
    };
    EXPECT_EQ(visibleLabels(), 6);
    Sew(0);
    EXPECT_EQ(visibleLabels(), 5);
    Sew(1);
    EXPECT_EQ(visibleLabels(), 4);
    // Collected before the reset, because afterwards the points are back in the pool and no longer
    // belong to the part.
    std::vector<engine::GameObject*> labels;
    for (const auto& point : part->SewPointsRef) labels.push_back(point->SewPointNumber.get());
    table->ResetToInitial();
    // A label hidden by a stitch has to be on again, or the next part to take that point would
    // show no number.
    for (engine::GameObject* label : labels)
      EXPECT_TRUE(label->activeSelf()) << "label kept hidden";
  }
}

TEST_F(SewingRulesTest, PoolsAreReusedAcrossPartsWithoutGrowing) {
  // Free and used objects together are all the pool has made; the total is kept to compare with
  // after three parts.
  const size_t pointsMade = points->m_freeList.size() + points->GetAllUsedObjects().size();
  const size_t linesMade = lines->m_freeList.size() + lines->GetAllUsedObjects().size();
  for (int round = 0; round < 3; ++round) {
    Start(round == 1 ? PointCheckType::partner : PointCheckType::normal, 6);
    EXPECT_EQ(points->GetAllUsedObjects().size(), 6u);
    // Six points need five lines, one fewer than the points.
    EXPECT_EQ(lines->GetAllUsedObjects().size(), 5u);
    // Going from 0 to 5 suits both orders: it follows the normal sequence and also opens and
    // closes each pair in turn.
    for (int id = 0; id < 6; ++id) Sew(id);
    EXPECT_TRUE(points->GetAllUsedObjects().empty());
    EXPECT_TRUE(lines->GetAllUsedObjects().empty());
  }
  // Nothing is in use by now, so the free list alone must equal the total from the start.
  EXPECT_EQ(points->m_freeList.size(), pointsMade);
  EXPECT_EQ(lines->m_freeList.size(), linesMade);
  for (const auto& line : lines->m_freeList) EXPECT_FALSE(line->gameObject()->activeSelf());
}

TEST_F(SewingRulesTest, ResettingWhileSewingReturnsEverythingAndHidesTheNeedle) {
  Start(PointCheckType::normal, 6);
  Sew(0);
  Sew(1);
  // Switched on by hand, so that finding it off after the reset shows that the reset did it.
  table->SetActiveSewButton(true);
  testing_support::LogCapture log;
  table->ResetToInitial();
  EXPECT_TRUE(log.Contains("Active part is reset"));
  EXPECT_TRUE(points->GetAllUsedObjects().empty());
  EXPECT_TRUE(lines->GetAllUsedObjects().empty());
  EXPECT_FALSE(needle->gameObject()->activeSelf());
  EXPECT_FALSE(table->SewButton->activeSelf());
  EXPECT_EQ(table->GetDollPartGameplay(), nullptr);
  EXPECT_EQ(part->GetTargetPointId(), 0);
}

// Hiding works through scale and line width and leaves the objects in use, so the progress
// survives: after two stitches point 2 is still due once everything is shown again.
TEST_F(SewingRulesTest, GameOverHidesPointsAndLinesAndReviveShowsThemAsSewn) {
  Start(PointCheckType::normal, 6);
  Sew(0);
  Sew(1);
  points->HideSewPoints();
  part->HideSewStringLines();
  EXPECT_EQ(points->transform()->localScale(), Vec3(0, 0, 0));
  EXPECT_EQ(part->SewStringLinesRef[0]->Line()->startWidth(), 0.0f);
  points->ShowSewPoints();
  part->ShowSewStringLines();
  EXPECT_EQ(points->transform()->localScale(), Vec3(1, 1, 1));
  // The width comes back from the part's own line data, since the renderer's value was overwritten
  // with 0.
  EXPECT_EQ(part->SewStringLinesRef[0]->Line()->startWidth(), part->SewStringLines[0].LineWidth);
  EXPECT_EQ(part->GetTargetPointId(), 2);
}

TEST_F(SewingRulesTest, PressWithNoPartBeingSewnOnlyWarns) {
  testing_support::LogCapture log;
  // Start() has not been called, so there is no part to judge the press against.
  Press();
  EXPECT_TRUE(log.Contains("no active doll part gameplay"));
  EXPECT_EQ(bar->GetAngerAmount(), 0);
}

}  // namespace
}  // namespace Velmo::testing
