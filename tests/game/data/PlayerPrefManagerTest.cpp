/*
 * Moves game records between memory and an enciphered key-value store and checks what survives the
 * trip. A test fills Self()'s User or Device and calls SaveTable, or plants a text under a table's
 * key, then compares LoadTable's result, the deciphered text, the log and a fresh read of the
 * disk. Loading reads a well-formed table directly, converts field by field when a value has the
 * wrong type, and falls back to the backup file when the value cannot be read. The fixture's store
 * is the one the manager uses, so a change through Store() is seen by the next load.
 */
#include "McryptTable.h"
#include "TablesFixture.h"
#include "engine/core/Settings.h"
#include "game/data/TestUserData.h"
#include "support/LogCapture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Velmo {
namespace {

using engine::LogLevel;

class PlayerPrefManagerTest : public testing::TablesFixture {};

UserData SomeProgress() {
  UserData user("player-7");
  user.TutorialStatus = 1;
  // Above 4294967295, the largest 32-bit value, so a field or a JSON number cut to 32 bits would
  // come back changed.
  user.LastPlaySeconds = 5'000'000'000;
  user.TotalPartCount = 41;
  user.TotalMeritPoint = 12;
  user.HighScoreMeritPoint = 7;
  // Neither sorted nor free of zero, so a save that reorders the ids or takes 0 for "nothing"
  // fails the comparison.
  user.ObtainedDollsId = std::vector<int32_t>{3, 0, 6};
  user.GameOverCounter = 9;
  user.ReviveCounter = 2;
  user.FirstTimePlaying = false;
  user.EndingHasBeenUnlocked = true;
  return user;
}

TEST_F(PlayerPrefManagerTest, KeysComeFromTheTypeNameWithoutData) {
  EXPECT_EQ(PlayerPrefManager::GetKey<UserData>(), "User");
  EXPECT_EQ(PlayerPrefManager::GetKey<DeviceData>(), "Device");
  EXPECT_EQ(PlayerPrefManager::GetKey<TestUserData>(), "TestUser");
  EXPECT_EQ(PlayerPrefManager::TableKey("Velmo.DataMetaData"), "Meta");
}

TEST_F(PlayerPrefManagerTest, TablesAreWrittenAsCompactJsonInDeclarationOrder) {
  Self()->User = SomeProgress();
  Self()->Device = DeviceData{};
  Self()->Device->SetDefault();
  Prefs()->SaveTable<UserData>(false);
  Prefs()->SaveTable<DeviceData>(false);

  // The whole text is compared, so a renamed, moved or added field fails here. VelmoCoin,
  // EndingWasInterrupted and EndingHasBeenShown are not set by SomeProgress and are still written
  // out.
  EXPECT_EQ(StoredJson("User"),
            R"({"UserId":"player-7","TutorialStatus":1,"LastPlaySeconds":5000000000,"VelmoCoin":0,)"
            R"("TotalPartCount":41,"TotalMeritPoint":12,"HighScoreMeritPoint":7,)"
            R"("ObtainedDollsId":[3,0,6],"GameOverCounter":9,"ReviveCounter":2,)"
            R"("FirstTimePlaying":false,"EndingHasBeenUnlocked":true,)"
            R"("EndingWasInterrupted":false,"EndingHasBeenShown":false})");
  // An unset nullable is written as null instead of being left out, and a whole float keeps its
  // ".0".
  EXPECT_EQ(StoredJson("Device"),
            R"({"BGM":1.0,"SFX":1.0,"Language":10,"ServerToken":"","IsConsentData":null,)"
            R"("ReduceJumpscares":false,"Captions":false})");
  EXPECT_EQ(Prefs()->LoadTable<UserData>(), SomeProgress());
}

TEST_F(PlayerPrefManagerTest, TwoSavesStoreDifferentTextsThatLoadToTheSameRecord) {
  Self()->User = SomeProgress();
  Prefs()->SaveTable<UserData>(false);
  const std::string first = Store().GetString("User");
  Prefs()->SaveTable<UserData>(false);
  const std::string second = Store().GetString("User");
  // Encrypting the same text twice gives different results, so stored values can only be compared
  // for meaning after Decrypt.
  EXPECT_NE(first, second);
  EXPECT_EQ(Encryption::Decrypt(first).Value(), Encryption::Decrypt(second).Value());
  EXPECT_EQ(Prefs()->LoadTable<UserData>(), SomeProgress());
}

TEST_F(PlayerPrefManagerTest, OnlyASaveWithFlushReachesTheDisk) {
  Self()->Device = DeviceData{};
  Self()->Device->SetDefault();
  Prefs()->SaveTable<DeviceData>(false);
  // ReadDisk opens a second store on the same directory. It sees what was flushed to the file, not
  // what the manager's store holds in memory.
  EXPECT_FALSE(ReadDisk()->HasKey("Device"));
  Prefs()->SaveTable<DeviceData>(true);
  EXPECT_TRUE(ReadDisk()->HasKey("Device"));
}

TEST_F(PlayerPrefManagerTest, AbsentKeyAndStoredNullBothReadAsNoTable) {
  EXPECT_EQ(Prefs()->LoadTable<UserData>(), std::nullopt);
  Self()->User.reset();
  // Saving an empty table writes the JSON text null under the key rather than removing the key;
  // the load then gives the same answer as for a key that was never there.
  Prefs()->SaveTable<UserData>(false);
  EXPECT_EQ(StoredJson("User"), "null");
  EXPECT_EQ(Prefs()->LoadTable<UserData>(), std::nullopt);
}

TEST_F(PlayerPrefManagerTest, TablesOfTheOtherImplementationLoadAndOursReadWithIt) {
  const std::string json =
      R"({"BGM":0.37,"SFX":0.8,"Language":37,"ServerToken":"abc","IsConsentData":false})";
  Store().SetString("Device", mcrypt_table::Encrypt(json));
  // The two comfort options are missing from the text and from this initializer, so both sides
  // must end up with the members' defaults.
  DeviceData expected{0.37f, 0.8f, 37, "abc", false};
  EXPECT_EQ(Prefs()->LoadTable<DeviceData>(), expected);

  // The expected text is the first one with its closing brace cut off and the two options
  // appended. For that to match, 0.37f has to be written as 0.37 and not with the extra digits it
  // gains when widened to a double.
  Self()->Device = expected;
  Prefs()->SaveTable<DeviceData>(false);
  // The comfort options come after the fields the other implementation
  // knows; it skips keys it has no field for.
  EXPECT_EQ(mcrypt_table::Decrypt(Store().GetString("Device")),
            json.substr(0, json.size() - 1) + R"(,"ReduceJumpscares":false,"Captions":false})");
}

TEST_F(PlayerPrefManagerTest, MissingAndUnknownKeysReadDirectly) {
  testing_support::LogCapture log;
  // Written before the doll list and the first-time flag existed, and with a
  // field the record no longer has.
  StoreJson("User", R"({"UserId":"old","TotalMeritPoint":4,"RetiredField":[1,2]})");
  auto user = Prefs()->LoadTable<UserData>();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->UserId, "old");
  EXPECT_EQ(user->TotalMeritPoint, 4);
  EXPECT_EQ(user->ObtainedDollsId, std::nullopt);
  // A flag missing from the text reads as false, so an old save does not count as a first launch.
  EXPECT_FALSE(user->FirstTimePlaying);
  // Missing and unknown keys alone do not lead to the field-by-field path, which would have logged
  // a warning.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[PlayerPrefManager]"), 0);
}

