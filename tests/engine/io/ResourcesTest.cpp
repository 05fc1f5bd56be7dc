/*
 * Exercises asset loading by resource path through the static Resources registry, from mapping a
 * path to a file, through choosing a loader, to sharing and releasing the result. Since that
 * registry outlives a test, the fixture resets it around each one and points it at the test
 * assets, and tests add the loaders, records or prefabs they need on top. The probe loader's call
 * count and ProbeAsset::Live show when work was done or an instance freed. Failures are expected
 * as null plus a warning, so a LogCapture has to exist before the call whose warning is counted.
 */
#include "engine/io/Resources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/io/ProbeAsset.h"
#include "engine/io/StoreTestDirectory.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

using engine::AssetReference;
using engine::JsonAsset;
using engine::LogLevel;
using engine::Resources;
using engine::TextAsset;
using io_test::ProbeAsset;

class ResourcesTest : public testing_support::EngineFixture {
 protected:
  ResourcesTest() {
    Resources::Reset();
    Resources::SetAssetsRoot(io_test::TestRoot());
  }
  // This body runs while _calls still exists. The probe loader keeps a reference to that counter,
  // so it must not stay registered once the fixture is gone.
  ~ResourcesTest() override { Resources::Reset(); }

  // The probe loader raises this before it reads its file, so a failed read counts too and zero
  // means the loader was never entered.
  std::atomic<int> _calls{0};
};

TEST_F(ResourcesTest, JsonKeepsTheFileOrderAndTextKeepsTheBytes) {
  auto table = Resources::Load<JsonAsset>("Data/Table");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->name(), "Table");
  std::vector<std::string> keys;
  // Keys are gathered in iteration order. A container that sorted them would give Count, Farewell,
  // Greeting and fail the comparison below.
  for (const auto& [key, value] : table->data().items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Greeting", "Farewell", "Count"}));
  EXPECT_EQ(table->data()["Count"], 3);

  auto text = Resources::Load<TextAsset>("Text/Hello");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "The needle waits.\n");
  // A JSON file is also text, found through TextAsset's later extensions.
  auto raw = Resources::Load<TextAsset>("Data/Table");
  ASSERT_TRUE(raw);
  EXPECT_NE(raw->text().find("\"Farewell\""), std::string::npos);
}

TEST_F(ResourcesTest, FoldersMapThroughTheManifestAndFilesEntriesNameAFileOutright) {
  const std::filesystem::path root = io_test::TestRoot();
  EXPECT_EQ(Resources::MapPath("Data/Table"), root / "data" / "Table");
  // Only the listed folder is replaced: "Data" becomes "data", while "Sub" below it keeps its
  // case.
  EXPECT_EQ(Resources::MapPath("Data/Sub/Deep"), root / "data" / "Sub" / "Deep");
  // Unlisted folders map to themselves, case and all.
  EXPECT_EQ(Resources::MapPath("Other/Thing"), root / "Other" / "Thing");
  // Names are case-sensitive: "DATA" is neither "Data" nor the directory "data".
  EXPECT_FALSE(Resources::Load<JsonAsset>("DATA/Table"));
  EXPECT_FALSE(Resources::Load<JsonAsset>("Data/table"));

  auto renamed = Resources::Load<JsonAsset>("Data/Renamed");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->data()["Source"], "renamed-table");
}

TEST_F(ResourcesTest, ExtensionsAreTriedInRegistrationOrder) {
  io_test::RegisterProbeLoader(_calls);
  // The probe loader lists "probe" before ".alt", so "first" has to come from the .probe file. The
  // missing dot in "probe" also checks that an extension may be given without one.
  auto both = Resources::Load<ProbeAsset>("Probe/Both");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->Text, "first");
  auto alt = Resources::Load<ProbeAsset>("Probe/AltOnly");
  ASSERT_TRUE(alt);
  EXPECT_EQ(alt->Text, "alt only");
}

