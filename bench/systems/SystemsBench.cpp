// Per-frame cost of the engine systems a gameplay frame leans on: 200
// animators, 100 colliders queried 10 times a frame (with the physics step
// and its trigger callbacks), and 8 playing audio sources; each alone and
// all together. Also counts heap allocations in steady-state frames, by
// replacing the global operator new.
//
// Usage: bench_systems [frames]   (Release build without sanitizers)

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInstall.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInstall.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Constant-initialized, so it is ready for allocations made before main runs. Atomic because
// operator new may be called from any thread.
std::atomic<long long> g_allocations{0};
long long g_queryHits = 0;
long long g_triggerCalls = 0;
}  // namespace

// Relaxed order is enough, since only the count matters. A request for 0 bytes asks malloc for 1,
// as malloc(0) may return null, which would otherwise end in bad_alloc.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so each form of delete must hand it
// back with free; change them together.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace engine;
using namespace engine::physics;

constexpr int ANIMATORS = 200;
// Only sizes the Prober's buffer. BuildPhysics makes its own 60 + 30 + 10 = 100 colliders, so a
// change there must be repeated here.
constexpr int COLLIDERS = 100;
constexpr int QUERIES = 10;
constexpr int SOURCES = 8;
constexpr double FRAME = 1.0 / 60.0;

// Walks a circle, as the needle walks its row.
struct Wanderer : Behaviour {
  float phase = 0;
  float radius = 1;
  void Update() override {
    phase += Time::deltaTime();
    transform()->SetPosition({radius * std::cos(phase), radius * std::sin(phase)});
  }
};

// Asks which colliders lie under ten probes, as sew presses do.
struct Prober : Behaviour {
  // Kept between queries so that its storage is reused; a local vector would add allocations to
  // the steady-state count.
  std::vector<Collider2D*> hits;
  void Awake() override { hits.reserve(COLLIDERS); }
  void Update() override {
    for (int i = 0; i < QUERIES; ++i) {
      // Probes sit 0.6 radians apart on a 3 by 2 ellipse (the tenth at 5.4, short of a full turn),
      // and the time term carries them round it.
      const float a = static_cast<float>(i) * 0.6f + static_cast<float>(Time::time());
      g_queryHits += Physics2D::OverlapCircleAll({3 * std::cos(a), 2 * std::sin(a)}, 0.3f, hits);
    }
  }
};

// Enter, stay and exit share one counter, so a lasting overlap keeps adding to it.
struct TriggerCounter : Behaviour, ITriggerHandler2D {
  void OnTriggerEnter2D(Collider2D*) override { ++g_triggerCalls; }
  void OnTriggerStay2D(Collider2D*) override { ++g_triggerCalls; }
  void OnTriggerExit2D(Collider2D*) override { ++g_triggerCalls; }
};

// Plays a one-shot now and then over its looping clip.
struct Speaker : Behaviour {
  std::shared_ptr<audio::AudioClip> shot;
  int frame = 0;
  void Update() override {
    // The count rises before the test, so the first shot comes on frame 30, then 60, and all
    // speakers fire on the same frame.
    if (++frame % 30 == 0) GetComponent<audio::AudioSource>()->PlayOneShot(shot, 0.5f);
  }
};

// The rows in main fill this by position, so the order of the fields matters.
struct Workload {
  bool animators = false;
  bool physics = false;
  bool audio = false;
};

void BuildAnimators() {
  auto clip = std::make_shared<AnimationClip>("Idle", 1.0f, true);
  clip->AddCurve("", AnimatedProperty::Position, 2,
                 {AnimationKey::Vector(0, {0, 0}), AnimationKey::Vector(0.5f, {0.2f, 0.1f}),
                  AnimationKey::Vector(1, {0, 0})});
  clip->AddCurve("", AnimatedProperty::Scale, 2,
                 {AnimationKey::Vector(0, {1, 1}, KeyTangent::EaseInOut),
                  AnimationKey::Vector(1, {1.1f, 1.1f})});
  clip->AddCurve("", AnimatedProperty::Rotation, 1,
                 {AnimationKey::Scalar(0, 0), AnimationKey::Scalar(1, 10)});
  // One clip and one controller serve all the animators; only the Animator components are
  // separate.
  auto controller = AnimatorController::FromClips("Bench", {clip});
  for (int i = 0; i < ANIMATORS; ++i)
    GameObject::Create("Animated")->AddComponent<Animator>(controller);
}