TEST_F(PlayerPrefManagerTest, ValuesOfTheWrongTypeAreConvertedFieldByField) {
  struct Case {
    const char* json;
    UserData expected;
    // Conversions that succeed leave this at 1 however many there are. One loss makes it 3, as
    // with the element "x", and two losses make it 4, as with Gone and TutorialStatus.
    int warnings;
    // True when something was lost; the stored text must then be kept under User.unreadable.
    bool keepsOriginal;
  };
  UserData coins;
  coins.VelmoCoin = 12;
  coins.TotalPartCount = 2;  // 2.5 rounds half to even
  UserData dolls;
  dolls.ObtainedDollsId = std::vector<int32_t>{1, 2, 3};
  dolls.FirstTimePlaying = true;
  UserData badList;
  badList.ObtainedDollsId = std::vector<int32_t>{1, 4};
  badList.GameOverCounter = 3;
  UserData unknown;
  unknown.ReviveCounter = 1;
  // An object where a list belongs gives no list at all, so ObtainedDollsId stays unset here,
  // while a list with one bad element keeps the others.
  UserData notAList;
  notAList.TotalMeritPoint = 2;
  const Case cases[] = {
      {R"({"VelmoCoin":"12","TotalPartCount":2.5})", coins, 1, false},
      {R"({"ObtainedDollsId":[1,"2",3.0],"FirstTimePlaying":"TRUE"})", dolls, 1, false},
      // An element that does not convert is dropped; the rest of the
      // collection stays.
      {R"({"ObtainedDollsId":[1,"x",4],"GameOverCounter":"3"})", badList, 3, true},
      {R"({"ReviveCounter":"1","Gone":{"a":1},"TutorialStatus":"later"})", unknown, 4, true},
      {R"({"ObtainedDollsId":{"a":1},"TotalMeritPoint":"2"})", notAList, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A User.unreadable left by the case before would fail the cases that expect none, and would
    // push a new original to a numbered key.
    Store().DeleteAll();
    testing_support::LogCapture log;
    StoreJson("User", c.json);
    // Taken before the load because the kept copy must be this very text; encrypting the JSON
    // again would give a different one.
    const std::string stored = Store().GetString("User");
    auto user = Prefs()->LoadTable<UserData>();
    ASSERT_TRUE(user);
    EXPECT_EQ(*user, c.expected);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[PlayerPrefManager] Table User"), c.warnings);
    // What could not be taken survives the next save, on disk.
    if (c.keepsOriginal) {
      // Nothing in this loop saves the store, so finding the copy on disk shows that LoadTable
      // flushed it itself.
      EXPECT_EQ(ReadDisk()->GetString("User.unreadable"), stored);
    } else {
      EXPECT_FALSE(Store().HasKey("User.unreadable"));
    }
  }
  testing_support::LogCapture log;
  StoreJson("User", R"({"ObtainedDollsId":[0,"two",2]})");
  ASSERT_TRUE(Prefs()->LoadTable<UserData>());
  // The message counts elements from zero: in [0,"two",2] the bad one is [1].
  EXPECT_TRUE(log.Contains("stored ObtainedDollsId[1] does not convert"));
}

TEST_F(PlayerPrefManagerTest, DeviceNullablesAndTextsConvertFieldByField) {
  StoreJson("Device",
            R"({"BGM":"0.5","SFX":1,"Language":"10","ServerToken":42,"IsConsentData":"true"})");
  // The number 42 becomes the text "42", and the text "true" fills a nullable flag just as it
  // would a plain one.
  DeviceData expected{0.5f, 1.0f, 10, "42", true};
  EXPECT_EQ(Prefs()->LoadTable<DeviceData>(), expected);
}

TEST_F(PlayerPrefManagerTest, TheTestUserDefaultTableReplacesValuesOfAnotherType) {
  EXPECT_TRUE(Prefs()->GetPopulateData<UserData>().empty());
  ASSERT_EQ(Prefs()->GetPopulateData<TestUserData>().size(), 1u);
  // The default table is keyed by the field's name in the record, which is how a field finds its
  // replacement value.
  EXPECT_TRUE(Prefs()->GetPopulateData<TestUserData>().contains("CountDictionary"));

  // A good map reads directly.
  StoreJson("TestUser", R"({"VelmoCoin":5,"CountDictionary":{"7":49}})");
  auto direct = Prefs()->LoadTable<TestUserData>();
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->CountDictionary, (std::map<int32_t, int32_t>{{7, 49}}));

  // On the field-by-field path a value that is not of the declared type
  // (a list of integers) takes the default table's value.
  StoreJson("TestUser", R"({"VelmoCoin":"5","CountDictionary":{"7":49}})");
  // The quotes around VelmoCoin's 5 are the only change that matters here. They move the whole
  // record to the other path, where the map that read well a moment ago is replaced by the
  // default.
  auto recovered = Prefs()->LoadTable<TestUserData>();
  ASSERT_TRUE(recovered);
  EXPECT_EQ(recovered->VelmoCoin, 5);
  EXPECT_EQ(recovered->CountDictionary, TestUserData::GetDefaultCountDictionary());
}