TEST_F(ResourcesTest, LoadsShareOneInstanceWhileHeldAndFreeItAfterwards) {
  io_test::RegisterProbeLoader(_calls);
  // A weak pointer sees the instance without keeping it alive, so the end of the inner block drops
  // the last references the test has.
  std::weak_ptr<ProbeAsset> watch;
  {
    auto first = Resources::Load<ProbeAsset>("Probe/One");
    auto second = Resources::Load<ProbeAsset>("Probe/One");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(_calls, 1);
    EXPECT_EQ(Resources::LiveCount(), 1u);
    watch = first;
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(ProbeAsset::Live, 0);
  EXPECT_EQ(Resources::LiveCount(), 0u);

  auto again = Resources::Load<ProbeAsset>("Probe/One");
  ASSERT_TRUE(again);
  // A second loader call shows that the freed asset was read again and not served from a stale
  // cache entry.
  EXPECT_EQ(_calls, 2);
}

TEST_F(ResourcesTest, AHoldKeepsWhatWasLoadedUntilItEnds) {
  io_test::RegisterProbeLoader(_calls);
  {
    const Resources::Hold outer;
    {
      const Resources::Hold inner;
      // The returned pointer is a temporary that dies with the statement. Only the hold keeps the
      // asset for the next load, which therefore finds it in the cache.
      EXPECT_TRUE(Resources::Load<ProbeAsset>("Probe/One"));  // looked at, then let go
      EXPECT_TRUE(Resources::Load<ProbeAsset>("Probe/One"));
      // Two loads of one path count once, and only the innermost hold records them, so the outer
      // one stays at zero.
      EXPECT_EQ(inner.count(), 1u);
      EXPECT_EQ(outer.count(), 0u);
    }
    // The inner hold has ended and nothing else held the asset.
    EXPECT_EQ(ProbeAsset::Live, 0);
    EXPECT_TRUE(Resources::Load<ProbeAsset>("Probe/One"));
    EXPECT_TRUE(Resources::Load<ProbeAsset>("Probe/One"));
    EXPECT_EQ(_calls, 2);  // once for each hold
    // With the inner hold gone, loads are recorded by the outer one, again as a single entry.
    EXPECT_EQ(outer.count(), 1u);
    EXPECT_EQ(ProbeAsset::Live, 1);
  }
  EXPECT_EQ(ProbeAsset::Live, 0);
  EXPECT_EQ(Resources::LiveCount(), 0u);
}

TEST_F(ResourcesTest, TheCacheKeepsTypesApart) {
  auto json = Resources::Load<JsonAsset>("Data/Table");
  auto text = Resources::Load<TextAsset>("Data/Table");
  ASSERT_TRUE(json);
  ASSERT_TRUE(text);
  // Both assets are still held here, so one path gives two cache entries: the asset type is part
  // of the key.
  EXPECT_EQ(Resources::LiveCount(), 2u);
}

TEST_F(ResourcesTest, FailuresGiveNullAndAWarningNamingThePath) {
  io_test::RegisterProbeLoader(_calls);
  struct Unregistered {};
  struct Case {
    const char* what;
    // Load is a template, so each case wraps its own asset type in a function that returns true
    // when the result is null.
    std::function<bool()> load;
    const char* path;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"missing file", [] { return !Resources::Load<JsonAsset>("Data/Nowhere"); }, "Data/Nowhere",
       "not found"},
      {"malformed JSON", [] { return !Resources::Load<JsonAsset>("Data/Broken"); }, "Data/Broken",
       "malformed JSON"},
      {"unregistered type", [] { return !Resources::Load<Unregistered>("Data/Table"); },
       "Data/Table", "no loader is registered"},
      {"missing part",
       [] {
         return !Resources::Load<JsonAsset>(AssetReference{"Data/Table", "Nope"});
       },
       "Data/Table[Nope]", "has no sub-asset \"Nope\""},
      {"part of a type without parts",
       [] {
         return !Resources::Load<TextAsset>(AssetReference{"Text/Hello", "Line"});
       },
       "Text/Hello[Line]", "have no sub-assets"},
      {"loader gives nothing", [] { return !Resources::Load<ProbeAsset>("Probe/Missing"); },
       "Probe/Missing", "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::LogCapture log;
    EXPECT_TRUE(c.load());
    // The path is matched with its quotes, as in "Data/Table[Nope]", so a part's warning must name
    // the part as well as the file. A count of one also rules out reporting the failure twice.
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string("\"") + c.path + "\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, c.reason), 1);
  }
  // Even the probe case stops before its loader: no file matches Probe/Missing, so there is
  // nothing to pass on.
  EXPECT_EQ(_calls, 0);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheAssetsRootAreRefused) {
  io_test::RegisterProbeLoader(_calls);
  // Paths are refused by form, not by where they would end up: "Probe/./One" and "Probe//One"
  // would stay inside the root, yet they are rejected rather than normalised.
  const std::vector<std::string> refused = {
      "",
      "../outside",
      "Probe/../../outside",
      "/etc/passwd",
      "Probe//One",
      "Probe/./One",
      "Probe/One/",
      "Probe\\One",
      "C:/Windows",
      "..",
      std::string("Probe/On\ne"),
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    testing_support::LogCapture log;
    EXPECT_FALSE(Resources::Load<ProbeAsset>(path));
    EXPECT_FALSE(Resources::MapPath(path));
    // One warning comes from Load and one from MapPath.
    EXPECT_EQ(log.Count(LogLevel::Warning, "invalid resource path"), 2);
  }
  EXPECT_EQ(_calls, 0);
}

TEST_F(ResourcesTest, ManifestEntriesThatLeaveTheRootAreIgnored) {
  testing_support::StoreTestDirectory dir;
  // The temporary stream closes at the end of the statement, so the manifest is fully written
  // before Resources can read it.
  std::ofstream(dir.Path() / "resources.json") << R"({
    "version": 1,
    "folders": { "Evil": "../outside", "Good": "good", "Abs": "/tmp" },
    "files": { "Good/Secret": "../../etc/passwd.json" } })";
  std::filesystem::create_directories(dir.Path() / "good");
  std::ofstream(dir.Path() / "good" / "Secret.json") << R"({"Safe": true})";
  Resources::SetAssetsRoot(dir.Path());

  // The capture starts after SetAssetsRoot and still has to see the manifest's warnings, so the
  // manifest is read on first use and not when the root is set.
  testing_support::LogCapture log;
  // A rejected entry counts as unlisted, so the folder maps to itself.
  EXPECT_EQ(Resources::MapPath("Evil/x"), dir.Path() / "Evil" / "x");
  EXPECT_EQ(Resources::MapPath("Abs/x"), dir.Path() / "Abs" / "x");
  EXPECT_EQ(Resources::MapPath("Good/x"), dir.Path() / "good" / "x");
  // The "files" entry is dropped but the "Good" folder entry stands, so the name resolves to
  // good/Secret.json.
  auto secret = Resources::Load<JsonAsset>("Good/Secret");
  ASSERT_TRUE(secret);
  EXPECT_EQ(secret->data()["Safe"], true);
  // One warning each for Evil, Abs and Good/Secret.
  EXPECT_EQ(log.Count(LogLevel::Warning, "ignored"), 3);
}

