/*
 * Pins down the order in which game objects and their components receive lifecycle hooks. Recorder
 * components write each hook into the fixture's shared log; a test changes activation, enabling or
 * ownership, or steps frames, then takes the log and compares it with the exact expected sequence.
 * Further tests cover deferred destruction and the references that turn null with it, lookups by
 * type, building a hierarchy before it awakes, and calls by name. Small local behaviours stand in
 * where a test needs a component that acts from inside its own hook.
 */
#include "Recorder.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

using engine::GameObject;
using engine::Ref;
using testing::ElementsAre;
using testing_support::Recorder;

namespace {

class LifecycleTest : public testing_support::EngineFixture {
 protected:
  std::vector<std::string> log;
  // Empties the log as it returns it, so each check sees just the hooks raised since the previous
  // Take. Calling it without using the result discards setup noise.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectAwakesAndEnablesBeforeReturning) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Recorder>(&log, "a");
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
}

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeUpdateThenLateUpdate) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Recorder>(&log, "a");
  Take();
  Step(1, 0.01);  // less than one fixed step
  EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
  // Time carries over between frames: 0.01 + 0.015 = 0.025 holds one fixed step. Start is missing
  // because it ran in the first frame.
  Step(1, 0.015);  // crosses the first 0.02 s fixed step
  EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
  auto* parent = GameObject::Create("P");
  parent->SetActive(false);
  // The child's own flag is on, but an inactive parent is enough to hold back its Awake.
  auto* child = GameObject::Create("C", parent->transform());
  child->AddComponent<Recorder>(&log, "c");
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  Step();
  EXPECT_TRUE(Take().empty());

  parent->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
  parent->SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("c.OnDisable"));
  parent->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("c.OnEnable"));  // Awake only once
}

TEST_F(LifecycleTest, ActivationCascadesInHierarchyOrderAndRespectsOwnFlags) {
  auto* root = GameObject::Create("R");
  auto* a = GameObject::Create("A", root->transform());
  auto* b = GameObject::Create("B", root->transform());
  auto* a1 = GameObject::Create("A1", a->transform());
  root->AddComponent<Recorder>(&log, "r");
  a->AddComponent<Recorder>(&log, "a");
  a1->AddComponent<Recorder>(&log, "a1");
  b->AddComponent<Recorder>(&log, "b");
  b->SetActive(false);
  Take();

  root->SetActive(false);
  // Parents come before children, and A's subtree is finished before its sibling B. B is already
  // off by its own flag, so it gets no second OnDisable and stays off when the root returns.
  EXPECT_THAT(Take(), ElementsAre("r.OnDisable", "a.OnDisable", "a1.OnDisable"));
  root->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("r.OnEnable", "a.OnEnable", "a1.OnEnable"));
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(a1->activeInHierarchy());
}

TEST_F(LifecycleTest, DisablingABehaviourStopsItsUpdatesButNotItsObject) {
  auto* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>(&log, "a");
  Step();
  Take();
  r->SetEnabled(false);
  EXPECT_THAT(Take(), ElementsAre("a.OnDisable"));
  Step();
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  // A frame this short leaves no fixed step due, which keeps FixedUpdate out of the list. Start
  // does not run again after a re-enable.
  Step(1, 0.001);
  EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsAwakeButStartWaitsForEnable) {
  auto* go = GameObject::Create("A");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>(&log, "a");
  // Disabled while the object is still inactive, so the activation below raises Awake without
  // OnEnable.
  r->SetEnabled(false);
  go->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("a.Awake"));
  Step(1, 0.001);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  Step(1, 0.001);
  EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfPhaseAndReferencesReadNull) {
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", parent->transform());
  parent->AddComponent<Recorder>(&log, "p");
  auto* cr = child->AddComponent<Recorder>(&log, "c");
  Ref<GameObject> parentRef(parent);
  Ref<GameObject> childRef(child);
  Ref<Recorder> recorderRef(cr);
  Take();

  engine::Destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the phase ends
  EXPECT_TRUE(Take().empty());
  World().FlushDestroyed();
  // The whole subtree is disabled before any of it is destroyed, parent first in both rounds. An
  // OnDisable hook can therefore still reach the other objects.
  EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(parentRef.get(), nullptr);
  Step();
  EXPECT_TRUE(Take().empty());
}

