/*
 * Takes the user and device tables through a first launch, later loads, server replies, resets and
 * language changes. Stored text goes in through StoreJson or CreateUser, LoadDataFromDevice turns
 * it into the User and Device of Self(), and SetUserDataFromServer merges a reply into the user.
 * Either table can be empty, so presence is checked before fields are read. Several tests also
 * compare memory with the store and with a separate read of the disk, so a change that is made in
 * memory but not written fails.
 */
#include "TablesFixture.h"
#include "engine/services/ServiceHub.h"
#include "engine/text/Localization.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace Velmo {
namespace {

using engine::LogLevel;

class DataSelfTest : public testing::TablesFixture {
 protected:
  static constexpr const char* TWO_LANGUAGES =
      R"({"version":1,"languages":{"English":{"Popup/Ok":"OK"},"Turkish":{"Popup/Ok":"Tamam"}}})";
};

// The server's user reply as the request channel reads it.
struct UserReply {
  int Error = 0;
  std::string UserId;
  int32_t TutorialStatus = 0;
  int64_t LastPlaySeconds = 0;
};
GRIMSEW_RECORD(UserReply, Error, UserId, TutorialStatus, LastPlaySeconds);

TEST_F(DataSelfTest, FirstLaunchFindsNoTablesAndCreatesBoth) {
  Self()->LoadDataFromDevice();
  EXPECT_FALSE(Self()->User);
  EXPECT_FALSE(Self()->Device);

  testing_support::LogCapture log;
  Self()->CreateUser("u-1");
  // Compared as exact text, so adding, renaming or reordering a field of the user table fails
  // here.
  const std::string userJson =
      R"({"UserId":"u-1","TutorialStatus":0,"LastPlaySeconds":0,"VelmoCoin":0,"TotalPartCount":0,)"
      R"("TotalMeritPoint":0,"HighScoreMeritPoint":0,"ObtainedDollsId":[],"GameOverCounter":0,)"
      R"("ReviveCounter":0,"FirstTimePlaying":true,"EndingHasBeenUnlocked":false,)"
      R"("EndingWasInterrupted":false,"EndingHasBeenShown":false})";
  EXPECT_TRUE(log.Contains("CREATE NEW USER. " + userJson));
  EXPECT_EQ(StoredJson("User"), userJson);
  EXPECT_EQ(StoredJson("Device"),
            R"({"BGM":1.0,"SFX":1.0,"Language":10,"ServerToken":"","IsConsentData":null,)"
            R"("ReduceJumpscares":false,"Captions":false})");
  // The device table's flush takes the user table to disk as well.
  auto disk = ReadDisk();
  EXPECT_TRUE(disk->HasKey("User"));
  EXPECT_TRUE(disk->HasKey("Device"));

  // Drops both tables from memory, so that the load has to take them from the store.
  Self()->User.reset();
  Self()->Device.reset();
  Self()->LoadDataFromDevice();
  EXPECT_EQ(Self()->User, UserData("u-1"));
  ASSERT_TRUE(Self()->Device);
  EXPECT_EQ(Self()->Device->Language, 10);
}

TEST_F(DataSelfTest, CreateUserReplacesADeviceTableLeftWithoutAUser) {
  // All five values differ from those of a new table, so a field carried over from the old one
  // would break the equality below.
  StoreJson("Device",
            R"({"BGM":0.2,"SFX":0.3,"Language":37,"ServerToken":"t","IsConsentData":true})");
  Self()->LoadDataFromDevice();
  ASSERT_TRUE(Self()->Device);
  EXPECT_FALSE(Self()->User);

  Self()->CreateUser("u-2");
  DeviceData fresh;
  fresh.SetDefault();
  EXPECT_EQ(Self()->Device, fresh);
  EXPECT_EQ(Prefs()->LoadTable<DeviceData>(), fresh);
}

TEST_F(DataSelfTest, AUserTableFromBeforeTheFirstTimeFlagLoadsWithItFalse) {
  StoreJson("User", R"({"UserId":"old","TutorialStatus":1,"TotalMeritPoint":30})");
  Self()->LoadDataFromDevice();
  ASSERT_TRUE(Self()->User);
  // The text lacks the flag and the result is false, as in UserData(). CreateUser starts with
  // true, so a player with old progress is not taken for a new one.
  EXPECT_FALSE(Self()->User->FirstTimePlaying);
  EXPECT_EQ(Self()->User->TotalMeritPoint, 30);
  // A user table alone brings a default device table with it.
  DeviceData fresh;
  fresh.SetDefault();
  EXPECT_EQ(Self()->Device, fresh);
}

TEST_F(DataSelfTest, TheServerReplySetsItsThreeFieldsAndKeepsLocalProgress) {
  Self()->CreateUser("local");
  Self()->User->TotalMeritPoint = 25;
  Self()->User->ObtainedDollsId = std::vector<int32_t>{2, 4};
  Self()->User->EndingHasBeenShown = true;
  // Copied before the reply arrives, so that the final equality covers the whole record and not
  // just the three fields the reply may set.
  UserData expected = *Self()->User;

  Self()->SetUserDataFromServer(UserReply{0, "server-id", 1, 3600});
  expected.UserId = "server-id";
  expected.TutorialStatus = 1;
  expected.LastPlaySeconds = 3600;
  EXPECT_EQ(Self()->User, expected);
  // Equal text on disk and in the store shows that the merged user was flushed, not just set.
  EXPECT_EQ(ReadDisk()->GetString("User"), Store().GetString("User"));
  EXPECT_EQ(Prefs()->LoadTable<UserData>(), expected);
}

// Tutorial status and play time each end as the larger of the two sides: local 1 and 900 against 0
// and 100 stay as they are, while local 0 and 900 against 1 and 2000 become 1 and 2000. The
// reply's id is taken unless it is empty. Status 7 is not a valid one, so it is ignored although
// it is larger than 1, and -5 loses to 900.
TEST_F(DataSelfTest, TheServerReplyRaisesProgressButNeverLowersIt) {
  const struct {
    const char* Name;
    int32_t LocalTutorial;
    int64_t LocalSeconds;
    UserReply Reply;
    std::string IdAfter;
    int32_t TutorialAfter;
    int64_t SecondsAfter;
  } cases[] = {
      {"behind the device", 1, 900, {0, "server-id", 0, 100}, "server-id", 1, 900},
      {"ahead of the device", 0, 900, {0, "server-id", 1, 2000}, "server-id", 1, 2000},
      {"no id and a status that is none", 1, 900, {0, "", 7, -5}, "local", 1, 900},
      {"not done on either side", 0, 0, {0, "server-id", 0, 0}, "server-id", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Puts the id back to "local", which the third row expects to keep and the second row has
    // replaced with "server-id".
    Self()->CreateUser("local");
    Self()->User->TutorialStatus = c.LocalTutorial;
    Self()->User->LastPlaySeconds = c.LocalSeconds;
    Self()->User->ObtainedDollsId = std::vector<int32_t>{1, 6};
    Self()->User->GameOverCounter = 3;
    Self()->User->EndingHasBeenUnlocked = true;
    UserData expected = *Self()->User;
    expected.UserId = c.IdAfter;
    expected.TutorialStatus = c.TutorialAfter;
    expected.LastPlaySeconds = c.SecondsAfter;
    Self()->SetUserDataFromServer(c.Reply);
    EXPECT_EQ(Self()->User, expected);
    EXPECT_EQ(Prefs()->LoadTable<UserData>(), expected) << "and stores it";
  }
}

TEST_F(DataSelfTest, AServerReplyBeforeAnyUserIsTakenIntoTheStoredRecord) {
  // The user exists only in the store and not yet in memory, so the reply has to be merged into
  // the stored record. Starting from a new user would lose the 99 points and the three dolls.
  StoreJson(
      "User",
      R"({"UserId":"local","TutorialStatus":0,"TotalMeritPoint":99,"ObtainedDollsId":[0,1,2]})");
  testing_support::LogCapture log;
  // Built as a bare JSON value instead of a UserReply, so that a field can have the wrong type.
  // The bad status costs one warning, and the id beside it is still taken.
  engine::json::Value reply = engine::json::Value::object();
  reply["UserId"] = "srv";
  reply["TutorialStatus"] = "not a number";
  reply["VelmoCoin"] = 999;  // not the server's to set
  Self()->SetUserDataFromServer(reply);
  ASSERT_TRUE(Self()->User);
  EXPECT_EQ(Self()->User->UserId, "srv");
  EXPECT_EQ(Self()->User->TotalMeritPoint, 99);
  EXPECT_EQ(Self()->User->ObtainedDollsId, (std::vector<int32_t>{0, 1, 2}));
  // The stored text has no VelmoCoin, so 0 shows that the 999 in the reply was ignored.
  EXPECT_EQ(Self()->User->VelmoCoin, 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "server's TutorialStatus"), 1);
  auto disk = ReadDisk();
  EXPECT_EQ(disk->GetString("User"), Store().GetString("User"));
  EXPECT_EQ(Prefs()->LoadTable<UserData>(), Self()->User);
}

TEST_F(DataSelfTest, AServerReplyWithNoUserAnywhereLeavesTheStoreAlone) {
  testing_support::LogCapture log;
  // With no user in memory or in the store there is nothing to merge into, so the reply is dropped
  // with a message and no half-filled user is stored.
  Self()->SetUserDataFromServer(UserReply{0, "srv", 1, 5});
  EXPECT_FALSE(Self()->User);
  EXPECT_FALSE(Store().HasKey("User"));
  EXPECT_TRUE(log.Contains("came before any user record"));
}

TEST_F(DataSelfTest, AUserWithoutAReadableDeviceTableGetsADefaultOne) {
  DeviceData fresh;
  fresh.SetDefault();
  // The empty string stands for no device entry at all, because the SetString below is skipped for
  // it. The other is present but cannot be read as a table.
  for (const char* device : {"", "#### not a table ####"}) {
    SCOPED_TRACE(device);
    // Clears the store as well as memory; otherwise the second pass would start with the device
    // table that the first one saved.
    Store().DeleteAll();
    Self()->User.reset();
    Self()->Device.reset();
    StoreJson("User", R"({"UserId":"keep","TotalMeritPoint":7})");
    if (*device) Store().SetString("Device", device);
    Self()->LoadDataFromDevice();
    ASSERT_TRUE(Self()->User);
    EXPECT_EQ(Self()->User->TotalMeritPoint, 7);
    EXPECT_EQ(Self()->Device, fresh);
    // Stored at once, so a later run finds it and the unreadable text stays aside.
    EXPECT_EQ(ReadDisk()->GetString("Device"), Store().GetString("Device"));
    EXPECT_EQ(Prefs()->LoadTable<DeviceData>(), fresh);
    if (*device) {
      EXPECT_EQ(Store().GetString("Device.unreadable"), device);
    }
  }
  // Nothing stored at all is a first launch: the login creates both.
  Store().DeleteAll();
  Self()->User.reset();
  Self()->Device.reset();
  Self()->LoadDataFromDevice();
  EXPECT_FALSE(Self()->Device);
  EXPECT_FALSE(Store().HasKey("Device"));
}

TEST_F(DataSelfTest, ResettingKeepsWhatIsNotProgress) {
  UserData user("keep-me");
  user.TotalMeritPoint = 9;
  // The reset has to restore the list as well: it goes from no value to the empty list of a new
  // user.
  user.ObtainedDollsId.reset();
  user.ResetData();
  EXPECT_EQ(user, UserData("keep-me"));

  // Both volumes return to 1.0, while language, token and consent survive.
  DeviceData device{0.1f, 0.2f, 37, "token", false};
  device.ResetData();
  EXPECT_EQ(device, (DeviceData{1.0f, 1.0f, 37, "token", false}));

  EXPECT_EQ(UserData(), (UserData{}));
  // Without an id the list has no value and the first-time flag is false, unlike a user built with
  // an id, which starts with an empty list and true.
  EXPECT_FALSE(UserData().ObtainedDollsId);
  EXPECT_FALSE(UserData().FirstTimePlaying);
  EXPECT_FALSE(DeviceData().ServerToken);
}

TEST_F(DataSelfTest, TheLanguageFollowsTheDeviceTable) {
  Self()->Initialize();
  ASSERT_TRUE(Self()->Localization);
  EXPECT_EQ(Self()->Localization->gameObject()->transform()->parent(), Self()->transform());
  // The shipped table is read; a second call keeps the same component.
  EXPECT_TRUE(Self()->Localization->HasLanguage("English"));
  engine::Localization* first = Self()->Localization.get();
  Self()->Initialize();
  EXPECT_EQ(Self()->Localization.get(), first);
  EXPECT_EQ(Self()->transform()->childCount(), 1);
  // Swaps in the test's own two languages, so the checks below do not depend on what the shipped
  // table contains.
  Self()->Localization->LoadFromText(TWO_LANGUAGES, "test");

  StoreJson("Device",
            R"({"BGM":1.0,"SFX":1.0,"Language":37,"ServerToken":"","IsConsentData":null})");
  // Language 37 selects Turkish. CreateUser then replaces the device table with a default one,
  // whose 10 selects English.
  Self()->LoadDataFromDevice();
  EXPECT_EQ(Self()->Localization->currentLanguage(), "Turkish");

  Self()->CreateUser("u");
  EXPECT_EQ(Self()->Localization->currentLanguage(), "English");
}

TEST_F(DataSelfTest, CreationKeepsTheScreenAwakeAndCreateTimeSetsTheClock) {
  // Turned off first, so that the Self() call below has to be what turns it on.
  engine::services::SystemServices().SetKeepScreenOn(false);
  Self();
  EXPECT_TRUE(engine::services::SystemServices().IsKeepingScreenOn());

  EXPECT_FALSE(Self()->Time);
  Self()->CreateTime(1'700'000'000'000);
  ASSERT_TRUE(Self()->Time);
}

}  // namespace
}  // namespace Velmo
