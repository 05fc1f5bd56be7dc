#pragma once

#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/gameplay/sewing/DollPartSewStringLine.h"
#include "game/gameplay/sewing/SewPointPooler.h"
#include "game/gameplay/sewing/SewStringLinePooler.h"
#include "game/gameplay/sewing/SewingNeedle.h"
#include "game/gameplay/sewing/SewingPrefabs.h"
#include "game/ui/motion/LerpTransform.h"

#include <vector>

namespace Velmo::testing {

/// One doll's sewing pieces without the rest of the scene: a table on a doll
/// with its anger bar and difficulty, the two pools and the needle, and one
/// part gameplay whose wound is laid out in two rows.
class SewingFixture : public testing_support::GameFixture {
 protected:
  static constexpr float SPACING = 0.6f;  // between points of a row
  static constexpr float ROW_GAP = 0.5f;  // between the rows
  static constexpr float HOP = 0.3f;
  // A hole's collider diameter; with the needle's 0.1 radius two holes of a
  // row never touch it at once.
  static constexpr float POINT_SCALE = 0.15f;
  static constexpr int WRONG_HOLE = 10;
  static constexpr int MISSED = 7;
  static constexpr int WRONG_PART = 20;

  engine::GameObject* dollObject = nullptr;
  DollManager* doll = nullptr;
  AngryBar* bar = nullptr;
  GameDifficultyManager* difficulty = nullptr;
  BodyPartsManager* table = nullptr;
  SewPointPooler* points = nullptr;
  SewStringLinePooler* lines = nullptr;
  SewingNeedle* needle = nullptr;
  DollPartGameplay* part = nullptr;

  void SetUp() override {
    InstallRuntime();
    engine::BuildScope scope;
    auto* barObject = engine::GameObject::Create("AngryBar");
    bar = barObject->AddComponent<AngryBar>();
    auto* difficultyObject = engine::GameObject::Create("Difficulty");
    difficulty = difficultyObject->AddComponent<GameDifficultyManager>();
    difficulty->CurrentNeedleSpeedPerHole = HOP;
    difficulty->CurrentMistakeWrongHoleAmount = WRONG_HOLE;
    difficulty->CurrentMistakeMissedAllHolesAmount = MISSED;
    difficulty->CurrentMistakeWrongDollPartAmount = WRONG_PART;

    dollObject = engine::GameObject::Create("Doll");
    dollObject->SetActive(false);
    doll = dollObject->AddComponent<DollManager>();
    doll->DollId = 3;
    doll->AngryBar = bar;
    doll->GameDifficulty = difficulty;
    table = dollObject->AddComponent<BodyPartsManager>();
    table->DollManager = doll;
    doll->BodyPartsManager = table;

    auto* pointPool = engine::GameObject::Create("SewPoints");
    points = pointPool->AddComponent<SewPointPooler>();
    points->m_prefab = SewingPrefabs::SewPoint();
    points->m_size = 8;
    auto* linePool = engine::GameObject::Create("SewStringLines");
    lines = linePool->AddComponent<SewStringLinePooler>();
    lines->m_prefab = SewingPrefabs::SewStringLine();
    lines->m_size = 8;
    needle = SewingPrefabs::Needle()->Instantiate()->GetComponent<SewingNeedle>();
    needle->BodyPartsManager = table;
    table->SewPointPooler = points;
    table->SewStringLinePooler = lines;
    table->SewingNeedle = needle;
    table->SewButton = engine::GameObject::Create("SewButton");
    table->SewButton->SetActive(false);

    auto* partObject = engine::GameObject::Create("Part", dollObject->transform());
    part = partObject->AddComponent<DollPartGameplay>();
    part->BodyPartsManager = table;
  }

  /// `n` points: even ids on row 1 (y = 0), odd ids on row 2 (y = ROW_GAP),
  /// point k at x = (k / 2) * SPACING; `n - 1` lines.
  void Describe(PointCheckType rule, int n) {
    part->CheckType = rule;
    part->SewPoints.clear();
    part->SewStringLines.clear();
    for (int k = 0; k < n; ++k) {
      SewPointStruct p;
      p.Id = k;
      p.PartnerId = k % 2 == 0 ? k + 1 : k - 1;
      p.SewPointPos = RowPlace(k);
      p.SewPointScale = engine::Vec3(POINT_SCALE, POINT_SCALE, 1);
      p.NumberString = std::to_string(k + 1);
      part->SewPoints.push_back(p);
    }
    for (int k = 0; k + 1 < n; ++k) {
      SewStringLineStruct line;
      line.Id = k;
      part->SewStringLines.push_back(line);
    }
    part->NeedleStartPos1 = RowPlace(0);
    part->NeedleStartPos2 = RowPlace(1);
  }

  static engine::Vec2 RowPlace(int k) {
    return {static_cast<float>(k / 2) * SPACING, k % 2 == 0 ? 0.0f : ROW_GAP};
  }

  /// Lays the part out as the table does when the part reaches its place.
  void Start(PointCheckType rule, int n) {
    Describe(rule, n);
    table->SetCurrentDollPart(nullptr);
    table->CurrentDollPartGameplay = part;
    part->StartSewingGameplay();
  }

  /// Stops the walk and stands the needle on point `id` where it lies now.
  void StandOn(int id) {
    Freeze();
    engine::Vec2 at;
    ASSERT_TRUE(part->GetLaidOutPointPosition(id, at)) << "no point " << id;
    needle->transform()->SetPosition(engine::Vec3(at.x, at.y, 0));
  }

  /// Stands the needle between the rows, over no point.
  void StandBetween() {
    Freeze();
    needle->transform()->SetPosition(engine::Vec3(SPACING / 2, ROW_GAP / 2, 0));
  }

  void Freeze() {
    needle->IsMoving = false;
    needle->LerpTransform->AbortMoveLerp();
  }

  /// A press of the sew button as the doll passes it on.
  void Press() { table->SewButtonClicked(); }

  /// Lets the success animation run out.
  void FinishSuccess() { StepSeconds(0.6); }

  /// A right press on `id`, then the success animation to its end.
  void Sew(int id) {
    StandOn(id);
    Press();
    FinishSuccess();
  }

  int ActiveLines() const {
    int n = 0;
    for (const auto& line : part->SewStringLinesRef)
      if (line && line->gameObject()->activeSelf()) ++n;
    return n;
  }

  engine::Vec3 LineEnd(int index, int end) const {
    auto* line = part->SewStringLinesRef[static_cast<size_t>(index)].get();
    return end == 0 ? line->SewStringPos1 : line->SewStringPos2;
  }
};

}  // namespace Velmo::testing