// Destroys its own object from inside Update and then logs, which shows whether the component is
// still usable for the rest of that call. OnDestroy logs as well, so the order of the two entries
// tells when destruction really happened.
class SelfDestroyer : public engine::Behaviour {
 public:
  explicit SelfDestroyer(std::vector<std::string>* log) : _log(log) {}
  int updates = 0;

 protected:
  void Update() override {
    ++updates;
    engine::Destroy(gameObject());
    _log->push_back("still running after Destroy");
  }
  void OnDestroy() override { _log->push_back("destroyed"); }

 private:
  std::vector<std::string>* _log;
};

TEST_F(LifecycleTest, DestroyInsideUpdateFinishesTheCallFirst) {
  auto* go = GameObject::Create("A");
  auto* d = go->AddComponent<SelfDestroyer>(&log);
  Ref<SelfDestroyer> ref(d);
  auto* other = GameObject::Create("B");
  other->AddComponent<Recorder>(&log, "b")->recordUpdates = false;
  Take();
  Step();
  // The destroyer was created first, yet b.Start precedes its Update: pending Starts run before
  // the frame's Updates. The object is gone by the end of the step, without an explicit flush.
  EXPECT_THAT(Take(), ElementsAre("b.Start", "still running after Destroy", "destroyed"));
  EXPECT_FALSE(ref);
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  auto* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>(&log, "a");
  Take();
  engine::Destroy(r);
  World().FlushDestroyed();
  EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
  // The component is gone from the lookup while the object stays active.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(LifecycleTest, TransformCannotBeDestroyedAlone) {
  testing_support::LogCapture capture;
  auto* go = GameObject::Create("A");
  // An object cannot exist without its transform, so the request is refused with a warning and the
  // flush finds nothing to do.
  engine::Destroy(go->transform());
  World().FlushDestroyed();
  EXPECT_NE(go->transform(), nullptr);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "not allowed"), 1);
}

TEST_F(LifecycleTest, BuildScopeAwakensAfterReferencesAreWired) {
  // Copies what Awake can see into a flag, because by the time the test looks, the reference is
  // set either way.
  struct Reader : engine::Behaviour {
    Ref<GameObject> target;
    bool sawTarget = false;
    void Awake() override { sawTarget = static_cast<bool>(target); }
  };
  Reader* reader = nullptr;
  // While the callback runs, new components are held back from Awake, which leaves time to connect
  // references between objects. Awake then runs before Instantiate returns the root.
  auto* root = engine::Instantiate([&](engine::Transform* parent) {
    auto* a = GameObject::Create("A", parent);
    auto* b = GameObject::Create("B", a->transform());
    reader = a->AddComponent<Reader>();
    EXPECT_FALSE(reader->IsAwake());
    reader->target = b;
    return a;
  });
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(reader->IsAwake());
  EXPECT_TRUE(reader->sawTarget);
}

TEST_F(LifecycleTest, FindObjectsOfTypeListsActiveInCreationOrderByDynamicType) {
  struct Base : engine::Behaviour {};
  struct Derived : Base {};
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  auto* c = GameObject::Create("C");
  auto* ca = a->AddComponent<Derived>();
  b->AddComponent<Base>();
  auto* cc = c->AddComponent<Base>();
  b->SetActive(false);
  // B is inactive and left out unless true is passed. A is found although its component is a
  // Derived, since matching is by dynamic type.
  auto found = engine::FindObjectsOfType<Base>();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], ca);
  EXPECT_EQ(found[1], cc);
  EXPECT_EQ(engine::FindObjectsOfType<Base>(true).size(), 3u);
  EXPECT_EQ(engine::FindObjectsOfType<Derived>().size(), 1u);
  EXPECT_EQ(a->GetComponent<Base>(), ca);
}

