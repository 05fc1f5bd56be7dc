/*
 * Checks the key-value store against real files in a temporary directory, together with the choice
 * of the data directory and the lock on it. Most store tests first save, then damage or add files
 * behind the store's back, open a new store and look at where it loaded from, what it holds, what
 * it logged and what is left on disk. The rule behind them is that a save keeps the previous
 * contents as a backup, that loading falls back from main file to backup to empty, and that
 * unreadable files are renamed rather than lost. Log counts are part of the contract, so changing
 * a message's wording can fail a test.
 */
#include "engine/io/DataDirectory.h"
#include "engine/io/DataDirectoryLock.h"
#include "engine/io/KeyValueStore.h"

#include "engine/io/StoreTestDirectory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueLoadSource;
using engine::KeyValueStore;

// Binary mode and stream iterators keep NULs, line ends and whitespace, so results can be compared
// byte for byte. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole file without going through the store, so no backup is made and no temporary
// file is used. The stream closes on return, which flushes the data before a store opens the file.
void WriteAll(const fs::path& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

// Files that were moved aside because they could not be read.
std::vector<fs::path> MovedAside(const fs::path& directory, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 is a starts-with test. The main file's prefix does not match a backup
    // that was moved aside, because that name has .bak before .unreadable-, so the two are looked
    // up separately.
    if (name.rfind(prefix + ".unreadable-", 0) == 0) found.push_back(entry.path());
  }
  return found;
}

// Gives each test its own directory and a log capture that covers the whole test. The members are
// public because the damage functions of the read-only test reach them from outside the class.
class KeyValueStoreTest : public ::testing::Test {
 public:
  testing_support::StoreTestDirectory _dir;
  testing_support::LogCapture _log;

  fs::path Main() const { return _dir.Path() / KeyValueStore::DEFAULT_FILE_NAME; }
  fs::path Backup() const {
    return _dir.Path() / (std::string(KeyValueStore::DEFAULT_FILE_NAME) + ".bak");
  }

  // Leaves generation 1 in the backup and generation 2 in the main file.
  void SaveTwoGenerations() {
    // Two saves are needed: the first has no earlier contents to keep, and the second turns
    // generation 1 into the backup. A failed ASSERT here ends only this helper, not the test that
    // called it.
    KeyValueStore store(_dir.Path());
    store.SetString("User", "generation 1");
    ASSERT_TRUE(store.Save());
    store.SetString("User", "generation 2");
    ASSERT_TRUE(store.Save());
  }
};

TEST_F(KeyValueStoreTest, ValuesSurviveSaveAndReopen) {
  {
    KeyValueStore store(_dir.Path());
    // An empty directory is Fresh, which differs from Reset, where files existed but none could be
    // read.
    EXPECT_EQ(store.LoadedFrom(), KeyValueLoadSource::Fresh);
    store.SetString("User", "abc");
    store.SetString("Device", "def");
    store.SetString("Gone", "x");
    EXPECT_TRUE(store.DeleteKey("Gone"));
    ASSERT_TRUE(store.Save());
  }
  {
    KeyValueStore store(_dir.Path());
    EXPECT_EQ(store.LoadedFrom(), KeyValueLoadSource::Main);
    EXPECT_EQ(store.GetString("User"), "abc");
    EXPECT_EQ(store.GetString("Device"), "def");
    EXPECT_FALSE(store.HasKey("Gone"));
    // User was set before Device, yet Device is expected first, so the order of Keys() is not the
    // order of insertion.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Device", "User"}));
    // Saving an emptied store must write a valid file without entries, which then reopens with no
    // keys.
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore store(_dir.Path());
  EXPECT_TRUE(store.Keys().empty());
  // Covers all three opens and both saves: neither a first start nor an emptied store is worth a
  // warning.
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "store:") +
                _log.Count(engine::LogLevel::Error, "store:"),
            0);
}

