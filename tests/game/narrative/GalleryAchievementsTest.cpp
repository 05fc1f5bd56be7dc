/*
 * Checks that collected dolls reach the gallery and that progress reaches the platform's game
 * services. The first test saves doll ids, restarts the narrative and compares each shelf with
 * those ids. The second sizes pictures in the doll popup. The third puts a recording service in
 * place of the real one, moves the counters up to and past their targets, and compares the
 * complete list of reports in order.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/services/IGameServices.h"
#include "game/narrative/GalleryDoll.h"
#include "game/narrative/GalleryShelf.h"
#include "game/narrative/GalleryShelfsManager.h"
#include "game/narrative/GameAchievementManager.h"
#include "game/narrative/NarrativeData.h"
#include "game/narrative/NarrativeFixture.h"
#include "game/narrative/PopupGalleryDoll.h"
#include "game/ui/popup/Phrase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmo {
namespace {

/// The platform's game services as a list of what was reported.
struct RecordedServices : engine::services::IGameServices {
  // Not owned: it points at a vector in the test, which must outlive this service.
  std::vector<std::string>* Calls;
  explicit RecordedServices(std::vector<std::string>* calls) : Calls(calls) {}
  void SignIn(engine::services::SignInPrompt,
              std::function<void(const engine::services::SignInResult&)>) override {}
  void SignOut() override {}
  // Reports are expected in the list even though this says that nobody is signed in.
  bool IsAuthenticated() const override { return false; }
  std::string AccountEmail() const override { return {}; }
  std::string GetIdToken() const override { return {}; }
  void UnlockAchievement(const std::string& id, Completion) override {
    Calls->push_back("unlock " + id);
  }
  void ReportScore(const std::string& id, std::int64_t score, Completion) override {
    Calls->push_back("score " + id + " " + std::to_string(score));
  }
  bool ShowAchievementsUI() override { return false; }
  bool ShowLeaderboardUI(const std::string&) override { return false; }
};

class GalleryAchievementsTest : public testing::NarrativeFixture {
 protected:
  // Looked up again on each call, so no pointer is kept across RestartNarrative().
  GalleryShelfsManager* Shelves() { return Gallery->GetComponent<GalleryShelfsManager>(); }
};

TEST_F(GalleryAchievementsTest, TheShelvesShowExactlyTheDollsCollectedBeforeARestart) {
  Self()->User->FirstTimePlaying = false;
  BuildNarrativeScene();
  // Collected out of order and including both the first and the last shelf, so a check that merely
  // counts dolls or mixes up the ends would show.
  Data->UpdateObtainedDollsId(3);
  Data->UpdateObtainedDollsId(0);
  Data->UpdateObtainedDollsId(6);
  // The restart makes the shelves rely on what was saved, not on what the first scene held in
  // memory.
  RestartNarrative();
  Gallery->SetActive(true);
  Step();
  ASSERT_EQ(Shelves()->GalleryShelves.size(), 7u);
  for (const auto& shelf : Shelves()->GalleryShelves) {
    const bool owned = shelf->ShelfId == 0 || shelf->ShelfId == 3 || shelf->ShelfId == 6;
    SCOPED_TRACE("shelf " + std::to_string(shelf->ShelfId));
    // An owned shelf shows its doll and hides the locked place; any other shelf does the opposite,
    // so the two are never on together.
    EXPECT_EQ(shelf->ShelfIsNotEmpty, owned);
    EXPECT_EQ(shelf->GalleryDoll->gameObject()->activeSelf(), owned);
    EXPECT_EQ(shelf->LockedPlace->activeSelf(), !owned);
  }
  // The silent doll's popup: its name and description.
  GalleryDoll* doll = Shelves()->GalleryShelves[3]->GalleryDoll.get();
  doll->GalleryDollClicked();
  PopupGalleryDoll* popup = Shelves()->PopupGalleryDoll.get();
  EXPECT_TRUE(popup->IsPopupActive());
  EXPECT_EQ(popup->DollNameText->text(), Phrase::Get("Doll/SilentDoll"));
  EXPECT_EQ(popup->DollInfoText->text(), Phrase::Get("Gallery/SilentDoll"));
}

TEST_F(GalleryAchievementsTest, APictureTallerThanTheCanvasIsShrunkToItKeepingItsShape) {
  BuildNarrativeScene();
  PopupGalleryDoll* popup = Shelves()->PopupGalleryDoll.get();
  // The tallest picture allowed is 20 units less than the canvas height: a canvas of 1080 would
  // give 1060.
  const float limit = popup->CanvasRect->size().y - 20;
  struct Case {
    engine::Vec2 native;
    float multiplier;
    engine::Vec2 expected;
  };
  // 400 by 2000 is too tall, so its height becomes the limit and its width a fifth of that. 300 by
  // 400 times 1.5 is 450 by 600, which fits and stays. 500 by 500 times 3 is 1500 square and
  // shrinks to the limit. This needs a limit of at least 600 and below 1500.
  for (const Case& c :
       {Case{{400, 2000}, 1.0f, {limit * 400 / 2000, limit}}, Case{{300, 400}, 1.5f, {450, 600}},
        Case{{500, 500}, 3.0f, {limit, limit}}}) {
    popup->SetDollIcon(engine::Sprite::CreateSolid("Doll", c.native), c.multiplier);
    const engine::Vec2 size = popup->DollIcon->rectTransform()->size();
    EXPECT_NEAR(size.x, c.expected.x, 0.01f);
    EXPECT_NEAR(size.y, c.expected.y, 0.01f);
  }
}

TEST_F(GalleryAchievementsTest, AchievementsAreReportedAtTheirTargetsOnlyAndTheBestRunPosted) {
  std::vector<std::string> calls;
  engine::services::ServiceHub::SetGameServices(std::make_unique<RecordedServices>(&calls));
  Self()->User->FirstTimePlaying = false;
  BuildNarrativeScene();
  // The targets are read from the game's data, so the test still holds when they are retuned.
  auto data = NarrativeData::Load();
  ASSERT_TRUE(data);
  const AchievementRecord& a = data.Data->Achievements;
  // Runs two past the target, yet one unlock is expected: the report belongs to the step that
  // lands on the target.
  for (int i = 0; i < a.DaredevilPoint + 2; ++i) Data->UpdateGameOverCounter(1);
  for (int i = 0; i < a.ReviveMasterPoint + 1; ++i) Data->UpdateReviveCounter(1);
  // Merit points jump past the target: no report.
  Data->UpdateMeritPoint(a.ExpertPoint - 1);
  // With a target of 100 the total would go from 99 to 101 and never equal it.
  Data->UpdateMeritPoint(2);
  for (int i = 0; i < a.TailorPoint; ++i) Data->UpdatePartCount(1);
  for (int id = 0; id < 7; ++id) Data->UpdateObtainedDollsId(id);
  // 12 is a new best and is posted; 9 is lower, so it is not.
  Data->UpdateHighScoreMeritPoint(12);
  Data->UpdateHighScoreMeritPoint(9);
  // The whole list is compared, so a repeated, extra or misplaced report fails as well as a
  // missing one.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"unlock " + a.DaredevilId, "unlock " + a.ReviveMasterId,
                                      "unlock " + a.TailorId, "unlock " + a.DollCollectorId,
                                      "score " + a.LeaderboardMeritPointId + " 12"}));
  // The hub must let go of the recorder before the calls vector it writes to goes out of scope.
  engine::services::ServiceHub::SetGameServices(nullptr);
}

}  // namespace
}  // namespace Velmo