TEST_F(LifecycleTest, GetComponentInChildrenSearchesDepthFirstAndSkipsInactive) {
  struct Marker : engine::Component {};
  auto* root = GameObject::Create("R");
  auto* a = GameObject::Create("A", root->transform());
  auto* b = GameObject::Create("B", root->transform());
  auto* hidden = a->AddComponent<Marker>();
  auto* visible = b->AddComponent<Marker>();
  a->SetActive(false);
  // A comes first in depth-first order but is inactive, so the plain search goes on to B. Passing
  // true brings A's marker back as the first hit.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), visible);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), hidden);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
  // The upward search begins at the object itself, so B finds its own marker.
  EXPECT_EQ(b->GetComponentInParent<Marker>(), visible);
}

TEST_F(LifecycleTest, ReentrantDeactivationDuringOnEnableSettlesInactive) {
  struct Flipper : engine::Behaviour {
    void OnEnable() override { gameObject()->SetActive(false); }
  };
  auto* root = GameObject::Create("R");
  root->SetActive(false);
  auto* child = GameObject::Create("C", root->transform());
  // Added ahead of the recorder, so that it switches the object off while the activation pass is
  // still working through the components.
  child->AddComponent<Flipper>();
  child->AddComponent<Recorder>(&log, "c");
  root->SetActive(true);
  EXPECT_FALSE(child->activeInHierarchy());
  // The recorder was awoken and then immediately disabled by its neighbour;
  // it never saw an OnEnable without a matching OnDisable.
  auto calls = Take();
  int enables = static_cast<int>(std::count(calls.begin(), calls.end(), "c.OnEnable"));
  int disables = static_cast<int>(std::count(calls.begin(), calls.end(), "c.OnDisable"));
  // Both counts may be zero. What matters is that each OnEnable is paired, since components
  // release in OnDisable what they took in OnEnable.
  EXPECT_EQ(enables, disables);
}

TEST_F(LifecycleTest, QuitRaisesOnApplicationQuitThenDestroysEverything) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Recorder>(&log, "a");
  Step();
  Take();
  Engine().Quit();
  // The quit hook comes while the object is still enabled, ahead of the normal teardown pair.
  EXPECT_THAT(Take(), ElementsAre("a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"));
  EXPECT_EQ(World().objectCount(), 0u);
}

TEST_F(LifecycleTest, CallsByNameReachRegisteredHandlersAndWarnOtherwise) {
  struct Target : engine::Behaviour {
    int ints = 0;
    float zoom = 0;
    std::string text;
    void Awake() override {
      // Handlers are found by the registered string, and the lambda's parameter fixes the argument
      // type. Registering in Awake is early enough, because AddComponent on an active object runs
      // Awake before it returns.
      RegisterCall("Add", [this](int v) { ints += v; });
      RegisterCall("Zoom", [this](float v) { zoom = v; });
      RegisterCall("Say", [this](const std::string& s) { text = s; });
    }
  };
  testing_support::LogCapture capture;
  auto* go = GameObject::Create("A");
  auto* t = go->AddComponent<Target>();
  EXPECT_TRUE(go->SendMessage("Add", 3));
  // Wrapped in std::string because the handler expects one; a bare literal would be a const char*.
  EXPECT_TRUE(go->SendMessage("Say", std::string("hi")));
  EXPECT_TRUE(go->SendMessage("Zoom", 5.4f));
  EXPECT_FLOAT_EQ(t->zoom, 5.4f);
  // An unknown name returns false and logs one warning that contains the name.
  EXPECT_FALSE(go->SendMessage("Missing"));
  EXPECT_EQ(t->ints, 3);
  EXPECT_EQ(t->text, "hi");
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Missing"), 1);
}

}  // namespace