TEST_F(KeyValueStoreTest, AnyUtf8TextRoundTripsInKeysAndValues) {
  // Strings with a NUL inside are built with an explicit length, for instance 3 + 1 + 6 = 10 for
  // the key, because the plain constructor would stop at the first NUL.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty key"},
      {"empty value", ""},
      {"Кукла", "марионетка"},
      {"人形", "縫い目 🪡🧵"},
      {"quote\"back\\slash", "{\"json\":[1,2]}\n\t\r"},
      {std::string("nul\0inside", 10), std::string("a\0b\0", 4)},
      {"e\xCC\x81 combining", "\xF4\x8F\xBF\xBF last code point"},
      {"long", std::string(100000, 'x')},
  };
  {
    KeyValueStore store(_dir.Path());
    for (const auto& [key, value] : cases) ASSERT_TRUE(store.SetString(key, value)) << key;
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore store(_dir.Path());
  for (const auto& [key, value] : cases) {
    EXPECT_TRUE(store.HasKey(key)) << key;
    // The default differs from every stored value, so an empty value that was saved cannot be
    // confused with a missing key.
    EXPECT_EQ(store.GetString(key, "missing"), value) << key;
  }
  EXPECT_EQ(store.Keys().size(), cases.size());
}

TEST_F(KeyValueStoreTest, TextThatIsNotUtf8IsRefused) {
  const std::vector<std::string> bad = {
      "\x80",              // a continuation byte alone
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\xAF",      // overlong slash
      "\xED\xA0\x80",      // a UTF-16 surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xE4\xBA",          // cut short
      "\xFF",
  };
  KeyValueStore store(_dir.Path());
  for (const auto& text : bad) {
    // Each text is tried once as a key and once as a value, since both go through the same UTF-8
    // rule.
    EXPECT_FALSE(store.SetString(text, "value"));
    EXPECT_FALSE(store.SetString("key", text));
  }
  EXPECT_TRUE(store.Keys().empty());
  // One warning for each refusal: 7 texts tried in 2 positions give 14.
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "not valid UTF-8"),
            static_cast<int>(2 * bad.size()));
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefault) {
  KeyValueStore store(_dir.Path());
  store.SetString("present", "1");
  EXPECT_EQ(store.GetString("absent"), "");
  EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
  EXPECT_EQ(store.GetString("present", "fallback"), "1");
  EXPECT_FALSE(store.HasKey("absent"));
  EXPECT_FALSE(store.DeleteKey("absent"));
  // The backup lookup returns an optional, so a key missing there can be told from one with an
  // empty value.
  EXPECT_FALSE(store.GetBackupString("absent").has_value());
}

TEST_F(KeyValueStoreTest, BackupHoldsTheContentsBeforeTheLastSave) {
  SaveTwoGenerations();
  KeyValueStore store(_dir.Path());
  EXPECT_EQ(store.GetString("User"), "generation 2");
  EXPECT_EQ(store.GetBackupString("User"), "generation 1");
  // A key in neither generation gives no value, even though a backup file exists.
  EXPECT_FALSE(store.GetBackupString("Device").has_value());

  store.SetString("User", "generation 3");
  ASSERT_TRUE(store.Save());
  // The open store's view of the backup moves on with each save, without a reopen: what was in the
  // main file before this save is now the backup.
  EXPECT_EQ(store.GetBackupString("User"), "generation 2");
}

// One way to spoil the main file. The name also becomes the last part of the generated test's
// name.
struct Damage {
  enum class Kind { Remove, Truncate, Replace };
  const char* name;
  Kind kind;
  std::string contents;  // written over the main file for Replace
};

// Inherits the directory, log and helpers from the plain fixture and adds only the parameter.
class KeyValueStoreDamageTest : public KeyValueStoreTest,
                                public ::testing::WithParamInterface<Damage> {};

