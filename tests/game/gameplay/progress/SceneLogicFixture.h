#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "game/core/Const.h"
#include "game/core/Seams.h"
#include "game/data/TablesFixture.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/DifficultyData.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/difficulty/GamePointManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/ClueButton.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/scenes/Scenes.h"
#include "game/ui/motion/LerpTransform.h"
#include "game/ui/popup/PopupBase.h"
#include "game/ui/popup/PopupInfo.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Velmo::testing {

/// Records every achievement report as "Name total".
struct AchievementLog : engine::Behaviour, IGameAchievements {
  // Entries keep the order of the calls, so tests can compare the whole list and also notice a
  // report too many. It is cleared by the tests, not by the log.
  std::vector<std::string> Calls;
  void UpdateAchievementExpert(int32_t v) override { Calls.push_back(fmt::format("Expert {}", v)); }
  void PostHighScore(int32_t v) override { Calls.push_back(fmt::format("HighScore {}", v)); }
  void UpdateAchievementTailor(int32_t v) override { Calls.push_back(fmt::format("Tailor {}", v)); }
  void UpdateAchievementDollCollector(int32_t v) override {
    Calls.push_back(fmt::format("DollCollector {}", v));
  }
  void UpdateAchievementDaredevil(int32_t v) override {
    Calls.push_back(fmt::format("Daredevil {}", v));
  }
  void UpdateAchievementReviveMaster(int32_t v) override {
    Calls.push_back(fmt::format("ReviveMaster {}", v));
  }
};

/// A story manager that only records what it is asked.
struct StoryLog : engine::Behaviour, IGameStory {
  bool Unlocked = false, Interrupted = false, Shown = false;
  std::vector<std::string> Calls;
  /// The flow controller's tutorial status when the ending was asked for.
  GameStatusManager* Flow = nullptr;
  // Stays at -1 until ShowEndingStory runs with Flow set, which keeps "not asked" apart from a
  // real status of 0.
  int TutorialStatusAtEnding = -1;
  void SetEndingFlags(bool u, bool i, bool s) override {
    Unlocked = u, Interrupted = i, Shown = s;
    Calls.push_back("SetEndingFlags");
  }
  bool GetEndingHasBeenUnlocked() const override { return Unlocked; }
  bool GetEndingHasBeenShown() const override { return Shown; }
  void ShowEndingStory() override {
    Calls.push_back("ShowEndingStory");
    // The status is read at the moment of the call because the flow may receive its stored value
    // later in the same start.
    if (Flow) TutorialStatusAtEnding = Flow->GetTutorialStatus();
  }
  void ShowBridgingStoryPopup(int count) override {
    Calls.push_back(fmt::format("Bridging {}", count));
  }
  void CheckEndingUnlocked() override { Calls.push_back("CheckEndingUnlocked"); }
};

/// The game scene's progress, roster and difficulty components wired as the
/// scene builder wires them, over real stored tables; dolls without body
/// parts (they slide, count and complete).
class SceneLogicFixture : public TablesFixture {
 protected:
  // Duration given to each doll's mover, so a test can step past a slide by a known time.
  static constexpr float SLIDE = 0.5f;

  void SetUp() override {
    TablesFixture::SetUp();
    // Popup state is reached through static members, so without this call popups from an earlier
    // test could show up in the next.
    PopupBase::ResetForNewRun();
    auto tables = DifficultyData::Load();
    // Must stay ahead of the dereference below: on a failed load it ends SetUp and prints the
    // loader's error.
    ASSERT_TRUE(tables) << tables.Error;
    Tables = *tables.Data;
  }