void BuildPhysics() {
  // The sew points: static triggers in two rows, like a wound's holes.
  for (int i = 0; i < 60; ++i) {
    GameObject* point = GameObject::Create("SewPoint");
    // Odd and even points alternate between the rows, so neighbours in a row are 0.2 apart. With
    // radius 0.12 they overlap, and a needle can touch several at once.
    point->transform()->SetPosition({-3 + 0.1f * static_cast<float>(i), (i % 2) ? 0.3f : -0.3f});
    point->AddComponent<CircleCollider2D>(0.12f)->SetIsTrigger(true);
  }
  // Scenery: boxes, some turned.
  for (int i = 0; i < 30; ++i) {
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({-4 + 0.3f * static_cast<float>(i), 2.5f});
    box->transform()->SetRotation(static_cast<float>(i) * 7);
    box->AddComponent<BoxCollider2D>(Vec2{0.25f, 0.5f});
  }
  // Moving needles: triggers that cross the points every step.
  for (int i = 0; i < 10; ++i) {
    GameObject* needle = GameObject::Create("Needle");
    auto* w = needle->AddComponent<Wanderer>();
    // Different phases and radii (0.5 to 2.75) spread the needles out. Even the smallest circle
    // reaches past the rows at 0.3 above and below the centre.
    w->phase = static_cast<float>(i);
    w->radius = 0.5f + 0.25f * static_cast<float>(i);
    needle->AddComponent<CircleCollider2D>(0.1f)->SetIsTrigger(true);
    // The sew points carry no counter, so their contacts with a needle are counted on the needle's
    // side only.
    needle->AddComponent<TriggerCounter>();
  }
  GameObject::Create("Prober")->AddComponent<Prober>();
}

// Mono sine at 22050 samples a second: 3 seconds give 66150 samples, and 0.06 radians a sample is
// about 210 Hz.
std::shared_ptr<audio::AudioClip> Tone(float seconds) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(4000 * std::sin(0.06 * i));
  return audio::AudioClip::Create("tone", std::move(samples), 1, 22050);
}

void BuildAudio() {
  auto music = Tone(3.0f);
  auto shot = Tone(0.2f);
  for (int i = 0; i < SOURCES; ++i) {
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<audio::AudioSource>();
    source->SetClip(music);
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    go->AddComponent<Speaker>()->shot = shot;
  }
}

struct Figures {
  double msPerFrame = 0;
  double allocationsPerFrame = 0;
  double queryHitsPerFrame = 0;
  double triggerCallsPerFrame = 0;
};

// Builds a new engine for each workload and installs the same systems every time, so the baseline
// row includes their idle cost.
Figures Measure(const Workload& scene, int frames) {
  Engine engine(std::make_unique<ManualClock>());
  Install(engine);
  audio::Install(engine);
  engine.AddSystem<AnimationSystem>();
  if (scene.animators) BuildAnimators();
  if (scene.physics) BuildPhysics();
  if (scene.audio) BuildAudio();

  // 120 frames are two simulated seconds, long enough for each speaker to have played four
  // one-shots before counting starts.
  for (int i = 0; i < 120; ++i) engine.StepFrame(FRAME);  // warm up: caches, vectors at size
  g_queryHits = 0;
  g_triggerCalls = 0;
  // The allocation counter is never reset, so the timed frames' share is a difference. Both
  // readings lie outside the timed span.
  const long long before = g_allocations.load();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine.StepFrame(FRAME);
  const auto end = std::chrono::steady_clock::now();
  const long long allocations = g_allocations.load() - before;
  Figures f;
  // The divisions rely on main passing at least one frame.
  f.msPerFrame = std::chrono::duration<double, std::milli>(end - start).count() / frames;
  f.allocationsPerFrame = static_cast<double>(allocations) / frames;
  f.queryHitsPerFrame = static_cast<double>(g_queryHits) / frames;
  f.triggerCallsPerFrame = static_cast<double>(g_triggerCalls) / frames;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and is raised to 1, as are negative counts.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
  Log::SetLevel(LogLevel::Warning);
  struct Row {
    const char* name;
    Workload scene;
  };
  const Row rows[] = {
      {"empty engine (baseline)", {}},
      {"200 animators", {true, false, false}},
      {"100 colliders + 10 queries", {false, true, false}},
      {"8 playing audio sources", {false, false, true}},
      {"all together", {true, true, true}},
  };
  std::printf("%-30s %10s %13s %12s %15s\n", "workload", "ms/frame", "allocs/frame", "query hits",
              "trigger calls");
  double total = 0;
  for (const Row& r : rows) {
    const Figures f = Measure(r.scene, frames);
    std::printf("%-30s %10.4f %13.2f %12.1f %15.1f\n", r.name, f.msPerFrame, f.allocationsPerFrame,
                f.queryHitsPerFrame, f.triggerCallsPerFrame);
    // Overwritten, not summed: after the loop it holds the last row's figure, so "all together"
    // must stay last.
    total = f.msPerFrame;
  }
  std::printf("target: all together <= 0.5 ms per frame with 0 allocations; measured %.4f ms\n",
              total);
  return 0;
}