TEST_P(KeyValueStoreDamageTest, UnreadableMainFileFallsBackToTheBackup) {
  SaveTwoGenerations();
  const Damage& damage = GetParam();
  // Remembers the exact bytes written, to compare with the file that is moved aside. It stays
  // empty for Remove, where nothing is compared.
  std::string damaged;
  switch (damage.kind) {
    case Damage::Kind::Remove:
      fs::remove(Main());
      break;
    case Damage::Kind::Truncate: {
      const std::string whole = ReadAll(Main());
      // Half of a valid file starts correctly but its JSON never closes, like a write that was cut
      // off.
      damaged = whole.substr(0, whole.size() / 2);
      WriteAll(Main(), damaged);
      break;
    }
    case Damage::Kind::Replace:
      damaged = damage.contents;
      WriteAll(Main(), damaged);
      break;
  }

  {
    KeyValueStore store(_dir.Path());
    EXPECT_EQ(store.LoadedFrom(), KeyValueLoadSource::Backup);
    EXPECT_EQ(store.GetString("User"), "generation 1");
    EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "using the backup"), 1);
    const auto aside = MovedAside(_dir.Path(), KeyValueStore::DEFAULT_FILE_NAME);
    // A missing main file also falls back to the backup, but there is nothing to rename.
    if (damage.kind == Damage::Kind::Remove) {
      EXPECT_TRUE(aside.empty());
    } else {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(ReadAll(aside[0]), damaged);
    }
    // Nothing changed, yet the main file is written again.
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore store(_dir.Path());
  // The recovered contents are in the main file again, so this open no longer depends on the
  // backup.
  EXPECT_EQ(store.LoadedFrom(), KeyValueLoadSource::Main);
  EXPECT_EQ(store.GetString("User"), "generation 1");
}

// The last three cases are well-formed JSON and must still be refused as a whole: one lacks the
// store's header, one has a value that is not a string, and one has a version the store does not
// read. GoogleTest needs the names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Damages, KeyValueStoreDamageTest,
    ::testing::Values(
        Damage{"missing", Damage::Kind::Remove, ""},
        Damage{"truncated", Damage::Kind::Truncate, ""}, Damage{"empty", Damage::Kind::Replace, ""},
        Damage{"garbage", Damage::Kind::Replace, std::string("\x00\xFF\x13garbage\x80", 12)},
        Damage{"not_a_store", Damage::Kind::Replace, "{\"User\":\"generation 9\"}"},
        Damage{"value_not_text", Damage::Kind::Replace,
               "{\"format\":\"grimsew-store\",\"version\":1,\"entries\":{\"User\":3}}"},
        Damage{"newer_version", Damage::Kind::Replace,
               "{\"format\":\"grimsew-store\",\"version\":99,\"entries\":{}}"}),
    [](const auto& info) { return std::string(info.param.name); });

// With neither file readable the store must come up empty and usable, report Reset with an error
// in the log, and keep the bytes of whatever was there.
TEST_F(KeyValueStoreTest, UnrecoverableStoreIsMovedAsideAndStartsEmpty) {
  struct Case {
    const char* name;
    const char* main;    // null: no main file
    const char* backup;  // null: no backup file
  };
  const Case cases[] = {
      {"both garbage", "garbage main", "garbage backup"},
      {"garbage main, no backup", "{\"format\":", nullptr},
      {"no main, garbage backup", nullptr, "]["},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::StoreTestDirectory dir;
    // The capture is shared by all cases, so it is emptied to keep an earlier case's error from
    // satisfying the count below.
    _log.Clear();
    const fs::path main = dir.Path() / KeyValueStore::DEFAULT_FILE_NAME;
    const fs::path backup = dir.Path() / (std::string(KeyValueStore::DEFAULT_FILE_NAME) + ".bak");
    if (c.main) WriteAll(main, c.main);
    if (c.backup) WriteAll(backup, c.backup);
    {
      KeyValueStore store(dir.Path());
      EXPECT_EQ(store.LoadedFrom(), KeyValueLoadSource::Reset);
      EXPECT_TRUE(store.Keys().empty());
      EXPECT_GE(_log.Count(engine::LogLevel::Error, "starting empty"), 1);

      // Never deleted: each unreadable file is kept, byte for byte, under a dated name.
      std::vector<std::string> kept;
      for (const auto& path : MovedAside(dir.Path(), KeyValueStore::DEFAULT_FILE_NAME))
        kept.push_back(ReadAll(path));
      for (const auto& path :
           MovedAside(dir.Path(), std::string(KeyValueStore::DEFAULT_FILE_NAME) + ".bak"))
        kept.push_back(ReadAll(path));
      std::vector<std::string> expected;
      if (c.main) expected.push_back(c.main);
      if (c.backup) expected.push_back(c.backup);
      // Both lists put the main file before the backup and leave out a null one, so comparing them
      // also proves that no additional file was moved aside.
      EXPECT_EQ(kept, expected);
      // The originals were renamed, not copied, so their names are free for the save below.
      EXPECT_FALSE(fs::exists(main));
      EXPECT_FALSE(fs::exists(backup));

      store.SetString("User", "fresh");
      ASSERT_TRUE(store.Save());
    }
    // Opened after the first store is gone, to show that a reset store saves and reloads normally.
    KeyValueStore store(dir.Path());
    EXPECT_EQ(store.LoadedFrom(), KeyValueLoadSource::Main);
    EXPECT_EQ(store.GetString("User"), "fresh");
  }
}

