/*
 * Runs the sewing of one part: it takes points and threads from the pools, sets the needle moving
 * and judges each press by the point the needle is over. StartSewingGameplay comes first, as it
 * fills the object lists that the other methods search, index for index with the data. A press
 * stores the overlapped id in currentPointId and goes to one of two checks, which either mark the
 * point, draw a thread and move the needle on, or report a mistake to the manager. FinishPart and
 * ResetPart give the objects back and set targetPointId to 0 for the next start.
 */
#include "game/gameplay/sewing/DollPartGameplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPartSewStringLine.h"
#include "game/gameplay/sewing/SewPointPooler.h"
#include "game/gameplay/sewing/SewStringLinePooler.h"
#include "game/gameplay/sewing/SewingNeedle.h"

#include <algorithm>
#include <utility>

namespace Velmo {

namespace {

// A drawn thread overhangs both holes along each axis in which they differ,
// so it reads as going through them rather than stopping at their centres.
void PushApart(float& first, float& second, float offset) {
  // Points at x 1.0 and 1.4 with an offset of 0.02 become 0.98 and 1.42. Equal coordinates stay
  // untouched, so a level thread stays level.
  if (first > second) {
    first += offset;
    second -= offset;
  } else if (first < second) {
    first -= offset;
    second += offset;
  }
}

// The tutorial only counts the presses its steps ask for.
constexpr int TUTORIAL_STEP_FIRST_POINT = 7;
constexpr int TUTORIAL_STEP_SECOND_POINT = 8;
constexpr int TUTORIAL_STEP_MISS = 10;

}  // namespace

// Fills only the references that are still empty, so ones set beforehand are kept. Callers check
// each for null, since without a manager they may remain unset.
void DollPartGameplay::TakeCollaborators() {
  Velmo::BodyPartsManager* manager = BodyPartsManager.get();
  if (!manager) return;
  if (!sewPointPooler) sewPointPooler = manager->GetSewPointPooler();
  if (!sewStringLinePooler) sewStringLinePooler = manager->GetSewStringLinePooler();
  if (!sewingNeedle) sewingNeedle = manager->GetSewingNeedle();
  if (!gameDifficulty) gameDifficulty = manager->GetGameDifficulty();
}

void DollPartGameplay::StartSewingGameplay() {
  sewPointCounter = 0;
  TakeCollaborators();
  ReturnToPools();  // a second start must not leak the first layout

  const size_t n = SewPoints.size();
  // One slot per data entry keeps the indices of both lists aligned; a slot stays null when the
  // pool gives no point.
  SewPointsRef.assign(n, nullptr);
  if (SewPointPooler* pool = sewPointPooler.get()) {
    for (size_t i = 0; i < n; ++i) {
      const SewPointStruct& data = SewPoints[i];
      DollPartSewPoint* point = pool->GetSewPoint();
      if (!point) continue;
      point->SetSewPoint(data.SewPointPos, data.SewPointScale, data.Id, data.PartnerId,
                         data.NumPosOffset, data.NumberPos, data.NumberString, data.SewnStatus);
      point->NumberDirection = data.NumberDirection;
      point->gameObject()->SetActive(true);
      SewPointsRef[i] = point;
    }
  }

  if (CheckType == PointCheckType::random) {
    // Each success hides the next label in this shuffled list, which need not be the label of the
    // point just sewn.
    sewPointNums.assign(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
      if (!SewPointsRef[i] || !SewPointsRef[i]->SewPointNumber) continue;
      SewPointsRef[i]->SewPointNumber->SetActive(true);
      sewPointNums[i] = SewPointsRef[i]->SewPointNumber;
    }
    const int count = static_cast<int>(n);
    for (int i = 0; i < count; ++i)
      std::swap(sewPointNums[static_cast<size_t>(i)],
                sewPointNums[static_cast<size_t>(engine::Random::Range(0, count))]);
    // Even points trade places only with even places, odd with odd, so the
    // two rows stay the two rows the needle walks.
    const int half = count / 2;
    // Only the places are exchanged. Each object keeps its index and Id, so the order 0, 1, 2
    // still holds but leads across shuffled positions.
    auto swapPlaces = [&](int a, int b) {
      DollPartSewPoint* pa = SewPointsRef[static_cast<size_t>(a)].get();
      DollPartSewPoint* pb = SewPointsRef[static_cast<size_t>(b)].get();
      if (!pa || !pb || pa == pb) return;
      const engine::Vec3 posA = pa->transform()->position();
      pa->transform()->SetPosition(pb->transform()->position());
      pb->transform()->SetPosition(posA);
      std::swap(pa->SewPointPos, pb->SewPointPos);
    };
    // With six points half is 3, so point 0 may trade with 0, 2 or 4 and point 1 with 1, 3 or 5.
    // With five points half is 2 and the last point stays where it is.
    for (int i = 0; i + 1 < count && half > 0; i += 2) {
      swapPlaces(i, 2 * engine::Random::Range(0, half));
      swapPlaces(i + 1, 2 * engine::Random::Range(0, half) + 1);
    }
  }

  SewStringLinesRef.assign(SewStringLines.size(), nullptr);
  if (SewStringLinePooler* pool = sewStringLinePooler.get()) {
    for (size_t i = 0; i < SewStringLines.size(); ++i) {
      const SewStringLineStruct& data = SewStringLines[i];
      DollPartSewStringLine* line = pool->GetSewStringLine();
      if (!line) continue;
      // These ends come from the data; DrawLine replaces them with the real places of the points
      // once the stitch is made.
      line->SetSewStringLine(data.SewStringPos1, data.SewStringPos2, data.LineWidth, data.Id,
                             data.LineMaterial);
      SewStringLinesRef[i] = line;
    }
  }

  if (SewingNeedle* needle = sewingNeedle.get()) {
    // Every doll of the scene shares the one needle; it works for the table
    // now being sewn.
    needle->BodyPartsManager = BodyPartsManager;
    // Without a difficulty manager the needle keeps its present hop duration.
    const float hop =
        gameDifficulty ? gameDifficulty->GetCurrentNeedleSpeedPerHole() : needle->HopDuration();
    needle->BeginMove(NeedleStartPos1, NeedleEndPos1, NeedleStartPos2, NeedleEndPos2, NeedleScale,
                      NeedleMoveVertical, hop);
  }
  if (Velmo::BodyPartsManager* manager = BodyPartsManager.get()) {
    // The button is enabled after the points are laid out and the needle has started, so a press
    // has something to be judged against.
    manager->SetActiveSewButton(true);
    manager->ConditionalAdvanceTutorial();
  }
}

void DollPartGameplay::SewButtonClicked() {
  SewingNeedle* needle = sewingNeedle.get();
  // The overlap is read before a check can move the needle; -1 means it is over no point.
  currentPointId = needle ? needle->CheckOverlap() : -1;

  Velmo::BodyPartsManager* manager = BodyPartsManager.get();
  if (manager && manager->TutorialIsActive()) {
    const int step = manager->TutorialStep();
    if ((step == TUTORIAL_STEP_FIRST_POINT && currentPointId == 0) ||
        (step == TUTORIAL_STEP_SECOND_POINT && currentPointId == 1)) {
      CheckPointNormal();
      manager->StopTutorialSewPointArrow();
    } else if (step == TUTORIAL_STEP_MISS && currentPointId == -1) {
      CheckPointNormal();
    }
    // During the tutorial a press that doesn't fit the current step is dropped without counting as
    // a mistake: at step 7, pressing over point 1 does nothing.
    return;
  }
  if (CheckType == PointCheckType::partner)
    CheckPointPartner();
  else
    CheckPointNormal();
}

// Searches by Id rather than by index and skips empty slots. The result is null when no laid-out
// point has the id, and callers pass that on to DrawLine, which accepts it.
DollPartSewPoint* DollPartGameplay::GetSewPointWithId(int id) const {
  for (const auto& ref : SewPointsRef)
    if (DollPartSewPoint* point = ref.get(); point && point->Id == id) return point;
  return nullptr;
}

void DollPartGameplay::DrawLine(int lineIndex, const DollPartSewPoint* from,
                                const DollPartSewPoint* to) {
  // A missing point or line slot only leaves the thread undrawn; the press still counts.
  if (lineIndex < 0 || static_cast<size_t>(lineIndex) >= SewStringLinesRef.size() || !from || !to)
    return;
  DollPartSewStringLine* line = SewStringLinesRef[static_cast<size_t>(lineIndex)].get();
  if (!line) return;
  // The objects' current positions are used instead of the data's, so threads follow shuffled
  // points.
  engine::Vec3 a = from->transform()->position();
  engine::Vec3 b = to->transform()->position();
  PushApart(a.x, b.x, SewStringLinePosOffset);
  PushApart(a.y, b.y, SewStringLinePosOffset);
  // Depth comes from the line's own data, so the points' depth doesn't affect the thread.
  a.z = line->SewStringPos1.z;
  b.z = line->SewStringPos2.z;
  line->SetSewStringLinePos(a, b);
  line->gameObject()->SetActive(true);
}

void DollPartGameplay::RewardPress(bool lastPoint) {
  SewingNeedle* needle = sewingNeedle.get();
  if (!needle) return;
  // The flag is set before the needle is told to move, so it already holds when that move begins.
  if (lastPoint) needle->SetIsLastPoint(true);
  needle->ChangeNeedlePos();
}

void DollPartGameplay::CheckPointNormal() {
  const int n = GetSewPointCount();
  if (currentPointId == targetPointId) {
    // With four points, a press over point 3 while it is due raises the target to 4, which equals
    // the count and marks the last point.
    ++targetPointId;
    ++sewPointCounter;
    if (BodyPartsManager) BodyPartsManager->PlayCorrectAudio();
    if (DollPartSewPoint* sewn = GetSewPointWithId(currentPointId)) {
      sewn->HasBeenSewn = true;
      sewn->SetSewnPicture(true);
    }
    if (CheckType == PointCheckType::random) {
      // The counter has already been raised, so the first success hides entry 0.
      const size_t label = static_cast<size_t>(sewPointCounter - 1);
      if (label < sewPointNums.size() && sewPointNums[label]) sewPointNums[label]->SetActive(false);
    }
    if (sewPointCounter > 1)
      DrawLine(currentPointId - 1, GetSewPointWithId(currentPointId - 1),
               GetSewPointWithId(currentPointId));
    RewardPress(targetPointId >= n);
    return;
  }
  if (currentPointId == -1) {
    MistakeMissedAllPoints();
    return;
  }
  // The needle was over a point, but not the due one; a point sewn earlier lands here too.
  MistakeWrongPoint();
}

void DollPartGameplay::CheckPointPartner() {
  const int n = GetSewPointCount();
  DollPartSewPoint* point = GetSewPointWithId(currentPointId);
  // Covers both the -1 of a miss and an id that isn't laid out.
  if (!point) {
    engine::Log::Warning("mistake 2");
    MistakeMissedAllPoints();
    return;
  }
  // An unsewn even point is accepted at any time and opens its pair, making its partner the due
  // point.
  if (point->Id % 2 == 0 && !point->HasBeenSewn) {
    point->HasBeenSewn = true;
    point->SetSewnPicture(true);
    ++sewPointCounter;
    if (BodyPartsManager) BodyPartsManager->PlayCorrectAudio();
    targetPointId = point->PartnerId;
    if (sewPointCounter >= 2) DrawLine(sewPointCounter - 2, GetSewPointWithId(prevPointId), point);
    RewardPress(sewPointCounter >= n);
    return;
  }
  if (point->Id == targetPointId) {
    point->HasBeenSewn = true;
    point->SetSewnPicture(true);
    ++sewPointCounter;
    if (BodyPartsManager) BodyPartsManager->PlayCorrectAudio();
    DrawLine(sewPointCounter - 2, GetSewPointWithId(point->PartnerId), point);
    // Remembered as the end from which the thread to the next pair starts.
    prevPointId = point->Id;
    RewardPress(sewPointCounter >= n);
    return;
  }
  engine::Log::Warning("mistake 1");
  MistakeWrongPoint();
}

void DollPartGameplay::ReturnToPools() {
  // Labels hidden by successes are shown again before their points go back, so a reused point
  // doesn't arrive with its number missing.
  if (CheckType == PointCheckType::random)
    for (const auto& label : sewPointNums)
      if (label) label->SetActive(true);
  sewPointNums.clear();
  if (SewPointPooler* pool = sewPointPooler.get())
    for (const auto& ref : SewPointsRef)
      if (DollPartSewPoint* point = ref.get()) {
        point->SetSewnPicture(false);
        pool->ReturnSewPoint(point);
      }
  // Clearing the list makes IsLaidOut false and keeps a repeated call from returning the same
  // points twice.
  SewPointsRef.clear();
  if (SewStringLinePooler* pool = sewStringLinePooler.get())
    for (const auto& ref : SewStringLinesRef)
      if (DollPartSewStringLine* line = ref.get()) pool->ReturnSewStringLine(line);
  SewStringLinesRef.clear();
}

void DollPartGameplay::FinishPart() {
  engine::Log::Info("Part is finished");
  ReturnToPools();
  targetPointId = 0;
  // The manager is told last, when the pools have their objects back and the target is 0, so it
  // can start another part straight away.
  if (Velmo::BodyPartsManager* manager = BodyPartsManager.get()) manager->FinishPart();
}

// Does the same clearing as FinishPart but doesn't tell the manager that the part is done.
void DollPartGameplay::ResetPart() {
  engine::Log::Info("Active part is reset");
  ReturnToPools();
  targetPointId = 0;
}

void DollPartGameplay::HideSewStringLines() {
  for (const auto& ref : SewStringLinesRef)
    if (DollPartSewStringLine* line = ref.get()) line->HideSewStringLine();
}

void DollPartGameplay::ShowSewStringLines() {
  for (const auto& ref : SewStringLinesRef)
    if (DollPartSewStringLine* line = ref.get()) line->ShowSewStringLine();
}

engine::Vec2 DollPartGameplay::GetSewPointPosWithIndex(int index) const {
  // An index out of range gives a default Vec2, which a caller can't tell apart from a real
  // position of that value.
  if (index < 0 || static_cast<size_t>(index) >= SewPoints.size()) return {};
  return SewPoints[static_cast<size_t>(index)].SewPointPos;
}

void DollPartGameplay::MistakeWrongPoint() {
  if (BodyPartsManager) BodyPartsManager->MistakeWrongPoint();
}

void DollPartGameplay::MistakeMissedAllPoints() {
  if (BodyPartsManager) BodyPartsManager->MistakeMissedAllPoints();
}

bool DollPartGameplay::GetLaidOutPointPosition(int id, engine::Vec2& out) const {
  const DollPartSewPoint* point = GetSewPointWithId(id);
  // On failure `out` is left as the caller had it.
  if (!point) return false;
  const engine::Vec3 p = point->transform()->position();
  out = {p.x, p.y};
  return true;
}

void DollPartGameplay::GetAcceptedPointIds(std::vector<int>& out) const {
  out.clear();
  if (!IsLaidOut()) return;
  if (CheckType != PointCheckType::partner) {
    // Once every point is sewn the target equals the count, and the list stays empty.
    if (targetPointId < GetSewPointCount()) out.push_back(targetPointId);
    return;
  }
  for (const auto& ref : SewPointsRef) {
    const DollPartSewPoint* point = ref.get();
    if (!point || point->HasBeenSewn) continue;
    // Before the first stitch no pair is open, so the target id alone doesn't count. With six
    // points, after sewing 2, whose partner is 3, the list holds 0, 3 and 4.
    if (point->Id % 2 == 0 || (point->Id == targetPointId && sewPointCounter > 0))
      out.push_back(point->Id);
  }
}

}  // namespace Velmo