TEST_F(PlayerPrefManagerTest, DefaultCountDictionaryHoldsTheFirstFiveSquares) {
  // Key i holds (i + 1) squared: key 0 gives 1 and key 4 gives 25.
  EXPECT_EQ(TestUserData::GetDefaultCountDictionary(),
            (std::map<int32_t, int32_t>{{0, 1}, {1, 4}, {2, 9}, {3, 16}, {4, 25}}));
  TestUserData fresh;
  EXPECT_EQ(fresh.VelmoCoin, 23231);
  EXPECT_EQ(fresh.CountDictionary, TestUserData::GetDefaultCountDictionary());
}

TEST_F(PlayerPrefManagerTest, TheStoreOpensOnFirstUseInTheConfiguredDataDirectory) {
  const std::filesystem::path dir = _dir / "elsewhere";
  // Must be set before the manager first touches its store. This manager gets no UseStore call, so
  // it has to find its directory through the setting.
  engine::Settings::Get().Set(PlayerPrefManager::DATA_DIR_SETTING, dir.string());
  auto* object = engine::GameObject::Create("prefs");
  auto* prefs = object->AddComponent<PlayerPrefManager>();
  // Adding the component creates nothing on disk; the directory appears with the first use of the
  // store.
  EXPECT_FALSE(std::filesystem::exists(dir));
  Self()->User = UserData("lazy");
  prefs->SaveTable<UserData>(true);
  // The settings are shared through Get(), so the override is dropped before it can reach code
  // that runs later. The check below names the directory itself and does not need it.
  engine::Settings::Get().ResetOverrides();
  EXPECT_TRUE(engine::KeyValueStore(dir).HasKey("User"));
}