TEST_F(KeyValueStoreTest, LeftoversOfAnInterruptedSaveAreIgnored) {
  SaveTwoGenerations();
  // Both temporary names get partial data: .tmp belongs to the main file and .bak.tmp to the
  // backup.
  WriteAll(_dir.Path() / (std::string(KeyValueStore::DEFAULT_FILE_NAME) + ".tmp"), "half a fi");
  WriteAll(_dir.Path() / (std::string(KeyValueStore::DEFAULT_FILE_NAME) + ".bak.tmp"), "half");
  KeyValueStore store(_dir.Path());
  EXPECT_EQ(store.LoadedFrom(), KeyValueLoadSource::Main);
  EXPECT_EQ(store.GetString("User"), "generation 2");
  store.SetString("User", "generation 3");
  ASSERT_TRUE(store.Save());
  // The new backup comes from the main file's real contents and not from the half-written
  // leftover.
  EXPECT_EQ(store.GetBackupString("User"), "generation 2");
}

TEST_F(KeyValueStoreTest, SaveFailuresAreReportedAndLeaveTheFilesAlone) {
  SaveTwoGenerations();
  // Bytes are compared rather than values, so even a rewrite with equal entries in another form
  // would show.
  const std::string mainBefore = ReadAll(Main());
  const std::string backupBefore = ReadAll(Backup());
  KeyValueStore store(_dir.Path());
  store.SetString("User", "generation 3");

  // Something that is not a file sits where the temporary file must go (permissions cannot be
  // relied on: the tests may run as root).
  const fs::path temp = _dir.Path() / (std::string(KeyValueStore::DEFAULT_FILE_NAME) + ".tmp");
  // Made after the store was opened, so it is Save that runs into it.
  fs::create_directory(temp);
  // A directory with something in it cannot be replaced by a rename or removed by a plain remove,
  // so the obstacle stays in place.
  WriteAll(temp / "occupant", "x");
  const auto failed = store.Save();
  EXPECT_FALSE(failed.Ok);
  // The result converts to bool with the same meaning as Ok, which is what lets other tests assert
  // on Save() directly.
  EXPECT_FALSE(static_cast<bool>(failed));
  EXPECT_NE(failed.Error.find("cannot create"), std::string::npos) << failed.Error;
  EXPECT_EQ(_log.Count(engine::LogLevel::Error, "save failed"), 1);
  EXPECT_EQ(ReadAll(Main()), mainBefore);
  EXPECT_EQ(ReadAll(Backup()), backupBefore);

  fs::remove_all(temp);
  // The same store object tries again without setting the value anew: a failed save must not drop
  // the pending change.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(KeyValueStore(_dir.Path()).GetString("User"), "generation 3");
}

TEST_F(KeyValueStoreTest, SaveIntoAVanishedDirectoryFails) {
  const fs::path directory = _dir.Path() / "data";
  KeyValueStore store(directory);
  store.SetString("User", "x");
  // The directory goes while the store is open, so the failure has to surface in Save, both in the
  // result and in the log.
  fs::remove_all(directory);
  const auto result = store.Save();
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Error.empty());
  EXPECT_EQ(_log.Count(engine::LogLevel::Error, "save failed"), 1);
}

// What a directory holds, name by name, with each regular file's bytes.
std::map<std::string, std::string> Snapshot(const fs::path& directory) {
  // A map orders the names, so two snapshots compare equal whatever order the file system lists
  // them in.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    const std::string name = fs::relative(entry.path(), directory).string();
    // Directories get a marker instead of contents, so one that appears or vanishes changes the
    // snapshot as well.
    files[name] = entry.is_regular_file() ? ReadAll(entry.path()) : std::string("(directory)");
  }
  return files;
}

