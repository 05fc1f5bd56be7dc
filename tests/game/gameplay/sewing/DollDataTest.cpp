/*
 * Tests the shipped dolls' parts and sewings at three depths. ReadDollParts turns each record's
 * Parts into plain records, whose point pairs, distances and camera framing are checked.
 * BuildDollParts makes game objects from the same section, and one test plays the siamese twins'
 * sewing through to the end. The last two tests spoil copies of good sections and look for the
 * message in ContentFile, which carries the reader's verdict. The fixture loads the roster anew
 * for each test.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Runtime.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/DollsData.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPartsBuilder.h"
#include "game/gameplay/sewing/DollPartsData.h"
#include "game/gameplay/sewing/SewingNeedle.h"
#include "game/gameplay/sewing/SewingPrefabs.h"
#include "game/ui/motion/LerpTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace Velmo {
namespace {

using engine::GameObject;

// The needle's query radius (offset plus a tenth of its scale) plus a
// hole's radius: two points closer than this can both be under the needle.
float TouchDistance(const SewingRecord& sewing) {
  // In world units, to compare with distances already scaled down from picture pixels. A
  // NeedleScale of 2 gives 0.2, and the hole's radius times PointScale is added to that.
  return sewing.NeedleScale / 10.0f + SewingPrefabs::SEW_POINT_RADIUS * sewing.PointScale;
}

class DollDataTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    // The runtime is installed before the roster is loaded. If the load fails, the fatal assertion
    // in SetUp keeps GoogleTest from running the test body.
    InstallRuntime();
    auto loaded = LoadDollsData();
    ASSERT_TRUE(loaded) << loaded.Error;
    data = *loaded.Data;
    records = data.Dolls;
    // The tutorial doll goes last, so records.front() stays the first doll of the roster, which
    // the bad-section test relies on.
    if (data.TutorialDoll) records.push_back(*data.TutorialDoll);
  }

  DollsData data;
  std::vector<DollRecord> records;
};

TEST_F(DollDataTest, EveryDollsPartsReadAndKeepTheirInvariants) {
  std::set<PointCheckType> rules;
  for (const DollRecord& record : records) {
    SCOPED_TRACE(record.Key);
    // A fresh ContentFile for each doll, because it holds the error of the read and one doll's
    // failure must not be charged to the next.
    ContentFile file("assets/data/Dolls.json");
    const DollPartsData parts = ReadDollParts(file, record.Parts, record.PartsPath);
    ASSERT_FALSE(file.Failed()) << file.Error();

    int torn = 0;
    for (const DollPartRecord& part : parts.Parts) {
      if (part.Partner) continue;
      // Counted before the HasSewing check, so a twin without a sewing of its own still counts as
      // torn off.
      ++torn;
      // The second siamese twin sews its pair's wound.
      if (!part.HasSewing) continue;
      const SewingRecord& sewing = part.Sewing;
      rules.insert(sewing.CheckType);
      const int n = static_cast<int>(sewing.Points.size());
      EXPECT_GE(n, 4) << part.Name << ": every row needs two points";
      // A chain of n points has n - 1 gaps, so four points allow at most three lines.
      EXPECT_LE(sewing.Lines, n - 1) << part.Name;
      for (int i = 0; i < n; ++i) {
        // Ids equal indices, which is what lets PartnerId serve directly as an index below. Pairs
        // must be mutual: if point 0 names 1, point 1 must name 0.
        EXPECT_EQ(sewing.Points[static_cast<size_t>(i)].Id, i) << part.Name;
        const int partner = sewing.Points[static_cast<size_t>(i)].PartnerId;
        EXPECT_EQ(sewing.Points[static_cast<size_t>(partner)].PartnerId, i) << part.Name;
      }
      // No two holes of a wound under the needle at once.
      const float scale = record.DollSpriteSizeMultiplier / 100.0f;
      // Visits each pair once. The scale turns picture pixels into world units: at a size
      // multiplier of 1, 100 pixels make 1 unit.
      for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
          const engine::Vec2 pa = sewing.Points[static_cast<size_t>(a)].Pos;
          const engine::Vec2 pb = sewing.Points[static_cast<size_t>(b)].Pos;
          const float d = std::hypot(pa.x - pb.x, pa.y - pb.y) * scale;
          // Neighbours of a row leave a gap between them where a press misses.
          const bool neighbours = b == a + 2;
          // The two rows alternate in the list, 0, 2, 4 on one side and 1, 3, 5 on the other, so a
          // + 2 is the next hole of the same row. Points 0 and 2 must be more than two touch
          // distances apart, points 0 and 1 more than one.
          EXPECT_GT(d, (neighbours ? 2 : 1) * TouchDistance(sewing))
              << part.Name << " points " << a << ", " << b;
        }
      // The wound fits the zoomed camera's view.
      for (const SewPointRecord& p : sewing.Points) {
        const float dy = std::abs(p.Pos.y - part.CameraPosition.y) * scale;
        const float dx = std::abs(p.Pos.x - part.CameraPosition.x) * scale;
        // With a CameraSize of 2, a point may lie less than 1.6 units above or below the camera's
        // centre and less than 3.2 to either side.
        EXPECT_LT(dy, part.CameraSize * 0.8f) << part.Name;
        EXPECT_LT(dx, part.CameraSize * 1.6f) << part.Name;
      }
    }
    EXPECT_GE(torn, record.Key == "Tutorial" ? 1 : 3);
    // Every clue describes a torn-off part.
    ASSERT_EQ(record.Clues.size(), record.DollPartOrder.size());
    for (const std::string& name : record.DollPartOrder) {
      const int index = parts.IndexOf(name);
      // An unknown name gives a negative index, so the test stops here before it is used to reach
      // into Parts.
      ASSERT_GE(index, 0) << name;
      EXPECT_FALSE(parts.Parts[static_cast<size_t>(index)].Partner) << name;
    }
    if (record.Key == "Tutorial") {
      ASSERT_GT(parts.Parts.size(), 4u);
      EXPECT_EQ(parts.Parts[4].Name, "Head") << "the tutorial offers the part at index 4";
    }
  }
  // The set is filled over all the dolls, so no single doll needs all three rules, but dropping a
  // rule's last user fails here.
  EXPECT_EQ(rules.size(), 3u) << "every rule is used across the cast";
}

TEST_F(DollDataTest, EveryPartPictureLoads) {
  if (!std::filesystem::exists(std::filesystem::path(GRIMSEW_SOURCE_DIR) / "assets/sprites/dolls"))
    GTEST_SKIP() << "the doll art has not landed yet";
  for (const DollRecord& record : records) {
    ContentFile file("assets/data/Dolls.json");
    const DollPartsData parts = ReadDollParts(file, record.Parts, record.PartsPath);
    for (const DollPartRecord& part : parts.Parts) {
      // A part may go without a picture, and then there is nothing to load.
      if (part.Sprite.empty()) continue;
      auto sprite = engine::Resources::Load<engine::Sprite>(part.Sprite);
      ASSERT_TRUE(sprite) << record.Key << ": " << part.Sprite;
      // A load can hand back a placeholder sprite, so a non-null result alone does not prove that
      // the picture exists.
      EXPECT_FALSE(sprite->isPlaceholder()) << record.Key << ": " << part.Sprite;
    }
  }
}

TEST_F(DollDataTest, EveryDollsTableBuildsWithItsPartOrder) {
  // Stays open for the whole test, so only the building is checked here; the creation steps that
  // run when a scope ends come after the checks.
  engine::BuildScope scope;
  GameObject* root = engine::GameObject::Create("Root");
  GameObject* canvas = engine::GameObject::CreateUI("Buttons");
  // One set of sewing pieces, with its single needle, serves every doll built below.
  const SewingPieces pieces =
      BuildSewingPieces(root->transform(), canvas->transform(), nullptr, nullptr);
  ASSERT_NE(pieces.Needle, nullptr);
  for (const DollRecord& record : records) {
    GameObject* go = engine::GameObject::Create(record.Key, root->transform());
    go->SetActive(false);
    auto* doll = go->AddComponent<DollManager>();
    // BuildDollParts is handed the doll and not its record, so the position and size have to be on
    // the doll before the call.
    doll->ActivePos = record.ActivePos;
    doll->DollSpriteSizeMultiplier = record.DollSpriteSizeMultiplier;
    const std::string error =
        BuildDollParts(*doll, record.Parts, record.PartsPath, record.DollPartOrder, pieces);
    // The builder reports by text: an empty string means success.
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_NE(doll->BodyPartsManager.get(), nullptr);
    ASSERT_EQ(doll->DollPartOrder.size(), record.DollPartOrder.size());
    for (size_t i = 0; i < record.DollPartOrder.size(); ++i)
      EXPECT_EQ(doll->DollPartOrder[i]->PartName, record.DollPartOrder[i]);
    for (const auto& part : doll->BodyPartsManager->DollParts) {
      if (!part->IsPartner) {
        EXPECT_NE(part->GetDollPartGameplay(), nullptr);
      }
    }
  }
}

TEST_F(DollDataTest, EitherSiameseTwinStartsTheSameSewingAndThePairCountsAsTwo) {
  const DollRecord* twins = nullptr;
  for (const DollRecord& record : records)
    if (record.Key == "SiameseTwins") twins = &record;
  ASSERT_NE(twins, nullptr);
  // Held by pointer so that the scope can be ended in the middle of the test, before the twins are
  // clicked.
  auto scope = std::make_unique<engine::BuildScope>();
  GameObject* root = engine::GameObject::Create("Root");
  GameObject* canvas = engine::GameObject::CreateUI("Buttons");
  const SewingPieces pieces =
      BuildSewingPieces(root->transform(), canvas->transform(), nullptr, nullptr);
  GameObject* go = engine::GameObject::Create("DollSiameseTwins", root->transform());
  go->SetActive(false);  // the doll waits off the table; its parts snap instead of gliding
  auto* doll = go->AddComponent<DollManager>();
  doll->ActivePos = twins->ActivePos;
  doll->DollSpriteSizeMultiplier = twins->DollSpriteSizeMultiplier;
  ASSERT_EQ(BuildDollParts(*doll, twins->Parts, twins->PartsPath, twins->DollPartOrder, pieces),
            "");
  scope.reset();  // the creation steps run, as at the end of a scene build
  BodyPartsManager* table = doll->BodyPartsManager.get();
  const auto order = twins->DollPartOrder;
  const int left =
      static_cast<int>(std::find(order.begin(), order.end(), "LeftHead") - order.begin());
  // Moves the doll's progress straight to LeftHead, as if the parts before it were already sewn
  // on. Had the name been missing, the index would equal the order's size.
  doll->CurrentDollPartOrder = left;
  DollPart* wanted = doll->GetCurrentTargetDollPart();
  DollPart* other = wanted->GetAttachingPartner();
  ASSERT_EQ(wanted->PartName, "LeftHead");
  ASSERT_EQ(other->PartName, "RightHead");

  EXPECT_EQ(wanted->PartnerId, other->Id);
  EXPECT_EQ(other->PartnerId, wanted->Id);
  // One wound between them, whichever twin is picked.
  ASSERT_NE(wanted->GetDollPartGameplay(), nullptr);
  EXPECT_EQ(other->GetDollPartGameplay(), wanted->GetDollPartGameplay());

  // The other twin is picked: it is sewn, the wanted one comes along.
  other->DollPartClicked();
  ASSERT_EQ(table->GetCurrentDollPart(), other);
  // Clicking RightHead while LeftHead is wanted makes RightHead the current part and marks
  // LeftHead as the second twin.
  EXPECT_TRUE(wanted->SiameseFlagIsSecond);
  DollPartGameplay* gameplay = table->GetDollPartGameplay();
  ASSERT_EQ(gameplay, wanted->GetDollPartGameplay()) << "the pair's sewing, not a wound of its own";
  // The view is the pair's too.
  EXPECT_EQ(other->AttachingCameraPosition.x, wanted->AttachingCameraPosition.x);
  EXPECT_EQ(other->AttachingCameraFov, wanted->AttachingCameraFov);
  SewingNeedle* needle = pieces.Needle;
  // One press per point. A press that is not accepted leaves the sewing short, and the IsAttached
  // checks after the loop fail.
  for (int step = 0; step < gameplay->GetSewPointCount(); ++step) {
    std::vector<int> accepted;
    gameplay->GetAcceptedPointIds(accepted);
    ASSERT_FALSE(accepted.empty());
    // Under the partner rule the odd steps 1, 3, 5 must go to the target point, while the even
    // steps may take any accepted one. The other rules always take the first accepted point.
    const int id = gameplay->GetCheckType() == PointCheckType::partner && step % 2 == 1
                       ? gameplay->GetTargetPointId()
                       : accepted.front();
    engine::Vec2 at;
    ASSERT_TRUE(gameplay->GetLaidOutPointPosition(id, at));
    // The needle moves by itself, so its motion is stopped and the running glide aborted before it
    // is placed; otherwise it could leave the hole before the press.
    needle->IsMoving = false;
    needle->LerpTransform->AbortMoveLerp();
    needle->transform()->SetPosition(engine::Vec3(at.x, at.y, 0));
    table->SewButtonClicked();
    StepSeconds(0.6);
  }
  EXPECT_TRUE(wanted->IsAttached);
  EXPECT_TRUE(other->IsAttached);
  // Both twins are entries of the order, so one sewing moves the progress by two: from 1 it would
  // go to 3.
  EXPECT_EQ(doll->CurrentDollPartOrder, left + 2) << "the pair counts as two";
  ASSERT_TRUE(other->SiameseExtraPart || wanted->SiameseExtraPart);
  // Either twin may carry the join, so whichever has it is taken.
  engine::GameObject* join =
      wanted->SiameseExtraPart ? wanted->SiameseExtraPart.get() : other->SiameseExtraPart.get();
  EXPECT_TRUE(join->activeSelf()) << "the join shows once the twins are on";
}

TEST_F(DollDataTest, BadPartsSectionsAreRefusedNamingTheField) {
  using engine::json::Value;
  // The cases count on part 1 of this doll having a sewing with exactly four points: erasing index
  // 3 leaves 3, and 4 lines are as many as the points.
  const auto good = records.front().Parts;
  struct Case {
    const char* what;
    std::function<void(Value&)> spoil;
    const char* expected;
  };
  const Case cases[] = {
      {"an id out of place", [](Value& p) { p[1]["Sewing"]["Points"][2]["Id"] = 5; },
       "Parts[1].Sewing.Points[2].Id: expected the point's index 2"},
      {"a pair that does not name back",
       [](Value& p) { p[1]["Sewing"]["Points"][0]["PartnerId"] = 2; },
       "Parts[1].Sewing.Points[0].PartnerId: names a point that does not name it back"},
      {"as many lines as points", [](Value& p) { p[1]["Sewing"]["Lines"] = 4; },
       "Parts[1].Sewing.Lines: expected at least one line fewer"},
      {"an unknown rule", [](Value& p) { p[1]["Sewing"]["CheckType"] = "zigzag"; },
       "Parts[1].Sewing.CheckType: expected \"normal\", \"partner\" or \"random\""},
      {"a missing partner", [](Value& p) { p[1]["PartnerName"] = "Tail"; },
       "Parts[1].PartnerName: names no other part of this doll"},
      {"too few points", [](Value& p) { p[1]["Sewing"]["Points"].erase(3); },
       "Parts[1].Sewing.Points: expected at least 4 entries, found 3"},
      // Numbers past the float range would read as infinite places.
      {"a needle row far off", [](Value& p) { p[1]["Sewing"]["NeedleRows"][2][0] = 1e300; },
       "Parts[1].Sewing.NeedleRows[2]: expected design pixels within 3000"},
      {"a needle row off the screen", [](Value& p) { p[1]["Sewing"]["NeedleRows"][0][1] = -3001; },
       "Parts[1].Sewing.NeedleRows[0]: expected design pixels within 3000"},
      {"a label place past the float range",
       [](Value& p) { p[1]["Sewing"]["Points"][0]["NumberPos"][0] = -1e39; },
       "Parts[1].Sewing.Points[0].NumberPos[0]: expected a number"},
  };
  for (const Case& c : cases) {
    // Spoils a copy, so the good section stays whole for the next case.
    Value parts = good;
    c.spoil(parts);
    ContentFile file("assets/data/Dolls.json");
    // The returned parts are dropped, since the verdict is in the ContentFile. The path is only
    // text for the message.
    ReadDollParts(file, parts, "Dolls[0].Parts");
    ASSERT_TRUE(file.Failed()) << c.what;
    // Only a piece of the message is compared, as it may go on with the value found; the next
    // check pins the file name to its start.
    EXPECT_NE(file.Error().find(c.expected), std::string::npos) << c.what << ": " << file.Error();
    EXPECT_EQ(file.Error().rfind("assets/data/Dolls.json: ", 0), 0u) << file.Error();
  }
}

TEST_F(DollDataTest, ASiamesePairGivesItsOneSewingOnOneTwin) {
  using engine::json::Value;
  const DollRecord* twins = nullptr;
  for (const DollRecord& record : records)
    if (record.Key == "SiameseTwins") twins = &record;
  ASSERT_NE(twins, nullptr);
  const auto twinAt = [&](const Value& parts, const char* name) {
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i]["Name"] == name) return i;
    // The size stands for not found, which the ASSERT_LT checks below turn into a stop before any
    // indexing.
    return parts.size();
  };
  Value both = twins->Parts;
  const size_t left = twinAt(both, "LeftHead");
  const size_t right = twinAt(both, "RightHead");
  ASSERT_LT(left, both.size());
  ASSERT_LT(right, both.size());
  // The shipped pair has its sewing on LeftHead. Copying it to RightHead gives two sewings, and
  // erasing it from LeftHead in the other copy leaves none.
  both[right]["Sewing"] = both[left]["Sewing"];
  Value neither = twins->Parts;
  neither[left].erase("Sewing");
  const std::pair<const Value*, const char*> cases[] = {
      {&both, "Sewing: both twins give a sewing; the pair sews one wound"},
      {&neither, "Sewing: missing on both twins"},
  };
  for (const auto& [parts, expected] : cases) {
    ContentFile file("assets/data/Dolls.json");
    ReadDollParts(file, *parts, "Dolls[6].Parts");
    ASSERT_TRUE(file.Failed()) << expected;
    EXPECT_NE(file.Error().find(expected), std::string::npos) << file.Error();
  }
}

}  // namespace
}  // namespace Velmo