TEST_F(ResourcesTest, AnUnreadableManifestLeavesFoldersMappedToThemselves) {
  // A manifest is taken whole or not at all. The first two hold a usable folder entry, but their
  // version is not the number 1, so "Good" must not become "good".
  const std::vector<std::string> manifests = {
      R"({"version": "1", "folders": {"Good": "good"}})",
      R"({"version": 2, "folders": {"Good": "good"}})",
      R"(["version", 1])",
      R"({"version": 1, "folders": )",
  };
  for (const std::string& manifest : manifests) {
    SCOPED_TRACE(manifest);
    testing_support::StoreTestDirectory dir;
    std::ofstream(dir.Path() / "resources.json") << manifest;
    Resources::SetAssetsRoot(dir.Path());
    testing_support::LogCapture log;
    EXPECT_EQ(Resources::MapPath("Good/x"), dir.Path() / "Good" / "x");
    EXPECT_EQ(log.Count(LogLevel::Warning, "folders map to themselves"), 1);
  }
}

TEST_F(ResourcesTest, JsonPartsAreTheMembersOfTheTopLevelObject) {
  auto greeting = Resources::Load<JsonAsset>(AssetReference{"Data/Table", "Greeting"});
  ASSERT_TRUE(greeting);
  EXPECT_EQ(greeting->name(), "Greeting");
  EXPECT_EQ(greeting->data()["Text"], "Hello, seamstress");
  // The first pointer is still held, so equality shows that parts are cached and shared like whole
  // assets.
  EXPECT_EQ(greeting, Resources::Load<JsonAsset>(AssetReference{"Data/Table", "Greeting"}));
  // Naming the asset itself gives the whole.
  auto whole = Resources::Load<TextAsset>(AssetReference{"Text/Hello", "Hello"});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole, Resources::Load<TextAsset>("Text/Hello"));
}

// Matches Data/Table only in part: the file's Greeting has no field here, and Missing has no
// member in the file, so it keeps its default.
struct TableRecord {
  int Count = 0;
  std::string Farewell;
  std::string Missing = "default";
};
GRIMSEW_RECORD(TableRecord, Count, Farewell, Missing);

TEST_F(ResourcesTest, DataRecordsLoadByFieldName) {
  Resources::RegisterRecordLoader<TableRecord>();
  auto record = Resources::Load<TableRecord>("Data/Table");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Count, 3);
  EXPECT_EQ(record->Farewell, "Sleep well");
  EXPECT_EQ(record->Missing, "default");

  testing_support::LogCapture log;
  EXPECT_FALSE(Resources::Load<TableRecord>("Data/Broken"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "malformed JSON"), 1);
}

TEST_F(ResourcesTest, ALoaderThatThrowsIsAFailureNotACrash) {
  Resources::RegisterLoader<ProbeAsset>({".probe"},
                                        [](const std::string&) -> std::shared_ptr<ProbeAsset> {
                                          // The exception must be caught inside Load, and its
                                          // message has to reach the warning.
                                          throw std::runtime_error("decoder exploded");
                                        });
  testing_support::LogCapture log;
  EXPECT_FALSE(Resources::Load<ProbeAsset>("Probe/One"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "decoder exploded"), 1);
}