// Wraps raw JSON members in the header the store accepts. The text goes in unescaped, which lets a
// test write things SetString could not produce, such as a repeated key.
std::string StoreFileWith(const std::string& entries) {
  return "{\"format\":\"grimsew-store\",\"version\":1,\"entries\":{" + entries + "}}";
}

// A save interrupted by a crash, or a stray directory, can leave something that is not a file
// under a temporary name; it must not stop this session's saves.
TEST_F(KeyValueStoreTest, ADirectoryLeftAtATemporaryNameIsMovedAsideAndSavesGoOn) {
  SaveTwoGenerations();
  // Unlike the failing-save test, both directories exist before the store is opened.
  for (const char* suffix : {".tmp", ".bak.tmp"}) {
    const fs::path occupant =
        _dir.Path() / (std::string(KeyValueStore::DEFAULT_FILE_NAME) + suffix);
    fs::create_directory(occupant);
    WriteAll(occupant / "occupant", "kept");
  }
  KeyValueStore store(_dir.Path());
  EXPECT_EQ(store.GetString("User"), "generation 2");
  store.SetString("User", "generation 3");
  ASSERT_TRUE(store.Save());
  // A second save in the same session needs the temporary names again, so clearing them must last
  // beyond the first save.
  ASSERT_TRUE(store.SetString("User", "generation 4"));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(KeyValueStore(_dir.Path()).GetString("User"), "generation 4");
  EXPECT_EQ(store.GetBackupString("User"), "generation 3");

  for (const char* name : {".tmp", ".bak.tmp"}) {
    // A directory moved aside keeps its full old name as the prefix, including .tmp or .bak.tmp.
    const auto aside =
        MovedAside(_dir.Path(), std::string(KeyValueStore::DEFAULT_FILE_NAME) + name);
    ASSERT_EQ(aside.size(), 1u) << name;
    // The directory was renamed together with its contents, not emptied or deleted.
    EXPECT_EQ(ReadAll(aside[0] / "occupant"), "kept");
  }
  // One warning for each of the two directories; the second save finds the names free and adds
  // none.
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "moved the unreadable file"), 2);
}

TEST_F(KeyValueStoreTest, TheNumberOfEntriesIsCappedLikeTheSize) {
  // A file of many tiny entries is refused at the first one too many, and kept, like a file
  // that is too large; the backup is read instead.
  std::string entries;
  // The <= makes MAX_ENTRIES + 1 members. The comma comes before every member but the first: i = 0
  // adds "0":"" and i = 1 adds ,"1":"".
  for (std::size_t i = 0; i <= KeyValueStore::MAX_ENTRIES; ++i)
    entries += (i ? ",\"" : "\"") + std::to_string(i) + "\":\"\"";
  SaveTwoGenerations();
  const std::string crowded = StoreFileWith(entries);
  WriteAll(Main(), crowded);
  {
    KeyValueStore store(_dir.Path());
    EXPECT_EQ(store.LoadedFrom(), KeyValueLoadSource::Backup);
    EXPECT_EQ(store.GetString("User"), "generation 1");
    EXPECT_EQ(
        _log.Count(engine::LogLevel::Warning,
                   "has more than " + std::to_string(KeyValueStore::MAX_ENTRIES) + " entries"),
        2);  // read, then moved aside
    const auto aside = MovedAside(_dir.Path(), KeyValueStore::DEFAULT_FILE_NAME);
    ASSERT_EQ(aside.size(), 1u);
    // The refused file is kept whole, including the entries beyond the cap.
    EXPECT_EQ(ReadAll(aside[0]), crowded);
  }

  // Exactly the cap reads; one key more is refused in memory with a warning.
  entries.clear();
  // With < the count is exactly MAX_ENTRIES, the largest file that still loads.
  for (std::size_t i = 0; i < KeyValueStore::MAX_ENTRIES; ++i)
    entries += (i ? ",\"" : "\"") + std::to_string(i) + "\":\"\"";
  WriteAll(Main(), StoreFileWith(entries));
  KeyValueStore store(_dir.Path());
  ASSERT_EQ(store.LoadedFrom(), KeyValueLoadSource::Main);
  EXPECT_EQ(store.Keys().size(), KeyValueStore::MAX_ENTRIES);
  // Drops the warnings from the crowded file, so the count below covers only the refused
  // SetString.
  _log.Clear();
  EXPECT_FALSE(store.SetString("one more", "x"));
  EXPECT_FALSE(store.HasKey("one more"));
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "the most it may"), 1);
  // At the cap, replacing a value is allowed because the number of entries does not grow.
  EXPECT_TRUE(store.SetString("0", "an existing key still changes"));
  EXPECT_TRUE(store.DeleteKey("1"));
  // The key refused above now fits: the cap applies to the current count, and deleting "1" made
  // room for one.
  EXPECT_TRUE(store.SetString("one more", "x"));
}

