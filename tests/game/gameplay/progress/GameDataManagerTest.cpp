/*
 * Checks how saved player records travel between disk, the in-memory records and the working copy
 * that GameDataManager holds during a scene. At scene start the records are copied into Data and
 * handed on to the roster, the flow and the story; after that, updates change Data, and a save
 * writes user and device tables together. Tests therefore prepare the records before StartScene,
 * and clear the disk or the achievement log just before the call they examine. Restart then shows
 * what a later run would find.
 */
#include "game/gameplay/progress/SceneLogicFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace Velmo {
namespace {

using engine::LogLevel;

class GameDataManagerTest : public testing::SceneLogicFixture {
 protected:
  // The base set-up comes first because it prepares the tables; the user must exist before a test
  // edits its record.
  void SetUp() override {
    SceneLogicFixture::SetUp();
    Self()->CreateUser("u-1");
  }
  // The step after building lets the components start, and Data copies the records then, so
  // changes made to them later don't reach this scene. A failed assertion here leaves only this
  // helper, not the calling test.
  void StartScene() {
    BuildScene();
    Step();
    ASSERT_TRUE(Data->IsInitialized());
  }
  /// Forgets the stored tables on disk, so the next save shows itself.
  void ClearDisk() {
    Store().DeleteKey("User");
    Store().DeleteKey("Device");
    Store().Save();
  }
};

TEST_F(GameDataManagerTest, StartUpCopiesTheRecordsAndHandsThemOn) {
  UserData& user = *Self()->User;
  user.TotalMeritPoint = 12;
  user.TotalPartCount = 40;
  user.HighScoreMeritPoint = 7;
  user.ObtainedDollsId = std::vector<int32_t>{4, 1};
  user.GameOverCounter = 3;
  user.ReviveCounter = 2;
  user.FirstTimePlaying = false;
  user.TutorialStatus = 1;
  Self()->Device->SFX = 0.37f;
  Self()->Device->BGM = 0.8f;
  StartScene();

  EXPECT_EQ(Data->TotalMeritPoint, 12);
  EXPECT_EQ(Data->TotalPartCount, 40);
  EXPECT_EQ(Data->HighScoreMeritPoint, 7);
  EXPECT_EQ(Data->ObtainedDollsId, (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(Data->GameOverCounter, 3);
  EXPECT_EQ(Data->ReviveCounter, 2);
  // Records hold volumes as fractions and Data as percent, so 0.37 becomes 37. The tolerance
  // absorbs the float rounding of that conversion.
  EXPECT_NEAR(Data->GetSfxVolume(), 37.0f, 1e-4);
  EXPECT_NEAR(Data->GetBgmVolume(), 80.0f, 1e-4);
  // The roster follows the stored order.
  ASSERT_EQ(Dolls->GetObtainedDolls().size(), 2u);
  EXPECT_EQ(Dolls->GetObtainedDolls()[0]->DollId, 4);
  EXPECT_EQ(Dolls->GetObtainedDolls()[1]->DollId, 1);
  // Seven dolls are built by default and two are obtained, which leaves five.
  EXPECT_EQ(Dolls->UnobtainedDolls.size(), 5u);
  EXPECT_FALSE(Flow->GetFirstTimePlaying());
  EXPECT_EQ(Flow->GetTutorialStatus(), 1);
  EXPECT_EQ(Story->Calls, std::vector<std::string>{"SetEndingFlags"});
}

TEST_F(GameDataManagerTest, AnUnshownEndingIsAskedForBeforeTheFlowGetsItsFlags) {
  Self()->User->EndingHasBeenUnlocked = true;
  Self()->User->TutorialStatus = 1;
  StartScene();
  EXPECT_EQ(Story->Calls, (std::vector<std::string>{"SetEndingFlags", "ShowEndingStory"}));
  // StoryLog starts this field at -1, so 0 proves both that the ending was asked for and that the
  // stored status 1 had not reached the flow by then.
  EXPECT_EQ(Story->TutorialStatusAtEnding, 0);  // not handed over yet
  EXPECT_EQ(Flow->GetTutorialStatus(), 1);
}

TEST_F(GameDataManagerTest, ARecordWithoutItsDollListIsRepairedAtTheNextSave) {
  Self()->User->ObtainedDollsId.reset();
  Self()->User->FirstTimePlaying = false;  // nothing saves at the start
  Self()->User->TutorialStatus = 1;
  testing_support::LogCapture log;
  StartScene();
  EXPECT_TRUE(log.Contains("List is nullllll"));
  EXPECT_TRUE(Data->ObtainedDollsId.empty());
  // Loading gives the working copy an empty list but leaves the record's own list unset. The list
  // is filled in only when a save copies Data back, here as {3}.
  EXPECT_FALSE(Self()->User->ObtainedDollsId);

  Data->UpdateObtainedDollsId(3);
  EXPECT_EQ(StoredTable<UserData>()->ObtainedDollsId, std::vector<int32_t>{3});
}

// The working copy's progress fields, comparable.
auto Copy(const GameDataManager& d) {
  // The tuple holds copies, so it can outlive the manager it was taken from. Volumes are left out
  // because they need a comparison with tolerance.
  return std::make_tuple(d.TotalMeritPoint, d.HighScoreMeritPoint, d.TotalPartCount,
                         d.ObtainedDollsId, d.GameOverCounter, d.ReviveCounter, d.FirstTimePlaying,
                         d.TutorialStatus, d.EndingHasBeenUnlocked, d.EndingWasInterrupted,
                         d.EndingHasBeenShown);
}

// One row of the table below: the call to make, the check on the user table read back from disk,
// and the achievement report expected from it.
struct Operation {
  const char* name;
  std::function<void(GameDataManager&)> run;
  std::function<void(const UserData&)> check;
  const char* report;  // "" when none
};

TEST_F(GameDataManagerTest, EverySavingOperationWritesBothTablesAndSurvivesARestart) {
  const Operation operations[] = {
      {"merit", [](auto& d) { d.UpdateMeritPoint(2); },
       [](const UserData& u) { EXPECT_EQ(u.TotalMeritPoint, 2); }, "Expert 2"},
      {"high score", [](auto& d) { d.UpdateHighScoreMeritPoint(5); },
       [](const UserData& u) { EXPECT_EQ(u.HighScoreMeritPoint, 5); }, "HighScore 5"},
      {"parts", [](auto& d) { d.UpdatePartCount(3); },
       [](const UserData& u) { EXPECT_EQ(u.TotalPartCount, 3); }, "Tailor 3"},
      {"doll", [](auto& d) { d.UpdateObtainedDollsId(6); },
       [](const UserData& u) { EXPECT_EQ(u.ObtainedDollsId, std::vector<int32_t>{6}); },
       "DollCollector 1"},
      {"game over", [](auto& d) { d.UpdateGameOverCounter(1); },
       [](const UserData& u) { EXPECT_EQ(u.GameOverCounter, 1); }, "Daredevil 1"},
      {"revive", [](auto& d) { d.UpdateReviveCounter(1); },
       [](const UserData& u) { EXPECT_EQ(u.ReviveCounter, 1); }, "ReviveMaster 1"},
      {"first time", [](auto& d) { d.UpdateFirstTimePlaying(false); },
       [](const UserData& u) { EXPECT_FALSE(u.FirstTimePlaying); }, ""},
      {"tutorial", [](auto& d) { d.UpdateTutorialStatus(1); },
       [](const UserData& u) { EXPECT_EQ(u.TutorialStatus, 1); }, ""},
      {"ending unlocked", [](auto& d) { d.UpdateEndingHasBeenUnlocked(true); },
       [](const UserData& u) { EXPECT_TRUE(u.EndingHasBeenUnlocked); }, ""},
      {"ending interrupted", [](auto& d) { d.UpdateEndingWasInterrupted(true); },
       [](const UserData& u) { EXPECT_TRUE(u.EndingWasInterrupted); }, ""},
      {"ending shown", [](auto& d) { d.UpdateEndingHasBeenShown(true); },
       [](const UserData& u) { EXPECT_TRUE(u.EndingHasBeenShown); }, ""},
      {"save volume", [](auto& d) { d.SaveVolume(); }, [](const UserData&) {}, ""},
  };
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    // The record has to be in place before StartScene copies it, and this is repeated for each row
    // so that a row doesn't build on the scene before it.
    Self()->CreateUser("u-1");
    StartScene();
    // Drops whatever was logged during the start, so that only the operation's own report is
    // compared.
    Achievements->Calls.clear();
    Data->UpdateSfxVolume(37);  // rides along with whatever saves next
    ClearDisk();

    op.run(*Data);
    // The disk was cleared just before the operation, so finding both tables proves that this one
    // call wrote them, even when it changed only a user field.
    auto user = StoredTable<UserData>();
    auto device = StoredTable<DeviceData>();
    ASSERT_TRUE(user);
    ASSERT_TRUE(device);
    op.check(*user);
    EXPECT_EQ(user->UserId, "u-1");
    EXPECT_FLOAT_EQ(device->SFX, 0.37f);
    // The report is wrapped in a string to compare its text rather than its pointer; an empty one
    // means that no achievement call may appear at all.
    EXPECT_EQ(Achievements->Calls, std::string(op.report).empty()
                                       ? std::vector<std::string>{}
                                       : std::vector<std::string>{op.report});

    // The next start of the game finds the change in its working copy.
    const auto before = Copy(*Data);
    // Restart destroys the old scene and points Data at a new manager, so the state to compare
    // with has to be taken beforehand.
    Restart();
    EXPECT_EQ(Copy(*Data), before);
    EXPECT_NEAR(Data->GetSfxVolume(), 37.0f, 1e-4);
    // BuildScene only overwrites the fixture's pointers, so the old scene must be destroyed here
    // or it would live on beside the next row's.
    engine::DestroyImmediate(Root);
  }
}

TEST_F(GameDataManagerTest, ARepeatedDollIsStoredOnceAndNotReportedAgainButStillSaves) {
  StartScene();
  Data->UpdateObtainedDollsId(2);
  // Clearing disk and log after the first update makes the checks below speak for the repeated one
  // alone.
  ClearDisk();
  Achievements->Calls.clear();
  Data->UpdateObtainedDollsId(2);
  EXPECT_EQ(Data->ObtainedDollsId, std::vector<int32_t>{2});
  EXPECT_TRUE(Achievements->Calls.empty());
  ASSERT_TRUE(StoredTable<UserData>());
  EXPECT_EQ(StoredTable<UserData>()->ObtainedDollsId, std::vector<int32_t>{2});
}

// A save may hold ids no doll has, or one id twice: the collector counts the
// distinct real dolls, and the stored list is left as it was read.
TEST_F(GameDataManagerTest, TheCollectorCountsOnlyDistinctRealDolls) {
  struct Case {
    const char* name;
    std::vector<int32_t> stored;
    int32_t obtained;
    const char* report;
  };
  // For {0, 1, 2, 3, 4, 99} plus 5, the ids 0 to 5 are real and 99 lies outside 0 to 6, which
  // gives 6. In the second row 0 counts once, again giving 6. In the third row -1 drops out and 0
  // to 6 remain, giving 7.
  const Case cases[] = {
      {"an id past the roster", {0, 1, 2, 3, 4, 99}, 5, "DollCollector 6"},
      {"a repeated id", {0, 0, 1, 2, 3, 4}, 5, "DollCollector 6"},
      {"a negative id beside all but one", {-1, 0, 1, 2, 3, 4, 5}, 6, "DollCollector 7"},
      {"a clean list", {0, 1, 2, 3, 4, 5}, 6, "DollCollector 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Self()->CreateUser("u-1");
    Self()->User->ObtainedDollsId = c.stored;
    StartScene();
    Achievements->Calls.clear();
    Data->UpdateObtainedDollsId(c.obtained);
    EXPECT_EQ(Achievements->Calls, std::vector<std::string>{c.report});
    // The new id goes to the end, and odd entries such as 99, -1 or the second 0 must still be
    // there.
    std::vector<int32_t> expected = c.stored;
    expected.push_back(c.obtained);
    EXPECT_EQ(StoredTable<UserData>()->ObtainedDollsId, expected);
    engine::DestroyImmediate(Root);
  }
}

TEST_F(GameDataManagerTest, ZeroMeritStillReportsAndSavesButAScoreNotAboveTheBestDoesNothing) {
  StartScene();
  Data->UpdateHighScoreMeritPoint(7);
  ClearDisk();
  Achievements->Calls.clear();

  // An equal score and a lower one are both tried, since only a score above the best of 7 may
  // report or save.
  Data->UpdateHighScoreMeritPoint(7);
  Data->UpdateHighScoreMeritPoint(5);
  EXPECT_EQ(Data->HighScoreMeritPoint, 7);
  EXPECT_TRUE(Achievements->Calls.empty());
  // The key's absence shows that no save ran, because the disk was cleared after the best score
  // was set.
  EXPECT_FALSE(ReadDisk()->HasKey("User"));

  Data->UpdateMeritPoint(0);
  EXPECT_EQ(Achievements->Calls, std::vector<std::string>{"Expert 0"});
  EXPECT_TRUE(ReadDisk()->HasKey("User"));
  EXPECT_TRUE(ReadDisk()->HasKey("Device"));
}

TEST_F(GameDataManagerTest, VolumesReachTheChannelsAtOnceAndTheStoreOnlyWithTheNextSave) {
  StartScene();
  Data->UpdateSfxVolume(37);
  Data->UpdateBgmVolume(80);
  Data->UpdateBgmVolume(140);  // held to the slider's range
  EXPECT_EQ(Data->GetBgmVolume(), 100.0f);
  Data->UpdateBgmVolume(80);
  // Data already holds 37 while record and disk still hold 1.0, the fraction for 100.
  EXPECT_FLOAT_EQ(Self()->Device->SFX, 1.0f);  // the record waits for a save
  EXPECT_FLOAT_EQ(StoredTable<DeviceData>()->SFX, 1.0f);

  // Leaving now would lose the move; a save keeps it.
  Data->SaveVolume();
  auto device = StoredTable<DeviceData>();
  EXPECT_FLOAT_EQ(device->SFX, 0.37f);
  EXPECT_FLOAT_EQ(device->BGM, 0.8f);
  Restart();
  EXPECT_NEAR(Data->GetSfxVolume(), 37.0f, 1e-4);
  EXPECT_NEAR(Data->GetBgmVolume(), 80.0f, 1e-4);
}

TEST_F(GameDataManagerTest, AVolumeMoveWithoutASaveIsLostAtTheNextStart) {
  StartScene();
  Data->UpdateSfxVolume(12);
  // Restart rebuilds the records from disk alone, so the 12 held only in the old scene's Data is
  // gone and the stored full volume returns.
  Restart();
  EXPECT_EQ(Data->GetSfxVolume(), 100.0f);
}

TEST_F(GameDataManagerTest, AResetOfTheRecordsIsOverwrittenByTheNextSave) {
  StartScene();
  Data->UpdateMeritPoint(9);
  // The reset touches the record in memory only. Data keeps its 9 points and remains the source
  // for the next save.
  Data->ResetGameData();
  EXPECT_EQ(Self()->User->TotalMeritPoint, 0);
  EXPECT_EQ(Data->TotalMeritPoint, 9);                     // the working copy is untouched
  EXPECT_EQ(StoredTable<UserData>()->TotalMeritPoint, 9);  // and nothing was written

  // Only the part count changes here, yet the save copies the merit points from Data too, so 9
  // replaces the zero in the record.
  Data->UpdatePartCount(1);
  EXPECT_EQ(StoredTable<UserData>()->TotalMeritPoint, 9);
}

TEST_F(GameDataManagerTest, ASceneWithoutRecordsPlaysAsANewPlayerAndMakesThemAtTheFirstSave) {
  // Both records are removed before the scene starts, so Data has nothing to copy and must fall
  // back on a new player's values.
  Self()->User.reset();
  Self()->Device.reset();
  ClearDisk();
  StartScene();
  EXPECT_EQ(Data->TotalMeritPoint, 0);
  EXPECT_TRUE(Data->ObtainedDollsId.empty());
  EXPECT_EQ(Data->GetSfxVolume(), 100.0f);
  EXPECT_EQ(Data->GetBgmVolume(), 100.0f);
  EXPECT_EQ(Flow->GetTutorialStatus(), 0);  // handed on as a new player's
  // This save has to create both records before it can fill them; the untouched volume of 100 is
  // stored as 1.0.
  Data->UpdateMeritPoint(1);
  EXPECT_EQ(StoredTable<UserData>()->TotalMeritPoint, 1);
  EXPECT_FLOAT_EQ(StoredTable<DeviceData>()->BGM, 1.0f);
}

}  // namespace
}  // namespace Velmo