// A table that cannot be read is kept, the backup is tried, and the start-up
// carries on without it.
class CorruptTableTest : public PlayerPrefManagerTest {
 protected:
  // Saves with a flush, so that a second call turns the file written by the first into the backup.
  void SaveUser(const std::string& id) {
    Self()->User = UserData(id);
    Prefs()->SaveTable<UserData>(true);
  }
};

TEST_F(CorruptTableTest, UnreadableValuesWithoutBackupAreKeptAndReadAsAbsent) {
  struct Case {
    const char* name;
    std::string stored;
  };
  // The values fail at different stages: decoding, length ("AAAA" decodes to just three bytes),
  // parsing of the deciphered text, and the need for an object at the top level.
  const Case cases[] = {
      {"not Base64", "#### this is not a table ####"},
      {"too short", "AAAA"},
      {"not JSON", Encryption::Encrypt("{\"UserId\":").Value()},
      {"not an object", Encryption::Encrypt("[1,2,3]").Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store().DeleteAll();
    testing_support::LogCapture log;
    Store().SetString("User", c.stored);
    EXPECT_EQ(Prefs()->LoadTable<UserData>(), std::nullopt);
    EXPECT_EQ(Store().GetString("User.unreadable"), c.stored);
    // The test never saves the store itself; the load has to put the kept text on disk.
    EXPECT_EQ(ReadDisk()->GetString("User.unreadable"), c.stored);
    EXPECT_EQ(log.Count(LogLevel::Error, "Table User is unreadable"), 1);
  }
}

TEST_F(CorruptTableTest, TheBackupCopyReplacesAnUnreadableValue) {
  SaveUser("first");
  SaveUser("second");  // the backup file now holds "first"'s save
  Store().SetString("User", "garbage");
  Store().Save();  // and now "second"'s
  testing_support::LogCapture log;

  auto user = Prefs()->LoadTable<UserData>();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->UserId, "second");
  EXPECT_EQ(Store().GetString("User.unreadable"), "garbage");
  // The restored text is put back under the table's own key and flushed, so the next start reads
  // it without needing the backup.
  EXPECT_EQ(StoredJson("User"), engine::json::Write(UserData("second")));
  EXPECT_EQ(ReadDisk()->GetString("User"), Store().GetString("User"));
  EXPECT_TRUE(log.Contains("restored from its backup copy"));
  // The empty text matches any error, so a successful restore must log none at all.
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(CorruptTableTest, AnUnreadableBackupLeavesTheTableAbsent) {
  Store().SetString("User", "garbage one");
  Store().Save();
  Store().SetString("User", "garbage two");
  Store().Save();
  EXPECT_EQ(Prefs()->LoadTable<UserData>(), std::nullopt);
  // The main file's value is the one kept; "garbage one", which sits in the backup, is not copied
  // here.
  EXPECT_EQ(Store().GetString("User.unreadable"), "garbage two");
}

TEST_F(CorruptTableTest, LaterUnreadableValuesNeverOverwriteEarlierOnes) {
  Store().SetString("User", "bad A");
  EXPECT_EQ(Prefs()->LoadTable<UserData>(), std::nullopt);
  EXPECT_EQ(Prefs()->LoadTable<UserData>(), std::nullopt);  // the same text again
  Store().SetString("User", "bad B");
  EXPECT_EQ(Prefs()->LoadTable<UserData>(), std::nullopt);
  EXPECT_EQ(Store().GetString("User.unreadable"), "bad A");
  EXPECT_EQ(Store().GetString("User.unreadable.2"), "bad B");
  // "bad A" was loaded twice. Had the repeat been stored again, the numbering would have reached
  // 3.
  EXPECT_FALSE(Store().HasKey("User.unreadable.3"));
}

// A store file that names a table twice (edited by hand, or merged by a
// sync tool): the latest value that reads wins and nothing is dropped.
TEST_F(CorruptTableTest, ARepeatedTableKeyKeepsTheValueThatReadsAndTheOthers) {
  // Encrypted once and reused, since the kept entries are compared character by character and a
  // second encryption would differ.
  const std::string early = Encryption::Encrypt(engine::json::Write(UserData("early"))).Value();
  const std::string late = Encryption::Encrypt(engine::json::Write(UserData("late"))).Value();
  struct Case {
    const char* name;
    std::vector<std::string> values;  // in file order
    const char* loaded;               // null: no table
    std::map<std::string, std::string> kept;
  };
  // A readable value that loses goes to User.duplicate. When one of three reads, the later bad
  // value is numbered first: "bad B" takes User.unreadable and "bad A" the .2 key. When none
  // reads, the numbers follow the file order.
  const Case cases[] = {
      {"the later does not read", {early, "garbage"}, "early", {{"User.unreadable", "garbage"}}},
      {"both read", {early, late}, "late", {{"User.duplicate", early}}},
      {"three, the middle reads",
       {"bad A", early, "bad B"},
       "early",
       {{"User.unreadable", "bad B"}, {"User.unreadable.2", "bad A"}}},
      {"none reads",
       {"bad A", "bad B"},
       nullptr,
       {{"User.unreadable", "bad A"}, {"User.unreadable.2", "bad B"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is put together as text because SetString replaces a key's value and cannot produce
    // a repeated key.
    std::string entries;
    for (const std::string& value : c.values)
      entries += (entries.empty() ? "" : ",") + std::string("\"User\":\"") + value + "\"";
    // A backup left by an earlier case could hold a readable User, and "none reads" would then be
    // restored instead of staying absent.
    std::filesystem::remove(_dir / "store.json.bak");
    std::ofstream(_dir / "store.json", std::ios::binary | std::ios::trunc)
        << "{\"format\":\"grimsew-store\",\"version\":1,\"entries\":{" << entries << "}}";
    // The repeated key is met when the file is opened, so a new store is needed, and the manager
    // has to be pointed at it.
    _store = ReadDisk();
    Prefs()->UseStore(_store);
    testing_support::LogCapture log;

    const auto user = Prefs()->LoadTable<UserData>();
    ASSERT_EQ(user.has_value(), c.loaded != nullptr);
    if (c.loaded) {
      EXPECT_EQ(user->UserId, c.loaded);
    }
    EXPECT_EQ(
        log.Count(LogLevel::Warning, fmt::format("holds table User {} times", c.values.size())), 1);
    // What was kept is on disk already, and the key holds what was read.
    const auto disk = ReadDisk();
    std::map<std::string, std::string> kept;
    // All keys besides User are collected, so an unexpected extra copy fails the comparison as
    // surely as a missing one.
    for (const std::string& key : disk->Keys())
      if (key != "User") kept[key] = disk->GetString(key);
    EXPECT_EQ(kept, c.kept);
    if (c.loaded) {
      // Wrapping one side in std::string makes this compare the characters; two char pointers
      // would compare addresses.
      EXPECT_EQ(disk->GetString("User"), c.loaded == std::string("early") ? early : late);
    }
    // Read again, the table is plain.
    log.Clear();
    // The first load rewrote the file with a single User entry or none that reads, so the result
    // is the same but the warning about repeats is gone.
    EXPECT_EQ(Prefs()->LoadTable<UserData>().has_value(), c.loaded != nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "times"), 0);
  }
}

}  // namespace
}  // namespace Velmo