TEST_F(KeyValueStoreTest, AReadOnlyOpenChangesNothingOnDisk) {
  // Each case spoils a directory that holds two good generations, and names the source and the
  // value a read-only open should then report.
  struct Case {
    const char* name;
    std::function<void(KeyValueStoreTest&)> damage;
    KeyValueLoadSource source;
    const char* user;
  };
  const Case cases[] = {
      {"leftovers",
       [](KeyValueStoreTest& t) {
         WriteAll(t._dir.Path() / "store.json.tmp", "half a fi");
         fs::create_directory(t._dir.Path() / "store.json.bak.tmp");
       },
       KeyValueLoadSource::Main, "generation 2"},
      {"unreadable main", [](KeyValueStoreTest& t) { WriteAll(t.Main(), "garbage"); },
       KeyValueLoadSource::Backup, "generation 1"},
      {"nothing readable",
       [](KeyValueStoreTest& t) {
         WriteAll(t.Main(), "garbage");
         WriteAll(t.Backup(), "][");
       },
       KeyValueLoadSource::Reset, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's directory, so it is rebuilt to keep one case's damage out of
    // the next.
    fs::remove_all(_dir.Path());
    fs::create_directory(_dir.Path());
    SaveTwoGenerations();
    c.damage(*this);
    // Taken after the damage, so the spoiled files and leftovers themselves must stay exactly as
    // they are.
    const auto before = Snapshot(_dir.Path());
    {
      KeyValueStore store(_dir.Path(), KeyValueStore::DEFAULT_FILE_NAME,
                          KeyValueStore::Access::ReadOnly);
      EXPECT_TRUE(store.IsReadOnly());
      EXPECT_EQ(store.LoadedFrom(), c.source);
      EXPECT_EQ(store.GetString("User"), c.user);
      // The change can only live in memory; what matters is that the Save below refuses to write
      // it.
      store.SetString("User", "changed");
      const auto result = store.Save();
      EXPECT_FALSE(result.Ok);
      EXPECT_NE(result.Error.find("read-only"), std::string::npos) << result.Error;
    }
    // Compared once the store is destroyed, so a write, rename or cleanup at any point of its life
    // would show.
    EXPECT_EQ(Snapshot(_dir.Path()), before);
  }
  // Nor is a missing directory made.
  const fs::path absent = _dir.Path() / "absent";
  // A missing directory counts as Fresh, the same as an empty one.
  EXPECT_EQ(KeyValueStore(absent, KeyValueStore::DEFAULT_FILE_NAME, KeyValueStore::Access::ReadOnly)
                .LoadedFrom(),
            KeyValueLoadSource::Fresh);
  EXPECT_FALSE(fs::exists(absent));
}

TEST_F(KeyValueStoreTest, ARepeatedKeyKeepsItsEarlierValuesForTheCaller) {
  // User appears as first, second, first, third. The last one wins, and the earlier distinct ones
  // are kept in order of first appearance, giving first and second.
  WriteAll(Main(), StoreFileWith("\"User\":\"first\",\"Device\":\"d\",\"User\":\"second\","
                                 "\"User\":\"first\",\"User\":\"third\",\"Device\":\"d\""));
  KeyValueStore store(_dir.Path());
  ASSERT_EQ(store.LoadedFrom(), KeyValueLoadSource::Main);
  EXPECT_EQ(store.GetString("User"), "third");
  EXPECT_EQ(store.DuplicateValues("User"), (std::vector<std::string>{"first", "second"}));
  // The same value twice loses nothing and is not worth a word.
  EXPECT_TRUE(store.DuplicateValues("Device").empty());
  // The count includes the winning value: first, second and third make 3.
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "3 different values for one key"), 1);
  // The shorter text matches any such warning, so a total of 1 proves that Device caused none.
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "different values"), 1);
  // Unsettled, they survive a save (of another key, say) as they were read.
  store.SetString("Other", "o");
  ASSERT_TRUE(store.Save());
  {
    const KeyValueStore again(_dir.Path());
    EXPECT_EQ(again.GetString("User"), "third");
    // The file written by Save must carry the earlier values too, since this store knows only what
    // is on disk.
    EXPECT_EQ(again.DuplicateValues("User"), (std::vector<std::string>{"first", "second"}));
  }
  // Forgetting works in memory at once, but reaches the file only with the next save.
  store.ForgetDuplicates("User");
  EXPECT_TRUE(store.DuplicateValues("User").empty());
  store.SetString("Other", "p");
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(KeyValueStore(_dir.Path()).DuplicateValues("User").empty());
}

