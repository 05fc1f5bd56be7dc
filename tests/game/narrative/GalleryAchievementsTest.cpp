/*
 * Checks what the player sees of collected dolls and achievements, and what is reported to the
 * platform's game services. The gallery tests record doll ids in the saved data, restart the
 * narrative scene where the shelves must come from that data, then open the gallery and read
 * shelves, plates and the one popup they share. The achievement tests put their own services into
 * the service hub before building the scene: one a plain recorder, the other the local services
 * with their screen. The hub outlives a test, so both clear it at the end.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Key.h"
#include "engine/input/null/NullInput.h"
#include "engine/io/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/render/TextLayout.h"
#include "engine/services/IGameServices.h"
#include "engine/services/local/LocalGameServices.h"
#include "engine/services/screen/GameServicesScreen.h"
#include "engine/services/screen/ServiceScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/narrative/GalleryDoll.h"
#include "game/narrative/GalleryShelf.h"
#include "game/narrative/GalleryShelfsManager.h"
#include "game/narrative/GameAchievementManager.h"
#include "game/narrative/NarrativeData.h"
#include "game/narrative/NarrativeFixture.h"
#include "game/narrative/PopupGalleryDoll.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/util/ServiceLook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmo {
namespace {

/// The platform's game services as a list of what was reported.
struct RecordedServices : engine::services::IGameServices {
  // Belongs to the test, not to this object. The hub owns the recorder, so the test reads the
  // calls from its own list.
  std::vector<std::string>* Calls;
  explicit RecordedServices(std::vector<std::string>* calls) : Calls(calls) {}
  void SignIn(engine::services::SignInPrompt,
              std::function<void(const engine::services::SignInResult&)>) override {}
  void SignOut() override {}
  // Always signed out, yet the reports are still expected to arrive: the game does not hold them
  // back until a sign-in.
  bool IsAuthenticated() const override { return false; }
  std::string AccountEmail() const override { return {}; }
  std::string GetIdToken() const override { return {}; }
  // The completion is dropped without being called, so later reports must not depend on it.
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
  // Looked up on each call, so no pointer is carried over a RestartNarrative().
  GalleryShelfsManager* Shelves() { return Gallery->GetComponent<GalleryShelfsManager>(); }
};

TEST_F(GalleryAchievementsTest, TheShelvesShowExactlyTheDollsCollectedBeforeARestart) {
  Self()->User->FirstTimePlaying = false;
  BuildNarrativeScene();
  // The ids are given out of order and with gaps, so a shelf has to match by id and not by how
  // many dolls are owned.
  Data->UpdateObtainedDollsId(3);
  Data->UpdateObtainedDollsId(0);
  Data->UpdateObtainedDollsId(6);
  // From here on the shelves can only know the dolls from what was kept across the restart.
  RestartNarrative();
  Gallery->SetActive(true);
  Step();
  ASSERT_EQ(Shelves()->GalleryShelves.size(), 7u);
  for (const auto& shelf : Shelves()->GalleryShelves) {
    const bool owned = shelf->ShelfId == 0 || shelf->ShelfId == 3 || shelf->ShelfId == 6;
    SCOPED_TRACE("shelf " + std::to_string(shelf->ShelfId));
    EXPECT_EQ(shelf->ShelfIsNotEmpty, owned);
    EXPECT_EQ(shelf->GalleryDoll->gameObject()->activeSelf(), owned);
    // The locked place and the doll exclude each other: each shelf shows exactly one of them.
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
  // Leaves 20 units of the canvas height free. The cases below need a limit between 600 and 1500,
  // so that the second picture fits and the third does not.
  const float limit = popup->CanvasRect->size().y - 20;
  struct Case {
    engine::Vec2 native;
    float multiplier;
    engine::Vec2 expected;
  };
  // The multiplier is applied before the limit: 300 x 400 at 1.5 gives 450 x 600 and fits, while
  // 500 x 500 at 3 gives 1500 x 1500 and is cut to the limit on both sides. The first picture is
  // too tall as it is, so its width shrinks by the same factor, limit / 2000.
  for (const Case& c :
       {Case{{400, 2000}, 1.0f, {limit * 400 / 2000, limit}}, Case{{300, 400}, 1.5f, {450, 600}},
        Case{{500, 500}, 3.0f, {limit, limit}}}) {
    popup->SetDollIcon(engine::Sprite::CreateSolid("Doll", c.native), c.multiplier);
    const engine::Vec2 size = popup->DollIcon->rectTransform()->size();
    EXPECT_NEAR(size.x, c.expected.x, 0.01f);
    EXPECT_NEAR(size.y, c.expected.y, 0.01f);
  }
}

// A collected doll's name is written on the brass plate of its shelf's
// board, on one line; an empty shelf shows no plate.
TEST_F(GalleryAchievementsTest, EachCollectedDollsNameIsOnItsShelfsPlate) {
  Self()->User->FirstTimePlaying = false;
  BuildNarrativeScene();
  // Doll 6 is left out to keep one shelf empty.
  for (int id : {0, 1, 2, 3, 4, 5}) Data->UpdateObtainedDollsId(id);
  RestartNarrative();
  Gallery->SetActive(true);
  Step();
  for (const auto& shelf : Shelves()->GalleryShelves) {
    SCOPED_TRACE("shelf " + std::to_string(shelf->ShelfId));
    engine::Transform* plaque = shelf->GalleryDoll->transform()->Find("Plaque");
    ASSERT_NE(plaque, nullptr);
    // The plate hangs under the doll's object, which is off on an empty shelf. Its own flag would
    // not show that, so the whole hierarchy is asked.
    EXPECT_EQ(plaque->gameObject()->activeInHierarchy(), shelf->ShelfId != 6);
    if (shelf->ShelfId == 6) continue;
    auto* name = plaque->Find("Name")->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), shelf->GalleryDoll->DollName);
    EXPECT_FALSE(name->text().empty());
    EXPECT_EQ(name->layout().lines.size(), 1u) << name->text();
    // A long name may not be squeezed onto its one line by going below size 28.
    EXPECT_GE(name->fontSizeUsed(), 28) << name->text();
    // On the board: the plate's middle is in the bottom tenth of the shelf.
    const auto* place = static_cast<const engine::RectTransform*>(shelf->transform());
    // The position is taken as the middle of the shelf, so half the height below it is the bottom
    // edge.
    const float foot = place->position().y - place->size().y / 2;
    EXPECT_NEAR(plaque->position().y, foot + 18, 2.0f);
  }
}

// Every doll's picture stands on the cloth mat of its popup's frame, clear
// of the wood round it (its feet too).
TEST_F(GalleryAchievementsTest, EveryDollsPictureStaysInsideItsPopupsFrame) {
  Self()->User->FirstTimePlaying = false;
  BuildNarrativeScene();
  // All seven are collected, so every shelf has a doll to click.
  for (int id = 0; id < 7; ++id) Data->UpdateObtainedDollsId(id);
  RestartNarrative();
  Gallery->SetActive(true);
  Step();
  PopupGalleryDoll* popup = Shelves()->PopupGalleryDoll.get();
  const engine::Transform* frame = popup->Content->transform()->Find("Frame");
  ASSERT_NE(frame, nullptr);
  // Takes 80 units off each side of the frame for the wood.
  const engine::Vec2 inside =
      static_cast<const engine::RectTransform*>(frame)->size() - engine::Vec2{160, 160};
  for (const auto& shelf : Shelves()->GalleryShelves) {
    SCOPED_TRACE("shelf " + std::to_string(shelf->ShelfId));
    shelf->GalleryDoll->GalleryDollClicked();
    const engine::RectTransform* picture = popup->DollIcon->rectTransform();
    EXPECT_LE(picture->size().x, inside.x);
    EXPECT_LE(picture->size().y, inside.y);
    const engine::Transform* mat = frame->Find("Mat");
    ASSERT_NE(mat, nullptr);
    // The size alone would let a small picture sit off centre and overlap the wood, so its middle
    // must also match the mat's.
    EXPECT_NEAR(picture->position().x, mat->position().x, 0.5f);
    EXPECT_NEAR(picture->position().y, mat->position().y, 0.5f);
    // The shelves share this popup, so it is closed and given a frame before the next doll opens
    // it.
    popup->Close();
    Step();
  }
}

TEST_F(GalleryAchievementsTest, AchievementsAreReportedAtTheirTargetsOnlyAndTheBestRunPosted) {
  std::vector<std::string> calls;
  // Set before the scene is built, so no report can go to another service.
  engine::services::ServiceHub::SetGameServices(std::make_unique<RecordedServices>(&calls));
  Self()->User->FirstTimePlaying = false;
  BuildNarrativeScene();
  auto data = NarrativeData::Load();
  ASSERT_TRUE(data);
  const AchievementRecord& a = data.Data->Achievements;
  // Counts two past the target, yet one unlock is expected: the report is made on reaching the
  // target and not again beyond it.
  for (int i = 0; i < a.DaredevilPoint + 2; ++i) Data->UpdateGameOverCounter(1);
  for (int i = 0; i < a.ReviveMasterPoint + 1; ++i) Data->UpdateReviveCounter(1);
  // Merit points jump past the target: no report.
  Data->UpdateMeritPoint(a.ExpertPoint - 1);
  // The total goes from one below the target to one above it and never equals it, so the expert
  // unlock must be absent from the list.
  Data->UpdateMeritPoint(2);
  for (int i = 0; i < a.TailorPoint; ++i) Data->UpdatePartCount(1);
  for (int id = 0; id < 7; ++id) Data->UpdateObtainedDollsId(id);
  Data->UpdateHighScoreMeritPoint(12);
  // Lower than the 12 already posted, so it must not be reported.
  Data->UpdateHighScoreMeritPoint(9);
  // The whole list is compared, so a repeated, extra or misplaced report fails as well as a
  // lacking one.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"unlock " + a.DaredevilId, "unlock " + a.ReviveMasterId,
                                      "unlock " + a.TailorId, "unlock " + a.DollCollectorId,
                                      "score " + a.LeaderboardMeritPointId + " 12"}));
  // The recorder points at the local list, so it leaves the hub before that list is destroyed.
  engine::services::ServiceHub::SetGameServices(nullptr);
}

TEST_F(GalleryAchievementsTest, TheGallerysListsNameTheAchievementsInTheGamesWordsAndLook) {
  namespace services = engine::services;
  auto screen = std::make_unique<services::GameServicesScreen>();
  // Kept because ownership of the screen moves into the services below. The pointer is good only
  // until the hub is cleared at the end.
  services::GameServicesScreen* view = screen.get();
  services::ServiceHub::SetGameServices(
      std::make_unique<services::LocalGameServices>(std::nullopt, std::move(screen)));
  ServiceLook::Apply();
  Self()->User->FirstTimePlaying = false;
  BuildNarrativeScene();
  auto data = NarrativeData::Load();
  ASSERT_TRUE(data);
  const AchievementRecord& a = data.Data->Achievements;
  auto& platform = services::ServiceHub::GameServices();
  // Signs in without a prompt. The result is not asked for here but read from the services a frame
  // later.
  platform.SignIn(services::SignInPrompt::Never, {});
  Step();
  ASSERT_TRUE(platform.IsAuthenticated());
  // Earns exactly one achievement, so the list has both an unlocked and a locked row to show.
  for (int i = 0; i < a.TailorPoint; ++i) Data->UpdatePartCount(1);
  Data->UpdateHighScoreMeritPoint(12);
  Step();

  auto* manager = engine::FindObjectOfType<GameAchievementManager>();
  ASSERT_NE(manager, nullptr);
  manager->ShowAchievement();
  Step();
  ASSERT_TRUE(view->IsOpen());
  // Finds a text by its object's name. The fallback makes a row that is not there fail with a
  // readable value instead of a null pointer.
  auto text = [](const std::string& name) {
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>())
      if (t->gameObject()->name() == name) return t->text();
    return std::string("<none>");
  };
  EXPECT_EQ(text("Title"), Phrase::Get("Services/AchievementsTitle"));
  EXPECT_EQ(text("Row0Name"), Phrase::Get("Achievement/Tailor"));
  // How it is earned, with the target from the content file.
  EXPECT_NE(text("Row0Detail").find(std::to_string(a.TailorPoint)), std::string::npos);
  // Expert was not earned, and it comes after the unlocked Tailor.
  EXPECT_EQ(text("Row1Name"), Phrase::Get("Achievement/Expert"));
  EXPECT_EQ(text("Row1Value"), Phrase::Get("Services/Locked"));
  // The platform's ids are for reports only: none may turn up in any text on screen.
  for (engine::Text* t : engine::FindObjectsOfType<engine::Text>()) {
    for (const std::string& id :
         {a.ExpertId, a.DaredevilId, a.ReviveMasterId, a.TailorId, a.DollCollectorId}) {
      EXPECT_EQ(t->text().find(id), std::string::npos) << t->gameObject()->name();
    }
  }
  // The medallion is the game's art, and the selected Back button wears the warm selected patch.
  engine::GameObject* icon = engine::World::Current().Find("Row0Icon");
  ASSERT_NE(icon, nullptr);
  auto* medal = icon->GetComponent<engine::Image>();
  ASSERT_NE(medal, nullptr);
  ASSERT_NE(medal->sprite(), nullptr);
  // A placeholder sprite would pass the null check too, so it is ruled out separately.
  EXPECT_FALSE(medal->sprite()->isPlaceholder());
  auto* back = view->backButton();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(engine::EventSystem::Current()->currentSelectedGameObject(), back->gameObject());
  Step(3);
  auto* patch = back->GetComponent<engine::Image>();
  // Compares the sprite being drawn for the button's present state, not the one it has at rest.
  EXPECT_EQ(patch->activeSprite(),
            engine::Resources::Load<engine::Sprite>("Sprite/services/ButtonSelected"));
  // The key is held for one frame and released in the next, so the press is noticed once and no
  // key stays down for the steps that follow.
  engine::NullInput::PressKey(engine::Key::Escape);
  Step();
  engine::NullInput::ReleaseKey(engine::Key::Escape);
  Step();
  EXPECT_FALSE(view->IsOpen());

  manager->ShowLeaderboard();
  Step();
  EXPECT_EQ(text("Subtitle"), Phrase::Get("Leaderboard/MeritPoint"));
  // The score is the 12 posted before the screen was opened, followed by its unit in the game's
  // words.
  EXPECT_EQ(text("Row0Value"), "12 " + Phrase::Get("Leaderboard/MeritPoint/Score"));
  view->Close();
  // Undoes ServiceLook::Apply(), since the look is shared by all service screens and would carry
  // over into other tests.
  services::ServiceScreen::SetLook({});
  services::ServiceHub::SetGameServices(nullptr);
}

}  // namespace
}  // namespace Velmo
