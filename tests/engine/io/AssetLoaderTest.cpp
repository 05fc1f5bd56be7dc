/*
 * Tests loading assets in the background through handles, and the table that maps addresses to
 * asset references. A worker thread reads the asset, but the outcome is held back until a frame
 * polls it on the main thread, where the handle changes status and listeners run. Tests therefore
 * wait for the workers in real time and then Step the engine. A probe asset counts loads and live
 * instances, and a gate holds a worker inside a load so that releases can be timed without
 * sleeping.
 */
#include "engine/io/AssetLoader.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/io/ProbeAsset.h"
#include "engine/io/Resources.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using engine::AssetHandle;
using engine::AssetLoader;
using engine::AssetReference;
using engine::AssetStatus;
using engine::JsonAsset;
using engine::Resources;
using io_test::ProbeAsset;

// Only bounds a stuck worker, so that a hang becomes a failed assertion; a normal run does not
// wait this long.
constexpr auto WORKER_TIMEOUT = std::chrono::seconds(10);

class AssetLoaderTest : public testing_support::EngineFixture {
 protected:
  // Resources are static, so they are reset before each test as well as after it. The constructor
  // runs on the thread that later steps the frames, which makes its id the main thread's.
  AssetLoaderTest() {
    Resources::Reset();
    Resources::SetAssetsRoot(io_test::TestRoot());
    _mainThread = std::this_thread::get_id();
  }
  ~AssetLoaderTest() override { Resources::Reset(); }

  // Creates the loader on the first call, and the thread count matters only then: a test that
  // needs a single worker must ask for it before anything else calls Loader.
  AssetLoader& Loader(int threads = 2) {
    if (!_loader) _loader = &Engine().AddSystem<AssetLoader>(threads);
    return *_loader;
  }

  /// Runs frames until the handle's load has ended (workers are waited for
  /// in real time; the engine clock still steps by whole frames).
  template <class T>
  void Settle(const AssetHandle<T>& handle) {
    // The bound keeps a load that never ends from looping forever; the handle then stays Loading
    // and the caller's own status check fails. A failed assertion in here returns from Settle
    // only, not from the test.
    for (int i = 0; i < 100 && handle.status() == AssetStatus::Loading; ++i) {
      ASSERT_TRUE(Loader().WaitForWorkers(WORKER_TIMEOUT));
      Step();
    }
  }

  /// Records how, and on which thread, a handle's completion was seen.
  template <class T>
  struct Observer {
    int calls = 0;
    AssetStatus status = AssetStatus::None;
    std::thread::id thread;
    // The listener keeps a pointer to this observer, so the observer must stay alive and in place
    // until the completion has run or been dropped.
    void Watch(AssetHandle<T>& handle) {
      handle.OnCompleted([this](const AssetHandle<T>& done) {
        ++calls;
        status = done.status();
        thread = std::this_thread::get_id();
      });
    }
  };

  std::thread::id _mainThread;
  // Counts the probe loads. It is atomic because loads run on worker threads while the test reads
  // it on the main thread.
  std::atomic<int> _calls{0};
  AssetLoader* _loader = nullptr;
};

TEST_F(AssetLoaderTest, LoadsOnAWorkerAndCompletesOnTheMainThreadDuringThePoll) {
  io_test::RegisterProbeLoader(_calls);
  auto handle = Loader().Load<ProbeAsset>("Probe/One");
  Observer<ProbeAsset> seen;
  seen.Watch(handle);
  EXPECT_EQ(handle.status(), AssetStatus::Loading);
  EXPECT_TRUE(handle.IsValid());

  ASSERT_TRUE(Loader().WaitForWorkers(WORKER_TIMEOUT));
  // The file is read, but nothing is delivered outside the frame loop.
  EXPECT_EQ(handle.status(), AssetStatus::Loading);
  EXPECT_EQ(seen.calls, 0);
  Step();

  ASSERT_EQ(handle.status(), AssetStatus::Succeeded);
  ASSERT_TRUE(handle.result());
  EXPECT_EQ(handle.result()->Text, "one");
  EXPECT_TRUE(handle.error().empty());
  // The read and the completion happen on different threads: the asset remembers a worker, while
  // the listener ran on the main thread.
  EXPECT_NE(handle.result()->LoadedOn, _mainThread);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.status, AssetStatus::Succeeded);
  EXPECT_EQ(seen.thread, _mainThread);
  EXPECT_EQ(Loader().pendingCount(), 0u);

  // A listener added after the end runs at once.
  int late = 0;
  handle.OnCompleted([&late](const AssetHandle<ProbeAsset>&) { ++late; });
  EXPECT_EQ(late, 1);
}