TEST(DataDirectoryTest, OverrideIsCreatedAndUsed) {
  testing_support::StoreTestDirectory dir;
  // Neither a nor b exists yet, so Resolve has to create the parent as well.
  const fs::path wanted = dir.Path() / "a" / "b";
  const auto resolved = engine::DataDirectory::Resolve(wanted);
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(*resolved, wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
}

TEST(DataDirectoryTest, DefaultIsThePlatformUserDataDirectory) {
  testing_support::StoreTestDirectory dir;
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv. Afterwards `previous` only
  // tells whether the variable was set at all.
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  const auto resolved = engine::DataDirectory::Resolve({});
  // Restored before the assertions, because a failing ASSERT leaves the test at once and would
  // leave the changed variable to later tests.
  if (previous)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");

  ASSERT_TRUE(resolved.has_value());
  // canonical() resolves symbolic links, so a linked temporary directory still compares equal. It
  // throws for a path that does not exist, so Resolve must have created the directory.
  EXPECT_EQ(fs::canonical(*resolved), fs::canonical(dir.Path() / "Velmo" / "Grimsew"));
}

// Follows one hold through its life: taken, refused to others, moved to another object and
// released at the end of the scope.
TEST(DataDirectoryLockTest, OneHolderAtATimeAndReleasedWithTheObject) {
  testing_support::StoreTestDirectory dir;
  std::string why;
  {
    engine::DataDirectoryLock first = engine::DataDirectoryLock::Acquire(dir.Path(), why);
    ASSERT_TRUE(first.held()) << why;
    EXPECT_TRUE(fs::exists(dir.Path() / engine::DataDirectoryLock::FILE_NAME));
    // A second open is a second holder, as another process would be.
    const engine::DataDirectoryLock second = engine::DataDirectoryLock::Acquire(dir.Path(), why);
    // InUse means someone else has the lock, as opposed to Unavailable below, where no lock could
    // be made at all.
    EXPECT_EQ(second.status(), engine::DataDirectoryLock::Status::InUse);
    EXPECT_NE(why.find("another copy of the game is using"), std::string::npos) << why;
    // Moving the hold keeps it.
    engine::DataDirectoryLock moved = std::move(first);
    EXPECT_TRUE(moved.held());
    // Tried again after the move, to show that emptying `first` did not release the lock.
    EXPECT_FALSE(engine::DataDirectoryLock::Acquire(dir.Path(), why).held());
  }
  // `moved` went out of scope with the block and gave up the lock. This temporary holds it only
  // until the end of the statement.
  EXPECT_TRUE(engine::DataDirectoryLock::Acquire(dir.Path(), why).held());

  // Where no lock file can be made nothing is held, and nothing stops.
  const auto unavailable = engine::DataDirectoryLock::Acquire(dir.Path() / "absent", why);
  // The parent directory does not exist, so the lock file cannot be created; `why` still has to
  // carry a reason.
  EXPECT_EQ(unavailable.status(), engine::DataDirectoryLock::Status::Unavailable);
  EXPECT_FALSE(why.empty());
}

}  // namespace