TEST_F(ResourcesTest, TheRootComesFromTheSettingThenTheEnvironment) {
  // Clears the root the fixture set, which would otherwise win over both the setting and the
  // environment.
  Resources::SetAssetsRoot({});
  const char* previous = std::getenv("GRIMSEW_ASSETS");
  // Copied because setenv may invalidate the text getenv returned. Afterwards the old pointer is
  // only tested for null.
  const std::string saved = previous ? previous : "";
  ::setenv("GRIMSEW_ASSETS", "/from/environment", 1);
  // Sources are added from weakest to strongest, each overriding the one before while that is
  // still set. A failed EXPECT carries on to the restore below, where an ASSERT would return and
  // leave the variable changed.
  EXPECT_EQ(Resources::AssetsRoot(), "/from/environment");
  engine::Settings::Get().Set("assets.dir", "/from/setting");
  EXPECT_EQ(Resources::AssetsRoot(), "/from/setting");
  Resources::SetAssetsRoot("/from/code");
  EXPECT_EQ(Resources::AssetsRoot(), "/from/code");
  if (previous)
    ::setenv("GRIMSEW_ASSETS", saved.c_str(), 1);
  else
    ::unsetenv("GRIMSEW_ASSETS");
}

TEST_F(ResourcesTest, TheGameManifestMapsItsFoldersWithoutComplaint) {
  Resources::SetAssetsRoot(std::string(GRIMSEW_SOURCE_DIR) + "/assets");
  testing_support::LogCapture log;
  const std::filesystem::path root = std::string(GRIMSEW_SOURCE_DIR) + "/assets";
  EXPECT_EQ(Resources::MapPath("Audio/MainBGM"), root / "audio" / "MainBGM");
  EXPECT_EQ(Resources::MapPath("Data/GameDataSO"), root / "data" / "GameDataSO");
  EXPECT_EQ(Resources::MapPath("Font/Calibri"), root / "fonts" / "Calibri");
  EXPECT_EQ(Resources::MapPath("Icon/VelmoCoin"), root / "sprites" / "icon" / "VelmoCoin");
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
}

// A component that checks, when it wakes, what its prefab builder wired.
class WiredPart : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Target;
  // Not owned. Awake writes through it without a null check, so the builder must set it before the
  // component wakes.
  std::vector<std::string>* Journal = nullptr;

 protected:
  void Awake() override {
    Journal->push_back(Target ? "Awake with target" : "Awake without target");
  }
  void OnEnable() override { Journal->push_back("OnEnable"); }
};

TEST_F(ResourcesTest, PrefabsAwakeAfterTheirBuilderWiredThem) {
  std::vector<std::string> journal;
  Resources::RegisterPrefab("Popup/PopupTest", [&journal](engine::Transform* parent) {
    auto* root = engine::GameObject::Create("PopupTest", parent);
    // Waking must wait until the builder returns: at this point Journal is still null and Target
    // is unset.
    auto* part = root->AddComponent<WiredPart>();
    part->Journal = &journal;
    // Logged before Target is wired, so the expected order proves that Awake came after the
    // builder had passed this point.
    journal.push_back("built");
    part->Target = engine::GameObject::Create("Close", root->transform());
    return root;
  });
  ASSERT_TRUE(Resources::HasPrefab("Popup/PopupTest"));
  auto* parent = engine::GameObject::Create("Canvas");

  engine::GameObject* popup = Resources::Instantiate("Popup/PopupTest", parent->transform());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->transform()->parent(), parent->transform());
  EXPECT_EQ(journal, (std::vector<std::string>{"built", "Awake with target", "OnEnable"}));

  auto prefab = Resources::Load<engine::Prefab>("Popup/PopupTest");
  ASSERT_TRUE(prefab);
  EXPECT_EQ(prefab->path(), "Popup/PopupTest");
  ASSERT_NE(prefab->Instantiate(), nullptr);
  // Each instantiation logs three entries, so two make six, and loading the prefab built nothing
  // by itself.
  EXPECT_EQ(journal.size(), 6u);
}

TEST_F(ResourcesTest, UnknownOrEmptyPrefabsGiveNullAndAWarning) {
  testing_support::LogCapture log;
  EXPECT_EQ(Resources::Instantiate("Popup/Nowhere"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"Popup/Nowhere\""), 1);

  Resources::RegisterPrefab("Popup/Empty", [](engine::Transform*) { return nullptr; });
  EXPECT_EQ(Resources::Instantiate("Popup/Empty"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"Popup/Empty\" built nothing"), 1);

  // The path is checked at registration, so the builder is never stored and the warning comes from
  // this call.
  Resources::RegisterPrefab(
      "../Popup", [](engine::Transform* p) { return engine::GameObject::Create("x", p); });
  EXPECT_FALSE(Resources::HasPrefab("../Popup"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "prefab \"../Popup\" not registered"), 1);
}

}  // namespace