// Each case runs a load that must end as Failed, with a message that contains the given text.
// Cases are functions rather than data because they load different asset types, and the message is
// copied out before the handle goes away.
TEST_F(AssetLoaderTest, FailuresComeBackThroughTheHandle) {
  io_test::RegisterProbeLoader(_calls);
  // A type that no loader is registered for, used by one of the cases below.
  struct Unregistered {};
  struct Case {
    const char* what;
    std::function<AssetStatus(AssetLoader&, std::string&)> load;
    const char* error;
  };
  auto probe = [this](AssetLoader& loader, const AssetReference& reference, std::string& error) {
    auto handle = loader.Load<ProbeAsset>(reference);
    Settle(handle);
    error = handle.error();
    EXPECT_FALSE(handle.result());
    return handle.status();
  };
  auto json = [this](AssetLoader& loader, const std::string& address, std::string& error) {
    auto handle = loader.LoadByAddress<JsonAsset>(address);
    Settle(handle);
    error = handle.error();
    EXPECT_FALSE(handle.result());
    return handle.status();
  };
  const std::vector<Case> cases = {
      {"missing file",
       [&](AssetLoader& l, std::string& e) {
         return probe(l, {"Probe/Missing", {}}, e);
       },
       "\"Probe/Missing\" not found"},
      {"refused path",
       [&](AssetLoader& l, std::string& e) {
         return probe(l, {"../One", {}}, e);
       },
       "invalid resource path"},
      {"type without parts",
       [&](AssetLoader& l, std::string& e) {
         return probe(l, {"Probe/One", "left"}, e);
       },
       "have no sub-assets"},
      {"unknown address",
       [&](AssetLoader& l, std::string& e) { return json(l, "NoSuchAddress", e); },
       "unknown address \"NoSuchAddress\""},
      {"address table entry that leaves the root",
       [&](AssetLoader& l, std::string& e) { return json(l, "Escape", e); }, "unknown address"},
      {"malformed file",
       [&](AssetLoader& l, std::string& e) {
         auto handle = l.Load<JsonAsset>("Data/Broken");
         Settle(handle);
         e = handle.error();
         return handle.status();
       },
       "malformed JSON"},
      {"unregistered type",
       [&](AssetLoader& l, std::string& e) {
         auto handle = l.Load<Unregistered>("Data/Table");
         Settle(handle);
         e = handle.error();
         return handle.status();
       },
       "no loader is registered"},
      {"unregistered prefab",
       [&](AssetLoader& l, std::string& e) {
         auto handle = l.Load<engine::Prefab>("Popup/Nowhere");
         Settle(handle);
         e = handle.error();
         return handle.status();
       },
       "no prefab is registered at \"Popup/Nowhere\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(c.load(Loader(), error), AssetStatus::Failed);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // Only the part of a type without parts got as far as reading its file.
  EXPECT_EQ(_calls, 1);
}

TEST_F(AssetLoaderTest, AddressesAndSubAssetsNameWhatToLoad) {
  io_test::RegisterProbeLoader(_calls);
  io_test::RegisterProbeParts();
  // These two addresses come from the table in the test root, in contrast to the one set by code
  // further down.
  auto greeting = Loader().LoadByAddress<JsonAsset>("Greeting");
  auto table = Loader().LoadByAddress<JsonAsset>("TableAlias");
  auto part = Loader().Load<ProbeAsset>(AssetReference{"Probe/Sheet", "right"});
  // A sub-asset name equal to the last part of the path means the asset itself, so this gives the
  // whole of "Probe/One" and needs no registered part.
  auto itself = Loader().Load<ProbeAsset>(AssetReference{"Probe/One", "One"});
  Settle(greeting);
  Settle(table);
  Settle(part);
  Settle(itself);

  ASSERT_EQ(greeting.status(), AssetStatus::Succeeded);
  EXPECT_EQ(greeting.result()->data()["Text"], "Hello, seamstress");
  ASSERT_EQ(table.status(), AssetStatus::Succeeded);
  EXPECT_EQ(table.result()->data()["Farewell"], "Sleep well");
  ASSERT_EQ(part.status(), AssetStatus::Succeeded);
  EXPECT_EQ(part.result()->Text, "right");
  ASSERT_EQ(itself.status(), AssetStatus::Succeeded);
  EXPECT_EQ(itself.result()->Text, "one");

  ASSERT_TRUE(Loader().FindAddress("ProbeOne"));
  EXPECT_EQ(*Loader().FindAddress("ProbeOne"), (AssetReference{"Probe/One", {}}));
  // An address set from code resolves through the same lookup as one read from the table.
  EXPECT_TRUE(Loader().SetAddress("Code/Added", {"Probe/Two", {}}));
  auto added = Loader().LoadByAddress<ProbeAsset>("Code/Added");
  Settle(added);
  ASSERT_EQ(added.status(), AssetStatus::Succeeded);
  EXPECT_EQ(added.result()->Text, "two");
}

// Two separate loads hold two claims on one instance. It is read once, as the count of 1 shows,
// and it lives until both claims are released.
TEST_F(AssetLoaderTest, LoadsOfOneAssetShareItAndTheLastReleaseFreesIt) {
  io_test::RegisterProbeLoader(_calls);
  auto first = Loader().Load<ProbeAsset>("Probe/One");
  auto second = Loader().Load<ProbeAsset>("Probe/One");
  Settle(first);
  Settle(second);
  ASSERT_EQ(second.status(), AssetStatus::Succeeded);
  EXPECT_EQ(first.result(), second.result());
  EXPECT_EQ(_calls, 1);
  // The synchronous store hands out the same instance.
  EXPECT_EQ(Resources::Load<ProbeAsset>("Probe/One"), first.result());

  // A weak pointer, so that watching the asset does not keep it alive.
  std::weak_ptr<ProbeAsset> watch = first.result();
  first.Release();
  EXPECT_EQ(first.status(), AssetStatus::None);
  EXPECT_FALSE(first.IsValid());
  EXPECT_FALSE(watch.expired());
  second.Release();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(ProbeAsset::Live, 0);
  second.Release();  // again: harmless
}

// Unlike a second Load, a copy adds no claim: releasing through the copy also empties the original
// handle and frees the asset.
TEST_F(AssetLoaderTest, CopiesOfAHandleShareOneClaim) {
  io_test::RegisterProbeLoader(_calls);
  std::weak_ptr<ProbeAsset> watch;
  {
    auto handle = Loader().Load<ProbeAsset>("Probe/One");
    Settle(handle);
    AssetHandle<ProbeAsset> copy = handle;
    EXPECT_TRUE(copy == handle);
    watch = copy.result();
    copy.Release();
    EXPECT_EQ(handle.status(), AssetStatus::None);
    EXPECT_FALSE(handle.result());
    EXPECT_TRUE(watch.expired());

    // The second round ends without a Release, to check that leaving the block is enough.
    auto again = Loader().Load<ProbeAsset>("Probe/One");
    Settle(again);
    watch = again.result();
    EXPECT_FALSE(watch.expired());
  }
  // The last copy going away lets go, as a release would.
  EXPECT_TRUE(watch.expired());
}

// The asset is already in memory and needs no read, yet the handle still starts as Loading and
// completes in the next frame. Callers can thus attach listeners after Load and see the same order
// of events either way.
TEST_F(AssetLoaderTest, AnAlreadyLoadedAssetStillCompletesInThePoll) {
  io_test::RegisterProbeLoader(_calls);
  auto held = Resources::Load<ProbeAsset>("Probe/One");
  auto handle = Loader().Load<ProbeAsset>("Probe/One");
  Observer<ProbeAsset> seen;
  seen.Watch(handle);
  EXPECT_EQ(handle.status(), AssetStatus::Loading);
  EXPECT_EQ(seen.calls, 0);
  Step();
  EXPECT_EQ(handle.status(), AssetStatus::Succeeded);
  EXPECT_EQ(handle.result(), held);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(_calls, 1);
}

TEST_F(AssetLoaderTest, ReleasingWhileLoadingDropsTheCompletionAndFreesTheAsset) {
  io_test::Gate gate;
  io_test::RegisterProbeLoader(_calls, &gate);
  auto handle = Loader().Load<ProbeAsset>("Probe/One");
  Observer<ProbeAsset> seen;
  seen.Watch(handle);
  // Waits until the worker is really inside the load; released any earlier, the request might
  // still be in the queue, which is a different case.
  ASSERT_TRUE(gate.WaitEntered(1));
  handle.Release();
  EXPECT_EQ(handle.status(), AssetStatus::None);

  gate.Open();
  ASSERT_TRUE(Loader().WaitForWorkers(WORKER_TIMEOUT));
  // Gives the poll a chance to deliver the result, so the zero calls below mean it was dropped and
  // not merely late.
  Step(2);
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(ProbeAsset::Live, 0);
  EXPECT_EQ(Loader().pendingCount(), 0u);
}

// A queued load is skipped only once every handle that wants it has let go. Releasing the first of
// the two leaves the other Loading; after the second, "Probe/Two" is never read and the count
// stays at 1.
TEST_F(AssetLoaderTest, AQueuedLoadThatNobodyWantsIsSkipped) {
  io_test::Gate gate;
  io_test::RegisterProbeLoader(_calls, &gate);
  // With a single worker held at the gate by "Probe/One", "Probe/Two" cannot start and stays in
  // the queue.
  AssetLoader& loader = Loader(1);
  auto busy = loader.Load<ProbeAsset>("Probe/One");
  ASSERT_TRUE(gate.WaitEntered(1));
  auto queued = loader.Load<ProbeAsset>("Probe/Two");
  auto joined = loader.Load<ProbeAsset>("Probe/Two");
  queued.Release();
  EXPECT_EQ(joined.status(), AssetStatus::Loading);
  joined.Release();

  gate.Open();
  Settle(busy);
  Step();
  EXPECT_EQ(busy.status(), AssetStatus::Succeeded);
  EXPECT_EQ(_calls, 1);
  EXPECT_EQ(loader.pendingCount(), 0u);
}

// Both handles share one read, but each has its own listeners and its own claim. The release
// silences only the dropped handle, while the kept one completes as usual.
TEST_F(AssetLoaderTest, AReleaseDoesNotCancelAnotherHandleOfTheSameLoad) {
  io_test::Gate gate;
  io_test::RegisterProbeLoader(_calls, &gate);
  auto dropped = Loader().Load<ProbeAsset>("Probe/One");
  auto kept = Loader().Load<ProbeAsset>("Probe/One");
  Observer<ProbeAsset> droppedSeen;
  Observer<ProbeAsset> keptSeen;
  droppedSeen.Watch(dropped);
  keptSeen.Watch(kept);
  ASSERT_TRUE(gate.WaitEntered(1));
  dropped.Release();
  gate.Open();
  Settle(kept);
  EXPECT_EQ(kept.status(), AssetStatus::Succeeded);
  EXPECT_EQ(keptSeen.calls, 1);
  EXPECT_EQ(droppedSeen.calls, 0);
  EXPECT_EQ(_calls, 1);
}

// Covers both ways to put work on the main thread: a loader marked MainOnly runs there as a whole,
// while a two-stage loader decodes on a worker and only finishes there.
TEST_F(AssetLoaderTest, MainThreadLoadersAndFinishStagesRunOnTheMainThread) {
  io_test::RegisterProbeLoader(_calls, nullptr, engine::LoaderThread::MainOnly);
  // Plain variables, although a worker writes the first: they are read only after Settle has seen
  // the load end.
  std::thread::id decodedOn;
  std::thread::id finishedOn;
  struct Decoded {
    std::string bytes;
  };
  struct Uploaded {
    std::string bytes;
  };
  Resources::RegisterTwoStageLoader<Uploaded, Decoded>(
      {".json"},
      [&decodedOn](const std::string& file) {
        decodedOn = std::this_thread::get_id();
        std::string error;
        auto bytes = engine::AssetFile::Read(file, error);
        return bytes ? std::make_shared<Decoded>(Decoded{*bytes}) : nullptr;
      },
      [&finishedOn](std::shared_ptr<Decoded> decoded, const std::string&) {
        finishedOn = std::this_thread::get_id();
        return std::make_shared<Uploaded>(Uploaded{decoded->bytes});
      });

  auto main = Loader().Load<ProbeAsset>("Probe/One");
  auto staged = Loader().Load<Uploaded>("Data/Table");
  Settle(main);
  Settle(staged);
  ASSERT_EQ(main.status(), AssetStatus::Succeeded);
  EXPECT_EQ(main.result()->LoadedOn, _mainThread);
  ASSERT_EQ(staged.status(), AssetStatus::Succeeded);
  EXPECT_NE(staged.result()->bytes.find("Farewell"), std::string::npos);
  EXPECT_NE(decodedOn, _mainThread);
  EXPECT_EQ(finishedOn, _mainThread);
}

// The prefab comes from a function registered in code, not from a file. Its sub-asset name repeats
// the last part of the path and so again means the asset itself.
TEST_F(AssetLoaderTest, PrefabsLoadAsTheirRegisteredTemplate) {
  Resources::RegisterPrefab("Loading/SceneLoading", [](engine::Transform* parent) {
    return engine::GameObject::Create("SceneLoading", parent);
  });
  auto handle =
      Loader().Load<engine::Prefab>(AssetReference{"Loading/SceneLoading", "SceneLoading"});
  Settle(handle);
  ASSERT_EQ(handle.status(), AssetStatus::Succeeded);
  engine::GameObject* made = handle.result()->Instantiate();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "SceneLoading");
}

// Waits for a load from a resumable task, as the game's asset stores do.
class Waiter : public engine::Behaviour {
 public:
  // Held as a member so that the test can settle the same load that the task is waiting for.
  AssetHandle<JsonAsset> Handle;
  AssetStatus SeenStatus = AssetStatus::None;
  uint64_t ResumedFrame = 0;

  // Suspends at Wait until the load has ended, then notes the status and the frame in which it
  // went on.
  engine::Task LoadTable() {
    Handle = AssetLoader::Current()->Load<JsonAsset>("Data/Table");
    co_await Handle.Wait();
    SeenStatus = Handle.status();
    ResumedFrame = engine::Time::frameCount();
  }
};

TEST_F(AssetLoaderTest, ATaskWaitingOnAHandleResumesInTheFrameItCompletes) {
  // LoadTable finds the loader through Current, so it has to be installed before the task starts.
  Loader();
  auto* waiter = engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
  // The test relies on the task running up to its wait right away; otherwise the handle would
  // still be empty and Settle would return without running a frame.
  waiter->StartTask(waiter->LoadTable());
  EXPECT_EQ(waiter->SeenStatus, AssetStatus::None);
  Settle(waiter->Handle);
  EXPECT_EQ(waiter->SeenStatus, AssetStatus::Succeeded);
  // Settle stops straight after the Step that ended the load, so the current frame count is the
  // frame of completion. A task that resumed one frame late would not match.
  EXPECT_EQ(waiter->ResumedFrame, static_cast<uint64_t>(engine::Time::frameCount()));
}

// Stopping ends a pending handle as Failed but does not call its listeners, and what the worker
// has read by then is freed.
TEST_F(AssetLoaderTest, StoppingFailsPendingHandlesWithoutRaisingThem) {
  io_test::Gate gate;
  io_test::RegisterProbeLoader(_calls, &gate);
  auto handle = Loader().Load<ProbeAsset>("Probe/One");
  Observer<ProbeAsset> seen;
  seen.Watch(handle);
  ASSERT_TRUE(gate.WaitEntered(1));
  // Opened before the shutdown, so that the worker is not still held at the gate while the loader
  // stops.
  gate.Open();
  Loader().OnShutdown();
  EXPECT_EQ(handle.status(), AssetStatus::Failed);
  EXPECT_EQ(handle.error(), "the asset loader has stopped");
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(ProbeAsset::Live, 0);

  auto late = Loader().Load<ProbeAsset>("Probe/One");
  // No Step is needed here: a stopped loader fails new requests at once.
  EXPECT_EQ(late.status(), AssetStatus::Failed);
}

TEST_F(AssetLoaderTest, UseOffTheMainThreadFailsAtOnce) {
  io_test::RegisterProbeLoader(_calls);
  // Created on the main thread, so that the Load call is the only thing the other thread does.
  AssetLoader& loader = Loader();
  testing_support::LogCapture log;
  AssetStatus status = AssetStatus::None;
  // The join makes it sound to read the status afterwards. It is already Failed when Load returns,
  // with no frame run, and the probe loader is not reached.
  std::thread([&] { status = loader.Load<ProbeAsset>("Probe/One").status(); }).join();
  EXPECT_EQ(status, AssetStatus::Failed);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "off the main thread"), 1);
  EXPECT_EQ(_calls, 0);
}