  /// A new scene with `dollCount` dolls (ids 0..n-1, two parts each).
  void BuildScene(int dollCount = 7) {
    // Lives until the function returns, so it spans the creation of the objects as well as all the
    // wiring between them.
    engine::BuildScope scope;
    Root = engine::GameObject::Create("GameScene");
    auto* root = Root->transform();
    Flow = engine::GameObject::Create("Flow", root)->AddComponent<GameStatusManager>();
    Pause = engine::GameObject::Create("PauseButton", root)->AddComponent<PauseButton>();
    Pause->GameStatusManager = Flow;
    Pause->IsOn = true;
    ClueBtn = engine::GameObject::Create("ClueButton", root)->AddComponent<ClueButton>();
    ClueBtn->GameStatus = Flow;
    ClueBtn->PauseButton = Pause;
    // Has to come before the Instantiate call, which looks up the clue popup by its resource name.
    RegisterPrefabs();
    ClueBtn->PopupClue = engine::Resources::Instantiate(std::string(Const::RESLOC_POPUP_INFO), root)
                             ->GetComponent<PopupInfo>();
    Data = engine::GameObject::Create("GameData", root)->AddComponent<GameDataManager>();
    Dolls = engine::GameObject::Create("Dolls", root)->AddComponent<GameDollsManager>();
    Points = engine::GameObject::Create("Points", root)->AddComponent<GamePointManager>();
    Difficulty =
        engine::GameObject::Create("Difficulty", root)->AddComponent<GameDifficultyManager>();
    Bar = engine::GameObject::Create("AngryBar", root)->AddComponent<AngryBar>();
    Achievements = engine::GameObject::Create("Achievements", root)->AddComponent<AchievementLog>();
    Story = engine::GameObject::Create("Story", root)->AddComponent<StoryLog>();
    Story->Flow = Flow;

    Flow->PauseButton = Pause;
    Flow->ClueButton = ClueBtn;
    Flow->AngryBar = Bar;
    Flow->GamePointManager = Points;
    Flow->GameDifficultyManager = Difficulty;
    Flow->GameDollsManager = Dolls;
    Flow->GameDataManager = Data;
    Data->GameDollsManager = Dolls;
    Data->GameStatusManager = Flow;
    Data->GameAchievementManager = Achievements;
    // Without the story, both this link and the one in Dolls stay null, although the Story
    // component itself still exists in the scene.
    if (WithStory) Data->GameStoryManager = Story;
    Dolls->GameData = Data;
    Dolls->GameStatus = Flow;
    if (WithStory) Dolls->GameStory = Story;
    // Seven entries, matching the default doll count; a different dollCount doesn't change the
    // list.
    Dolls->NewDollPercents = {60, 50, 45, 40, 35, 30, 0};
    Points->GameData = Data;
    Difficulty->GamePointManager = Points;
    Difficulty->SetTables(Tables);
    Bar->GameStatus = Flow;
    Bar->SetScale(Tables.AngryBar);

    // After a restart the list still points to dolls of the destroyed scene, so it is emptied
    // before the new ones are added.
    DollList.clear();
    for (int id = 0; id < dollCount; ++id) {
      engine::GameObject* go = engine::GameObject::Create("Doll" + std::to_string(id), root);
      auto* doll = go->AddComponent<DollManager>();
      auto* mover = go->AddComponent<LerpTransform>();
      mover->Duration = SLIDE;
      auto* clues = go->AddComponent<DollClues>();
      clues->Clues = {Clue_{{"Clue/Test/A"}}, Clue_{{"Clue/Test/B"}}};
      doll->DollId = id;
      doll->LerpTransform = mover;
      doll->DollClues = clues;
      // Two parts per doll, in step with the two clues set above.
      doll->DollPartOrder.resize(2);
      // The three positions differ only in x, so a doll moves level from -13 through 0 to 13.
      doll->EnterPos = {-13, 0.2f, 0};
      doll->ActivePos = {0, 0.2f, 0};
      doll->ExitPos = {13, 0.2f, 0};
      doll->AngryBar = Bar;
      doll->GameDifficulty = Difficulty;
      doll->GameStatusManager = Flow;
      doll->GameDollsManager = Dolls;
      doll->GameDataManager = Data;
      // Dolls begin inactive, and are switched off only once all their links are set.
      go->SetActive(false);
      // Dolls are added in id order, so an index into either list equals the DollId: entry 4 is
      // doll 4.
      Dolls->Dolls.push_back(doll);
      DollList.push_back(doll);
    }
  }

  /// What a later run finds: the scene gone, the records read from disk.
  void Restart(int dollCount = 7) {
    // The old scene goes first, with a step to let the removal settle, so that none of its
    // components work on the records while they are replaced.
    engine::DestroyImmediate(Root);
    Step();
    // Both records are emptied so that values never saved can't survive in memory; what follows
    // comes from disk alone.
    Self()->User.reset();
    Self()->Device.reset();
    // The freshly read store also becomes the fixture's own, since StoredTable later switches back
    // to _store. It must be in use before LoadDataFromDevice reads from it.
    _store = std::shared_ptr<engine::KeyValueStore>(ReadDisk().release());
    Prefs()->UseStore(_store);
    Self()->LoadDataFromDevice();
    BuildScene(dollCount);
    // Lets the new components start, so Data already holds the loaded values when Restart returns.
    Step();
  }

  /// The table as the game's own reader finds it on disk.
  template <class T>
  std::optional<T> StoredTable() {
    // Reads through a temporary store made from the disk contents, so unsaved changes in the live
    // store don't show. The live store is put back before returning, and a table missing on disk
    // gives an empty optional.
    auto disk = std::shared_ptr<engine::KeyValueStore>(ReadDisk().release());
    Prefs()->UseStore(disk);
    auto table = Prefs()->template LoadTable<T>();
    Prefs()->UseStore(_store);
    return table;
  }

  using Clue_ = ::Velmo::Clue;

  // Read only while a scene is being built, so a test has to change it before BuildScene or
  // Restart.
  bool WithStory = true;
  DifficultyData Tables;
  // This and the pointers below are not owned here. Destroying Root leaves them dangling until
  // BuildScene sets them again.
  engine::GameObject* Root = nullptr;
  GameStatusManager* Flow = nullptr;
  PauseButton* Pause = nullptr;
  ClueButton* ClueBtn = nullptr;
  GameDataManager* Data = nullptr;
  GameDollsManager* Dolls = nullptr;
  GamePointManager* Points = nullptr;
  GameDifficultyManager* Difficulty = nullptr;
  AngryBar* Bar = nullptr;
  AchievementLog* Achievements = nullptr;
  StoryLog* Story = nullptr;
  std::vector<DollManager*> DollList;
};

}  // namespace Velmo::testing