// Loads the game's own table from the source tree. Bad entries are skipped with a warning, as the
// next test shows, so a log without warnings means that no entry was dropped.
TEST(AddressTableTest, TheGameTableNamesOnlyWellFormedPaths) {
  testing_support::LogCapture log;
  engine::AddressTable table;
  std::string error;
  ASSERT_TRUE(
      table.LoadFile(std::string(GRIMSEW_SOURCE_DIR) + "/assets/data/Addresses.json", error))
      << error;
  EXPECT_GT(table.size(), 0u);
  EXPECT_EQ(table.Find("Font/Calibri"), (AssetReference{"Font/Calibri", {}}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 0);
}

// Draws the line between the two kinds of fault: a wrong outer shape or version refuses the whole
// table, while a bad entry costs only itself.
TEST(AddressTableTest, BadTablesAreRefusedAndBadEntriesSkipped) {
  struct Case {
    const char* text;
    const char* error;
  };
  const std::vector<Case> refused = {
      {"[]", "not a JSON object"},
      {"{\"addresses\": {}}", "expected \"version\": 1"},
      {"{\"version\": 2, \"addresses\": {}}", "expected \"version\": 1"},
      {"{\"version\": 1, \"addresses\": []}", "\"addresses\" must be an object"},
      {"{\"version\": 1, ", "malformed JSON"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.text);
    engine::AddressTable table;
    // Set before the parse to check that a refused table leaves earlier entries in place.
    ASSERT_TRUE(table.Set("Kept", {"Data/Kept", {}}));
    std::string error;
    EXPECT_FALSE(table.Parse(c.text, "test", error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(table.Find("Kept"));
  }

  testing_support::LogCapture log;
  engine::AddressTable table;
  std::string error;
  // Five entries, of which only Good survives. The others have a path that climbs out of the root,
  // a number in place of a reference, no AssetPath, and a SubAssetName that is not a string, which
  // makes the four warnings counted below.
  ASSERT_TRUE(table.Parse(R"({"version": 1, "addresses": {
      "Good": {"AssetPath": "Data/Table", "SubAssetName": "Greeting"},
      "Up": "../x", "Number": 3, "NoPath": {"SubAssetName": "x"}, "BadSub": {"AssetPath": "A/B", "SubAssetName": 1}}})",
                          "test", error));
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(table.Find("Good"), (AssetReference{"Data/Table", "Greeting"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "skipped"), 4);
}

}  // namespace
